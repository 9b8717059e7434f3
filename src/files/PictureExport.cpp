/*
 * Turns a pixel rectangle of the drawing into the bytes of a picture or metafile, then writes
 * those bytes to a file. Pictures take their encoder from the extension, are copied or redrawn by
 * RenderPicture, encoded into a buffer and given their resolution; metafiles are painted through a
 * recording canvas. Both byte builders open a long-work scope before drawing, ask for a user stop
 * after it, and assign their output last, so on failure the caller's array keeps its old content.
 */
#include "files/PictureExport.h"

#include "files/FileIO.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/LongWork.h"
#include "platform/Metafile.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "support/LegacyRecords.h"

#include <QBuffer>
#include <QImageWriter>
#include <cmath>
#include <new>

namespace planora {

namespace {

// The lower-case extension without its dot; a text without a dot is taken as the extension.
QString ExtensionOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    if (dot < 0)
        return slash < 0 ? name.toLower() : QString();
    // A dot counts only behind the last slash: "a.b/name" gives an empty extension, "x/y.PNG"
    // gives "png".
    return dot > slash ? name.mid(dot + 1).toLower() : QString();
}

const char* EncoderFor(const QString& ext)
{
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        return "jpeg";
    if (ext == QLatin1String("png"))
        return "png";
    if (ext == QLatin1String("bmp"))
        return "bmp";
    return nullptr;
}

// The save commands report an export's failure through the drawing writer's codes.
static_assert(ExportFailed == wgWriteFailed && ExportDiskFull == wgDiskFull &&
              ExportNotReplaceable == wgNotReplaceable);

double ScreenPpcm(double v)
{
    // NaN and infinity fall back too, since the value is divided by later; the fallback is 96 dpi,
    // about 37.8 pixels per centimetre.
    return v > 0 && std::isfinite(v) ? v : 96.0 / 2.54;
}

// The picture of the rectangle at scale s: the screen's pixels at s = 1, a new rendering otherwise.
int RenderPicture(const TRect& rect, TGeoObjListe& drawing, double s, QImage& out)
{
    // Converted to double before subtracting, so extreme corners cannot overflow an int; Left 0
    // and Right 401 give 400 pixels at s = 1.
    const double w = std::round((double(rect.Right) - rect.Left - 1) * s);
    const double h = std::round((double(rect.Bottom) - rect.Top - 1) * s);
    // The negated condition also refuses NaN. The area cap matters on its own: 16384 x 16384
    // passes both side limits but has 268435456 pixels, above 256000000.
    if (!(w >= 1 && h >= 1 && w <= MaxExportPictureSide && h <= MaxExportPictureSide &&
          w * h <= double(MaxExportPicturePixels)))
        return ExportNoPicture;
    out = QImage(int(w), int(h), QImage::Format_RGB32);
    if (out.isNull())
        return ExportNoPicture;
    try {
        // A tolerance, because a requested resolution equal to the screen's may miss 1 by
        // rounding; it then still takes the copy.
        if (std::abs(s - 1.0) < 1e-5) {
            out.fill(ToQColor(drawing.BackgroundColor));
            drawing.Copy2Bitmap(out, TPoint{rect.Left, rect.Top});
        } else {
            out.fill(ToQColor(drawing.BackgroundColor));
            double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
            // The scaled drawing takes world coordinates, so both pixel corners are converted
            // first.
            drawing.GetLogCoords(rect.Left, rect.Top, x1, y1);
            drawing.GetLogCoords(rect.Right, rect.Bottom, x2, y2);
            TPainterCanvas canvas(out);
            drawing.ExportScaled_To(canvas, TOutputStatus::outFile, x1, y1, x2, y2, s, 1.0);
        }
    } catch (...) {
        // Anything thrown while drawing ends here, so the bad_alloc handler in EncodeBitmap does
        // not see it.
        return ExportFailed;
    }
    return out.isNull() ? ExportFailed : ExportOk;
}

} // namespace

int EncodeBitmap(const TRect& Rect, const QString& Extension, TGeoObjListe& Drawing, int Dpi, QByteArray& Out)
{
    const char* format = EncoderFor(ExtensionOf(Extension));
    if (format == nullptr)
        return ExportUnknownType;
    const GlobalSettings& set = Settings();
    const double ppcmX = ScreenPpcm(set.ScreenPixPerCmX), ppcmY = ScreenPpcm(set.ScreenPixPerCmY);
    // The horizontal resolution gives the one factor for both directions: 300 dpi on a 96 dpi
    // screen is 3.125, so 400 pixels become 1250.
    const double s = Dpi > 0 ? Dpi / (ppcmX * 2.54) : 1.0;
    const TLongWorkScope work(LongWorkKind::Export);
    try {
        QImage picture;
        if (const int code = RenderPicture(Rect, Drawing, s, picture); code != ExportOk)
            return code;
        // Asked before encoding, because a stopped drawing may be incomplete.
        if (LongWorkStopped())
            return ExportStopped;
        // Pixels per metre: the requested resolution, or the screen's at 0.
        picture.setDotsPerMeterX(Dpi > 0 ? ClampedRound(Dpi / 0.0254) : ClampedRound(ppcmX * 100.0));
        // 300 dpi becomes 300 / 0.0254, rounded to 11811 pixels per metre.
        picture.setDotsPerMeterY(Dpi > 0 ? ClampedRound(Dpi / 0.0254) : ClampedRound(ppcmY * 100.0));
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        QImageWriter writer(&buffer, format);
        if (qstrcmp(format, "jpeg") == 0)
            writer.setQuality(ExportJpegQuality);
        if (!writer.write(picture))
            return ExportFailed;
        // The JPEG and BMP headers are patched in the buffer once the encoder has finished; PNG
        // relies on the dots per metre set above.
        if (Dpi > 0 && qstrcmp(format, "jpeg") == 0)
            SetJpegStreamDPI(buffer, Dpi);
        if (Dpi > 0 && qstrcmp(format, "bmp") == 0)
            SetBmpStreamDPI(buffer, Dpi);
        Out = buffer.data();
    } catch (const std::bad_alloc&) {
        return ExportNoPicture;
    }
    return ExportOk;
}

int ExportBitmap(const TRect& Rect, const QString& FileName, TGeoObjListe& Drawing, int Dpi)
{
    QByteArray bytes;
    if (const int code = EncodeBitmap(Rect, FileName, Drawing, Dpi, bytes); code != ExportOk)
        return code;
    // The target is first touched here, when the bytes are complete; the writer's reason becomes
    // one of the export codes.
    return WriteFaultCode(WriteFileTellingWhy(FileName, bytes));
}

int BuildMetafile(const TRect& Rect, TGeoObjListe& Drawing, bool Enhanced, QByteArray& Out)
{
    // Two pixels are taken off here, not one as for pictures, so Right must exceed Left by at
    // least 3. The 64-bit difference cannot overflow.
    const long long w = (long long)Rect.Right - Rect.Left - 2, h = (long long)Rect.Bottom - Rect.Top - 2;
    if (w < 1 || h < 1)
        return ExportFailed;
    const GlobalSettings& set = Settings();
    const TLongWorkScope work(LongWorkKind::Export);
    try {
        TMetafileCanvas canvas(ClampedRound(double(w)), ClampedRound(double(h)), TPoint{Rect.Left, Rect.Top},
                               ScreenPpcm(set.ScreenPixPerCmX), ScreenPpcm(set.ScreenPixPerCmY));
        // The drawing's start font is set before painting begins.
        canvas.SetFont(Drawing.StartFont);
        Drawing.Export_To(canvas, canvas.DeviceRect(), 1.0);
        if (LongWorkStopped())
            return ExportStopped;
        Out = Enhanced ? canvas.EnhancedBytes(QStringLiteral("TARVIK"), QString::fromUtf16(CurrentFileHeader))
                       : canvas.PlaceableBytes();
    } catch (...) {
        return ExportFailed;
    }
    return ExportOk;
}

int ExportMetafile(const TRect& Rect, const QString& FileName, TGeoObjListe& Drawing)
{
    QByteArray bytes;
    const bool enhanced = ExtensionOf(FileName) == QLatin1String("emf");
    if (const int code = BuildMetafile(Rect, Drawing, enhanced, bytes); code != ExportOk)
        return code;
    return WriteFaultCode(WriteFileTellingWhy(FileName, bytes));
}

} // namespace planora
