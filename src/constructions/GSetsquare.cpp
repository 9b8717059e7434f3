// The set square: its picture, corners, zones, turning, and the turned rendering kept in a buffer.
#include "constructions/GImage.h"

#include "model/GeoObjListe.h"

#include "platform/Errors.h"

#include <QPainter>
#include <cmath>

namespace planora {

namespace {

// The picture ships with the program (a 1-bit PNG in the resources), so that it looks the same
// whatever fonts a machine has.
QImage LoadSetsquarePicture()
{
    QImage img(QStringLiteral(":/planora/setsquare.png"));
    GEO_ASSERT(img.width() == TGSetsquare::PictureWidth && img.height() == TGSetsquare::PictureHeight, "Setsquare",
               "The set square's picture is missing!");
    return img.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
}

// The picture once as ARGB with its white transparent: drawn over anything, it leaves the drawing
// unchanged where the set square is white (the same on screen, in print and in exports).
const QImage& SetsquareOverlay()
{
    static const QImage overlay = [] {
        QImage mono = TGSetsquare::SetsquarePicture();
        QList<QRgb> table = mono.colorTable();
        for (QRgb& c : table)
            c = qGray(c) > 127 ? qRgba(0, 0, 0, 0) : qRgba(0, 0, 0, 255);
        mono.setColorTable(table);
        return mono.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }();
    return overlay;
}

TPoint Minus(TPoint a, TPoint b) { return TPoint{a.x - b.x, a.y - b.y}; }
} // namespace

const QImage& TGSetsquare::SetsquarePicture()
{
    static const QImage picture = LoadSetsquarePicture();
    return picture;
}

void TGSetsquare::Init(TGeoObjListe* iObjList, bool iisVisible)
{
    TGeoObj::Init(iObjList, iisVisible);
    SetDefaultLook();
    halflen = SetsquareHalfLength;
    X = -halflen;
    Y = 0.0;
    X0 = 0.0;
    Y0 = 0.0;
    Rotating = true;
    Corners();
    UpdateScreenCoords();
    if (iisVisible)
        DrawIt();
}

void TGSetsquare::AfterLoading(bool FromXML)
{
    TGMappedImage::AfterLoading(FromXML);
    halflen = std::hypot(X - X0, Y - Y0);
    // A size from a file that would make no set square or an enormous buffer: the standard one.
    if (!std::isfinite(X0) || !std::isfinite(Y0)) {
        X0 = 0.0;
        Y0 = 0.0;
    }
    if (!std::isfinite(halflen) || halflen <= 0.0 || halflen > MaxHalfLength) {
        halflen = SetsquareHalfLength;
        X = X0 - halflen;
        Y = Y0;
    }
    Rotating = true;
    Corners();
    UpdateScreenCoords();
}

void TGSetsquare::Corners()
{
    const double ux = X0 - X, uy = Y0 - Y;
    X1 = X0 + ux;
    Y1 = Y0 + uy;
    X2 = X1 + uy;
    Y2 = Y1 - ux;
    WriteDataValid(true);
}

QSize TGSetsquare::FullBufferSize() const
{
    if (ObjList == nullptr)
        return QSize();
    return QSize(int(std::ceil(std::abs(ObjList->e1x()) * 2.0 * halflen)),
                 int(std::ceil(std::abs(ObjList->e2y()) * 2.0 * halflen)));
}

void TGSetsquare::Rescale()
{
    Rotating = true;
    UpdateScreenCoords();
}

bool TGSetsquare::InTriangle(double xm, double ym) const
{
    const TPoint p = ScreenOf(xm, ym);
    return MouseHnd.containsPoint(QPoint(p.x, p.y), Qt::WindingFill);
}

double TGSetsquare::Dist(double xm, double ym)
{
    if (!InTriangle(xm, ym))
        LastDist = 10000.0;
    else
        LastDist = 2.0 * std::hypot(xm - X0, ym - Y0) >= halflen ? 0.0 : -1.0;
    return LastDist;
}

bool TGSetsquare::IsNearMouse()
{
    if (ObjList == nullptr)
        return false;
    const TPoint p = ObjList->LastMousePos();
    return MouseHnd.containsPoint(QPoint(p.x, p.y), Qt::WindingFill);
}

bool TGSetsquare::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_DRAGGABLE || ClassGroupId == CG_ANY;
}

void TGSetsquare::UpdateParams()
{
    if (ObjList && ObjList->DraggedObj() == this) {
        const double mx = ObjList->LastLogMouseX(), my = ObjList->LastLogMouseY();
        const double dx = ObjList->LastLogMouseDX(), dy = ObjList->LastLogMouseDY();
        if (2.0 * std::hypot(mx - X0, my - Y0) >= halflen) {
            const double a = SignedAngleFromTo(mx - dx - X0, my - dy - Y0, mx - X0, my - Y0);
            if (std::isfinite(a) && std::abs(a) > Eps) {
                double rx = 0, ry = 0;
                RotateVector(X - X0, Y - Y0, a, rx, ry);
                X = X0 + rx;
                Y = Y0 + ry;
                Rotating = true;
            }
        } else {
            X += dx;
            Y += dy;
            X0 += dx;
            Y0 += dy;
            Rotating = false;
        }
    }
    Corners();
    UpdateScreenCoords();
}

void TGSetsquare::UpdateScreenCoords()
{
    MappedScreenForm();
    const TPoint s = ScreenOf(X0, Y0);
    sx0 = s.x;
    sy0 = s.y;
    const TPoint v{(para[2].x + para[3].x) / 2, (para[2].y + para[3].y) / 2};
    para[2] = v;
    MouseHnd = QPolygon({QPoint(para[0].x, para[0].y), QPoint(para[1].x, para[1].y), QPoint(v.x, v.y)});
}

TRect TGSetsquare::FullScreenRect() const
{
    const QSize full = FullBufferSize();
    const int l = sx0 - full.width() / 2, t = sy0 - full.height() / 2;
    return TRect{l, t, l + full.width(), t + full.height()};
}

bool TGSetsquare::BufferCoversDevice() const
{
    // The visible part of the square must lie inside what the buffer holds.
    const TRect full = FullScreenRect();
    const TRect device = ObjList->TargetCanvas()->DeviceRect();
    const TRect need{std::max(full.Left, device.Left), std::max(full.Top, device.Top),
                     std::min(full.Right, device.Right), std::min(full.Bottom, device.Bottom)};
    if (need.Right <= need.Left || need.Bottom <= need.Top)
        return true;
    const int bl = sx0 + m_bufOffset.x, bt = sy0 + m_bufOffset.y;
    return !BufBMP.isNull() && need.Left >= bl && need.Top >= bt && need.Right <= bl + BufBMP.width() &&
           need.Bottom <= bt + BufBMP.height();
}

void TGSetsquare::Render()
{
    // The whole turned square, so that moving it only moves the buffer; a square too large for
    // that (a huge zoom) is rendered around the device, a device size to each side, which still
    // serves while it is moved by less than that.
    const TRect full = FullScreenRect();
    TRect r = full;
    if (qint64(full.Right - full.Left) * (full.Bottom - full.Top) > MaxBufferPixels) {
        const TRect device = ObjList->TargetCanvas()->DeviceRect();
        const int w = device.Right - device.Left, h = device.Bottom - device.Top;
        r = TRect{std::max(full.Left, device.Left - w), std::max(full.Top, device.Top - h),
                  std::min(full.Right, device.Right + w), std::min(full.Bottom, device.Bottom + h)};
    }
    m_renderedFor = {Minus(scrpt[0], {sx0, sy0}), Minus(scrpt[1], {sx0, sy0}), Minus(scrpt[2], {sx0, sy0})};
    m_bufOffset = TPoint{r.Left - sx0, r.Top - sy0};
    ++m_renders;
    Rotating = false;
    if (r.Right <= r.Left || r.Bottom <= r.Top) {
        BufBMP = QImage();
        return;
    }
    BufBMP = QImage(r.Right - r.Left, r.Bottom - r.Top, QImage::Format_ARGB32_Premultiplied);
    BufBMP.fill(Qt::transparent);
    QPainter p(&BufBMP);
    p.translate(-r.Left, -r.Top);
    const QImage& pic = SetsquareOverlay();
    // The picture's rectangle onto the parallelogram of the three corners (the destination decides
    // the scale, so that exports at any scale look like the screen).
    const double w = pic.width(), h = pic.height();
    const TPoint a = scrpt[0], b = scrpt[1], l = scrpt[2];
    p.setTransform(QTransform((b.x - a.x) / w, (b.y - a.y) / w, (l.x - a.x) / h, (l.y - a.y) / h, a.x, a.y), true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(QPointF(0, 0), pic);
}

void TGSetsquare::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(true);
    const TPoint s{sx0, sy0};
    const bool sameShape = m_renderedFor[0] == Minus(scrpt[0], s) && m_renderedFor[1] == Minus(scrpt[1], s) &&
                           m_renderedFor[2] == Minus(scrpt[2], s);
    if (Rotating || !sameShape || m_renders == 0 || !BufferCoversDevice())
        Render();
    if (!BufBMP.isNull())
        ObjList->TargetCanvas()->Draw(sx0 + m_bufOffset.x, sy0 + m_bufOffset.y, BufBMP);
}

void TGSetsquare::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGMappedImage::LoadContextMenuEntriesInto(Menu);
    if (!Menu.items.empty())
        Menu.items.front().caption = QStringLiteral("Geodreieck verbergen");
}

} // namespace planora
