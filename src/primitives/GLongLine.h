#pragma once
// The infinite straight lines that are not constructions with a formula of their own: the line
// through two objects (TGLongLine, base of every infinite line), the free line (TGBaseLine), the
// image of a line under a mapping (TGMappedLine), the line standing for a straight locus
// (TGOLLongLine) and the legacy mirrored, moved, rotated and stretched lines that old files hold
// until they are converted into mapped lines.
#include "model/DerivedInterfaces.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"

namespace planora {

class TVector3List;

// What a mapped line asks of its mapping: the image of a Hesse line. The mapping objects of the
// derived constructions implement it.
class TLineMapping {
public:
    virtual ~TLineMapping() = default;
    // Tag 0: a Hesse line image; false when the mapping cannot map the line.
    virtual bool GetMappedLine(const TVector3& lineEq, TVector3& res) const = 0;
};

// What a locus line asks of its locus: the present samples.
class TSampleSource {
public:
    virtual ~TSampleSource() = default;
    [[nodiscard]] virtual const TVector3List* SamplePoints() const = 0;
};

class TGLongLine : public TGStraightLine, public TI2GWriter, public ILongLine {
    PLANORA_CLASS(TGLongLine, TGStraightLine)

public:
    [[nodiscard]] bool Reversed27() const noexcept { return FReversed27; }
    // The drawing sets the flag when it recomputes every line (UpdateAllLongLines).
    void SetReversed27(bool on) override { FReversed27 = on; }
    void GetDirection(double& dx, double& dy) const override
    {
        dx = X2 - X1;
        dy = Y2 - Y1;
    }

    // "line" with the homogeneous coordinates of the Hesse form; nothing while it has none.
    pugi::xml_node CreateI2GElementNode(pugi::xml_node& ElementsNode) const override;
    // "line_through_two_points" of the first two parents; nothing with fewer parents.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;

    QString GetDefaultName() override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    bool IsNearMouse() override;
    double Dist(double xm, double ym) override;
    QString GetInfo() const override;
    double GetRandomParam() override;
    QRegion GetFillHandle(bool Ori) override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

protected:
    bool FReversed27 = false;
};

class TGBaseLine : public TGLongLine {
    PLANORA_CLASS(TGBaseLine, TGLongLine)

public:
    void RegisterAsMacroStartObject() override;
    // The free line through the screen points (ix1, iy1) and (ix2, iy2).
    void Init(TGeoObjListe* iObjList, double ix1, double iy1, double ix2, double iy2, bool iis_visible);
    // The free line through two world points.
    void InitWorld(TGeoObjListe* iObjList, double x1, double y1, double x2, double y2, bool iis_visible);
    // The free line a x + b y + c = 0; not valid when a = b = 0.
    void InitFromHesseEq(TGeoObjListe* iObjList, double a, double b, double c, bool iis_visible);
    // The hidden free line through iPt with direction (iDir.X, iDir.Y).
    void InitPtDir(TGeoObjListe* iObjList, const TGeoObj* iPt, const TVector3& iDir);
    // The bare set-up of the subclasses: no points, no parents.
    void InitBare(TGeoObjListe* iObjList);

    void WriteDataValid(bool Value) override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void VirtualizeCoords() override;
    void UpdateParams() override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    int GetMatchingCursor(TPoint mpt) const override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    bool CollectFreeParents(TObjPtrList* list) override;
    // The line element; direction and Hesse form from the stored points. Two equal points give
    // no line: it stays not valid.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    // A free line has no parents: "free_line" for exactly this class, so that an export of a
    // drawing with free lines is not given up.
    pugi::xml_node CreateI2GConstraintNode(pugi::xml_node& ConstraintsNode,
                                           const QStringList& ObjNames) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;
    // The straight line's record and the direction; the Hesse form from the first point and it.
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    double dx = 0.0;
    double dy = 0.0;

protected:
    // Sets P1, P2 := P1 + (dx, dy), the Hesse form and the screen pair.
    void SetPointDir(double x, double y, double idx, double idy);
    // The foot F0 of the perpendicular from the origin and the unit direction.
    bool OriginFoot(double& fx, double& fy, double& ux, double& uy) const;
    // Legacy kinds and mapped lines: the common step of their updates.
    void FinishFromPoints(double x1, double y1, double x2, double y2);

private:
    bool m_settingUp = false;   // construction: the free line's validity rule does not apply yet
};

class TGMappedLine : public TGBaseLine {
    PLANORA_CLASS(TGMappedLine, TGBaseLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iOriLn, TGeoObj* iMapObj, bool iis_visible);
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 2; }
    // For a macro run: the image of the point the pre-image provides for N (0 or 1), a hidden
    // mapped point inserted into the drawing; null when the pre-image provides no point.
    TGeoObj* ProvideParent(int N) override;
    void GetDataFromOldMappedObj(const TGeoObj* OMO) override;
    void UpdateParams() override;
    QString GetInfo() const override;
};

class TGOLLongLine : public TGLongLine {
    PLANORA_CLASS(TGOLLongLine, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iOL, bool iis_visible);
    bool HasSameDataAs(const TGeoObj* GO) const override;
    int ParentsSharedWhenEqual() const override { return 1; }
    void Invalidate() override;
    void Revalidate() override;
    void UpdateParams() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
};

// --- legacy kinds (only read; converted into mapped lines after loading) ---

class TGMirrorLine : public TGLongLine {
    PLANORA_CLASS(TGMirrorLine, TGLongLine)

public:
    void Init(TGeoObjListe* iObjList, TGeoObj* iL, TGeoObj* iSym, bool iis_visible);
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    QString GetInfo() const override;
};

class TGLegacyMappedLine : public TGBaseLine {
    PLANORA_CLASS(TGLegacyMappedLine, TGBaseLine)

public:
    void Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible);
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateParams() override;
    QString GetInfo() const override;

protected:
    // The image of a pre-image point; false when the parents give none.
    virtual bool MapPoint(double x, double y, double& mx, double& my) = 0;
};

class TGMirrorLongLine : public TGLegacyMappedLine {
    PLANORA_CLASS(TGMirrorLongLine, TGLegacyMappedLine)

public:
    bool HasSameDataAs(const TGeoObj* GO) const override;

protected:
    bool MapPoint(double x, double y, double& mx, double& my) override;
};

class TGMovedLongLine : public TGLegacyMappedLine {
    PLANORA_CLASS(TGMovedLongLine, TGLegacyMappedLine)

protected:
    bool MapPoint(double x, double y, double& mx, double& my) override;
};

class TGRotatedLongLine : public TGLegacyMappedLine {
    PLANORA_CLASS(TGRotatedLongLine, TGLegacyMappedLine)

public:
    void SaveState() override;
    void RestoreState() override;
    double RotAngle = 0.0;

protected:
    bool MapPoint(double x, double y, double& mx, double& my) override;
};

class TGStretchedLongLine : public TGLegacyMappedLine {
    PLANORA_CLASS(TGStretchedLongLine, TGLegacyMappedLine)

public:
    void SaveState() override;
    void RestoreState() override;
    double SFactor = 1.0;

protected:
    bool MapPoint(double x, double y, double& mx, double& my) override;
};

// The reflection of (x, y) in the line or point Sym; false when Sym gives none.
bool ReflectIn(const TGeoObj* Sym, double x, double y, double& mx, double& my);

} // namespace planora
