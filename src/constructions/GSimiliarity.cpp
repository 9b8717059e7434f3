// The similarities: their matrix from three point pairs (or the translation's vector), recomputed
// from the parents on every update, circle images and descriptions.
#include "constructions/GMappings.h"

#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "primitives/GCircle.h"
#include "primitives/GLine.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

void TGSimiliarity::Init(TGeoObjListe* iObjList, int iType, TGeoObj* iRefObj, TGeoObj* iMeasureObj)
{
    TGMatrixMap::Init(iObjList, iType);
    // The order of these two calls fixes the roles: Parent[0] is the axis, centre or vector, and
    // Parent[1] the angle or factor that MeasureValue reads.
    if (iRefObj)
        BecomesChildOf(iRefObj);
    if (iMeasureObj)
        BecomesChildOf(iMeasureObj);
    if (iType >= 1 && iType <= 7)
        UpdateParams();
}

bool TGSimiliarity::IsSimilarityType(int t)
{
    // The table of parent counts also decides what a similarity is, so a new type has to be
    // entered there to be accepted at all.
    return ParentsOfType(t) > 0;
}

int TGSimiliarity::ParentsOfType(int t)
{
    switch (t) {
    case MapLineReflection:
    case MapPointReflection:
    case MapTranslation: return 1;
    case MapRotation:
    case MapDilation: return 2;
    default: return 0;
    }
}

double TGSimiliarity::MeasureValue() const
{
    // Without a second parent the measure is 0. For a rotation it is an angle in radians.
    return Parent.Count() > 1 && Parent[1] ? Parent[1]->GetValue(gvValue) : 0.0;
}

bool TGSimiliarity::IsReverse() const
{
    return fType == MapRotation && MeasureValue() < 0;
}

bool TGSimiliarity::PointPairs(TFloatPointList& src, TFloatPointList& dst) const
{
    // Three pairs that do not lie on one line fix an affine map. Parent[0] is used unchecked here,
    // since UpdateParams has already tested the parents.
    const TGeoObj* ref = Parent[0];
    if (fType == MapLineReflection) {
        if (!ref->IsA<TGStraightLine>())
            return false;
        const auto* g = static_cast<const TGStraightLine*>(ref);
        const TFloatPoint u = g->GetNormalizedDirection();
        const TFloatPoint Q{g->X1, g->Y1};
        // Two points on the axis stay and the one beside it changes sides. For the x-axis with Q =
        // (0, 0) and u = (1, 0), the point (0, 1) goes to (0, -1).
        src = {Q, {Q.x + u.x, Q.y + u.y}, {Q.x - u.y, Q.y + u.x}};
        dst = {Q, {Q.x + u.x, Q.y + u.y}, {Q.x + u.y, Q.y - u.x}};
        return true;
    }
    const TFloatPoint C{ref->GetValue(gvX), ref->GetValue(gvY)};
    src = {C, {C.x + 1, C.y}, {C.x, C.y + 1}};
    switch (fType) {
    case MapPointReflection: dst = {C, {C.x - 1, C.y}, {C.x, C.y - 1}}; return true;
    case MapRotation: {
        // The unit vectors turn by phi: a quarter turn has c = 0 and s = 1 and takes C + (1, 0) to
        // C + (0, 1) and C + (0, 1) to C + (-1, 0).
        const double phi = MeasureValue(), c = std::cos(phi), s = std::sin(phi);
        dst = {C, {C.x + c, C.y + s}, {C.x - s, C.y + c}};
        return true;
    }
    case MapDilation: {
        const double k = MeasureValue();
        // A negative factor puts the image on the other side of the centre; k = -1 gives the same
        // pairs as the point reflection.
        dst = {C, {C.x + k, C.y}, {C.x, C.y + k}};
        return true;
    }
    default: return false;
    }
}

void TGSimiliarity::UpdateParams()
{
    // A type without a rule, or fewer parents than it reads, defines no mapping.
    const int needed = ParentsOfType(fType);
    if (needed == 0 || Parent.Count() < needed) {
        WriteDataValid(false);
        return;
    }
    // Every parent must exist and be valid, because the code below reads them without asking
    // again. On these early returns the matrix keeps its last values.
    for (int i = 0; i < Parent.Count(); ++i)
        if (Parent[i] == nullptr || !Parent[i]->DataValid()) {
            WriteDataValid(false);
            return;
        }
    if (fType == MapTranslation) {
        // Only the shift is written; the other four entries are left as they were. The translation
        // has no case in PointPairs.
        Mat[4] = Parent[0]->GetValue(gvX);
        Mat[5] = Parent[0]->GetValue(gvY);
        WriteDataValid(std::isfinite(Mat[4]) && std::isfinite(Mat[5]));
    } else {
        // The result goes into a local matrix first, so a failed computation does not overwrite
        // the last good mapping.
        TFloatPointList src, dst;
        TMatrix32 m{};
        const bool ok = PointPairs(src, dst) && AffineMapFrom3Pairs(src, dst, m);
        if (ok)
            Mat = m;
        WriteDataValid(ok);
    }
    UpdateDetM();
}

bool TGSimiliarity::GetMappedCircle(const TVector3& circ, TVector3& res) const
{
    // A tag of 0 marks a line, which takes its own path.
    if (circ.tag == 0)
        return GetMappedLine(circ, res);
    TFloatPoint M;
    if (!GetMappedPoint({circ.X, circ.Y}, M))
        return false;
    // Only a dilation changes lengths. Its Mat[0] is the factor, and the absolute value keeps the
    // radius positive: factor -2 turns radius 3 into 6.
    const double r = fType == MapDilation ? circ.Z * std::abs(Mat[0]) : circ.Z;
    res = TVector3(M.x, M.y, r, circ.tag);
    return true;
}

QString TGSimiliarity::GetInfo() const
{
    int id = 0;
    QString value;
    switch (fType) {
    case MapLineReflection: id = RS_InfoLineReflection; break;
    case MapPointReflection: id = RS_InfoPointReflection; break;
    case MapTranslation: id = RS_InfoTranslation; break;
    case MapRotation:
        id = RS_InfoRotation;
        // The angle is kept in radians and shown in degrees.
        value = FloatToStrTrim(Rad2Deg(MeasureValue()), 3);
        break;
    case MapDilation:
        id = RS_InfoDilation;
        value = FloatToStrTrim(MeasureValue(), 3);
        break;
    default: return {};
    }
    return FillInfoTemplate(this, ResourceStrings::Get(id), {this, Parent.Count() > 0 ? Parent[0] : nullptr}, value);
}

QString TGSimiliarity::GetLinkableInfo() const
{
    if (fType != MapDilation)
        return TGTransformation::GetLinkableInfo();
    return FillInfoTemplate(this, ResourceStrings::Get(RS_LinkDilation), {Parent.Count() > 0 ? Parent[0] : nullptr},
                            FloatToStrTrim(MeasureValue(), 3));
}

void TGSimiliarity::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGMatrixMap::CreateFromDomData(iObjList, DE);
    // The type is tested first, because the parent count in the next check is meaningful only for
    // a known type. Either failure throws, so no half-defined mapping is read in.
    if (!IsSimilarityType(fType))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Abbildungstyp").arg(fType));
    if (Parent.Count() < ParentsOfType(fType))
        throw EConvertError(QStringLiteral("Zu wenige Eltern-Objekte für den Abbildungstyp %1").arg(fType));
}

} // namespace planora
