#pragma once
// The editor window as every benchmark that starts one starts it: from a program folder of its
// own that holds the program's help, as an installed program has it (a missing help is told in a
// box at start, which a benchmark's scripted UiService rejects), with its own per-user folder, so
// that no settings file of the build or of the user is read or written.
//
//   BenchProgramFolder folder;                        // in main, once per program
//   std::unique_ptr<THauptfenster> w = folder.StartShown();
//   if (!Premise(state, w != nullptr, "the window starts")) return;
//   AddSegmentPairs(*w->Drawing(), 300, 7);           // free points joined by segments
//
// A child process started by a benchmark takes its parent's folder: BenchProgramFolder::SetupIn.
#include "mainwin/Hauptfenster.h"
#include "model/GeoObjListe.h"
#include "platform/Random.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace planora {

class BenchProgramFolder {
public:
    BenchProgramFolder() { m_ready = m_dir.isValid() && WriteHelp(m_dir.path()); }
    BenchProgramFolder(const BenchProgramFolder&) = delete;
    BenchProgramFolder& operator=(const BenchProgramFolder&) = delete;

    // Whether the folder and its help were made; a benchmark without it measures nothing.
    [[nodiscard]] bool Ready() const noexcept { return m_ready; }
    [[nodiscard]] QString Path() const { return m_dir.path(); }
    [[nodiscard]] TMainWindowSetup Setup() const { return SetupIn(m_dir.path()); }

    // The window's start from the program folder `folder` (one that a BenchProgramFolder made).
    [[nodiscard]] static TMainWindowSetup SetupIn(const QString& folder)
    {
        TMainWindowSetup setup;
        setup.Places.ProgramDir = folder;
        setup.Places.ProgramFile = folder + QStringLiteral("/planora");
        setup.Places.UserDataDir = folder + QStringLiteral("/config");
        return setup;
    }

    // The window started (not shown); null when its start failed.
    [[nodiscard]] std::unique_ptr<THauptfenster> Start(const TMainWindowSetup& setup) const
    {
        auto window = std::make_unique<THauptfenster>(setup);
        window->OnTerminate = [] {};
        if (window->StartFailed() || window->Drawing() == nullptr)
            return nullptr;
        return window;
    }
    [[nodiscard]] std::unique_ptr<THauptfenster> Start() const { return Start(Setup()); }

    // The window started and shown at 1000 x 800 pixels, what its start left for the event loop
    // (the first paint, the idle check) run; null when its start failed.
    [[nodiscard]] std::unique_ptr<THauptfenster> StartShown() const
    {
        std::unique_ptr<THauptfenster> window = Start();
        if (!window)
            return nullptr;
        window->resize(1000, 800);
        window->show();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        return window;
    }

private:
    static bool WriteHelp(const QString& folder)
    {
        if (!QDir(folder).mkpath(QStringLiteral("help")))
            return false;
        QFile help(QDir(folder).filePath(QStringLiteral("help/index.html")));
        return help.open(QIODevice::WriteOnly) &&
               help.write("<html><head><title>Inhaltsverzeichnis</title></head><body>Hilfe</body></html>") > 0;
    }

    QTemporaryDir m_dir;
    bool m_ready = false;
};

// Pairs of free points at seeded random places in [-10, 10] x [-8, 8], each pair joined by a
// segment, until one more pair would take the drawing beyond `objects` objects; then every
// object updated and the drawing marked unchanged.
inline void AddSegmentPairs(TGeoObjListe& D, int objects, unsigned seed)
{
    GlobalRandom().Seed(seed);
    auto point = [&D] {
        const double x = GlobalRandom().Random() * 20 - 10;
        const double y = GlobalRandom().Random() * 16 - 8;
        auto P = std::make_unique<TGPoint>();
        P->InitAtWorld(&D, x, y, true);
        return D.InsertObject(std::move(P));
    };
    while (D.LastValidObjIndex + 1 + 3 <= objects) {
        TGeoObj* A = point();
        TGeoObj* B = point();
        auto s = std::make_unique<TGShortLine>();
        s->Init(&D, A, B, true);
        D.InsertObject(std::move(s));
    }
    D.UpdateAllObjects();
    D.IsDirty = false;
}

} // namespace planora
