#pragma once
// TGTransformation: the base of every mapping. A mapping is an invisible object of the drawing
// (never drawn, never hit, no menu entries) whose parents define it; every mapped object has its
// pre-image as first and the mapping as second parent and asks the mapping for its image. The
// classes that implement the mapping protocol (matrix maps, similarities, the inversion) stand
// with the derived constructions.
#include "math/Conic.h"
#include "math/MathBasics.h"
#include "math/Vector3.h"
#include "model/GeoObj.h"

namespace planora {

// The map types every mapping class chooses from.
inline constexpr int MapLineReflection = 1;
inline constexpr int MapPointReflection = 2;
inline constexpr int MapTranslation = 3;
inline constexpr int MapRotation = 4;
inline constexpr int MapDilation = 7;
inline constexpr int MapInversion = 20;

class TGTransformation : public TGeoObj {
    PLANORA_CLASS(TGTransformation, TGeoObj)

public:
    // A mapping of type iType without parents.
    void Init(TGeoObjListe* iObjList, int iType);
    // The macro prototype: the common part and the type.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    // Map types: 1 line reflection, 2 point reflection, 3 translation, 4 rotation, 7 dilation,
    // 10-19 affinities, 20 inversion.
    int fType = 0;
    [[nodiscard]] int MapType() const noexcept { return fType; }

    // Same number of parents and the same parents in the same order.
    [[nodiscard]] virtual bool HasSameParents(const TGTransformation* other) const;
    // Orientation-reversing (matrix maps with negative determinant, line reflection, inversion).
    [[nodiscard]] virtual bool ReadIsReversing() const { return false; }
    [[nodiscard]] bool IsReversing() const { return ReadIsReversing(); }
    // Image of a point; false where it is not defined (the centre of an inversion).
    virtual bool GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const = 0;
    // Pre-image of a point; the base answers the image, right for mappings that are their own inverse.
    virtual bool GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const;
    // Image of a Hesse line (tag 0): a line (tag 0), or for the inversion a circle (tag 1).
    virtual bool GetMappedLine(const TVector3& lineEq, TVector3& res) const = 0;
    // Image of a circle (tag 1) or line (tag 0); false when the image is neither.
    virtual bool GetMappedCircle(const TVector3& circ, TVector3& res) const = 0;
    // Image of a conic; false for mappings that map no conics.
    virtual bool GetMappedConic(const TCoeff6& cnc, TCoeff6& res) const;
    // The noun phrase completing a sentence that ends in "bei der ": the description without its
    // opening up to the marker "ist eine "; a description without the marker stays whole.
    [[nodiscard]] virtual QString GetLinkableInfo() const;

    // --- invisible object ---
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    double Dist(double, double) override;
    bool IsNearMouse() override { return false; }
    QString GetInfo() const override { return {}; }

    QString GetDefaultName() override;
    // Same class, same type and the same parents in order.
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;

    // The common element plus "map_type".
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A non-empty "map_type" gives the type (a text that is no number throws), else type 0.
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
};

} // namespace planora
