// The executor's side of a load: reading the local file into a new drawing and fitting it to the
// drawing area.
#include "files/FileIO.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "viewer/CmdExecuter.h"

#include <QPointer>

namespace planora {

int TCmdExecuter::LoadGeoFile(const TRect& Rect)
{
    // The reader works on a drawing of its own, so that nothing the executor holds is replaced
    // under it; a message box of the reader may even see the control go.
    QPointer<TCmdExecuter> self(this);
    auto drawing = std::make_unique<TGeoObjListe>(FWinHandle, FHost.DrawCanvas(), Rect);
    std::unique_ptr<TValTabData> valTab;   // the viewer has no value table
    const int code = ReadGeoFile(LocalFileName, drawing, valTab);
    if (!self)
        return code >= 1 ? code : 8;
    if (code >= 1) {
        FreeGeoListe();
        return code;
    }
    SetGeoListe(std::move(drawing));
    if (FGeoListe->CRNr != 0)
        FGeoTimer->InitShowCRMsg(FGeoTimer->Drawing());
    return code;
}

void TCmdExecuter::RealizeNewFile(const TRect& Rect)
{
    if (!FGeoListe)
        return;
    TGeoObjListe& D = *FGeoListe;
    D.WriteIsDoubleBuffered(UseDoubleBuffer);
    D.InitScale(D.e1x(), -D.e2y(), D.WindowOrigin(), Rect);
    TGeoObj* setSquare = nullptr;
    // The viewer offers no set square.
    if (D.HasSetsquare(setSquare) && setSquare)
        D.FreeObject(setSquare);
    D.UpdateAllObjects();
}

} // namespace planora
