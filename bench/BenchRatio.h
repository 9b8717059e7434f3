#pragma once
// The reporter under its earlier name, for programs not yet written against BenchReport.
#include "BenchReport.h"

struct RatioReporter : BenchReport {
    using BenchReport::BenchReport;
    void PrintRatio(const char* what, const std::string& measured, const std::string& floor)
    {
        Ratio(what, measured, {floor});
    }
};
