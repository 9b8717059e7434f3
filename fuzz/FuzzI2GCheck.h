#pragma once
// What the Intergeo targets and the term-drawing target check after a read: sound links, a drawing
// that can be recomputed, written back and freed.
#include "files/FileIO.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"  // TValTabData

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace planora::fuzz {

template <class Read>
int CheckI2GRead(const Read& read)
{
    ScriptedUiService ui;
    ui.SetFailureHandler([](const QString&) {});
    const UiServiceGuard guard(ui);
    auto drawing = std::make_unique<TGeoObjListe>(nullptr, nullptr, TRect(0, 0, 600, 400));
    (void)read(drawing);
    if (drawing) {
        const QStringList faults = drawing->CheckLinks();
        if (!faults.isEmpty()) {
            std::fprintf(stderr, "unsound links after reading: %s\n", qPrintable(faults.join(QStringLiteral("; "))));
            std::abort();
        }
        drawing->UpdateAllObjects();
        QByteArray out;
        (void)BuildGeoFileBytes(*drawing, nullptr, false, 0, out);
    }
    drawing.reset();
    return 0;
}

} // namespace planora::fuzz
