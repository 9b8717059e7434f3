#pragma once
// The viewer control's command engine: it owns the drawing and the control's timer. Widget-free:
// it reaches the control only through its host window (messages) and the host below.
#include "mainwin/shared/GeoTimer.h"
#include "model/GeoObjListe.h"

#include <QObject>
#include <memory>

namespace planora {

// What the executor needs of the control that holds it.
class TCmdExecuterHost {
public:
    virtual ~TCmdExecuterHost() = default;
    // The control is being destroyed: no redraw, no further animation step (the drawing area's
    // negative tag).
    [[nodiscard]] virtual bool Closing() const = 0;
};

class TCmdExecuter : public QObject {
public:
    // The timer is bound to winHandle (the control's messages) and starts without a drawing.
    TCmdExecuter(TCmdExecuterHost& host, HostWindow* winHandle);
    ~TCmdExecuter() override;

    [[nodiscard]] int Modus() const noexcept { return FModus; }
    [[nodiscard]] TGeoTimer& GeoTimer() { return *FGeoTimer; }
    [[nodiscard]] TGeoObjListe* GeoListe() const noexcept { return FGeoListe.get(); }
    // The drawing becomes the executor's (the previous one is freed).
    void SetGeoListe(std::unique_ptr<TGeoObjListe> drawing);
    // Frees the drawing; the timer forgets it first.
    void FreeGeoListe();

private:
    TCmdExecuterHost& FHost;
    int FModus = 0;
    TGeoTimer* FGeoTimer = nullptr;   // owned through QObject parenthood
    std::unique_ptr<TGeoObjListe> FGeoListe;
};

} // namespace planora
