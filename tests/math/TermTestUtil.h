#pragma once
// Shared helpers of the term tests.
#include "math/TermTree.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>
#include <memory>

namespace planora::testing {

inline std::unique_ptr<TTBaum> Compile(const QString& text, AngleModeTyp mode = Rad, TermDrawing* d = nullptr)
{
    InitTermEngine();
    auto t = std::make_unique<TTBaum>(d, mode);
    t->BuildTree(text);
    return t;
}

inline double Eval(TTBaum& t, double x)
{
    double y = 0.0;
    t.Calculate(x, y);
    return y;
}

// Keeps the user-interface decimal separator at '.' for one test.
struct PointSeparator {
    DecimalSeparatorGuard guard{QChar(u'.')};
};

} // namespace planora::testing
