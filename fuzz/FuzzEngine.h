#pragma once
// The engine as the editor starts it, once per process, for the fuzz targets that read drawings
// and macros. Fonts and pictures want a GUI application; the replay test brings its own.
#include "mainwin/shared/EngineStartup.h"

#include <QGuiApplication>

namespace planora::fuzz {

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
