/*
 * Paints the pictures of tool buttons, style glyphs and cursors in code instead of loading image
 * files. Every picture is drawn through Pen on a 32 x 32 grid, and Render turns it into a
 * transparent pixmap of the wanted size. Buttons get an icon engine that draws on demand and
 * shares a cache of finished pictures, while glyphs and cursors are rendered anew at each call.
 * Some button pictures embed a style glyph. Since QPixmap is used, a GUI application object must
 * exist before anything is drawn.
 */
#include "mainwin/shared/Icons.h"

#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace planora {

namespace {

// All pictures are drawn on a 32 x 32 grid; the painter is scaled to the pixmap size. Given objects
// are dark, the object a command makes is blue, a point it makes red: the same colour rule on every
// button, so a user sees at a glance what the command adds.
const QColor kGiven(40, 40, 40);
const QColor kNew(25, 90, 200);
const QColor kNewPoint(210, 40, 40);
const QColor kFill(120, 170, 235);
const QColor kPaper(250, 250, 245);

// Drawing helpers over a painter that Pen borrows and that must outlive it. Coordinates are grid
// units with y growing downwards. Each helper sets the pen it needs, so calls do not depend on the
// order of earlier ones, and those that fill set the brush back to none afterwards.
class Pen {
public:
    explicit Pen(QPainter& p) : m_p(p) {}

    void Line(double x1, double y1, double x2, double y2, const QColor& c = kGiven, double w = 1.6)
    {
        // The round cap reaches half the pen width past both ends, 0.8 units at the default width.
        m_p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Dashed(double x1, double y1, double x2, double y2, const QColor& c = kGiven, double w = 1.2)
    {
        QPen pen(c, w, Qt::CustomDashLine, Qt::FlatCap);
        // Dash lengths count in pen widths: at width 1.2 the dashes and gaps are 2.4 units each.
        // Flat caps keep the gaps open, since round ones would add half a width on both sides and
        // halve them.
        pen.setDashPattern({2.0, 2.0});
        m_p.setPen(pen);
        m_p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }
    void Point(double x, double y, const QColor& c = kGiven, double r = 2.4)
    {
        m_p.setPen(QPen(Qt::black, 0.8));
        m_p.setBrush(c);
        m_p.drawEllipse(QPointF(x, y), r, r);
        // Code that draws directly through P() relies on this: the hollow square of SB_PointShape
        // follows a Point and would be filled without it.
        m_p.setBrush(Qt::NoBrush);
    }
    void Circle(double cx, double cy, double r, const QColor& c = kGiven, double w = 1.6)
    {
        m_p.setPen(QPen(c, w));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(QPointF(cx, cy), r, r);
    }
    void Ellipse(double cx, double cy, double rx, double ry, const QColor& c = kNew, double w = 1.6)
    {
        m_p.setPen(QPen(c, w));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawEllipse(QPointF(cx, cy), rx, ry);
    }
    // Arc from startDeg counter-clockwise over spanDeg, as on the drawing sheet.
    void Arc(double cx, double cy, double r, double startDeg, double spanDeg, const QColor& c = kNew,
             double w = 1.6)
    {
        m_p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap));
        m_p.setBrush(Qt::NoBrush);
        // QPainter counts angles in sixteenths of a degree, from three o'clock and
        // counter-clockwise for positive values, so 180 degrees become 2880. Arguments are the
        // centre and radius, while drawArc wants the surrounding square.
        m_p.drawArc(QRectF(cx - r, cy - r, 2 * r, 2 * r), int(startDeg * 16), int(spanDeg * 16));
    }
    void Arrow(double x1, double y1, double x2, double y2, const QColor& c = kNew, double w = 1.6)
    {
        Line(x1, y1, x2, y2, c, w);
        const double a = std::atan2(y2 - y1, x2 - x1);
        const double h = 5.0;
        QPolygonF head;
        // The two rear corners lie 5 units from the tip, turned 0.45 radians to either side of the
        // shaft. For an arrow pointing right with its tip at x = 17 they sit at about x = 12.5,
        // some 2.2 units above and below. The head keeps this size however short the shaft is.
        head << QPointF(x2, y2) << QPointF(x2 - h * std::cos(a - 0.45), y2 - h * std::sin(a - 0.45))
             << QPointF(x2 - h * std::cos(a + 0.45), y2 - h * std::sin(a + 0.45));
        m_p.setPen(QPen(c, 1.0));
        m_p.setBrush(c);
        m_p.drawPolygon(head);
        m_p.setBrush(Qt::NoBrush);
    }
    void Poly(const QPolygonF& poly, const QColor& edge, const QColor& fill = Qt::transparent, double w = 1.4)
    {
        // A fully transparent colour stands for no edge or no fill at all. Partly transparent ones
        // are kept, such as the fill with alpha 40 that tints the triangle and polygon buttons.
        m_p.setPen(edge.alpha() ? QPen(edge, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        m_p.setBrush(fill.alpha() ? QBrush(fill) : QBrush(Qt::NoBrush));
        m_p.drawPolygon(poly);
        m_p.setBrush(Qt::NoBrush);
    }
    void Polyline(const QPolygonF& poly, const QColor& c = kNew, double w = 1.6)
    {
        m_p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.drawPolyline(poly);
    }
    void Text(const QRectF& r, const QString& s, double size, const QColor& c = kGiven, bool bold = false,
              bool italic = false, int align = Qt::AlignCenter)
    {
        QFont f(QStringLiteral("DejaVu Sans"));
        // The size is in grid units because the painter is scaled: 16 comes out as 32 pixels in a
        // 64 pixel picture. Fractions are cut off, and a size below 1 would become 0, which QFont
        // does not accept.
        f.setPixelSize(int(size));
        f.setBold(bold);
        f.setItalic(italic);
        m_p.setFont(f);
        m_p.setPen(c);
        m_p.drawText(r, align, s);
    }
    void Curve(const std::function<double(double)>& f, double x0, double x1, const QColor& c = kNew)
    {
        QPolygonF poly;
        // Samples every half unit; the small tolerance keeps x1 itself as the last sample. From 3
        // to 29 this gives 53 points joined by straight pieces. The function answers grid y, so a
        // larger value lies lower in the picture.
        for (double x = x0; x <= x1 + 1e-9; x += 0.5)
            poly << QPointF(x, f(x));
        Polyline(poly, c);
    }
    QPainter& P() { return m_p; }

private:
    QPainter& m_p;
};

QPolygonF Tri(double x1, double y1, double x2, double y2, double x3, double y3)
{
    return QPolygonF({QPointF(x1, y1), QPointF(x2, y2), QPointF(x3, y3)});
}

// Shared pictures of several buttons.
void SheetPicture(Pen& d)
{
    d.Poly(QPolygonF({QPointF(7, 3), QPointF(20, 3), QPointF(26, 9), QPointF(26, 29), QPointF(7, 29)}), kGiven,
           kPaper, 1.3);
    // The open line from (20, 3) over (20, 9) to (26, 9) closes the cut corner of the sheet into a
    // folded one.
    d.Polyline(QPolygonF({QPointF(20, 3), QPointF(20, 9), QPointF(26, 9)}), kGiven, 1.1);
}

void MirrorAxis(Pen& d) { d.Dashed(16, 2, 16, 30, kGiven, 1.4); }

void Play(Pen& d, double x, double dir, const QColor& c)
{
    // The upright side stands at x and the tip lies 11 units away on the side that dir gives: x =
    // 21 with dir -1 ends at 10, x = 11 with dir 1 ends at 22.
    d.Poly(Tri(x, 9, x, 23, x + dir * 11, 16), c, c, 1.0);
}

using Painter = void (*)(Pen&);

// Paints one button on the grid, in the order of the calls, so later shapes cover earlier ones.
// Backgrounds and filled areas therefore come before the lines and points that must stay visible
// on them.
void DrawButton(TSpBtn b, Pen& d)
{
    using B = TSpBtn;
    switch (b) {
    // --- page 0: file, edit, objects ---
    case B::SB_FileNew:
        SheetPicture(d);
        d.Text(QRectF(9, 11, 16, 16), QStringLiteral("+"), 16, kNew, true);
        break;
    case B::SB_FileLoad:
        d.Poly(QPolygonF({QPointF(3, 9), QPointF(11, 9), QPointF(13, 12), QPointF(27, 12), QPointF(27, 27),
                          QPointF(3, 27)}),
               kGiven, QColor(235, 200, 110));
        d.Poly(QPolygonF({QPointF(3, 27), QPointF(8, 16), QPointF(31, 16), QPointF(27, 27)}), kGiven,
               QColor(250, 220, 140));
        break;
    case B::SB_FileSave:
        d.Poly(QPolygonF({QPointF(4, 4), QPointF(25, 4), QPointF(28, 7), QPointF(28, 28), QPointF(4, 28)}), kGiven,
               kNew);
        d.Poly(QPolygonF({QPointF(9, 4), QPointF(23, 4), QPointF(23, 12), QPointF(9, 12)}), kGiven, kPaper, 1.0);
        d.Poly(QPolygonF({QPointF(8, 17), QPointF(24, 17), QPointF(24, 28), QPointF(8, 28)}), kGiven, kPaper, 1.0);
        break;
    case B::SB_FilePrint:
        d.Poly(QPolygonF({QPointF(9, 3), QPointF(23, 3), QPointF(23, 12), QPointF(9, 12)}), kGiven, kPaper, 1.0);
        d.Poly(QPolygonF({QPointF(3, 12), QPointF(29, 12), QPointF(29, 23), QPointF(3, 23)}), kGiven,
               QColor(170, 170, 170));
        d.Poly(QPolygonF({QPointF(8, 19), QPointF(24, 19), QPointF(24, 29), QPointF(8, 29)}), kGiven, kPaper, 1.0);
        d.Line(11, 23, 21, 23, kGiven, 1.0);
        d.Line(11, 26, 19, 26, kGiven, 1.0);
        break;
    case B::SB_Undo:
        // The upper half circle ends at its left side, (8, 18), where a short arrow turns down.
        // SB_UndoUndo has the arrow at the right end, so a change to the arc's centre or radius
        // must move the arrow too.
        d.Arc(17, 18, 9, 0, 180, kNew, 2.4);
        d.Arrow(8, 18, 8.2, 23, kNew, 2.4);
        break;
    case B::SB_UndoUndo:
        d.Arc(15, 18, 9, 0, 180, kNew, 2.4);
        d.Arrow(24, 18, 23.8, 23, kNew, 2.4);
        break;
    case B::SB_NameObj:
        d.Line(3, 26, 29, 14);
        d.Point(12, 22);
        d.Text(QRectF(11, 2, 16, 16), QStringLiteral("A"), 15, kNew, true, true);
        break;
    case B::SB_HideObj:
        d.Circle(16, 16, 10, QColor(170, 170, 170), 1.4);
        d.Point(16, 16, QColor(200, 200, 200));
        d.Line(5, 27, 27, 5, kNewPoint, 2.2);
        break;
    case B::SB_EraseObj:
        d.Line(3, 24, 20, 8);
        d.Point(3.5, 24);
        d.Poly(QPolygonF({QPointF(14, 24), QPointF(22, 16), QPointF(29, 23), QPointF(24, 28), QPointF(18, 28)}),
               kGiven, QColor(235, 130, 150));
        break;
    case B::SB_BindPoint2Line:
        d.Line(2, 26, 30, 20);
        d.Arrow(16, 5, 16, 18, kNew, 1.4);
        d.Point(16, 5);
        d.Point(16, 23, kNewPoint);
        break;
    case B::SB_ReleasePoint:
        d.Line(2, 26, 30, 20);
        d.Dashed(16, 20, 16, 10, kNew);
        d.Arrow(16, 20, 16, 8, kNew, 1.4);
        d.Point(16, 6, kNewPoint);
        break;
    case B::SB_TextBox:
        d.Poly(QPolygonF({QPointF(3, 6), QPointF(29, 6), QPointF(29, 26), QPointF(3, 26)}), kGiven, kPaper, 1.2);
        d.Text(QRectF(4, 6, 10, 20), QStringLiteral("T"), 15, kNew, true);
        d.Line(15, 12, 26, 12, kGiven, 1.2);
        d.Line(15, 17, 26, 17, kGiven, 1.2);
        d.Line(15, 22, 23, 22, kGiven, 1.2);
        break;
    case B::SB_Image:
        d.Poly(QPolygonF({QPointF(3, 5), QPointF(29, 5), QPointF(29, 27), QPointF(3, 27)}), kGiven,
               QColor(200, 225, 250), 1.2);
        d.Poly(QPolygonF({QPointF(4, 26), QPointF(13, 14), QPointF(19, 21), QPointF(23, 17), QPointF(28, 26)}),
               QColor(40, 120, 60), QColor(90, 170, 90), 1.0);
        // Set on the painter directly, and the yellow brush stays set afterwards. A shape added
        // behind this one through P() would have to choose its own pen and brush.
        d.P().setPen(Qt::NoPen);
        d.P().setBrush(QColor(245, 200, 40));
        d.P().drawEllipse(QPointF(22, 11), 3, 3);
        break;
    case B::SB_Action:
        // a macro run: a recorded construction played back
        d.Line(4, 25, 16, 7, kGiven);
        d.Line(16, 7, 24, 25, kGiven);
        d.Point(4, 25);
        d.Point(16, 7);
        d.Point(24, 25, kNewPoint);
        d.Poly(Tri(19, 27, 19, 17, 27, 22), kNew, kNew, 1.0);
        break;
    case B::SB_CheckSolution:
        d.Polyline(QPolygonF({QPointF(5, 17), QPointF(13, 25), QPointF(27, 6)}), QColor(30, 150, 60), 3.2);
        break;
    case B::SB_SetSquare:
        // the set square: a right-angled triangle with its scale
        d.Poly(Tri(3, 25, 29, 25, 16, 12), kGiven, QColor(250, 240, 200), 1.2);
        // Six scale marks, at x = 6, 10 and on to 26, rise 3 units from the long side.
        for (int x = 6; x <= 26; x += 4)
            d.Line(x, 25, x, 22, kGiven, 1.0);
        break;

    // --- page 1: constructing ---
    case B::SB_BasePoint:
        d.Point(16, 16, kNewPoint, 3.6);
        break;
    case B::SB_CoordPoint:
        d.Arrow(3, 28, 3, 3, kGiven, 1.2);
        d.Arrow(3, 28, 29, 28, kGiven, 1.2);
        d.Dashed(3, 11, 20, 11);
        d.Dashed(20, 28, 20, 11);
        d.Point(20, 11, kNewPoint, 3.0);
        break;
    case B::SB_PointOnLine:
        d.Line(2, 26, 30, 8);
        // The y value follows from the line: at x = 17 it is 26 - 15 * 18 / 28, about 16.4. Moving
        // the line means computing it again.
        d.Point(17, 16.4, kNewPoint, 3.0);
        break;
    case B::SB_Intersection:
        d.Line(3, 27, 29, 7);
        d.Line(3, 7, 29, 25);
        d.Point(16.3, 16.8, kNewPoint, 3.0);
        break;
    case B::SB_MidPoint:
        d.Line(3, 24, 29, 10);
        d.Point(3, 24);
        d.Point(29, 10);
        // Midway between the ends: (3 + 29) / 2 = 16 and (24 + 10) / 2 = 17.
        d.Point(16, 17, kNewPoint, 3.0);
        break;
    case B::SB_ShortLine:
        d.Line(4, 25, 28, 7, kNew, 2.0);
        d.Point(4, 25);
        d.Point(28, 7);
        break;
    case B::SB_FixLine:
        d.Line(4, 21, 28, 21, kNew, 2.0);
        d.Point(4, 21);
        d.Point(28, 21);
        d.Text(QRectF(0, 2, 32, 14), QStringLiteral("3 cm"), 9, kGiven);
        break;
    case B::SB_Vector:
        d.Arrow(4, 26, 27, 7, kNew, 2.0);
        d.Point(4, 26);
        break;
    case B::SB_MidLine:   // the ray
        d.Line(5, 25, 31, 5, kNew, 2.0);
        d.Point(5, 25);
        d.Point(17, 15.8);
        break;
    case B::SB_LongLine:
        // Runs from edge to edge of the grid, so it reads as unlimited, while a segment stops at
        // its points. Both points lie on it exactly: the line falls 5 units of y for every 8 of x,
        // giving 21 at x = 8 and 11 at x = 24.
        d.Line(0, 26, 32, 6, kNew, 2.0);
        d.Point(8, 21);
        d.Point(24, 11);
        break;
    case B::SB_Perpendicular:
        d.Line(1, 24, 31, 24);
        d.Line(16, 1, 16, 31, kNew, 2.0);
        d.Polyline(QPolygonF({QPointF(16, 19), QPointF(21, 19), QPointF(21, 24)}), kGiven, 1.0);
        d.Point(16, 8);
        break;
    case B::SB_ParallelLine:
        d.Line(1, 24, 31, 14);
        // Same slope as the given line, 10 units over 30, and shifted up by 10. The point at x =
        // 13 lies on it: 14 - 12 / 3 = 10.
        d.Line(1, 14, 31, 4, kNew, 2.0);
        d.Point(13, 10);
        break;
    case B::SB_PerpBisector:
        d.Line(4, 22, 28, 22);
        d.Point(4, 22);
        d.Point(28, 22);
        d.Line(16, 2, 16, 31, kNew, 2.0);
        d.Polyline(QPolygonF({QPointF(16, 18), QPointF(20, 18), QPointF(20, 22)}), kGiven, 1.0);
        break;
    case B::SB_Bisector:
        d.Line(4, 27, 30, 27);
        d.Line(4, 27, 22, 4);
        d.Line(4, 27, 31, 11.5, kNew, 2.0);
        d.Arc(4, 27, 10, 0, 52, kGiven, 1.0);
        break;
    case B::SB_XAngleLine:
        d.Line(3, 27, 30, 27);
        d.Line(3, 27, 27, 5, kNew, 2.0);
        // The span has to follow the blue line, whose direction is atan(22 / 24), about 42
        // degrees.
        d.Arc(3, 27, 11, 0, 42, kGiven, 1.0);
        d.Text(QRectF(14, 13, 16, 12), QStringLiteral("\u03b1"), 11, kGiven, false, true);
        d.Point(3, 27);
        break;
    case B::SB_CircleArc:
        d.Arc(16, 18, 12, 20, 140);
        d.Point(16, 18);
        // Marks the start of the arc at 20 degrees, about (27.3, 13.9). The sine is subtracted
        // because the arc's angles run counter-clockwise while y grows downwards.
        d.Point(16 + 12 * std::cos(20 * std::numbers::pi / 180), 18 - 12 * std::sin(20 * std::numbers::pi / 180));
        break;
    case B::SB_Circle:
        d.Circle(16, 16, 12, kNew, 2.0);
        d.Point(16, 16);
        d.Point(28, 16);
        break;
    case B::SB_XCircle:
        d.Circle(16, 17, 11, kNew, 2.0);
        d.Point(16, 17);
        d.Line(16, 17, 27, 17, kGiven, 1.0);
        d.Text(QRectF(14, 2, 18, 12), QStringLiteral("r"), 11, kGiven, false, true);
        break;
    case B::SB_Triangle:
        d.Poly(Tri(4, 27, 28, 27, 13, 5), kNew, QColor(25, 90, 200, 40), 2.0);
        d.Point(4, 27);
        d.Point(28, 27);
        d.Point(13, 5);
        break;
    case B::SB_Polygon:
        d.Poly(QPolygonF({QPointF(4, 22), QPointF(10, 5), QPointF(26, 4), QPointF(29, 20), QPointF(15, 29)}), kNew,
               QColor(25, 90, 200, 40), 2.0);
        // The same five corners as in the polygon above; both lists must change together or the
        // points leave the outline.
        for (const QPointF& p : {QPointF(4, 22), QPointF(10, 5), QPointF(26, 4), QPointF(29, 20), QPointF(15, 29)})
            d.Point(p.x(), p.y());
        break;

    // --- page 2: mappings ---
    case B::SB_MirrorAxisObj:
        MirrorAxis(d);
        d.Poly(Tri(3, 24, 12, 24, 12, 8), kGiven, QColor(180, 180, 180));
        // Each x becomes 32 - x, the reflection in the axis at x = 16: 3 goes to 29 and 12 to 20,
        // with y unchanged.
        d.Poly(Tri(29, 24, 20, 24, 20, 8), kNew, kFill);
        break;
    case B::SB_MirrorCentreObj:
        d.Poly(Tri(3, 26, 13, 26, 13, 18), kGiven, QColor(180, 180, 180));
        // Both coordinates are taken from 32, which reflects the triangle in (16, 16): (13, 18)
        // goes to (19, 14). The ends of the dashed line correspond in the same way.
        d.Poly(Tri(29, 6, 19, 6, 19, 14), kNew, kFill);
        d.Dashed(8, 23, 24, 9);
        d.Point(16, 16);
        break;
    case B::SB_MoveObj:
        d.Poly(Tri(2, 28, 11, 28, 6, 19), kGiven, QColor(180, 180, 180));
        // Every corner moves by the same 17 to the right and 14 up: (2, 28) goes to (19, 14).
        d.Poly(Tri(19, 14, 28, 14, 23, 5), kNew, kFill);
        d.Arrow(8, 16, 17, 7, kGiven, 1.3);
        break;
    case B::SB_RotateObj:
        d.Poly(Tri(17, 27, 29, 27, 29, 19), kGiven, QColor(180, 180, 180));
        d.Poly(Tri(5, 15, 5, 3, 13, 3), kNew, kFill);
        d.Arc(16, 16, 12, 10, 90, kGiven, 1.2);
        d.Point(16, 16);
        break;
    case B::SB_StretchObj:
        d.Poly(Tri(5, 27, 13, 27, 5, 20), kGiven, QColor(180, 180, 180));
        // Three times the grey triangle, seen from the shared corner (5, 27): the sides of 8 and 7
        // units become 24 and 21. The fill is partly transparent, so the smaller triangle beneath
        // shows through.
        d.Poly(Tri(5, 27, 29, 27, 5, 6), kNew, QColor(120, 170, 235, 90));
        d.Point(5, 27);
        break;
    case B::SB_MirrorPtAtCircle:
        d.Circle(14, 16, 10);
        d.Point(14, 16);
        d.Point(20, 16);
        // Roughly the inverse of the point at x = 20: the distances from the centre are 6 and 16,
        // whose product 96 is close to the squared radius, 100.
        d.Point(30, 16, kNewPoint);
        d.Dashed(14, 16, 30, 16, kGiven, 1.0);
        break;
    case B::SB_DefineAffinMap:
        d.Poly(QPolygonF({QPointF(3, 28), QPointF(12, 28), QPointF(12, 19), QPointF(3, 19)}), kGiven,
               QColor(180, 180, 180));
        d.Poly(QPolygonF({QPointF(14, 14), QPointF(29, 10), QPointF(26, 2), QPointF(11, 6)}), kNew, kFill);
        d.Arrow(9, 17, 15, 11, kGiven, 1.2);
        break;
    case B::SB_MapObj:
        d.Poly(Tri(3, 28, 12, 28, 7, 19), kGiven, QColor(180, 180, 180));
        d.Poly(Tri(18, 12, 29, 9, 21, 2), kNew, kFill);
        d.Text(QRectF(6, 8, 14, 12), QStringLiteral("f"), 12, kGiven, true, true);
        break;

    // --- page 3: curves ---
    case B::SB_MakeTrace:
        for (int i = 0; i < 9; ++i) {
            // Nine dots follow half a sine wave, from (4, 22) up to (16, 10) at i = 4 and down to
            // (28, 22).
            const double t = i / 8.0 * std::numbers::pi;
            d.Point(4 + i * 3, 22 - 12 * std::sin(t), kNew, 1.5);
        }
        d.Point(16, 28);
        break;
    case B::SB_Graph:
        d.Line(2, 16, 30, 16, kGiven, 1.0);
        d.Line(16, 2, 16, 30, kGiven, 1.0);
        // The cubic is symmetric about (16, 16), where the axes cross. It starts near y = 26.6 at
        // x = 3 and ends near 5.4 at x = 29, so it stays inside the grid.
        d.Curve([](double x) { return 16 - 0.018 * (x - 16) * (x - 16) * (x - 16) / 3 + 0.2 * (x - 16); }, 3, 29);
        break;
    case B::SB_Tangente:
        d.Curve([](double x) { return 5 + 0.075 * (x - 16) * (x - 16); }, 2, 30, kGiven);
        d.Line(2, 14, 30, 14, kNew, 1.0);
        d.Line(4, 24, 28, 4, kNew, 2.0);
        d.Point(19.3, 5.8, kNewPoint);
        break;
    case B::SB_GraphArea: {
        QPolygonF area;
        // The outline starts and ends on the base line at y = 27 and follows the curve in between.
        // It uses the formula of the curve drawn below, and the two must stay alike for the fill
        // to meet the line.
        area << QPointF(8, 27);
        for (double x = 8; x <= 26; x += 1)
            area << QPointF(x, 20 - 8 * std::sin((x - 4) / 6.0));
        area << QPointF(26, 27);
        d.Poly(area, Qt::transparent, kFill);
        d.Line(2, 27, 30, 27, kGiven, 1.0);
        d.Curve([](double x) { return 20 - 8 * std::sin((x - 4) / 6.0); }, 2, 30, kNew);
        break;
    }
    case B::SB_EllipseF:
        d.Ellipse(16, 16, 14, 9);
        d.Point(7, 16);
        d.Point(25, 16);
        break;
    case B::SB_EllipseS:
        d.Ellipse(16, 16, 14, 9);
        // The points are ends of the axes: 16 - 14 = 2 and 16 + 14 = 30 on the long one, 16 - 9 =
        // 7 on the short one.
        d.Point(2, 16);
        d.Point(30, 16);
        d.Point(16, 7);
        break;
    case B::SB_EllipseK:
        d.Ellipse(16, 16, 14, 9);
        d.Dashed(5, 22, 27, 10);
        d.Dashed(8, 9, 24, 23);
        d.Point(16, 16);
        break;
    case B::SB_ParabelF:
        d.Curve([](double x) { return 4 + 0.09 * (x - 16) * (x - 16); }, 2, 30, kNew);
        d.Line(2, 29, 30, 29, kGiven, 1.4);
        d.Point(16, 12);
        break;
    case B::SB_ParabelT:
        d.Curve([](double x) { return 26 - 0.09 * (x - 16) * (x - 16); }, 2, 30, kNew);
        d.Line(2, 26, 30, 26, kGiven, 1.2);
        d.Point(16, 26);
        // Lies on the curve: 26 - 0.09 * 11 * 11 is about 15.1. The horizontal line touches the
        // curve at the other point, its vertex.
        d.Point(27, 15.1);
        break;
    case B::SB_HyperbelA:
        d.Line(3, 3, 29, 29, kGiven, 1.0);
        d.Line(3, 29, 29, 3, kGiven, 1.0);
        // For x far from 16 the root comes close to the distance from 16, so the branches approach
        // the two diagonals. They are nearest to each other at x = 16, with y = 12 and y = 20.
        d.Curve([](double x) { return 16 - std::sqrt(16 + (x - 16) * (x - 16)); }, 2, 30, kNew);
        d.Curve([](double x) { return 16 + std::sqrt(16 + (x - 16) * (x - 16)); }, 2, 30, kNew);
        break;
    case B::SB_HyperbelF: {
        QPolygonF left, right;
        // These branches open sideways and have two y values for one x, so they are sampled over y
        // instead of through Curve. At y = 16 dx is 4, which puts the vertices at x = 12 and 20.
        for (double y = 2; y <= 30; y += 0.5) {
            const double dx = std::sqrt(16 + 0.3 * (y - 16) * (y - 16));
            left << QPointF(16 - dx, y);
            right << QPointF(16 + dx, y);
        }
        d.Polyline(left);
        d.Polyline(right);
        d.Point(6, 16);
        d.Point(26, 16);
        break;
    }
    case B::SB_Conic:
        d.Ellipse(16, 16, 13, 8);
        // Five points, the number that determines a conic: four ends of the axes and one in
        // between that lies very nearly on the ellipse.
        for (const QPointF& p : {QPointF(3, 16), QPointF(16, 8), QPointF(29, 16), QPointF(16, 24), QPointF(25.2, 10.3)})
            d.Point(p.x(), p.y(), kGiven, 2.0);
        break;
    case B::SB_Polare:
        d.Circle(12, 18, 9);
        d.Point(29, 18);
        d.Line(16.1, 2, 16.1, 31, kNew, 2.0);
        break;
    case B::SB_Pol:
        d.Circle(12, 18, 9);
        d.Line(16.1, 2, 16.1, 31);
        d.Point(29, 18, kNewPoint, 3.0);
        break;
    case B::SB_MakeEnvelop:
        // Nine lines join a point moving down the left side to one moving right along the bottom.
        // The first is the left side itself and the last the bottom; those between wrap a curve
        // that is not drawn. Even numbers are blue, odd ones dark.
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            d.Line(3, 3 + 26 * t, 3 + 26 * t, 29, i % 2 ? kGiven : kNew, 1.0);
        }
        break;

    // --- page 4: style and colour ---
    case B::SB_EditObj:
        d.Circle(12, 18, 8, kGiven, 1.4);
        d.Poly(QPolygonF({QPointF(16, 22), QPointF(27, 7), QPointF(30, 10), QPointF(19, 25), QPointF(15, 26)}),
               kGiven, QColor(245, 200, 60), 1.1);
        break;
    case B::SB_LineStyle:
        d.Line(3, 8, 29, 8, kGiven, 1.0);
        d.Line(3, 16, 29, 16, kGiven, 3.0);
        d.Dashed(3, 24, 29, 24, kGiven, 1.6);
        break;
    case B::SB_PointShape:
        d.Point(8, 10, kGiven, 3.0);
        d.P().setPen(QPen(kGiven, 1.5));
        d.P().drawRect(QRectF(19, 7, 6, 6));
        d.Line(5, 19, 11, 25, kGiven, 1.5);
        d.Line(11, 19, 5, 25, kGiven, 1.5);
        d.Circle(22, 22, 3, kGiven, 1.5);
        break;
    case B::SB_ObjColour:
    case B::SB_FillColour:
        // The pot: the window repaints it in the current colour.
        d.P().drawPixmap(QRectF(0, 0, 32, 32), StyleGlyph(TStyleGlyph::ColourPot, 1), QRectF(0, 0, 32, 32));
        break;
    case B::SB_FillArea:
        d.Poly(Tri(4, 27, 28, 27, 14, 5), kGiven, kFill);
        break;
    case B::SB_Patterns:
        // Index 6 selects the crossed horizontal and vertical lines in FillPatternGlyph;
        // reordering its table changes this button.
        d.P().drawPixmap(QRectF(0, 0, 32, 32), StyleGlyph(TStyleGlyph::FillPattern, 6), QRectF(0, 0, 32, 32));
        break;
    case B::SB_CutArea:
        d.Poly(Tri(4, 27, 28, 27, 14, 5), kGiven, kFill);
        d.Line(2, 12, 30, 22, kNewPoint, 2.0);
        break;

    // --- page 5: measuring and computing ---
    case B::SB_CoordSys:
        d.Arrow(16, 30, 16, 2, kGiven, 1.4);
        d.Arrow(2, 16, 30, 16, kGiven, 1.4);
        // Marks at 6, 11, 16, 21 and 26 on both axes; the one at 16 falls on the crossing and does
        // not show as a mark.
        for (int i = 6; i <= 26; i += 5) {
            d.Line(i, 15, i, 17, kGiven, 1.0);
            d.Line(15, i, 17, i, kGiven, 1.0);
        }
        break;
    case B::SB_FixAPoint:
        d.Point(14, 22, kGiven, 3.0);
        d.Line(14, 22, 24, 8, kGiven, 1.4);
        d.Circle(25, 7, 3.2, kNewPoint, 2.0);
        break;
    case B::SB_ClipPoint2Grid:
        for (int i = 4; i <= 28; i += 8)
            for (int j = 4; j <= 28; j += 8)
                d.Point(i, j, QColor(170, 170, 170), 1.0);
        d.Arrow(7, 26, 17, 15, kNew, 1.2);
        d.Point(20, 12, kNewPoint, 3.0);
        break;
    case B::SB_UnfixAPoint:
        d.Point(14, 22, kGiven, 3.0);
        d.Dashed(14, 22, 24, 8, kGiven, 1.2);
        d.Line(20, 4, 30, 12, kNewPoint, 2.0);
        d.Line(20, 12, 30, 4, kNewPoint, 2.0);
        break;
    case B::SB_MeasureDist:
        d.Point(4, 24);
        d.Point(28, 24);
        d.Dashed(4, 24, 28, 24);
        d.Text(QRectF(0, 3, 32, 16), QStringLiteral("4,2"), 11, kNew, true);
        break;
    case B::SB_MeasureAngle:
        d.Line(4, 27, 30, 27);
        d.Line(4, 27, 24, 6);
        // The arc spans the real angle between the two lines, atan(21 / 20) or about 46 degrees,
        // and the label below gives the same number.
        d.Arc(4, 27, 11, 0, 46, kNew, 1.6);
        d.Text(QRectF(14, 10, 18, 14), QStringLiteral("46\u00b0"), 9, kNew, true);
        break;
    case B::SB_MeasureArea:
        d.Poly(Tri(3, 28, 29, 28, 10, 6), kGiven, kFill);
        d.Text(QRectF(6, 14, 18, 14), QStringLiteral("A"), 12, kNew, true);
        break;
    case B::SB_TermObj:
        d.Poly(QPolygonF({QPointF(2, 8), QPointF(30, 8), QPointF(30, 24), QPointF(2, 24)}), kGiven, kPaper, 1.2);
        d.Text(QRectF(2, 8, 28, 16), QStringLiteral("f(x)"), 11, kNew, false, true);
        break;
    case B::SB_NumberObj:
        d.Line(3, 18, 29, 18, kGiven, 2.0);
        d.Poly(QPolygonF({QPointF(16, 11), QPointF(21, 11), QPointF(21, 25), QPointF(16, 25)}), kGiven, kNew, 1.0);
        d.Text(QRectF(0, 0, 32, 11), QStringLiteral("2,5"), 9, kGiven);
        break;

    // --- page 6: animation ---
    case B::SB_AniOptions:
        d.Circle(16, 16, 8, kGiven, 3.0);
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            // Eight teeth, 45 degrees apart, run from radius 9 to 13. The ring of radius 8 is 3
            // units wide and reaches to 9.5, so the teeth overlap it without a gap.
            d.Line(16 + 9 * std::cos(a), 16 + 9 * std::sin(a), 16 + 13 * std::cos(a), 16 + 13 * std::sin(a), kGiven,
                   3.0);
        }
        break;
    case B::SB_AniFastBK:
        // The triangles stand 12 units apart and are 11 long, which leaves a gap of one unit
        // between them.
        Play(d, 15, -1, kNew);
        Play(d, 27, -1, kNew);
        break;
    case B::SB_AniGoBK:
        Play(d, 21, -1, kNew);
        break;
    case B::SB_AniStop:
        d.Poly(QPolygonF({QPointF(9, 9), QPointF(23, 9), QPointF(23, 23), QPointF(9, 23)}), kNewPoint, kNewPoint);
        break;
    case B::SB_AniGoFD:
        Play(d, 11, 1, kNew);
        break;
    case B::SB_AniFastFD:
        Play(d, 5, 1, kNew);
        Play(d, 17, 1, kNew);
        break;
    // Not buttons with a picture: nothing is painted and the pixmap stays transparent.
    case B::None:
    case B::Count:
        break;
    }
}

QPixmap Render(int size, const std::function<void(Pen&)>& paint)
{
    QPixmap pm(size, size);
    // A new QPixmap has undefined content, so it must be cleared before painting; the transparent
    // fill also gives it the alpha channel that the cursor halo depends on.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 32 unit grid to the pixmap: at size 64 every coordinate and pen width doubles.
    p.scale(size / 32.0, size / 32.0);
    Pen d(p);
    paint(d);
    return pm;
}

// --- style glyphs ---
void LineStyleGlyph(Pen& d, int index)
{
    // One width per line style; the last three entries are the dashed styles. The index is used
    // unchecked here, since StyleGlyph has already refused anything outside 0 to 5.
    static const double widths[] = {1.0, 3.0, 5.0, 1.0, 1.0, 1.0};
    QPen pen(Qt::black, widths[index], Qt::SolidLine, Qt::FlatCap);
    // Setting a pattern turns the solid pen into a custom dashed one. The numbers count in pen
    // widths, which equal grid units here because these pens are 1.0 wide.
    if (index == 3)
        pen.setDashPattern({6.0, 3.0});
    else if (index == 4)
        pen.setDashPattern({1.5, 2.5});
    else if (index == 5)
        pen.setDashPattern({6.0, 2.5, 1.5, 2.5});
    d.P().setPen(pen);
    d.P().drawLine(QPointF(2, 16), QPointF(30, 16));
}

// Point shapes in the order of the shape menu: filled circle, filled square, hollow circle, hollow
// square, upright cross, diagonal cross, then the hollow and cross shapes again, thin.
void PointShapeGlyph(Pen& d, int index)
{
    const bool thin = index >= 6;
    const double w = thin ? 1.0 : 2.2;
    // Ten indices share six shapes. From 6 on, subtracting 4 leads back to shapes 2 to 5: index 7
    // becomes 3, the hollow square, with a pen of 1.0 instead of 2.2.
    const int shape = thin ? index - 4 : index;
    QPainter& p = d.P();
    p.setPen(QPen(Qt::black, w));
    p.setBrush(shape <= 1 ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    switch (shape) {
    case 0:
    case 2:
        p.drawEllipse(QPointF(16, 16), 7, 7);
        break;
    case 1:
    case 3:
        p.drawRect(QRectF(9, 9, 14, 14));
        break;
    case 4:
        p.drawLine(QPointF(16, 8), QPointF(16, 24));
        p.drawLine(QPointF(8, 16), QPointF(24, 16));
        break;
    default:
        p.drawLine(QPointF(10, 10), QPointF(22, 22));
        p.drawLine(QPointF(22, 10), QPointF(10, 22));
        break;
    }
    p.setBrush(Qt::NoBrush);
}

void FillPatternGlyph(Pen& d, int index)
{
    QPainter& p = d.P();
    const QRectF box(4, 4, 24, 24);
    // The position in this table is the glyph index, so the order must stay. Entry 1 has no brush
    // and leaves just the frame.
    static const Qt::BrushStyle styles[] = {Qt::SolidPattern, Qt::NoBrush,      Qt::HorPattern,
                                            Qt::VerPattern,   Qt::BDiagPattern, Qt::FDiagPattern,
                                            Qt::CrossPattern, Qt::DiagCrossPattern, Qt::Dense5Pattern};
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(QBrush(Qt::black, styles[index]));
    p.drawRect(box);
    p.setBrush(Qt::NoBrush);
}

void ColourPotGlyph(Pen& d, int index)
{
    // The white paint is what the window recolours; the pot itself stays grey.
    const QColor paint = index == 2 ? QColor(Qt::black) : QColor(Qt::white);
    d.Poly(QPolygonF({QPointF(6, 12), QPointF(26, 12), QPointF(24, 29), QPointF(8, 29)}), QColor(90, 90, 90),
           QColor(150, 150, 150), 1.2);
    // The band's lower corners follow the slanting sides of the pot, which move in 2 units over a
    // height of 17: at y = 18 that is 6 + 6 * 2 / 17, about 6.7.
    d.Poly(QPolygonF({QPointF(6, 12), QPointF(26, 12), QPointF(25.3, 18), QPointF(6.7, 18)}),
           index == 0 ? QColor(90, 90, 90) : Qt::transparent, paint, 1.0);
    d.Poly(QPolygonF({QPointF(17, 12), QPointF(20, 3), QPointF(23, 3), QPointF(21, 12)}), Qt::transparent, paint,
           1.0);
}

// --- cursors ---
struct CursorPicture {
    std::function<void(Pen&, double)> paint;   // pen width factor
    // The hot spot in grid units. It can serve as a pixel position because EditorCursor renders at
    // 32, where one unit is one pixel.
    int hotX, hotY;
};

// The arms stop 4 units short of the centre, so the spot under the hot point at (16, 16) stays
// visible.
void CrossPicture(Pen& d, double w)
{
    d.Line(16, 3, 16, 12, Qt::black, 1.6 * w);
    d.Line(16, 20, 16, 29, Qt::black, 1.6 * w);
    d.Line(3, 16, 12, 16, Qt::black, 1.6 * w);
    d.Line(20, 16, 29, 16, Qt::black, 1.6 * w);
}

void HandPicture(Pen& d, double w)
{
    QPainterPath hand;
    hand.moveTo(10, 30);
    hand.lineTo(7, 20);
    hand.lineTo(9, 18);
    hand.lineTo(12, 21);
    hand.lineTo(12, 5);
    hand.quadTo(14, 2, 16, 5);
    hand.lineTo(16, 14);
    hand.lineTo(19, 13);
    hand.lineTo(22, 14);
    hand.lineTo(25, 15);
    hand.quadTo(27, 16, 27, 19);
    hand.lineTo(25, 30);
    hand.closeSubpath();
    d.P().setPen(QPen(Qt::black, 1.2 * w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The white brush stays set after this picture, so anything drawn after it on the same painter
    // has to choose its own.
    d.P().setBrush(Qt::white);
    d.P().drawPath(hand);
}

const CursorPicture& CursorPictureOf(TCursorId id)
{
    // The pictures are built once and live until the program ends, so the returned reference stays
    // valid. The hot spot (14, 3) lies at the tip of the raised finger.
    static const CursorPicture hand{HandPicture, 14, 3};
    static const CursorPicture helpArrow{[](Pen& d, double w) {
                                             QPolygonF arrow({QPointF(2, 2), QPointF(2, 22), QPointF(7, 17),
                                                              QPointF(11, 26), QPointF(14, 25), QPointF(10, 16),
                                                              QPointF(17, 16)});
                                             d.Poly(arrow, Qt::black, Qt::white, 1.1 * w);
                                             d.Text(QRectF(16, 2, 14, 16), QStringLiteral("?"), 14, Qt::black, true);
                                         },
                                         2, 2};
    static const CursorPicture cross{CrossPicture, 16, 16};
    static const CursorPicture crossCircle{[](Pen& d, double w) {
                                               CrossPicture(d, w);
                                               d.Circle(16, 16, 6, Qt::black, 1.1 * w);
                                           },
                                           16, 16};
    static const CursorPicture pliers{[](Pen& d, double w) {
                                          d.Line(4, 4, 18, 18, Qt::black, 2.2 * w);
                                          d.Line(10, 2, 14, 14, Qt::black, 2.2 * w);
                                          d.Line(18, 18, 28, 28, Qt::black, 3.0 * w);
                                          d.Line(14, 14, 22, 30, Qt::black, 3.0 * w);
                                      },
                                      5, 3};
    static const CursorPicture pipette{[](Pen& d, double w) {
                                           d.Line(3, 29, 15, 17, Qt::black, 2.0 * w);
                                           d.Poly(QPolygonF({QPointF(13, 15), QPointF(22, 6), QPointF(26, 10),
                                                             QPointF(17, 19)}),
                                                  Qt::black, Qt::white, 1.2 * w);
                                           d.Circle(25, 7, 4, Qt::black, 2.0 * w);
                                       },
                                       3, 29};
    switch (id) {
    case crHand:
    case crHandFat:
        return hand;
    case crHelpArrow:
        return helpArrow;
    case crCrossCircle:
    case crCrossCircleFat:
        return crossCircle;
    case crPliers:
        return pliers;
    case crPipette:
        return pipette;
    case crCross:
    case crCrossFat:
    // Any id without a picture of its own gets the plain cross, so the function always has
    // something to return.
    default:
        return cross;
    }
}

bool IsFatId(TCursorId id) { return id == crHandFat || id == crCrossFat || id == crCrossCircleFat; }

} // namespace

namespace {

// The pictures are drawn at 32 and 64 pixels; a request takes the smallest that is large enough.
int PictureSize(QSize size, qreal scale) { return std::max(size.width(), size.height()) * scale <= 32 ? 32 : 64; }

// The icon of a button holding its picture of one size, drawn once.
const QIcon& RenderedButtonIcon(TSpBtn button, int size)
{
    static QHash<int, QIcon> cache;
    // Button number times two plus one bit for the size, so the 32 and 64 pixel pictures of a
    // button have separate keys and no two buttons collide: button 5 uses 10 and 11.
    const int key = int(button) * 2 + (size > 32 ? 1 : 0);
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, QIcon(Render(size, [button](Pen& d) { DrawButton(button, d); })));
    // The reference points into the hash and may become invalid when another picture is inserted,
    // so callers use it at once and do not keep it.
    return *it;
}

// Draws a button's picture only when the icon is first painted, and only in the size asked for:
// the tool pages hold some hundred buttons, and only those of the page shown are needed for the
// first window.
class ToolButtonIconEngine final : public QIconEngine {
public:
    explicit ToolButtonIconEngine(TSpBtn button) : m_button(button) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        // The device's pixel ratio decides which picture is taken: a 24 unit button needs 24
        // pixels at ratio 1 and gets the small one, but 48 at ratio 2 and gets the large one.
        // Without a device the ratio counts as 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        RenderedButtonIcon(m_button, PictureSize(rect.size(), scale)).paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return RenderedButtonIcon(m_button, PictureSize(size, 1.0)).pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return RenderedButtonIcon(m_button, PictureSize(size, scale)).pixmap(size, scale, mode, state);
    }
    // Square pictures of at most 64 pixels: known without drawing them.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        // The shorter side decides, so the result stays square: a request of 100 x 40 answers 40 x
        // 40, and 100 x 100 answers 64 x 64.
        const int m = std::min({size.width(), size.height(), 64});
        return {m, m};
    }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return {QSize(32, 32), QSize(64, 64)}; }
    // Copying the button id is enough, since the drawn pictures live in the shared cache and not
    // in the engine.
    QIconEngine* clone() const override { return new ToolButtonIconEngine(m_button); }
    QString key() const override { return QStringLiteral("planora-tool-button"); }
    // Answered without drawing, so asking whether the icon is empty does not trigger the first
    // rendering.
    bool isNull() override { return false; }

private:
    TSpBtn m_button;
};

} // namespace

// QIcon takes ownership of the engine and deletes it. Nothing is drawn yet at this point.
QIcon ToolButtonIcon(TSpBtn button) { return QIcon(new ToolButtonIconEngine(button)); }

QPixmap StyleGlyph(TStyleGlyph kind, int index)
{
    // The number of glyphs per kind, looked up by the enum's value. The glyph functions index
    // their tables without a test of their own, so a count must not exceed what they hold. An
    // index outside the range gives a null pixmap.
    static constexpr int counts[] = {6, 10, 9, 3};
    if (index < 0 || index >= counts[int(kind)])
        return {};
    return Render(32, [kind, index](Pen& d) {
        switch (kind) {
        case TStyleGlyph::LineStyle:
            LineStyleGlyph(d, index);
            break;
        case TStyleGlyph::PointShape:
            PointShapeGlyph(d, index);
            break;
        case TStyleGlyph::FillPattern:
            FillPatternGlyph(d, index);
            break;
        case TStyleGlyph::ColourPot:
            ColourPotGlyph(d, index);
            break;
        }
    });
}

QCursor EditorCursor(TCursorId id, bool fat)
{
    // The resize shapes come from the platform and return here, so the fat setting has no effect
    // on them.
    switch (id) {
    case crSizeAll: return QCursor(Qt::SizeAllCursor);
    case crSizeNESW: return QCursor(Qt::SizeBDiagCursor);
    case crSizeNWSE: return QCursor(Qt::SizeFDiagCursor);
    case crSizeNS: return QCursor(Qt::SizeVerCursor);
    case crSizeWE: return QCursor(Qt::SizeHorCursor);
    default: break;
    }
    const CursorPicture& pic = CursorPictureOf(id);
    // Either the argument or one of the fat ids doubles the pen widths; both together do not
    // double them twice.
    const double w = (fat || IsFatId(id)) ? 2.0 : 1.0;
    QPixmap pm = Render(32, [&pic, w](Pen& d) {
        // A white halo keeps the black picture visible on dark drawings.
        d.P().save();
        d.P().setOpacity(0.85);
        // First pass, drawn 1.4 width units heavier than the picture itself. For the cross this
        // means a line of 1.6 * 2.4 = 3.84 under one of 1.6, so about 1.1 units of halo show on
        // each side; the fat cross gets the same margin.
        pic.paint(d, w + 1.4);
        // Full opacity must be back before the white fill, or the fill would be weakened as well.
        d.P().restore();
        // SourceIn keeps the transparency already in the pixmap and replaces only the colour, so
        // filling the whole square whitens the heavy picture and leaves the empty area empty.
        d.P().setCompositionMode(QPainter::CompositionMode_SourceIn);
        d.P().fillRect(QRectF(0, 0, 32, 32), Qt::white);
        // Back to normal painting before the second pass; under SourceIn the black picture would
        // not be laid over the halo as intended by its own shape.
        d.P().setCompositionMode(QPainter::CompositionMode_SourceOver);
        pic.paint(d, w);
    });
    return QCursor(pm, pic.hotX, pic.hotY);
}

} // namespace planora
