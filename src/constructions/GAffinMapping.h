#pragma once
// TGAffinMapping: the matrix maps of the affinities - the four axial affinities (axis, P and its
// image B), the Euler affinity with two fixed lines, the affine rotation about a fixed point, the
// affinity by three point pairs, whose matrix follows from three point pairs on every update, and
// the affinity given by six coefficient terms. An axial affinity re-derives its kind on every
// update and tells the host window when it changed (the mapping menus show the kind's name).
#include "constructions/GMappings.h"
#include "model/OwnedTerm.h"

#include <array>
#include <memory>

namespace planora {

inline constexpr int MapShear = 10;
inline constexpr int MapAxialStretch = 11;
inline constexpr int MapObliqueReflection = 12;
inline constexpr int MapAxialAffinity = 13;
inline constexpr int MapEulerAffinity = 14;
inline constexpr int MapAffineRotation = 15;
inline constexpr int MapAffinity3Pairs = 18;
inline constexpr int MapAffinityTerms = 19;

class TGAffinMapping : public TGMatrixMap, public ITermOwner {
    PLANORA_CLASS(TGAffinMapping, TGMatrixMap)

public:
    // Types 10-13: the axis (a straight line), P and its image B.
    void InitAxAff(TGeoObjListe* iObjList, int iMapType, TGeoObj* iAx, TGeoObj* iP1, TGeoObj* iB1);
    // Type 14: the fixed lines g1 and g2, P and its image B.
    void InitEuler(TGeoObjListe* iObjList, TGeoObj* ig1, TGeoObj* ig2, TGeoObj* iP1, TGeoObj* iB1);
    // Type 15: the fixed point F and two pairs; a point may appear twice.
    void InitAffRot(TGeoObjListe* iObjList, TGeoObj* iFP, TGeoObj* iP1, TGeoObj* iB1, TGeoObj* iP2, TGeoObj* iB2);
    // Type 18: three pairs; a point may appear twice.
    void InitGen3PP(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iB1, TGeoObj* iP2, TGeoObj* iB2, TGeoObj* iP3,
                    TGeoObj* iB3);
    // Type 19: the terms of a11, a12, a21, a22, a31, a32, compiled in radian mode.
    void InitGenTerms(TGeoObjListe* iObjList, const std::array<QString, 6>& iTerms);
    // The macro prototype: the mapping's type and, for type 19, copies of GO's terms.
    void InitBlueprintOf(const TGeoObj* GO, int iGeoNum) override;

    [[nodiscard]] static bool IsAffineType(int t);
    // Types 15 and 18 keep a point that stands in two places of the parent list twice.
    [[nodiscard]] static bool KeepsDuplicateParents(int t) { return t == MapAffineRotation || t == MapAffinity3Pairs; }

    // Hesse forms of the two fixed lines of type 14, taken on every update.
    TVector3 g1, g2;

    // Type 19: the term's source text; else the entry in the general number format.
    [[nodiscard]] QString GetMatrixStr(int c, int r) const override;
    // A type-19 mapping takes s as the entry's new term; a term naming an object that depends on
    // this mapping is refused (the entry then makes the mapping not valid until it is replaced).
    void SetMatrixStr(int c, int r, const QString& s) override;

    // Re-derives the axial kind (types 10-13) from the axis A0 A1, P and B, and posts the change.
    void CheckAxialKind(const TFloatPoint& A0, const TFloatPoint& A1, const TFloatPoint& P, const TFloatPoint& B);

    int OwnedTermCount() const override { return fType == MapAffinityTerms ? 6 : 0; }
    OwnedTerm* GetOwnedTerm(int i) override;

    bool HasSameParents(const TGTransformation* other) const override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    // Types 15 and 18 append a parent already present; the child link is made once.
    void BecomesChildOf(TGeoObj* GO) override;
    void UpdateParams() override;
    void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum) override;
    void AfterLoading(bool FromXML) override;
    void RebuildTermStrings() override;
    bool HasBuggyTerm() const override;
    QString GetInfo() const override;
    QString GetLinkableInfo() const override;
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    // A type outside the affine ones throws (the reader keeps a placeholder).
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

private:
    // Terms[c, r] of type 19 stands at index 2c + r (the matrix entry it gives).
    std::array<std::unique_ptr<OwnedTerm>, 6> m_terms;
    // Entries whose term names an image under this mapping (a dependency cycle).
    std::array<bool, 6> m_refused{};

    void InitWithParents(TGeoObjListe* iObjList, int iType, std::initializer_list<TGeoObj*> parents);
    void CreateTerms();
    // Compiles text as entry k unless it names an object depending on this mapping.
    bool SetTerm(int k, const QString& text);
    [[nodiscard]] bool NamesADependent(const QString& text) const;
    bool PointPairs(std::array<double, 6>& xs, std::array<double, 6>& ys);
    bool CalculateTerms();
    [[nodiscard]] QString DescriptionOf(int id, bool withOwnName) const;
};

// Resource-string ids of the affine-mapping descriptions.
inline constexpr int RS_InfoShear = 5620;
inline constexpr int RS_InfoAxialStretch = 5621;
inline constexpr int RS_InfoObliqueReflection = 5622;
inline constexpr int RS_InfoAxialAffinity = 5623;
inline constexpr int RS_InfoEulerAffinity = 5624;
inline constexpr int RS_InfoAffineRotation = 5625;
inline constexpr int RS_InfoAffinity3Pairs = 5626;
inline constexpr int RS_InfoAffinityTerms = 5627;
inline constexpr int RS_LinkAxialStretch = 5628;
inline constexpr int RS_LinkAxialAffinity = 5629;
inline constexpr int RS_LinkAffinity3Pairs = 5630;
inline constexpr int RS_LinkAffinityTerms = 5631;

void RegisterAffinMappingClass();

} // namespace planora
