// The affine map of a 3 x 2 matrix: images of points, lines and conics, the inverse, the matrix
// from three point pairs, its entries as text and its state.
#include "constructions/GMappings.h"

#include "math/LineCircle.h"
#include "platform/NumberText.h"

#include <cmath>

namespace planora {

void TGMatrixMap::Init(TGeoObjListe* iObjList, int iType)
{
    TGTransformation::Init(iObjList, iType);
    Mat = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    detM = 1.0;
}

void TGMatrixMap::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // The identity is set before the inherited call, so that it cannot overwrite anything that
    // call does to the matrix.
    Mat = {1.0, 0.0, 0.0, 1.0, 0.0, 0.0};
    detM = 1.0;
    TGTransformation::CreateFromDomData(iObjList, DE);
}

void TGMatrixMap::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGTransformation::GetSpecialDataFrom(BluePrint, MakNum);
    detM = 1.0;
}

void TGMatrixMap::AfterLoading(bool FromXML)
{
    TGTransformation::AfterLoading(FromXML);
    // detM is derived from Mat and used as a divisor by the inverse, so it is computed again from
    // the matrix that loading leaves.
    UpdateDetM();
}

void TGMatrixMap::UpdateParams()
{
    // A null parent counts as invalid, and with no parents the loop leaves the map valid.
    bool valid = true;
    for (int i = 0; i < Parent.Count(); ++i)
        valid = valid && Parent[i] != nullptr && Parent[i]->DataValid();
    WriteDataValid(valid);
}

bool TGMatrixMap::GetMappedPoint(const TFloatPoint& pt, TFloatPoint& bpt) const
{
    if (!DataValid())
        return false;
    // Mat is stored column by column. With Mat = {0, 1, -1, 0, 0, 0}, a quarter turn, the point
    // (2, 1) goes to (-1, 2).
    bpt = TFloatPoint{Mat[0] * pt.x + Mat[2] * pt.y + Mat[4], Mat[1] * pt.x + Mat[3] * pt.y + Mat[5]};
    return true;
}

bool TGMatrixMap::GetInvMapPoint(const TFloatPoint& pt, TFloatPoint& bpt) const
{
    // The formula below divides by detM, so a nearly singular matrix is refused and bpt stays
    // untouched.
    if (!DataValid() || std::abs(detM) <= Eps)
        return false;
    // The translation is taken off first, then the inverse of the linear part is applied. With Mat
    // = {2, 0, 0, 2, 3, 0}, detM is 4 and (5, 4) gives u = 2, v = 4 and the result (1, 2).
    const double u = pt.x - Mat[4], v = pt.y - Mat[5];
    bpt = TFloatPoint{(Mat[3] * u - Mat[2] * v) / detM, (Mat[0] * v - Mat[1] * u) / detM};
    return true;
}

bool TGMatrixMap::MapDirection(const TFloatPoint& v, TFloatPoint& w) const
{
    if (!DataValid())
        return false;
    // Mat[4] and Mat[5] are left out, since a direction has no position to shift.
    w = TFloatPoint{Mat[0] * v.x + Mat[2] * v.y, Mat[1] * v.x + Mat[3] * v.y};
    return true;
}

bool TGMatrixMap::GetMappedLine(const TVector3& lineEq, TVector3& res) const
{
    // The line is rebuilt from the image of its foot point from the origin and the image of its
    // direction, so no inverse is needed. res is written only once every step has succeeded.
    double fx = 0, fy = 0;
    TFloatPoint F, d, d2;
    if (!FootOnHesseLine(lineEq, 0.0, 0.0, fx, fy) || !GetMappedPoint({fx, fy}, F) || !HesseLineDir(lineEq, d) ||
        !MapDirection(d, d2))
        return false;
    TVector3 g;
    if (!HesseLineByPointDir(F.x, F.y, d2.x, d2.y, g))
        return false;
    g.tag = 0;
    res = g;
    return true;
}

bool TGMatrixMap::GetMappedCircle(const TVector3& /*circ*/, TVector3& /*res*/) const
{
    return false;
}

bool TGMatrixMap::GetMappedConic(const TCoeff6& cnc, TCoeff6& res) const
{
    if (!DataValid() || std::abs(detM) <= Eps)
        return false;
    // A point (X, Y) of the image comes from x = f X + o Y + r, y = l X + m Y + t.
    const double f = Mat[3] / detM, o = -Mat[2] / detM, l = -Mat[1] / detM, m = Mat[0] / detM;
    const double r = -f * Mat[4] - o * Mat[5], t = -l * Mat[4] - m * Mat[5];
    const auto [A, B, C, D, E, F] = cnc;
    // The coefficients stand for A x² + 2B xy + C y² + 2D x + 2E y + F, so B, D and E are halves.
    // Scaling by 2 turns the unit circle (1, 0, 1, 0, 0, -1) into (0.25, 0, 0.25, 0, 0, -1), the
    // circle of radius 2.
    const double v = A * r + B * t + D, w = B * r + C * t + E;
    const TCoeff6 k{A * f * f + 2 * B * f * l + C * l * l,
                    A * f * o + B * (f * m + l * o) + C * l * m,
                    A * o * o + 2 * B * o * m + C * m * m,
                    f * v + l * w,
                    o * v + m * w,
                    A * r * r + 2 * B * r * t + C * t * t + 2 * (D * r + E * t) + F};
    for (double c : k)
        if (!std::isfinite(c))
            return false;
    res = k;
    return true;
}

bool TGMatrixMap::SetFrom3PointPairs(const std::array<double, 6>& xs, const std::array<double, 6>& ys)
{
    const TFloatPointList src{{xs[0], ys[0]}, {xs[2], ys[2]}, {xs[4], ys[4]}};
    const TFloatPointList dst{{xs[1], ys[1]}, {xs[3], ys[3]}, {xs[5], ys[5]}};
    if (!AffineMapFrom3Pairs(src, dst, Mat))
        return false;
    UpdateDetM();
    return true;
}

QString TGMatrixMap::GetMatrixStr(int c, int r) const
{
    if (!IsMatrixPlace(c, r))
        return {};
    // Column 1, row 0 is Mat[2], which is a21.
    return FloatToStrF(Mat[2 * c + r], FloatFormat::Fixed, 10, 4);
}

void TGMatrixMap::SetMatrixStr(int c, int r, const QString& s)
{
    if (!IsMatrixPlace(c, r))
        return;
    // Either separator is read, whatever the user's format says.
    QString text = s;
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    double v = 0;
    if (!TryStrToFloat(text, v, u'.') || !std::isfinite(v))
        return;
    Mat[2 * c + r] = v;
    UpdateDetM();
}

void TGMatrixMap::SaveState()
{
    TGTransformation::SaveState();
    for (double v : Mat)
        Old_Data.push(v);
    Old_Data.push(detM);
}

void TGMatrixMap::RestoreState()
{
    // The stack gives values back in reverse: detM first, then Mat from its last entry, then the
    // inherited state.
    Old_Data.pop(detM);
    for (auto it = Mat.rbegin(); it != Mat.rend(); ++it)
        Old_Data.pop(*it);
    TGTransformation::RestoreState();
}

} // namespace planora
