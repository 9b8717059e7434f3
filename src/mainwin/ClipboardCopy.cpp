/*
 * Turns an area of the drawing into clipboard data in two forms. The area is fixed in window
 * pixels first, and its corners are then converted to logical coordinates for the scaled metafile.
 * The bitmap is copied from the same origin but stays unscaled, so the clipboard factors affect
 * only the metafile.
 */
#include "mainwin/ClipboardCopy.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Metafile.h"
#include "platform/Settings.h"

#include <QImage>
#include <QMimeData>

#include <algorithm>
#include <cmath>

namespace planora {

namespace {

// Zero, negative, infinite or NaN resolutions fall back to 96 dpi, about 37.8 pixels per
// centimetre.
double UsablePpcm(double v) { return v > 0 && std::isfinite(v) ? v : 96.0 / 2.54; }

bool UsableFactor(double f) { return std::isfinite(f) && f > 0.0; }

} // namespace

TCopyArea CopyAreaOf(bool hasSelection, const QRect& selection, int clientWidth, int clientHeight)
{
    if (!hasSelection)
        return {TPoint{0, 0}, clientWidth - 1, clientHeight - 1};
    const int left = std::min(selection.left(), selection.right());
    const int right = std::max(selection.left(), selection.right());
    const int top = std::min(selection.top(), selection.bottom());
    const int bottom = std::max(selection.top(), selection.bottom());
    // Edges at 10 and 50 give origin 11 and width 38. A very narrow selection gives zero or less,
    // which BuildCopyData rejects.
    return {TPoint{left + 1, top + 1}, right - left - 2, bottom - top - 2};
}

QSize ClipboardMetafileSize(const TCopyArea& area, double scaleX, double yxAspect)
{
    return {ClampedRound(area.Width * scaleX), ClampedRound(area.Height * scaleX * yxAspect)};
}

std::unique_ptr<QMimeData> BuildCopyData(TGeoObjListe& drawing, const TCopyArea& area, const QString& description)
{
    const GlobalSettings& set = Settings();
    const double scale = set.ClipboardScaleX, aspect = set.ClipboardYXAspect;
    if (area.Width < 1 || area.Height < 1 || !UsableFactor(scale) || !UsableFactor(aspect))
        return nullptr;
    const QSize metaSize = ClipboardMetafileSize(area, scale, aspect);
    // A small factor can round a valid area down to nothing: 10 pixels at 0.01 give 0.
    if (metaSize.width() < 1 || metaSize.height() < 1)
        return nullptr;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    drawing.GetLogCoords(area.Origin.x, area.Origin.y, x1, y1);
    drawing.GetLogCoords(area.Origin.x + area.Width, area.Origin.y + area.Height, x2, y2);
    TMetafileCanvas canvas(metaSize.width(), metaSize.height(), TPoint{0, 0}, UsablePpcm(set.ScreenPixPerCmX),
                           UsablePpcm(set.ScreenPixPerCmY));
    canvas.SetFont(drawing.StartFont);
    drawing.ExportScaled_To(canvas, TOutputStatus::outClipboard, x1, y1, x2, y2, scale, aspect);
    const QByteArray emf = canvas.EnhancedBytes(QStringLiteral("Planora"), description);

    QImage picture(area.Width, area.Height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it needs a background before the drawing is copied in.
    picture.fill(Qt::white);
    drawing.Copy2Bitmap(picture, area.Origin);

    auto data = std::make_unique<QMimeData>();
    data->setImageData(picture);
    data->setData(QString::fromLatin1(EmfMimeType), emf);
    data->setData(QString::fromLatin1(XEmfMimeType), emf);
    return data;
}

} // namespace planora
