// The affinities: their matrix from three point pairs or six terms, the axial kind, the comparison
// of parent lists that hold pairs, the file element and the descriptions.
#include "constructions/GAffinMapping.h"

#include "math/LineCircle.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "platform/Errors.h"
#include "platform/HostMessages.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
// Attribute names of the matrix entries, by entry index 2c + r.
constexpr const char* kEntryNames[6] = {"a11", "a12", "a21", "a22", "a31", "a32"};

TFloatPoint PointOf(const TGeoObj* GO)
{
    return {GO->GetValue(gvX), GO->GetValue(gvY)};
}
} // namespace

// ==================================================================== creation

void TGAffinMapping::InitWithParents(TGeoObjListe* iObjList, int iType, std::initializer_list<TGeoObj*> parents)
{
    TGMatrixMap::Init(iObjList, iType);
    Parent.DuplicatesAllowed = KeepsDuplicateParents(iType);
    for (TGeoObj* p : parents)
        BecomesChildOf(p);
    UpdateParams();
}

void TGAffinMapping::InitAxAff(TGeoObjListe* iObjList, int iMapType, TGeoObj* iAx, TGeoObj* iP1, TGeoObj* iB1)
{
    InitWithParents(iObjList, iMapType, {iAx, iP1, iB1});
}

void TGAffinMapping::InitEuler(TGeoObjListe* iObjList, TGeoObj* ig1, TGeoObj* ig2, TGeoObj* iP1, TGeoObj* iB1)
{
    InitWithParents(iObjList, MapEulerAffinity, {ig1, ig2, iP1, iB1});
}

void TGAffinMapping::InitAffRot(TGeoObjListe* iObjList, TGeoObj* iFP, TGeoObj* iP1, TGeoObj* iB1, TGeoObj* iP2,
                                TGeoObj* iB2)
{
    InitWithParents(iObjList, MapAffineRotation, {iFP, iP1, iB1, iP2, iB2});
}

void TGAffinMapping::InitGen3PP(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iB1, TGeoObj* iP2, TGeoObj* iB2,
                                TGeoObj* iP3, TGeoObj* iB3)
{
    InitWithParents(iObjList, MapAffinity3Pairs, {iP1, iB1, iP2, iB2, iP3, iB3});
}

void TGAffinMapping::InitGenTerms(TGeoObjListe* iObjList, const std::array<QString, 6>& iTerms)
{
    TGMatrixMap::Init(iObjList, MapAffinityTerms);
    CreateTerms();
    // Column by column: a11, a21, a31, then a12, a22, a32.
    for (int k : {0, 2, 4, 1, 3, 5})
        SetTerm(k, iTerms[k]);
    UpdateParams();
}

void TGAffinMapping::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGTransformation::InitBlueprintOf(GO, iGeoNum);
    Parent.DuplicatesAllowed = KeepsDuplicateParents(fType);
    const auto* other = AsA<TGAffinMapping>(GO);
    if (other == nullptr || fType != MapAffinityTerms)
        return;
    CreateTerms();
    for (int k = 0; k < 6; ++k)
        if (other->m_terms[k])
            m_terms[k]->CopyForBlueprint(*other->m_terms[k]);
}

void TGAffinMapping::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGMatrixMap::GetSpecialDataFrom(BluePrint, MakNum);
    Parent.DuplicatesAllowed = KeepsDuplicateParents(fType);
    const auto* proto = AsA<TGAffinMapping>(BluePrint);
    if (proto == nullptr || fType != MapAffinityTerms)
        return;
    CreateTerms();
    for (int k = 0; k < 6; ++k)
        if (proto->m_terms[k])
            m_terms[k]->CompileFromPrototype(*proto->m_terms[k], MakNum);
}

bool TGAffinMapping::IsAffineType(int t)
{
    return (t >= MapShear && t <= MapAffineRotation) || t == MapAffinity3Pairs || t == MapAffinityTerms;
}

void TGAffinMapping::BecomesChildOf(TGeoObj* GO)
{
    if (!KeepsDuplicateParents(fType)) {
        TGMatrixMap::BecomesChildOf(GO);
        return;
    }
    if (GO == nullptr || GO == this)
        return;
    Parent.Add(GO);
    GO->Children.Add(this);   // refused when already there: one link per parent object
}

// ==================================================================== terms

void TGAffinMapping::CreateTerms()
{
    for (auto& t : m_terms)
        if (!t)
            t = std::make_unique<OwnedTerm>(*this);
}

OwnedTerm* TGAffinMapping::GetOwnedTerm(int i)
{
    return fType == MapAffinityTerms && i >= 0 && i < 6 ? m_terms[i].get() : nullptr;
}

bool TGAffinMapping::NamesADependent(const QString& text) const
{
    if (ObjList == nullptr)
        return false;
    const HiddenMeasurementScope hidden(&ObjList->Terms());
    TTBaum probe(&ObjList->Terms(), Rad);
    probe.BuildTree(text);
    int at = 0;
    return probe.is_okay() && probe.ContainsADescendentOf(this, at);
}

bool TGAffinMapping::SetTerm(int k, const QString& text)
{
    OwnedTerm& t = *m_terms[k];
    m_refused[k] = NamesADependent(text);
    if (m_refused[k]) {
        // Registering it would make an image a parent of its own mapping.
        t.UnregisterParents();
        t.SetSource(text, Rad);
        return false;
    }
    return t.SetNew(text, Rad);
}

bool TGAffinMapping::CalculateTerms()
{
    for (int k = 0; k < 6; ++k) {
        // An empty entry (missing in a file) or one that did not compile gives no value.
        if (!m_terms[k] || m_refused[k] || m_terms[k]->Term().status == tbEmpty ||
            m_terms[k]->Term().status == tbCompError)
            return false;
        double v = 0;
        if (!m_terms[k]->Calculate(0.0, v) || !std::isfinite(v))
            return false;
        Mat[k] = v;
    }
    UpdateDetM();
    return true;
}

QString TGAffinMapping::GetMatrixStr(int c, int r) const
{
    if (!IsMatrixPlace(c, r))
        return {};
    if (const auto& t = m_terms[2 * c + r])
        return t->Source();
    return FloatToStr(Mat[2 * c + r]);
}

void TGAffinMapping::SetMatrixStr(int c, int r, const QString& s)
{
    if (!IsMatrixPlace(c, r))
        return;
    if (fType != MapAffinityTerms) {
        TGMatrixMap::SetMatrixStr(c, r, s);
        return;
    }
    CreateTerms();
    SetTerm(2 * c + r, s);
    UpdateParams();
}

void TGAffinMapping::RebuildTermStrings()
{
    TGMatrixMap::RebuildTermStrings();
    for (auto& t : m_terms)
        if (t)
            t->Rebuild();
}

bool TGAffinMapping::HasBuggyTerm() const
{
    if (fType != MapAffinityTerms)
        return false;
    // Only a text that does not compile counts: an empty entry (missing in a file) and a refused
    // one leave the mapping not valid but keep it, so that the user can correct the entry.
    for (const auto& t : m_terms)
        if (t && !t->Term().source_str.isEmpty() && t->IsBuggy())
            return true;
    return false;
}

// ==================================================================== update

void TGAffinMapping::CheckAxialKind(const TFloatPoint& A0, const TFloatPoint& A1, const TFloatPoint& P,
                                    const TFloatPoint& B)
{
    const double eps = Settings().DistEps;
    // Signed distances: the same side of the axis is a shear, mirrored positions an oblique
    // reflection, and one update may carry B from one to the other.
    const double len = std::hypot(A1.x - A0.x, A1.y - A0.y);
    if (!(len > eps))
        return;
    auto side = [&](const TFloatPoint& Q) {
        return ((A1.x - A0.x) * (Q.y - A0.y) - (A1.y - A0.y) * (Q.x - A0.x)) / len;
    };
    const double sP = side(P), sB = side(B);
    const double dM = std::abs(sP + sB) / 2;
    const double w = (A1.x - A0.x) * (B.x - P.x) + (A1.y - A0.y) * (B.y - P.y);
    const bool isShear = std::abs(sB - sP) < eps, isReflection = dM < eps, isStretch = std::abs(w) < eps;
    int kind = fType;
    const bool stays = (fType == MapShear && isShear) || (fType == MapObliqueReflection && isReflection) ||
                       (fType == MapAxialStretch && isStretch);
    if (!stays)
        kind = isReflection ? MapObliqueReflection : isShear ? MapShear : isStretch ? MapAxialStretch : MapAxialAffinity;
    if (kind == fType)
        return;
    fType = kind;
    PostHostMessage(ObjList ? ObjList->HostWinHandle : nullptr, MSG_GEO_COMMAND, NC_MAPPINGS_CHANGED, 0);
}

bool TGAffinMapping::PointPairs(std::array<double, 6>& xs, std::array<double, 6>& ys)
{
    std::array<TFloatPoint, 6> p{};
    auto put = [&](int i, const TFloatPoint& src, const TFloatPoint& dst) {
        p[2 * i] = src;
        p[2 * i + 1] = dst;
    };
    switch (fType) {
    case MapShear:
    case MapAxialStretch:
    case MapObliqueReflection:
    case MapAxialAffinity: {
        const auto* ax = AsA<TGParentObj>(Parent[0]);
        TFloatPoint A0, A1;
        if (ax == nullptr || !ax->GetCoordsFromParam(-2, A0.x, A0.y) || !ax->GetCoordsFromParam(2, A1.x, A1.y))
            return false;
        const TFloatPoint P = PointOf(Parent[1]), B = PointOf(Parent[2]);
        CheckAxialKind(A0, A1, P, B);
        put(0, A0, A0);
        put(1, A1, A1);
        put(2, P, B);
        break;
    }
    case MapEulerAffinity: {
        const auto* l1 = AsA<TGLine>(Parent[0]);
        const auto* l2 = AsA<TGLine>(Parent[1]);
        if (l1 == nullptr || l2 == nullptr)
            return false;
        l1->GetDataVector(g1);
        l2->GetDataVector(g2);
        TFloatPoint Z, P1, P2, B1, B2;
        bool ok = false;
        IntersectHesseLines(g1, g2, Z.x, Z.y, ok);
        const TFloatPoint P = PointOf(Parent[2]), B = PointOf(Parent[3]);
        if (!ok || !ProjectAlongLines(g1, g2, P.x, P.y, P1.x, P1.y, P2.x, P2.y) ||
            !ProjectAlongLines(g1, g2, B.x, B.y, B1.x, B1.y, B2.x, B2.y))
            return false;
        put(0, Z, Z);
        put(1, P1, B1);
        put(2, P2, B2);
        break;
    }
    case MapAffineRotation: {
        const TFloatPoint F = PointOf(Parent[0]);
        put(0, F, F);
        put(1, PointOf(Parent[1]), PointOf(Parent[2]));
        put(2, PointOf(Parent[3]), PointOf(Parent[4]));
        break;
    }
    case MapAffinity3Pairs:
        for (int i = 0; i < 3; ++i)
            put(i, PointOf(Parent[2 * i]), PointOf(Parent[2 * i + 1]));
        break;
    default: return false;
    }
    for (int i = 0; i < 6; ++i) {
        xs[i] = p[i].x;
        ys[i] = p[i].y;
    }
    return true;
}

namespace {
int ParentsOfAffineType(int t)
{
    switch (t) {
    case MapEulerAffinity: return 4;
    case MapAffineRotation: return 5;
    case MapAffinity3Pairs: return 6;
    case MapAffinityTerms: return 0;
    default: return 3;
    }
}
} // namespace

void TGAffinMapping::UpdateParams()
{
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i] == nullptr || !Parent[i]->DataValid()) {
            WriteDataValid(false);
            return;
        }
    if (fType == MapAffinityTerms) {
        WriteDataValid(CalculateTerms());
        return;
    }
    std::array<double, 6> xs{}, ys{};
    const bool ok = IsAffineType(fType) && Parent.Count() >= ParentsOfAffineType(fType) && PointPairs(xs, ys) &&
                    SetFrom3PointPairs(xs, ys);
    WriteDataValid(ok);
}

// ==================================================================== comparison

namespace {
using Pair = std::pair<const TGeoObj*, const TGeoObj*>;

std::vector<Pair> PairsFrom(const TObjPtrList& L, int first, int count)
{
    std::vector<Pair> pairs;
    for (int i = 0; i < count; ++i)
        pairs.emplace_back(L[first + 2 * i], L[first + 2 * i + 1]);
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}
} // namespace

bool TGAffinMapping::HasSameParents(const TGTransformation* other) const
{
    if (other == nullptr || other->Parent.Count() != Parent.Count())
        return false;
    const TObjPtrList& a = Parent;
    const TObjPtrList& b = other->Parent;
    switch (fType) {
    case MapEulerAffinity:
        return a.Count() == 4 && a[2] == b[2] && a[3] == b[3] &&
               ((a[0] == b[0] && a[1] == b[1]) || (a[0] == b[1] && a[1] == b[0]));
    case MapAffineRotation:
        // The pairs as multisets: a pair listed twice must be matched twice.
        return a.Count() == 5 && a[0] == b[0] && PairsFrom(a, 1, 2) == PairsFrom(b, 1, 2);
    case MapAffinity3Pairs: return a.Count() == 6 && PairsFrom(a, 0, 3) == PairsFrom(b, 0, 3);
    default: return TGMatrixMap::HasSameParents(other);
    }
}

bool TGAffinMapping::HasSameDataAs(const TGeoObj* GO) const
{
    if (!TGMatrixMap::HasSameDataAs(GO))
        return false;
    if (fType != MapAffinityTerms)
        return true;
    const auto* other = static_cast<const TGAffinMapping*>(GO);
    for (int k = 0; k < 6; ++k) {
        if (!m_terms[k] || !other->m_terms[k] || !m_terms[k]->HasSameDataAs(*other->m_terms[k]))
            return false;
    }
    return true;
}

// ==================================================================== files

pugi::xml_node TGAffinMapping::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGMatrixMap::CreateObjNode(ListNode);
    if (fType == MapAffinityTerms) {
        pugi::xml_node matrix = node.append_child("matrix");
        for (int k = 0; k < 6; ++k)
            if (m_terms[k])
                m_terms[k]->WriteXml(matrix, kEntryNames[k], TermXmlForm::Attribute);
    }
    return node;
}

void TGAffinMapping::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGMatrixMap::CreateFromDomData(iObjList, DE);
    if (!IsAffineType(fType))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Abbildungstyp").arg(fType));
    Parent.DuplicatesAllowed = KeepsDuplicateParents(fType);
    if (Parent.DuplicatesAllowed) {
        // The common reader drops a repeated number; these types keep it.
        Parent.Clear();
        Parent.SetGeoNumText(DE.child("parents").child_value());
    }
    if (fType == MapAffinityTerms) {
        CreateTerms();
        // A missing entry stays an empty term, which keeps the mapping not valid.
        const pugi::xml_node matrix = DE.child("matrix");
        for (int k = 0; k < 6; ++k)
            m_terms[k]->ReadXml(matrix, kEntryNames[k], TermXmlForm::Attribute, Rad);
    }
}

void TGAffinMapping::AfterLoading(bool FromXML)
{
    TGMatrixMap::AfterLoading(FromXML);
    if (fType != MapAffinityTerms)
        return;
    // The parents are the objects the terms name; the listed ones are replaced by them.
    while (Parent.Count() > 0) {
        TGeoObj* p = Parent[Parent.Count() - 1];
        if (p == nullptr) {
            Parent.Delete(Parent.Count() - 1);
            continue;
        }
        Stops2BeChildOf(p);
    }
    for (int k = 0; k < 6; ++k) {
        OwnedTerm& t = *m_terms[k];
        m_refused[k] = NamesADependent(t.Term().source_str);
        if (!m_refused[k])
            t.CompileAfterLoading(false);
    }
    CalculateTerms();
}

// ==================================================================== descriptions

QString TGAffinMapping::DescriptionOf(int id, bool withOwnName) const
{
    QString text = ResourceStrings::Get(id);
    if (withOwnName)
        InsertNameOf(this, text);
    auto at = [&](int i) { return i < Parent.Count() ? Parent[i] : nullptr; };
    std::vector<int> order;
    switch (fType) {
    case MapAffinity3Pairs: order = {0, 2, 4, 1, 3, 5}; break;
    case MapAffinityTerms: break;
    default:
        for (int i = 0; i < Parent.Count(); ++i)
            order.push_back(i);
    }
    for (int i : order)
        InsertNameOf(at(i), text);
    return text;
}

QString TGAffinMapping::GetInfo() const
{
    if (!IsAffineType(fType))
        return {};
    static const std::array<std::pair<int, int>, 8> ids = {{{MapShear, RS_InfoShear},
                                                           {MapAxialStretch, RS_InfoAxialStretch},
                                                           {MapObliqueReflection, RS_InfoObliqueReflection},
                                                           {MapAxialAffinity, RS_InfoAxialAffinity},
                                                           {MapEulerAffinity, RS_InfoEulerAffinity},
                                                           {MapAffineRotation, RS_InfoAffineRotation},
                                                           {MapAffinity3Pairs, RS_InfoAffinity3Pairs},
                                                           {MapAffinityTerms, RS_InfoAffinityTerms}}};
    for (const auto& [type, id] : ids)
        if (type == fType)
            return DescriptionOf(id, true);
    return {};
}

QString TGAffinMapping::GetLinkableInfo() const
{
    switch (fType) {
    case MapAxialStretch: return DescriptionOf(RS_LinkAxialStretch, false);
    case MapAxialAffinity: return DescriptionOf(RS_LinkAxialAffinity, false);
    case MapAffinity3Pairs: return DescriptionOf(RS_LinkAffinity3Pairs, false);
    case MapAffinityTerms: return DescriptionOf(RS_LinkAffinityTerms, false);
    default: return TGMatrixMap::GetLinkableInfo();
    }
}

namespace {
const ResourceText AffinTexts[] = {
    {RS_InfoShear, u"?  ist eine Scherung mit Achse ?, die ? auf ? abbildet."},
    {RS_InfoAxialStretch, u"?  ist eine orthogonale axiale Streckung mit Achse ?, die ? auf ? abbildet."},
    {RS_InfoObliqueReflection, u"?  ist eine Schrägspiegelung mit Achse ?, die ? auf ? abbildet."},
    {RS_InfoAxialAffinity, u"?  ist eine allgemeine Achsenaffinität mit Achse ?, die ? auf ? abbildet."},
    {RS_InfoEulerAffinity, u"?  ist eine Euler'sche Affinität mit Fixgeraden ? und ?, die ? auf ? abbildet."},
    {RS_InfoAffineRotation, u"?  ist eine Affin-Drehung um den Fixpunkt ?, die ? auf ? und ? auf ? abbildet."},
    {RS_InfoAffinity3Pairs, u"?  ist eine affine Abbildung, die (?, ?, ?) auf (?, ?, ?) abbildet."},
    {RS_InfoAffinityTerms, u"?  ist eine affine Abbildung, die durch eine Matrix gegeben ist."},
    {RS_LinkAxialStretch, u"orthogonalen axialen Streckung mit Achse ?, die ? auf ? abbildet."},
    {RS_LinkAxialAffinity, u"allgemeinen Achsenaffinität mit Achse ?, die ? auf ? abbildet."},
    {RS_LinkAffinity3Pairs, u"affinen Abbildung, die (?, ?, ?) auf (?, ?, ?) abbildet."},
    {RS_LinkAffinityTerms, u"affinen Abbildung, die durch eine Matrix gegeben ist."},
};
} // namespace

void RegisterAffinMappingClass()
{
    RegisterTransformationClasses();
    ResourceStrings::RegisterDefaults(AffinTexts);
    GeoClassRegistry().Register<TGAffinMapping>();
}

} // namespace planora
