// The empty drawing of an Intergeo import.
#include "model/GeoObjListeI2G.h"

#include "model/GeoGroup.h"

namespace planora {

// Builds the drawing in order, coordinate system first, then scale, then display settings, and
// hands ownership to the caller.
std::unique_ptr<TGeoObjListe> CreateFromI2GData(const TGeoObjListe* old)
{
    const TRect rect = old ? old->WindowRect() : TRect(0, 0, 600, 400);
    auto D = std::make_unique<TGeoObjListe>(old ? old->HostWinHandle : nullptr, old ? old->ActCanvas() : nullptr, rect);
    // Without an old drawing the origin is the window's centre: (300, 200) for 600 by 400.
    const TPoint origin = old ? old->WindowOrigin() : TPoint{rect.Width() / 2, rect.Height() / 2};
    D->InitCoordSys(origin.x, origin.y, rect, -1, true);
    // Screen y grows downward, so e2y must be negative: -40 is passed on as 40. Otherwise
    // InitScale is skipped.
    if (old && old->e1x() > 0 && old->e2y() < 0) {
        D->InitScale(old->e1x(), -old->e2y(), origin, rect);
        for (int i = 0; i < D->Count(); ++i)
            D->Items(i)->UpdateParams();
    }
    if (old) {
        D->StartFont = old->StartFont;
        D->BackgroundColor = old->BackgroundColor;
        D->WriteIsDoubleBuffered(old->IsDoubleBuffered());
    }
    D->GroupList = GroupListReplacing(old, *D);
    D->IsBlinkOn = false;
    D->WriteOutputStatus(TOutputStatus::outScreen);
    D->AnimationRunning = false;
    D->IsDirty = false;
    return D;
}

} // namespace planora
