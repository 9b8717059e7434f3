/*
 * Draws lines, circles, arcs, marks and tagged text on a canvas in device coordinates, and offers
 * helpers for colours, bitmaps and rectangles. Lines are cut to the clip rectangle in floating
 * point before they are rounded, so distant end points never reach the device. Dash styles go to
 * the canvas pen or, for wide pens or when the settings ask for it, are laid out here as single
 * solid pieces; this leaves the pen solid afterwards. Circles too large for the device are drawn
 * as a Bezier curve near the view.
 */
#include "support/DrawPrimitives.h"

#include "math/Vector3.h"
#include "platform/LineClip.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace planora {

namespace {

constexpr double TwoPi = 2.0 * std::numbers::pi;
// Radial points of device arcs lie this far out from the centre (circles, arcs).
constexpr double CircleRayLen = 5000.0;
constexpr double ArcRayLen = 2000.0;
// More dashes than this in the visible piece are finer than any pixel: drawn solid instead.
constexpr double MaxDashCount = 100000.0;
// Tag nesting beyond this depth is drawn as plain text (no unbounded recursion on bad input).
constexpr int MaxTagDepth = 32;

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

// NaN and infinity fail as well, so a caller that passes this test can round the values.
bool BelowMaxCoord(std::initializer_list<double> values)
{
    const double maxCoord = Settings().MaxGDICoord;
    return std::all_of(values.begin(), values.end(),
                       [maxCoord](double v) { return std::isfinite(v) && std::abs(v) < maxCoord; });
}

struct TClipBox {
    double x0, y0, x1, y1;
};

// The clip rectangle grown by one pixel on its left and top: a line cut to it ends just outside
// the visible pixels (right and bottom are exclusive already), so the device's dropped last pixel
// and its own clipping change nothing that shows.
TClipBox DrawBox(const TCanvas& canvas)
{
    const TRect r = canvas.ClipRect();
    return TClipBox{r.Left - 1.0, r.Top - 1.0, double(r.Right), double(r.Bottom)};
}

// Liang-Barsky: narrows [t0, t1] to the parameters of p + t d that lie in the box; false when
// nothing is left.
bool ClipParams(double px, double py, double dx, double dy, const TClipBox& b, double& t0, double& t1)
{
    return ClipLineParams(px, py, dx, dy, b.x0, b.y0, b.x1, b.y1, t0, t1);
}

// Relies on the dash styles having consecutive numbers from psDash to psDashDotDot.
bool IsDashStyle(int style)
{
    return style >= psDash && style <= psDashDotDot;
}

// The setting only matters for pens up to width 1; a wider pen with a dash style gets its dashes
// from this code in either case.
bool UsesOwnDashes(const TCanvas& canvas, int style, bool active)
{
    return IsDashStyle(style) && (active || canvas.Pen().Width > 1);
}

// The length of one step of the dash pattern.
double DashStep(int style, double unitLen)
{
    // With a unitLen of 40 a step is 16 pixels for psDash, 4 for psDot and 10 for the other dash
    // styles.
    switch (style) {
    case psDash: return 0.4 * unitLen;
    case psDot: return 0.1 * unitLen;
    default: return 0.25 * unitLen;
    }
}

// A dash pattern in steps: a first dash, then gaps and dashes alternating.
struct TDashPattern {
    // All three are multiples of DashStep. For psDash with a step of 16 pixels, the dashes are 16
    // long and the gaps 8, which makes a period of 24.
    double first, gap, dash;
    [[nodiscard]] double Period() const { return gap + dash; }
};

// Styles other than psDash share one pattern and differ only in step length. Their first dash is
// twice as long as the later ones, so the segment's start stands out.
TDashPattern SegmentPattern(int style)
{
    return style == psDash ? TDashPattern{1.0, 0.5, 1.0} : TDashPattern{1.0, 1.0, 0.5};
}

// Unlike on segments, the first dash of the dotted styles is as short as the others.
TDashPattern CurvePattern(int style)
{
    return style == psDash ? TDashPattern{1.0, 0.5, 1.0} : TDashPattern{0.5, 1.0, 0.5};
}

void SetSolidPen(TCanvas& canvas)
{
    if (canvas.Pen().Style != psSolid)
        canvas.SetPenStyle(psSolid);
}

void SetStyle(TCanvas& canvas, int style)
{
    if (canvas.Pen().Style != style)
        canvas.SetPenStyle(style);
}

// The sine is subtracted because device y grows downwards while angles count counter-clockwise:
// angle pi/2 and len 2000 from (100, 100) give (100, -1900).
TPoint RayPoint(double cx, double cy, double angle, double len)
{
    return TPoint{Round(cx + len * std::cos(angle)), Round(cy - len * std::sin(angle))};
}

// The arc runs from a0 to a1 inside the box around the centre. The two ray points only give
// directions; because they lie far out, rounding them to whole pixels hardly turns the angle (half
// a pixel at 5000 is 0.0001 radians).
void DeviceArc(TCanvas& canvas, double cx, double cy, double rx, double ry, double a0, double a1,
               double rayLen)
{
    const TPoint s = RayPoint(cx, cy, a0, rayLen);
    const TPoint e = RayPoint(cx, cy, a1, rayLen);
    canvas.Arc(Round(cx - rx), Round(cy - ry), Round(cx + rx), Round(cy + ry), s.x, s.y, e.x, e.y);
}

// ------------------------------------------------------------------ large circles by Bezier

bool PixelInRect(const TRect& r, double x, double y)
{
    return r.Contains(ClampedRound(x), ClampedRound(y));
}

// Draws only the stretch of the circle near the view: it takes a start point there, walks outwards
// on both sides in 15 degree steps and lays a Bezier curve through the points. The pen is used as
// it stands; no dash style is applied.
void DrawLargeCircle(TCanvas& canvas, const TFloatPointList* samples, double cx, double cy,
                     double rx, double ry)
{
    const TRect r = canvas.ClipRect();
    const double mx = (r.Left + r.Right) / 2;
    const double my = (r.Top + r.Bottom) / 2;
    const double m = std::max(r.Width(), r.Height()) / 2.0;
    const double w = std::hypot(mx - cx, my - cy);
    // m is half the longer side of the view. Nothing is drawn when the circle's line passes the
    // view's centre at a distance of m or more. In an 800 x 600 view m is 400, so a radius of
    // 100000 with w = 100100 is 100 away and gets drawn.
    if (!(m > std::abs(w - std::abs(rx))))
        return;
    // The circle point nearest to the view's centre, relative to the circle's centre.
    double ox = std::abs(rx);
    double oy = 0.0;
    // With the view centred on the circle there is no direction to take, and the start point stays
    // at angle 0.
    if (w > Eps) {
        ox = rx * (mx - cx) / w;
        // The order cy - my goes with a negative ry, as a flipped y scale gives it: the product
        // then has the sign of my - cy and points towards the view. This is why DrawCircle passes
        // the radii on with their signs.
        oy = ry * (cy - my) / w;
    }
    // The first sample inside the view replaces the computed point, so the walk starts from a
    // point that is known to be visible.
    if (samples) {
        for (const TFloatPoint& s : *samples) {
            if (std::isfinite(s.x) && std::isfinite(s.y) && PixelInRect(r, s.x, s.y)) {
                ox = s.x - cx;
                oy = s.y - cy;
                break;
            }
        }
    }
    constexpr double alpha = std::numbers::pi / 12.0;
    // Turns the start point by k times 15 degrees about the centre, counter-clockwise on the
    // screen for positive k. For k = 6 the offset (ox, oy) becomes (oy, -ox).
    auto pointAt = [&](int k, double& x, double& y) {
        const double c = std::cos(k * alpha);
        const double s = std::sin(k * alpha);
        x = cx + c * ox + s * oy;
        y = cy - s * ox + c * oy;
    };
    // Points 15 degrees apart on both sides of the nearest point, up to the first one outside the
    // view on each side (at least one on each side, so the curve has three points), 25 at most.
    std::vector<TFloatPoint> front;
    double x = 0;
    double y = 0;
    int kMin = 0;
    // The start point itself is not tested, so at least one neighbour is added even when rounding
    // puts the start just outside.
    for (int k = 0; k >= -24; --k) {
        pointAt(k, x, y);
        front.push_back({x, y});
        kMin = k;
        if (k < 0 && !PixelInRect(r, x, y))
            break;
    }
    TVector3List list;
    // The first side was collected outwards and is added in reverse, so the list follows the
    // circle in one direction.
    for (auto it = front.rbegin(); it != front.rend(); ++it)
        list.Add(it->x, it->y, 0.0, 0);
    // The bound keeps the two sides from overlapping. If the first side went all the way to -24,
    // this loop does not run and the 25 points close the circle; if it stopped at -1, k goes up to
    // 22 at most.
    for (int k = 1; k <= kMin + 23; ++k) {
        pointAt(k, x, y);
        list.Add(x, y, 0.0, 0);
        if (!PixelInRect(r, x, y))
            break;
    }
    if (list.Count() < 3)
        return;
    std::vector<QPoint> bezier;
    list.GetBezierPoints(bezier);
    std::vector<TPoint> pts;
    pts.reserve(bezier.size());
    for (const QPoint& p : bezier)
        pts.push_back({p.x(), p.y()});
    canvas.PolyBezier(pts);
}

// ------------------------------------------------------------------ tagged text

int DrawPlainRun(TCanvas& canvas, int x, int y, const QString& text)
{
    if (text.isEmpty())
        return x;
    // Entities are resolved only here, after the search for tags, so an escaped "<" in the text is
    // never taken for a tag. The pen position after the output tells where the next run starts.
    canvas.TextOut(x, y, UnescapeXMLText(text));
    return canvas.PenPos().x;
}

// The text between the next two double quotes from pos; empty when there are none.
QString QuotedFrom(const QString& s, qsizetype pos)
{
    const qsizetype q1 = s.indexOf(QLatin1Char('"'), pos);
    if (q1 < 0)
        return QString();
    const qsizetype q2 = s.indexOf(QLatin1Char('"'), q1 + 1);
    return q2 < 0 ? QString() : s.mid(q1 + 1, q2 - q1 - 1);
}

int StartFontSize(int fallback)
{
    // Qt reports -1 for a font whose size was set in pixels; the fallback is used then.
    const int size = DefStartFont().pointSize();
    return size > 0 ? size : fallback;
}

// The size attribute: quoted value, else the digits after "="; anything that is not a sensible
// point size gives the start font's size.
int FontSizeAttribute(const QString& attrs, qsizetype sizePos, int fallback)
{
    const qsizetype eq = attrs.indexOf(QLatin1Char('='), sizePos);
    QString value;
    if (eq >= 0) {
        qsizetype p = eq + 1;
        while (p < attrs.size() && attrs.at(p).isSpace())
            ++p;
        if (p < attrs.size() && attrs.at(p) == QLatin1Char('"'))
            value = QuotedFrom(attrs, p).trimmed();
        // Reached without quotes or when the closing quote is missing: both size=14 and size="14
        // without its end give 14. A quoted "12pt" is not a number and ends at the start font's
        // size.
        if (value.isEmpty()) {
            while (p < attrs.size() && attrs.at(p) == QLatin1Char('"'))
                ++p;
            qsizetype e = p;
            while (e < attrs.size() && attrs.at(e).isDigit())
                ++e;
            value = attrs.mid(p, e - p);
        }
    }
    bool ok = false;
    const int size = value.toInt(&ok);
    return ok && size >= 1 && size <= 1000 ? size : StartFontSize(fallback);
}

// Changes font and y for the text inside one tag. y belongs to the caller's inner run, so a shift
// ends with the tag. An unknown tag changes nothing, and its content is still drawn.
void ApplyHTMLTag(TCanvas& canvas, const QString& name, const QString& attrs, int& y, int startSize)
{
    TFont f = canvas.Font();
    const QString tag = name.toLower();
    if (tag == QLatin1String("sub")) {
        // The shift uses the size before it is reduced: at size 12 the text moves down by 6 and
        // shrinks to 9.
        y += f.Size / 2;
        f.Size = std::max(1, f.Size * 3 / 4);
    } else if (tag == QLatin1String("sup")) {
        // At size 12 the text moves up by 2 and shrinks to 9.
        y -= f.Size / 5;
        f.Size = std::max(1, f.Size * 3 / 4);
    } else if (tag == QLatin1String("b")) {
        f.Style |= fsBold;
    } else if (tag == QLatin1String("i")) {
        f.Style |= fsItalic;
    } else if (tag == QLatin1String("u")) {
        f.Style |= fsUnderline;
    } else if (tag == QLatin1String("font")) {
        const qsizetype facePos = attrs.indexOf(QLatin1String("face"), 0, Qt::CaseInsensitive);
        if (facePos >= 0) {
            const QString face = QuotedFrom(attrs, facePos);
            if (!face.isEmpty()) {
                // The ascent has to be read before and after SetFont, as y is the top of the text.
                // If it falls from 14 to 11, y grows by 3 and the letters stand on the same line.
                const int before = canvas.TextMetrics().Ascent;
                f.Name = face;
                canvas.SetFont(f);
                y += before - canvas.TextMetrics().Ascent; // the base line stays
            }
        }
        const qsizetype sizePos = attrs.indexOf(QLatin1String("size"), 0, Qt::CaseInsensitive);
        if (sizePos >= 0)
            f.Size = FontSizeAttribute(attrs, sizePos, startSize);
    } else {
        return;
    }
    // The face branch may have set this font already; it is set again only when something else
    // changed.
    if (!(f == canvas.Font()))
        canvas.SetFont(f);
}

// Draws the text up to the next tag, then the tag's content by recursion with the changed font,
// restores the font and goes on with the rest. "a<b>c</b>d" gives the runs a, c in bold, and d.
// Returns the x where the last run ended, which each following run starts from.
int DrawTagged(TCanvas& canvas, int x, int y, QString text, int depth, int startSize)
{
    for (;;) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'));
        const qsizetype gt = lt < 0 ? -1 : text.indexOf(QLatin1Char('>'), lt + 1);
        // Without a complete tag the remaining text goes out as one plain run below the loop. The
        // same happens at the depth limit, where tags show as typed.
        if (lt < 0 || gt < 0 || depth >= MaxTagDepth)
            break;
        x = DrawPlainRun(canvas, x, y, text.left(lt));
        const QString tag = text.mid(lt + 1, gt - lt - 1).trimmed();
        qsizetype nameLen = 0;
        // Only ASCII letters form the name, so "/b" gives an empty one and is dropped just below.
        while (nameLen < tag.size() && tag.at(nameLen).unicode() < 128 && tag.at(nameLen).isLetter())
            ++nameLen;
        const QString name = tag.left(nameLen);
        if (name.isEmpty()) {
            // A closing tag without its opening one, or no tag at all: left out.
            text = text.mid(gt + 1);
            continue;
        }
        const QString attrs = tag.mid(nameLen).trimmed();
        const qsizetype close = text.indexOf(QStringLiteral("</") + name, gt + 1);
        QString inner;
        QString rest;
        // A tag that is never closed applies to the whole remaining text; rest stays empty and the
        // loop ends on the next pass.
        if (close < 0) {
            inner = text.mid(gt + 1);
        } else {
            inner = text.mid(gt + 1, close - gt - 1);
            const qsizetype closeGt = text.indexOf(QLatin1Char('>'), close);
            if (closeGt >= 0)
                rest = text.mid(closeGt + 1);
        }
        const TFont savedFont = canvas.Font();
        int innerY = y;
        ApplyHTMLTag(canvas, name, attrs, innerY, startSize);
        x = DrawTagged(canvas, x, innerY, inner, depth + 1, startSize);
        // Restored after every tag, so the next one starts from the font of its own level.
        if (!(canvas.Font() == savedFont))
            canvas.SetFont(savedFont);
        text = rest;
    }
    return DrawPlainRun(canvas, x, y, text);
}

int ChannelRound(double v)
{
    return std::clamp(Round(v), 0, 255);
}

// The platform's MulDiv: a * b / c rounded half away from zero.
int MulDiv(int a, int b, int c)
{
    // The product is formed in double, so it cannot overflow an int. c must not be 0.
    const double q = double(a) * double(b) / double(c);
    return int(q < 0 ? -std::floor(-q + 0.5) : std::floor(q + 0.5));
}

// Treats the pixel as a blend of the old colour with white and rebuilds the blend with the new
// colour, so smoothed edges stay smooth. Each channel's distance from white is scaled: with old 0,
// new 128 and pixel 128 it is 127 * 127 / 255 = 63, giving 192. White stays white. An old channel
// of 255 would divide by zero and takes the new value directly.
TColor RecolorPixel(TColor p, TColor oldColour, TColor newColour)
{
    const int pc[3] = {GetRValue(p), GetGValue(p), GetBValue(p)};
    const int oc[3] = {GetRValue(oldColour), GetGValue(oldColour), GetBValue(oldColour)};
    const int nc[3] = {GetRValue(newColour), GetGValue(newColour), GetBValue(newColour)};
    int out[3];
    for (int i = 0; i < 3; ++i) {
        // A pixel darker than the old colour would leave the channel range: clamped.
        out[i] = oc[i] == 255 ? nc[i]
                              : std::clamp(255 - MulDiv(255 - nc[i], 255 - pc[i], 255 - oc[i]), 0, 255);
    }
    return RGBColor(out[0], out[1], out[2]);
}

} // namespace

// ------------------------------------------------------------------ lines

int ScaledPenWidth(int width, double scale)
{
    // At least 1, so a line does not vanish on a small scale: width 1 at scale 0.25 stays 1.
    return std::max(1, ClampedRound(width * scale));
}

// Draws the endless line through two points with the current pen. Points closer together than Eps
// give no direction, and nothing is drawn.
void DrawLongLine(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    if (!AllFinite({x1, y1, x2, y2}) || !(std::hypot(dx, dy) > Eps))
        return;
    // The piece of the whole line inside the view, found directly: a line that crosses only a
    // corner of the view is found as well as one through its middle.
    double t0 = -std::numeric_limits<double>::infinity();
    // The parameter range starts unbounded because the line has no ends; clipping makes it finite.
    // With a box from -1 to 100 in x and points at x = 40 and 60, t0 is -2.05 and t1 is 3.
    double t1 = std::numeric_limits<double>::infinity();
    if (!ClipParams(x1, y1, dx, dy, DrawBox(canvas), t0, t1))
        return;
    DrawClippedSegment(canvas, x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy);
}

void DrawClippedSegment(TCanvas& canvas, double x1, double y1, double x2, double y2)
{
    if (!AllFinite({x1, y1, x2, y2}))
        return;
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    if (!ClipParams(x1, y1, dx, dy, DrawBox(canvas), t0, t1))
        return;
    // Rounding comes after clipping, so only coordinates at or inside the box edges are converted
    // to int.
    canvas.MoveTo(Round(x1 + t0 * dx), Round(y1 + t0 * dy));
    canvas.LineTo(Round(x1 + t1 * dx), Round(y1 + t1 * dy));
}

// Draws a segment in the given style, either with the canvas pen or as single solid dashes.
// Positions in the pattern are counted in steps from the first end point: 100 pixels with psDash
// and a unitLen of 40 are n = 6.25 steps, with dashes at 0-1, 1.5-2.5, 3-4, 4.5-5.5 and 6-6.25.
// Swapping the end points therefore moves the dashes.
void DrawStyledSegment(TCanvas& canvas, int penStyle, double unitLen, double x1, double y1,
                       double x2, double y2)
{
    if (!BelowMaxCoord({x1, y1, x2, y2}))
        return;
    if (!UsesOwnDashes(canvas, penStyle, Settings().IntLineStyleActive)) {
        SetStyle(canvas, penStyle);
        DrawClippedSegment(canvas, x1, y1, x2, y2);
        return;
    }
    const double len = std::hypot(x2 - x1, y2 - y1);
    if (len < Settings().DistEps)
        return;
    SetSolidPen(canvas);
    const double h = DashStep(penStyle, unitLen);
    const double n = len / h;
    // Only the visible part of the pattern is walked: the phase starts where the segment enters
    // the view, so a segment far longer than the view costs no more than the view's length.
    double t0 = 0.0;
    double t1 = 1.0;
    if (!ClipParams(x1, y1, x2 - x1, y2 - y1, DrawBox(canvas), t0, t1))
        return;
    const TDashPattern pat = SegmentPattern(penStyle);
    const double s0 = t0 * n;
    const double s1 = t1 * n;
    // Also catches a unitLen that is zero, negative or NaN, for which the loop below would not
    // advance properly.
    if (!(h > 0.0) || !std::isfinite(n) || (s1 - s0) / pat.Period() > MaxDashCount) {
        DrawClippedSegment(canvas, x1, y1, x2, y2);
        return;
    }
    // a and b are in steps. The dash is trimmed to the visible range and skipped when it lies
    // outside.
    auto dash = [&](double a, double b) {
        a = std::max(a, s0);
        b = std::min(b, s1);
        if (a > b)
            return;
        DrawClippedSegment(canvas, x1 + (x2 - x1) * a / n, y1 + (y2 - y1) * a / n,
                           x1 + (x2 - x1) * b / n, y1 + (y2 - y1) * b / n);
    };
    dash(0.0, pat.first);
    const double base = pat.first + pat.gap;
    // Jumps to the last dash starting at or before the entry point, but not before the second dash
    // of the pattern. For psDash and s0 = 9.4 that is kStart = 5 and start = 9; the dash 9-10 is
    // then trimmed to 9.4-10.
    const double kStart = std::max(0.0, std::floor((s0 - base) / pat.Period()));
    for (double start = base + kStart * pat.Period(); start <= s1; start += pat.Period())
        dash(start, start + pat.dash);
}

// ------------------------------------------------------------------ circles and arcs

void DrawCircle(TCanvas& canvas, int penStyle, const TFloatPointList* samples, double unitLen,
                double cx, double cy, double rx, double ry)
{
    if (!AllFinite({cx, cy, rx, ry}))
        return;
    const double arx = std::abs(rx);
    const double ary = std::abs(ry);
    const double maxRadius = Settings().MaxEllipseRadius;
    // Either radius reaching the limit sends the circle to the Bezier path, before the coordinate
    // test below could reject it.
    if (!(arx < maxRadius && ary < maxRadius)) {
        DrawLargeCircle(canvas, samples, cx, cy, rx, ry);
        return;
    }
    if (!BelowMaxCoord({cx + arx, cx - arx, cy + ary, cy - ary}))
        return;
    const bool ownDashes = UsesOwnDashes(canvas, penStyle, Settings().IntCurveStyleActive);
    if (ownDashes && arx < Settings().DistEps)
        return;
    // Turns the step from pixels into an angle by the horizontal radius: 16 pixels at radius 100
    // are 0.16 radians. Radii below DistEps have returned already, so the division stays sensible.
    const double step = ownDashes ? DashStep(penStyle, unitLen) / arx : 0.0;
    const bool tooFine = ownDashes && (!(step > 0.0) || !std::isfinite(step) || TwoPi / step > MaxDashCount);
    if (!ownDashes || tooFine) {
        if (tooFine)
            SetSolidPen(canvas);
        else
            SetStyle(canvas, penStyle);
        canvas.Ellipse(Round(cx - arx), Round(cy - ary), Round(cx + arx), Round(cy + ary));
        return;
    }
    SetSolidPen(canvas);
    const TDashPattern pat = CurvePattern(penStyle);
    // Dashes end at the full turn, so none is drawn twice (raster modes such as not-xor would
    // erase a doubly drawn piece).
    DeviceArc(canvas, cx, cy, arx, ary, 0.0, pat.first * step, CircleRayLen);
    for (double a = (pat.first + pat.gap) * step; a < TwoPi; a += pat.Period() * step)
        DeviceArc(canvas, cx, cy, arx, ary, a, std::min(a + pat.dash * step, TwoPi), CircleRayLen);
}

// Converts an angle of the drawing to the angle seen on the screen when the x and y units differ
// in length. With k = 2, 45 degrees become about 26.6. A k of zero or a non-finite k leaves the
// angle as it is.
double ScreenAngle(double angle, double k)
{
    if (!(k != 0.0) || !std::isfinite(k))
        return angle;
    return VectorAngle(std::cos(angle), std::sin(angle) / k);
}

// Draws the arc counter-clockwise from startAngle to endAngle. The angles are those of the drawing
// and are converted to screen angles here; unitLen / scaleY is the ratio between the axes.
void DrawArc(TCanvas& canvas, int penStyle, double unitLen, double scaleY, double cx, double cy,
             double rx, double ry, double startAngle, double endAngle)
{
    if (!AllFinite({cx, cy, rx, ry, startAngle, endAngle}))
        return;
    const double arx = std::abs(rx);
    const double ary = std::abs(ry);
    const double maxCoord = Settings().MaxGDICoord;
    if (!(std::abs(cx) + arx < maxCoord && std::abs(cy) + ary < maxCoord))
        return;
    if (arx < Settings().DistEps || std::abs(endAngle - startAngle) < Settings().AngleEps)
        return;
    // An arc from 350 to 10 degrees becomes 350 to 370, so that the end always lies after the
    // start.
    if (endAngle < startAngle)
        endAngle += TwoPi;
    // Angles exactly one turn apart in reverse order are equal by now. They skip the conversion,
    // whose wrap would add another full turn to the end. A forward full turn from 0 to 2 pi does
    // go through it and comes out as 0 to 2 pi again.
    if (!(endAngle - startAngle < 1e-6)) {
        const double k = unitLen / scaleY;
        startAngle = ScreenAngle(startAngle, k);
        endAngle = ScreenAngle(endAngle, k);
        // Screen angles lie in [0, 2 pi): an arc through angle 0 wraps again.
        if (endAngle <= startAngle)
            endAngle += TwoPi;
    }
    const bool ownDashes = UsesOwnDashes(canvas, penStyle, Settings().IntCurveStyleActive);
    const double step = ownDashes ? DashStep(penStyle, unitLen) / arx : 0.0;
    const bool tooFine = ownDashes && (!(step > 0.0) || !std::isfinite(step) ||
                                       (endAngle - startAngle) / step > MaxDashCount);
    if (!ownDashes || tooFine) {
        if (tooFine)
            SetSolidPen(canvas);
        else
            SetStyle(canvas, penStyle);
        DeviceArc(canvas, cx, cy, arx, ary, startAngle, endAngle, ArcRayLen);
        return;
    }
    SetSolidPen(canvas);
    const TDashPattern pat = CurvePattern(penStyle);
    double a = startAngle;
    double len = pat.first;
    // Alternates dash and gap, each starting where the last one ended. The tooFine test has
    // already made sure that step is positive and the number of rounds limited. DrawCircle differs
    // here: it shortens its last dash to fit.
    for (bool isDash = true;; isDash = !isDash) {
        const double b = a + len * step;
        if (b > endAngle)
            break; // a last piece that would pass the end is left out
        if (isDash)
            DeviceArc(canvas, cx, cy, arx, ary, a, b, ArcRayLen);
        a = b;
        len = isDash ? pat.gap : pat.dash;
    }
}

// ------------------------------------------------------------------ rectangles and marks

void DrawStyledRect(TCanvas& canvas, int penStyle, double unitLen, double left, double top,
                    double right, double bottom)
{
    // The four sides are separate segments, so the dash pattern starts afresh at each corner.
    // DrawStyledSegment checks the coordinates itself, which is why the test below serves only the
    // other path.
    if (UsesOwnDashes(canvas, penStyle, Settings().IntLineStyleActive)) {
        DrawStyledSegment(canvas, penStyle, unitLen, left, bottom, left, top);
        DrawStyledSegment(canvas, penStyle, unitLen, left, top, right, top);
        DrawStyledSegment(canvas, penStyle, unitLen, right, top, right, bottom);
        DrawStyledSegment(canvas, penStyle, unitLen, right, bottom, left, bottom);
        return;
    }
    if (!BelowMaxCoord({left, top, right, bottom}))
        return;
    SetStyle(canvas, penStyle);
    canvas.Rectangle(Round(left), Round(top), Round(right), Round(bottom));
}

void DrawPlusMark(TCanvas& canvas, double unitLen, double x, double y, double s)
{
    // Tests the whole mark at once, so it is drawn with both strokes or not at all.
    if (!BelowMaxCoord({std::abs(x) + std::abs(s), std::abs(y) + std::abs(s)}))
        return;
    // A thin pen leaves out the last pixel of a line: one more makes the mark symmetric.
    const double e = canvas.Pen().Width <= 1 ? s + 1 : s;
    // Read before the first stroke: drawing with own dashes switches the pen to solid, and the
    // second stroke would lose the style. For x = 10 and s = 3 a thin pen goes from 7 to 14 and
    // covers the pixels 7 to 13.
    const int style = canvas.Pen().Style;
    DrawStyledSegment(canvas, style, unitLen, x - s, y, x + e, y);
    DrawStyledSegment(canvas, style, unitLen, x, y - s, x, y + e);
}

void DrawCrossMark(TCanvas& canvas, double unitLen, double x, double y, double s)
{
    // The extra 1 allows for the longer strokes of a thin pen.
    if (!BelowMaxCoord({std::abs(x) + std::abs(s) + 1, std::abs(y) + std::abs(s) + 1}))
        return;
    const double e = canvas.Pen().Width <= 1 ? s + 1 : s;
    // Kept for both strokes, as the first may leave the pen solid.
    const int style = canvas.Pen().Style;
    DrawStyledSegment(canvas, style, unitLen, x - s, y - s, x + e, y + e);
    DrawStyledSegment(canvas, style, unitLen, x - s, y + s, x + e, y - e);
}

int DrawHTMLText(TCanvas& canvas, int x, int y, const QString& text)
{
    // The start font is put back at the end, and its size is the fallback for a font tag with an
    // unusable size.
    const TFont startFont = canvas.Font();
    const int end = DrawTagged(canvas, x, y, text, 0, startFont.Size);
    if (!(canvas.Font() == startFont))
        canvas.SetFont(startFont);
    return end;
}

// ------------------------------------------------------------------ colours

TColor LightenColor(TColor c, double factor)
{
    const TColor rgb = ColorToRGB(c);
    const double f = std::isfinite(factor) ? std::clamp(factor, 0.0, 1.0) : 1.0;
    // Scales the distance from white: factor 1 keeps the colour, 0 gives white, and 0.5 turns a
    // channel of 55 into 155. A non-finite factor counts as 1.
    auto ch = [f](int v) { return 255 - ChannelRound((255 - v) * f); };
    return RGBColor(ch(GetRValue(rgb)), ch(GetGValue(rgb)), ch(GetBValue(rgb)));
}

TColor DarkenColor(TColor c, double factor)
{
    const TColor rgb = ColorToRGB(c);
    const double f = std::isfinite(factor) ? std::clamp(factor, 0.0, 1.0) : 1.0;
    // Scales towards black: 0.5 turns a channel of 200 into 100, and 0 gives black.
    auto ch = [f](int v) { return ChannelRound(v * f); };
    return RGBColor(ch(GetRValue(rgb)), ch(GetGValue(rgb)), ch(GetBValue(rgb)));
}

// The mean difference of the three channels in whole numbers, from 0 for equal colours to 255 for
// black and white. Pure red and black are 85 apart.
int ColorDistance(TColor c1, TColor c2)
{
    const TColor a = ColorToRGB(c1);
    const TColor b = ColorToRGB(c2);
    return (std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
            std::abs(GetBValue(a) - GetBValue(b))) / 3;
}

// Keeps the colour if it is far enough from the background, else takes black on a light background
// and white on a dark one. Grey 100 on grey 120 is only 20 apart; the background is 120 from
// black, below 128, so white is returned.
TColor EnsureContrastMin(TColor c, TColor background, int threshold)
{
    if (ColorDistance(c, background) >= threshold)
        return c;
    return ColorDistance(background, clBlack) >= 128 ? clBlack : clWhite;
}

TColor EnsureContrast(TColor c, TColor background)
{
    return EnsureContrastMin(c, background, 64);
}

int ColorDepthIndexOfBits(int bitsPerPixel)
{
    // The position in this list is the result: 24 bits give 6 and 32 give 7. A depth not listed
    // gives 8.
    constexpr int bits[] = {0, 1, 4, 8, 15, 16, 24, 32};
    for (int i = 0; i < 8; ++i)
        if (bits[i] == bitsPerPixel)
            return i;
    return 8;
}

int GetColorDepthIndex()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen the depth counts as 0, which gives index 0.
    return ColorDepthIndexOfBits(screen ? screen->depth() : 0);
}

// ------------------------------------------------------------------ bitmaps

void FillBitmap(QImage* bitmap, TColor colour)
{
    if (!bitmap || bitmap->isNull())
        return;
    bitmap->fill(ToQColor(colour));
}

void RecolorBitmap(QImage* bitmap, TColor background, TColor oldColour, TColor newColour)
{
    if (!bitmap || bitmap->isNull())
        return;
    // In a palette image setPixel expects an index rather than a colour, so shallow images are
    // converted first. This changes the format of the caller's image.
    if (bitmap->depth() < 32)
        *bitmap = bitmap->convertToFormat(QImage::Format_RGB32);
    const TColor bg = ColorToRGB(background);
    const TColor oldRgb = ColorToRGB(oldColour);
    const TColor newRgb = ColorToRGB(newColour);
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            const QRgb px = bitmap->pixel(x, y);
            const TColor p = RGBColor(qRed(px), qGreen(px), qBlue(px));
            // Only exact background pixels are left alone; blended ones are recoloured.
            if (p == bg)
                continue;
            const TColor q = p == oldRgb ? newRgb : RecolorPixel(p, oldRgb, newRgb);
            bitmap->setPixel(x, y, qRgba(GetRValue(q), GetGValue(q), GetBValue(q), qAlpha(px)));
        }
    }
}

// Cuts off the empty columns on the right and the empty rows at the bottom. Left and top stay, so
// the content keeps its position in the image. A null source leaves dest untouched.
void CropToContent(const QImage* source, QImage& dest, TColor transparent)
{
    if (!source || source->isNull())
        return;
    // Rows are read directly: every text bitmap passes through here, and pixel() per pixel was
    // most of the cost of loading a drawing with many labels.
    const bool direct = source->format() == QImage::Format_RGB32 || source->format() == QImage::Format_ARGB32;
    // The converted image serves only the search; dest is copied from the source and keeps its
    // format.
    const QImage converted = direct ? QImage() : source->convertToFormat(QImage::Format_ARGB32);
    const QImage& img = direct ? *source : converted;
    const TColor t = ColorToRGB(transparent);
    // The alpha byte is masked out here and in the comparison, so only the colour decides what is
    // empty.
    const QRgb key = qRgb(GetRValue(t), GetGValue(t), GetBValue(t)) & 0xFFFFFFu;
    int lastCol = -1;
    int lastRow = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        // Searches from the right and stops at the first content pixel, which is the only one in
        // the row that can move lastCol.
        for (int x = img.width() - 1; x >= 0; --x)
            if ((line[x] & 0xFFFFFFu) != key) {
                lastCol = std::max(lastCol, x);
                lastRow = y;
                break;
            }
    }
    if (lastCol < 0) {
        // An image without content gives a single pixel rather than a null image.
        dest = source->copy(0, 0, 1, 1);
        return;
    }
    // Keeps one empty column beside the content if the source has one: in a width of 100, a
    // lastCol of 59 gives 61 and a lastCol of 99 gives 100. The height follows the same rule.
    const int w = lastCol + 1 + (lastCol < source->width() - 1 ? 1 : 0);
    const int h = lastRow + 1 + (lastRow < source->height() - 1 ? 1 : 0);
    dest = source->copy(0, 0, w, h);
}

void CropToContent(const QImage* source, QImage& dest)
{
    if (!source || source->isNull())
        return;
    // The bottom left pixel sets the transparent colour, so content must not reach that corner.
    CropToContent(source, dest, FromQColor(source->pixelColor(0, source->height() - 1)));
}

// ------------------------------------------------------------------ rectangles and regions

void ShrinkRect(const TRect& source, int d, TRect& dest)
{
    dest.Left = source.Left + d;
    dest.Top = source.Top + d;
    // Right never falls below the new Left, so shrinking too far gives an empty rectangle and no
    // negative width: 0 to 10 with d = 6 becomes 6 to 6. Left and Top must be set first.
    dest.Right = std::max(source.Right - d, dest.Left);
    dest.Bottom = std::max(source.Bottom - d, dest.Top);
}

void KeepRectInside(const TRect& bounds, const TRect& inner, TPoint& topLeft)
{
    // Only the position is changed, never the size: with bounds from 0 to 800, an inner rectangle
    // from 750 to 850 moves to x = 700. The right edge is tested first and wins if both sides
    // stick out.
    if (inner.Right > bounds.Right)
        topLeft.x = bounds.Right - inner.Width();
    else if (inner.Left < bounds.Left)
        topLeft.x = bounds.Left;
    else
        topLeft.x = inner.Left;
    if (inner.Bottom < bounds.Top)
        topLeft.y = bounds.Top;
    else if (inner.Top > bounds.Bottom)
        topLeft.y = bounds.Bottom - inner.Height();
    else
        topLeft.y = inner.Top;
}

int RegionArea(const QRegion* region)
{
    if (!region)
        return 0;
    long long area = 0;
    // The rectangles of a QRegion do not overlap, so no pixel is counted twice. The sum is kept in
    // 64 bits and limited to the largest int at the end.
    for (const QRect& r : *region)
        area += (long long)r.width() * r.height();
    return int(std::min<long long>(area, std::numeric_limits<int>::max()));
}

} // namespace planora
