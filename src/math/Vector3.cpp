/*
 * Reads, writes and stores tagged triples of numbers, and turns a run of them into cubic Bezier
 * points. Text and legacy streams both pass through TagFor, which rebuilds the invalid tag from
 * huge coordinates because neither form carries the tag. The Z-sorted inserts and the search by Z
 * rely on ascending Z; Add and InsertAt do not check it, so callers mixing them must keep the
 * order. Both Bezier functions copy their samples to Pt and share BezierControls, which sets the
 * controls at inner samples first and derives the outer ones from them.
 */
#include "math/Vector3.h"

#include "math/LineCircle.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/PlatformTexts.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"

#include <algorithm>
#include <QStringList>
#include <cmath>

namespace planora {

namespace {

// Both coordinates beyond this mark a vector as invalid (legacy files store 1.1e100).
constexpr double InvalidCoordLimit = 1e100;

int TagFor(double x, double y)
{
    // One huge coordinate alone leaves the vector valid; only both together give the invalid tag.
    return std::abs(x) > InvalidCoordLimit && std::abs(y) > InvalidCoordLimit ? InvalidVectorTag : 0;
}

void LogInvalidEntry(const QString& piece) { DebugLog("Invalid Vector3List entry: \"%s\" ", piece); }

// Point of a sample in the Bezier computation.
struct Pt {
    double x = 0.0;
    double y = 0.0;
};

Pt operator+(Pt a, Pt b) { return {a.x + b.x, a.y + b.y}; }
Pt operator-(Pt a, Pt b) { return {a.x - b.x, a.y - b.y}; }
Pt operator*(double k, Pt a) { return {k * a.x, k * a.y}; }

QPoint Rounded(Pt p) { return {ClampedRound(p.x), ClampedRound(p.y)}; }

// Mirror image of p at the perpendicular bisector of a b; false when a and b are too close.
bool MirrorAtBisector(Pt a, Pt b, Pt p, Pt& r)
{
    return MirrorAtPerpBisector(a.x, a.y, b.x, b.y, p.x, p.y, r.x, r.y);
}

// tan(a / 4) for the signed angle a in (-pi, pi] from u to v, by half angles: no inverse
// trigonometry, which would dominate the cost of a curve's Bezier points.
double TanQuarterAngle(Pt u, Pt v)
{
    // The sign of the cross product gives the direction of the turn, the dot product below its
    // size.
    const double cross = u.x * v.y - u.y * v.x;
    const double len = std::hypot(u.x, u.y) * std::hypot(v.x, v.y);
    if (!(len > 0))
        return 0.0;
    // Rounding can push the cosine slightly past 1 or -1, and the roots below would then yield
    // NaN.
    const double ca = std::clamp((u.x * v.x + u.y * v.y) / len, -1.0, 1.0);
    const double c2 = std::sqrt((1 + ca) / 2);
    const double s2 = std::sqrt((1 - ca) / 2);
    // tan(a/4) = sin(a/2) / (1 + cos(a/2)). For a quarter turn ca is 0, c2 and s2 are both 0.7071,
    // and the result is 0.4142. The divisor never falls below 1, so even a half turn is no special
    // case.
    return (cross < 0 ? -s2 : s2) / (1 + c2);
}

// The two control points at an inner sample c between p and q: on the circle through the three
// samples when they bend, else on the chords.
void InnerControls(Pt p, Pt c, Pt q, Pt& before, Pt& after)
{
    // Twice the signed area of the triangle p, c, q; near zero the samples lie on a line or
    // coincide and have no usable circle.
    const double d = (c.x - q.x) * (c.y - p.y) - (c.x - p.x) * (c.y - q.y);
    if (std::abs(d) > Eps) {
        const double m = ((q.x - p.x) * (p.x - c.x) + (q.y - p.y) * (p.y - c.y)) / (2 * d);
        // The centre lies on the perpendicular bisector of c and q, m times their distance away
        // from the midpoint. For p (1, 0), c (0, 1), q (-1, 0): d = 2, m = -0.5 and the centre is
        // (0, 0).
        const Pt centre{(c.x + q.x) / 2 + (q.y - c.y) * m, (c.y + q.y) / 2 + (c.x - q.x) * m};
        const Pt rc = c - centre;
        double r = 0.0;
        Pt tangent;
        UnitNormal(rc.x, rc.y, r, tangent.x, tangent.y);
        if (r > Eps) {
            const Pt rp = p - centre;
            const Pt rq = q - centre;
            // A cubic follows an arc of angle a closely when its controls lie 4/3 * tan(a/4) * r
            // along the tangents: 0.5523 for a quarter of the unit circle. The signed angle flips
            // with the sense of the bend, so left and right turns need no separate case.
            const double ka = -TanQuarterAngle(rc, rp) * r * 4 / 3;
            const double kb = -TanQuarterAngle(rq, rc) * r * 4 / 3;
            before = c - ka * tangent;
            after = c + kb * tangent;
            return;
        }
    }
    // Each control lies 30 % of the way to its neighbour: c at x = 10 and p at x = 0 put it at 7.
    before = 0.7 * c + 0.3 * p;
    after = 0.7 * c + 0.3 * q;
}

} // namespace

// --- TVector3 ---

TVector3 TVector3::CreateFromString(const QString& s)
{
    // Only the first two semicolons split the text, so whatever follows the second one must read
    // as a number for Z.
    const qsizetype first = s.indexOf(QLatin1Char(';'));
    const qsizetype second = first < 0 ? -1 : s.indexOf(QLatin1Char(';'), first + 1);
    if (second < 0)
        // The conversion error that the missing y or z part causes, naming the whole text.
        throw EConvertError(PlatformText(PT_INVALID_FLOAT).replace(QStringLiteral("%s"), s));
    const double x = StrToFloat(s.left(first));
    const double y = StrToFloat(s.mid(first + 1, second - first - 1));
    const double z = StrToFloat(s.mid(second + 1));
    return {x, y, z, TagFor(x, y)};
}

TVector3 TVector3::Load32(TValueReader& r)
{
    const double x = r.ReadFloat();
    const double y = r.ReadFloat();
    const double z = r.ReadFloat();
    return {x, y, z, TagFor(x, y)};
}

void TVector3::Store32(TValueWriter& w) const
{
    // The tag itself is not written. A valid vector reads back with tag 0 whatever its tag was,
    // and Z is kept even for an invalid one.
    w.WriteFloat(IsValid() ? X : LegacyUndefinedCoord);
    w.WriteFloat(IsValid() ? Y : LegacyUndefinedCoord);
    w.WriteFloat(Z);
}

QString TVector3::GetContentsString() const
{
    const double x = IsValid() ? X : LegacyUndefinedCoord;
    const double y = IsValid() ? Y : LegacyUndefinedCoord;
    return FloatToStr(x) + QLatin1Char(';') + FloatToStr(y) + QLatin1Char(';') + FloatToStr(Z);
}

void TVector3::DivBy(double d)
{
    // Written as a negated comparison so that a NaN divisor also leaves the vector unchanged.
    if (!(std::abs(d) > Eps))
        return;
    X /= d;
    Y /= d;
    Z /= d;
}

// --- TVector3List ---

TVector3List::~TVector3List() { TVector3List::Clear(); }

TVector3List TVector3List::CreateFromString(const QString& s)
{
    TVector3List list;
    if (s.isEmpty())
        return list;
    // Two blanks in a row yield an empty piece, which fails to parse and is logged like other bad
    // text. Line breaks are removed, not taken as separators.
    for (QString piece : s.split(QLatin1Char(' '))) {
        piece.removeIf([](QChar c) { return c == u'\t' || c == u'\n' || c == u'\r'; });
        try {
            list.Add(TVector3::CreateFromString(piece));
        } catch (const EConvertError&) {
            LogInvalidEntry(piece);
        }
    }
    return list;
}

TVector3List TVector3List::Load32(TValueReader& r)
{
    TVector3List list;
    r.ReadListBegin();
    while (!r.EndOfList())
        list.Add(TVector3::Load32(r));
    r.ReadListEnd();
    return list;
}

int TVector3List::Add(const TVector3& v)
{
    m_items.push_back(v);
    return Count() - 1;
}

int TVector3List::Add(double ix, double iy, double iz, int itag)
{
    m_items.emplace_back(ix, iy, iz, itag);
    return Count() - 1;
}

int TVector3List::InsertAt(int at, const TVector3& v)
{
    at = std::clamp(at, 0, Count());
    m_items.insert(m_items.begin() + at, v);
    return at;
}

void TVector3List::Reserve(int n)
{
    // A negative n would become a huge unsigned size in the cast.
    if (n > 0)
        m_items.reserve(static_cast<std::size_t>(n));
}

void TVector3List::Clear() { m_items.clear(); }

std::vector<TVector3> TVector3List::WipeOut()
{
    // The swap leaves the list without storage and does not go through the virtual Clear, so an
    // override of Clear does not run here.
    std::vector<TVector3> items;
    items.swap(m_items);
    return items;
}

void TVector3List::DeleteItem(int n)
{
    if (n < 0 || n >= Count())
        return;
    m_items.erase(m_items.begin() + n);
}

void TVector3List::DeleteRange(int first, int last)
{
    // For a list of five, the range -2 to 3 removes items 0, 1 and 2.
    first = std::max(first, 0);
    last = std::min(last, Count());
    if (first < last)
        m_items.erase(m_items.begin() + first, m_items.begin() + last);
}

const TVector3* TVector3List::GetItemCyclic(int i) const
{
    // The empty test must come first, as the remainder by a count of 0 is undefined. With five
    // items, index 7 gives item 2.
    if (m_items.empty() || i < 0)
        return nullptr;
    return GetItem(i % Count());
}

QString TVector3List::GetContentsString() const
{
    QStringList parts;
    parts.reserve(Count());
    for (const auto& v : m_items)
        parts.append(v.GetContentsString());
    return parts.join(QLatin1Char(' '));
}

int TVector3List::LastIndexWithZAtMost(double z) const
{
    // Scanning from the end makes appending in ascending order cheap. The negated test also steps
    // over an item whose Z is NaN.
    int i = Count() - 1;
    while (i >= 0 && !(m_items[static_cast<std::size_t>(i)].Z <= z))
        --i;
    return i;
}

int TVector3List::InsertZSorted(double ix, double iy, double iz, int itag)
{
    return InsertZSorted(TVector3(ix, iy, iz, itag));
}

int TVector3List::InsertZSorted(const TVector3& v)
{
    // A vector with a Z already in the list goes behind its equals, so equal parameters keep their
    // order of insertion.
    const int at = LastIndexWithZAtMost(v.Z) + 1;
    m_items.insert(m_items.begin() + at, v);
    return at;
}

int TVector3List::InsertZSortedWithXYDist(double minDist, double ix, double iy, double iz, int itag)
{
    if (m_items.empty())
        return Add(ix, iy, iz, itag);
    const int i = LastIndexWithZAtMost(iz);
    auto distTo = [&](int k) {
        const TVector3& v = m_items[static_cast<std::size_t>(k)];
        return std::hypot(v.X - ix, v.Y - iy);
    };
    // A missing neighbour gets a made-up distance above minDist, so that at either end of the list
    // only the real neighbour can refuse the point.
    const double dBefore = i >= 0 ? distTo(i) : minDist + 1;
    const double dAfter = i < Count() - 1 ? distTo(i + 1) : minDist + 2;
    if (dBefore <= minDist || dAfter <= minDist)
        return -1;
    m_items.insert(m_items.begin() + (i + 1), TVector3(ix, iy, iz, itag));
    return i + 1;
}

int TVector3List::GetPtIndexNextToXY(double xp, double yp) const
{
    // Squared distances are compared, so a vector 1e10 or more away is not found.
    double best = 1e20;
    int result = -1;
    for (int i = 0; i < Count(); ++i) {
        const TVector3& v = m_items[static_cast<std::size_t>(i)];
        if (!v.IsValid())
            continue;
        const double d = (v.X - xp) * (v.X - xp) + (v.Y - yp) * (v.Y - yp);
        if (d < best) {
            best = d;
            result = i;
        }
    }
    return result;
}

int TVector3List::GetPtIndexWithZequals(double zp) const
{
    const double tol = Eps / 10;
    const int n = Count();
    if (n == 0)
        return -1;
    auto z = [this](int k) { return m_items[static_cast<std::size_t>(k)].Z; };
    int k = 0;
    const double span = z(n - 1) - z(0);
    // Equal first and last Z give no interpolation: start at the front.
    if (n > 1 && span != 0)
        k = std::clamp(ClampedRound((zp - z(0)) / span * (n - 1)), 0, n - 1);
    // The two walks correct the guess for uneven spacing, first back, then forward; they find the
    // right place only when Z ascends.
    while (k > 0 && z(k) - zp > tol)
        --k;
    while (k < n - 1 && zp - z(k) > tol)
        ++k;
    return std::abs(z(k) - zp) < tol ? k : -1;
}

int TVector3List::ValidPointCount() const
{
    int n = 0;
    for (const auto& v : m_items)
        if (v.IsValid())
            ++n;
    return n;
}

void TVector3List::Reset2StandardList(double startparam, double endparam, int insCount)
{
    Clear();
    Add2StandardList(startparam, endparam, insCount);
}

void TVector3List::Add2StandardList(double startparam, double endparam, int insCount)
{
    InsertZSorted(0, 0, startparam, 0);
    InsertZSorted(0, 0, endparam, 0);
    if (insCount <= 0)
        return;
    Reserve(Count() + insCount);
    // insCount inner points make insCount + 1 intervals: 0 to 10 with 4 points gives a step of 2
    // and the parameters 2, 4, 6, 8. A descending range works too, as the step turns negative and
    // each insert sorts.
    const double step = (endparam - startparam) / (insCount + 1);
    double t = startparam;
    for (int i = 0; i < insCount; ++i) {
        t += step;
        InsertZSorted(0, 0, t, 0);
    }
}

void TVector3List::AddExtraEndPoints()
{
    if (Count() < 4)
        return;
    auto z = [this](int k) { return m_items[static_cast<std::size_t>(k)].Z; };
    // Z = 0, 1, 2, 3 gains 0.5, 2.5 and one parameter ParamEps inside each end. Count is read anew
    // for each insert because the list grows. The new items hold only a parameter, with X and Y at
    // 0.
    InsertZSorted(0, 0, (z(0) + z(1)) / 2, 0);
    InsertZSorted(0, 0, (z(Count() - 2) + z(Count() - 1)) / 2, 0);
    InsertZSorted(0, 0, z(0) + ParamEps, 0);
    InsertZSorted(0, 0, z(Count() - 1) - ParamEps, 0);
}

namespace {
// The 3n - 2 Bezier points through the samples s (sample k at 3k, its following control at
// 3k + 1, the control before sample k at 3k - 1). A closed run (its last sample is its first
// again) takes the controls at that sample from both its neighbours, so the curve has no corner
// where it closes.
std::vector<Pt> BezierControls(const std::vector<Pt>& s, bool closed)
{
    // Needs at least two samples, since the size 3n - 2 would be negative for none; both callers
    // return before that.
    const int n = static_cast<int>(s.size());
    std::vector<Pt> b(static_cast<std::size_t>(3 * n - 2));
    for (int i = 0; i < n; ++i)
        b[3 * i] = s[i];
    if (n == 2) {
        b[1] = s[0] + (1.0 / 3) * (s[1] - s[0]);
        b[2] = s[0] + (2.0 / 3) * (s[1] - s[0]);
        return b;
    }
    for (int i = 1; i <= n - 2; ++i)
        InnerControls(s[i - 1], s[i], s[i + 1], b[3 * i - 1], b[3 * i + 1]);
    const int last = 3 * (n - 1);
    // The last sample repeats the first, so the neighbours of s[0] are s[n - 2] and s[1]. Three
    // closed samples have only two distinct points and are treated as an open run.
    if (closed && n >= 4) {
        InnerControls(s[n - 2], s[0], s[1], b[last - 1], b[1]);
        return b;
    }
    // An end sample has one neighbour, so its control mirrors the one at the other end of the
    // piece, giving a symmetric arc. This needs the inner controls already set. If the mirror
    // fails, the control falls on the sample itself.
    if (!MirrorAtBisector(s[0], s[1], b[2], b[1]))
        b[1] = s[0];
    if (!MirrorAtBisector(s[n - 2], s[n - 1], b[last - 2], b[last - 1]))
        b[last - 1] = s[n - 1];
    return b;
}
} // namespace

void TVector3List::GetBezierPoints(std::vector<QPoint>& pts) const
{
    const int n = Count();
    if (n < 2)
        return;
    std::vector<Pt> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        s[i] = {m_items[static_cast<std::size_t>(i)].X, m_items[static_cast<std::size_t>(i)].Y};
    // Controls are computed from unrounded samples and rounded only at the end, so pixel rounding
    // does not disturb the circles.
    const std::vector<Pt> b = BezierControls(s, false);
    pts.resize(b.size());
    for (std::size_t i = 0; i < b.size(); ++i)
        pts[i] = Rounded(b[i]);
}

std::vector<QPointF> BezierPointsThrough(const std::vector<QPointF>& samples, bool closed)
{
    if (samples.size() < 2)
        return {};
    std::vector<Pt> s;
    s.reserve(samples.size());
    for (const QPointF& q : samples)
        s.push_back({q.x(), q.y()});
    std::vector<QPointF> out;
    out.reserve(3 * samples.size() - 2);
    for (const Pt& p : BezierControls(s, closed))
        out.emplace_back(p.x, p.y);
    return out;
}

bool DirectionChangesAt(const TVector3& prev, const TVector3& cur, const TVector3& next)
{
    if (prev.tag != cur.tag || next.tag != cur.tag)
        return true;
    if (cur.tag != 1)
        return false;
    const double l1 = Hypot(cur.X - prev.X, cur.Y - prev.Y);
    const double l2 = Hypot(next.X - cur.X, next.Y - cur.Y);
    // Coinciding samples have no direction and count as no bend.
    if (!(l1 > Eps) || !(l2 > Eps))
        return false;
    const double u1x = (cur.X - prev.X) / l1, u1y = (cur.Y - prev.Y) / l1;
    const double u2x = (next.X - cur.X) / l2, u2y = (next.Y - cur.Y) / l2;
    // For a turn by angle a the difference of the unit vectors has length 2 sin(a/2) and their sum
    // 2 cos(a/2), so this tests tan(a/2) against the ratio. A right angle gives 1. Multiplying
    // instead of dividing lets a full reversal, where the sum is 0, count as a bend.
    return Hypot(u2x - u1x, u2y - u1y) > CollinearityRatio * Hypot(u2x + u1x, u2y + u1y);
}

} // namespace planora
