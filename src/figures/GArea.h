#pragma once
// TGArea: a filled region bounded by lines. The first parent gives the region (the inside of a
// closed line, one side of a straight line); every further parent cuts it with its own fill
// region by one operator character of ops: "*" intersection, "+" union, "-" difference. The
// region is computed in screen pixels and kept until the parents move, the view changes or the
// state is restored; painting fills the kept region with a hatch or solid brush or with an
// 8 x 8 dotted pattern. An area whose boundary is spanned by free points of one snap quantum is
// dragged as a whole by moving those points. A deleted area keeps its links like every deleted
// object: freeing a boundary line frees the areas on it, and undo finds the links in place.
#include "model/DerivedInterfaces.h"
#include "model/GParentObj.h"
#include "model/LegacyObjRecords.h"

#include <QImage>
#include <QRegion>

namespace planora {

class TGArea : public TGParentObj, public TLegacyLoadable, public IArea {
    PLANORA_CLASS(TGArea, TGParentObj)

public:
    void RegisterAsMacroStartObject() override;
    // Fill kinds (MyShape).
    static constexpr int FillNone = 0;
    static constexpr int FillBrush = 1;
    static constexpr int FillPattern = 2;
    // The fill-style number that selects the dotted pattern in SetGraphTools.
    static constexpr int PatternStyleNum = 8;

    // The area over iParent (may be null: readers and derived areas link later), in a colour and
    // hatch not yet used by another area of the drawing. Does not draw.
    void Init(TGeoObjListe* iObjList, TGeoObj* iParent, bool iis_visible, bool iOrientation);
    // The same in the given colour and hatch: readers that know them save the search over the drawing.
    void Init(TGeoObjListe* iObjList, TGeoObj* iParent, bool iis_visible, bool iOrientation, TColor colour, int style);
    // Adds CutLine keeping the side of the screen point OriP: "*" when OriP lies inside the
    // line's own fill region, "-" otherwise.
    void CutAtLine(TGeoObj* CutLine, TPoint OriP);
    // Adds CutLine with the operator op, rebuilds the region and redraws.
    void AddCutLine(TGeoObj* CutLine, QChar op);

    [[nodiscard]] const QRegion& Region() const noexcept { return Handle; }
    [[nodiscard]] double Quant() const noexcept override { return FQuant; }
    // Whether every boundary line is spanned by free points that snap to one quantum; Quant
    // then holds that quantum (0 without free points).
    bool CanBeDragged();
    // Integral areas draw their vertical edges here.
    virtual void DrawBorders();

    // --- overrides ---
    void WriteMyColour(TColor Value) override;
    void WriteIsFlagged(bool Value) override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void PrepareDrawing(bool Own) override;
    void DrawIt() override;
    void EraseIt() override;
    void FillDragList(TObjPtrList& List) override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    void SaveState() override;
    void RestoreState() override;
    void SetGraphTools(int LineStyleNum, int PointStyleNum, int FillStyleNum, TColor iColor) override;
    void GetGraphTools(int& LineStyleNum, int& PointStyleNum, int& FillStyleNum, TColor& iColor) const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetInfo() const override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // Areas came after the oldest generation: it has no record of them (Load raises EStreamError).
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    // The pattern, the orientation and the operators ("&" was the old sign of the intersection).
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;
    double ReadAniValue() const override { return 0.0; }
    void WriteAniValue(double /*V*/) override {}
    void SetAniParams(double /*vmin*/, double /*vact*/, double /*vmax*/, double /*vstep*/) override {}

    // --- public fields ---
    unsigned PrevHandle = 0;   // kept for derived areas
    QRegion Handle;            // the region in screen pixels; empty when there is none
    QString ops;               // one operator per parent after the first
    QImage BrushBMP;           // 8 x 8 dotted pattern
    bool Orientation = false;  // passed to the first parent's fill region

protected:
    // Draws the dotted pattern anew in the area's colour on the background (about 15 % dots).
    void NewPattern();
    // Fills the region with the canvas's current brush (or the pattern).
    void FillRegion(bool withPattern);
    // Gives the pattern's coloured pixels the colour c.
    void RecolourPattern(TColor c);
    // Whether the current output is a preview or the printer.
    [[nodiscard]] bool IsPrintOutput() const;

    double FQuant = 0.0;
};

// The word between the last two boundary names of an area's description.
inline constexpr int RS_AreaInfoAnd = 4501;

// Whether GO offers a fill region (a line of any kind).
[[nodiscard]] bool HasFillRegion(const TGeoObj* GO);

} // namespace planora
