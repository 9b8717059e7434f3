#pragma once
// The engine as the editor starts it, for the targets that read drawings.
#include "mainwin/shared/EngineStartup.h"

#include <QGuiApplication>

namespace planora::fuzz {

// Fonts and pictures want a GUI application; the replay test brings its own.
inline void StartEngineOnce()
{
    static const bool started = [] {
        if (QCoreApplication::instance() == nullptr) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            static int argc = 1;
            static char name[] = "fuzz";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
        InitEngine();
        return true;
    }();
    (void)started;
}

} // namespace planora::fuzz
