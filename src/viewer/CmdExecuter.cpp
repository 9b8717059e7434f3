#include "viewer/CmdExecuter.h"

namespace planora {

TCmdExecuter::TCmdExecuter(TCmdExecuterHost& host, HostWindow* winHandle)
    : FHost(host), FGeoTimer(TGeoTimer::GeoCreate(this, nullptr, winHandle))
{
}

TCmdExecuter::~TCmdExecuter() { FreeGeoListe(); }

void TCmdExecuter::SetGeoListe(std::unique_ptr<TGeoObjListe> drawing)
{
    FreeGeoListe();
    FGeoListe = std::move(drawing);
}

void TCmdExecuter::FreeGeoListe()
{
    FGeoTimer->Reset(nullptr);
    FGeoListe.reset();
}

} // namespace planora
