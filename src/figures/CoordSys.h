#pragma once
// The five fixed objects of every drawing: the origin (item 0), which paints ticks, numbers,
// arrowheads, captions and the grid; the x and y axes (items 1 and 2), ordinary free-line kinds
// that points can be bound to; and the two unit points (items 3 and 4), which are never drawn.
#include "primitives/GLongLine.h"
#include "primitives/GPoint.h"

#include <QImage>
#include <memory>

namespace planora {

class TGOrigin : public TGPoint {
    PLANORA_CLASS(TGOrigin, TGPoint)

public:
    void RegisterAsMacroStartObject() override;
    void Init(TGeoObjListe* iObjList, double iX, double iY, int iCSType, bool iis_visible);

    [[nodiscard]] int CSType() const noexcept { return FCSType; }
    void SetCSType(int v) noexcept { FCSType = v; }
    [[nodiscard]] int GridType() const noexcept { return FGridType; }
    void SetGridType(int v) noexcept { FGridType = v; }
    [[nodiscard]] bool AxisNoNumbers() const noexcept { return IsReversed(); }
    void SetAxisNoNumbers(bool v) noexcept { SetIsReversed(v); }
    [[nodiscard]] bool ShowAxis() const;

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void AfterLoading(bool FromXML) override;
    // The point's element plus "cosys_type" (always), "show_numbers" (only "false") and
    // "grid_marks" (only when not crosses).
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetInfo() const override;
    // The point's record, the grid kind and, in the second generation, the background picture's
    // corners and the picture itself; the origin's screen place becomes the window origin.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    std::unique_ptr<QImage> BackBMP;
    TRect BackRect;
    double BackX1 = 0, BackY1 = 0, BackX2 = 0, BackY2 = 0;
    double dsx = 0.0;
    double dsy = 0.0;

    // Most ticks (and grid columns or rows) drawn along one axis: a huge zoom-out or a broken
    // view never makes a loop run away.
    static constexpr std::int64_t MaxTicks = 2000;

private:
    int FCSType = 0;
    int FGridType = 0;
    void DrawTicksAndGrid(TCanvas& c);
};

class TGAxis : public TGBaseLine {
    PLANORA_CLASS(TGAxis, TGBaseLine)

public:
    void RegisterAsMacroStartObject() override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iOri, double idx, double idy, bool iis_visible);
    [[nodiscard]] bool IsXAxis() const noexcept { return std::abs(dx) > std::abs(dy); }

    void WriteMyColour(TColor Value) override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void VirtualizeCoords() override;
    // The line element plus the caption as "label"; without it the caption follows the name.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    QString GetInfo() const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    // The base line's record; a caption stored behind the name ("xa|x") is split off.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    QString caption;

private:
    void TakeUnitDirection();
};

class TGaugePoint : public TGPoint {
    PLANORA_CLASS(TGaugePoint, TGPoint)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* Ori, TGeoObj* Ax, bool iis_visible);

    void DrawIt() override;
    void EraseIt() override;
    // The point's element only: the axis a unit point belongs to follows from its name.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void UpdateParams() override;
    QString GetInfo() const override;
    // The point's record and the axis it belongs to (1 x, 2 y).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    int Art = 0;

protected:
    [[nodiscard]] bool PassesMarkTo(const TGeoObj& c) const override;

private:
    // Art from a stored value, and the name that gives it in a drawing file.
    void TakeArt(int storedArt);
};

// One step of the 1-2-5 sequence up or down.
[[nodiscard]] double GrowTickStep(double s);
[[nodiscard]] double ShrinkTickStep(double s);
// The spacing for base unit u at zoom b (pixels per base unit over the device scale), in
// [0.95, 1.95] / b when reachable.
[[nodiscard]] double FitTickStep(double u, double b);

// Creates items 0..4 of a drawing (installed as the drawing's coordinate-system factory).
void BuildCoordSys(TGeoObjListe& list, int iType, bool iis_visible);
void RegisterCoordSysClasses();

} // namespace planora
