#pragma once
// The bounded straight objects: the segment between two points (TGShortLine), the stick that
// holds its ends at a fixed distance (TGFixLine), the vector with its arrowhead, possibly a copy
// of another vector at a new start point (TGVector), and the ray (TGHalfLine).
#include "primitives/GLine.h"

namespace planora {

class TGShortLine : public TGStraightLine {
    PLANORA_CLASS(TGShortLine, TGStraightLine)

public:
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    double Dist(double xm, double ym) override;
    double GetValue(int selector) const override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    TPoint GetAnchorPos(double x, double y) override;
    bool Includes(double xp, double yp) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
    // 0.0001 to 0.9999 with 25 between.
    void ResetOLCPList(TVector3List& PointList) const override;
};

class TGFixLine : public TGShortLine {
    PLANORA_CLASS(TGFixLine, TGShortLine)

public:
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;
    ~TGFixLine() override;
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, double iLength, bool iis_visible);
    // Re-links the ends: two plain ends become friends; otherwise a plain end becomes a child of
    // the other end; two constructed ends are not linked.
    void AdjustFriendlyLinks();

    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void VirtualizeCoords() override;
    void Invalidate() override;
    void Revalidate() override;
    void UpdateParams() override;
    void SaveState() override;
    void RestoreState() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    // The line element and "length"; an element without "length" cannot be read.
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // The straight line's record and the length.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    double MyLength = 0.0;

private:
    void UnlinkEnds();
};

class TGVector : public TGShortLine {
    PLANORA_CLASS(TGVector, TGShortLine)

public:
    // iP2 is the end point or another vector (a copy of it starting at iP1).
    void Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible)
    {
        TGShortLine::Init(iObjList, iP1, iP2, iis_visible);
    }
    [[nodiscard]] TGVector* GetAncestorVector();

    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void DrawIt() override;
    void EraseIt() override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void BecomesChildOf(TGeoObj* GO) override;
    void SaveState() override;
    void RestoreState() override;
    double GetValue(int selector) const override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    // The straight line's record and six numbers: the arrow corners of old files and the
    // components.
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    double X21 = 0, Y21 = 0, X22 = 0, Y22 = 0, dx = 0, dy = 0;
    int sx21 = 0, sy21 = 0, sx22 = 0, sy22 = 0;

private:
    void PaintArrow(int penStyle);
};

class TGHalfLine : public TGStraightLine {
    PLANORA_CLASS(TGHalfLine, TGStraightLine)

public:
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    void UpdateScreenCoords() override;
    bool IsNearMouse() override;
    double Dist(double xm, double ym) override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    TPoint GetAnchorPos(double x, double y) override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    double GetRandomParam() override;
    // 0.0001 to the far crossing of the circle round the window (3 without one), 40 between.
    void ResetOLCPList(TVector3List& PointList) const override;
    bool Includes(double xp, double yp) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    bool GetLinePtWithDistFrom(const TGeoObj* EP, double r, double& px, double& py) override;
};

// The Symbol-font fragments "less or equal" and "greater or equal" of the range texts.
[[nodiscard]] QString SymbolLE();
[[nodiscard]] QString SymbolGE();

} // namespace planora
