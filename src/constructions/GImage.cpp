// The picture: loading under caps, the mouse classification, moving and resizing, drawing.
#include "constructions/GImage.h"

#include "constructions/XXCode.h"

#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <algorithm>

namespace planora {

namespace {
// The reader's own allocation limit in megabytes: the pixel cap at 4 bytes a pixel.
constexpr int AllocationLimitMB = int(TGImage::MaxPixels * 4 / (1024 * 1024)) + 1;
// A picture file holds at most its pixels uncompressed and a header.
constexpr qint64 MaxPictureFileBytes = qint64(TGImage::MaxPixels) * 4 + 1024 * 1024;

// Reads one picture under the caps: the declared size is checked before anything is decoded,
// against the pixel cap and against the decoded bytes left to the drawing (4 a pixel).
QImage ReadCapped(QImageReader& reader, qint64 bytesLeft)
{
    // The limit rounds up: 64,000,000 pixels times 4 bytes are 256,000,000 bytes, which integer
    // division turns into 244 MB, and the added one gives 245, so that a picture right at the
    // pixel cap still decodes.
    reader.setAllocationLimit(AllocationLimitMB);
    const QSize size = reader.size();
    // The products are taken in 64 bits because the declared sides can be anything: 65536 by 65536
    // would already overflow an int. A format whose reader cannot tell its size in advance is
    // refused as well, and a null image is the one sign of refusal for the callers.
    if (!size.isValid() || qint64(size.width()) * size.height() > TGImage::MaxPixels ||
        qint64(size.width()) * size.height() * 4 > bytesLeft)
        return QImage();
    QImage img = reader.read();
    if (img.isNull())
        return img;
    // Both target formats take 4 bytes a pixel, so the bitmap later counts for as many bytes as
    // the check against bytesLeft assumed.
    return img.convertToFormat(img.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

// The PNG of a picture that did not come as one, at the highest compression. Qt's PNG writer takes
// its zlib level from the quality (0 is level 9); its compression option is a percentage, where 9
// would mean hardly any compression.
QByteArray PngOf(const QImage& img)
{
    QBuffer stream;
    stream.open(QIODevice::WriteOnly);
    QImageWriter writer(&stream, "png");
    writer.setQuality(0);
    // A failed write gives an empty array, which EncodePicData treats as having nothing to store.
    return writer.write(img) ? stream.data() : QByteArray();
}

// A picture shown for the moment: its colours halfway to white, so that it stays recognisable.
QImage Lightened(const QImage& src)
{
    // The alpha format comes first because the half-opaque white is painted over transparent
    // pixels too, which turn into half-transparent white. A grey of 100 comes out near 178.
    QImage img = src.convertToFormat(QImage::Format_ARGB32);
    QPainter p(&img);
    p.fillRect(img.rect(), QColor(255, 255, 255, 128));
    return img;
}
} // namespace

// The callers here run this right after the base class has set itself up, so these values win over
// what the base left in the same fields. A picture starts locked and cannot be dragged until it is
// unlocked.
void TGImage::SetDefaultLook()
{
    FMyPenStyle = psSolid;
    FMyLineWidth = 3;
    FMyColour = 0x808080;
    FMyBrushStyle = bsSolid;
    IsLocked = true;
}

void TGImage::Init(TGeoObjListe* iObjList, const QString& FileName)
{
    TGeoObj::Init(iObjList, true);
    SetDefaultLook();
    if (FileName.isEmpty())
        return;
    LoadFile(FileName);
}

// Reading, decoding and the caps all report failure through a null image, so one test below covers
// them. On success the picture gets its place from the window centre at one bitmap pixel per
// screen pixel.
void TGImage::LoadFile(const QString& FileName)
{
    // Through the shared reader, so that a pipe or a device named like a picture blocks nothing.
    QByteArray bytes;
    QImage img;
    if (ReadRegularFile(FileName, MaxPictureFileBytes, bytes) == FileRead::Ok) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        // The old bitmap goes before the bytes left are worked out; otherwise a picture already in
        // the list would count against its own replacement.
        Pic.reset();
        img = ReadCapped(reader, ObjList ? MaxDrawingPictureBytes - DecodedPictureBytes(*ObjList)
                                         : MaxDrawingPictureBytes);
    }
    // After a failure neither bitmap nor PNG bytes remain, while the rectangle and the world
    // corners keep their former values.
    if (img.isNull()) {
        Pic.reset();
        m_png.clear();
        m_loadError = QStringLiteral("Die Bilddatei \"%1\" kann nicht geladen werden.").arg(FileName);
        return;
    }
    Pic = std::make_unique<QImage>(std::move(img));
    // A PNG file is stored as it was read; anything else is encoded once, here.
    m_png = bytes.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)) ? bytes : PngOf(*Pic);
    int cx = 0, cy = 0;
    if (ObjList)
        ObjList->GetWinCoords(ObjList->xCenter(), ObjList->yCenter(), cx, cy);
    const int w = Pic->width(), h = Pic->height();
    // Right and bottom are built from left and top plus the full size, so that odd sizes lose no
    // pixel: with cx = 100 and w = 5 the rectangle runs from 98 to 103, where cx + w / 2 would end
    // at 102. DrawIt can then copy the bitmap without stretching.
    FPicRect = TRect{cx - w / 2, cy - h / 2, cx - w / 2 + w, cy - h / 2 + h};
    // The world corners are derived from the screen rectangle here; afterwards it goes the other
    // way, and UpdateScreenCoords computes the rectangle from the corners.
    if (ObjList) {
        ObjList->GetLogCoords(FPicRect.Left, FPicRect.Top, X, Y);
        ObjList->GetLogCoords(FPicRect.Right, FPicRect.Bottom, X2, Y2);
    }
    DrawIt();
}

void TGImage::InitFromBMP(TGeoObjListe* iObjList, const QImage& BMP, double iX1, double iY1, double iX2, double iY2)
{
    TGeoObj::Init(iObjList, true);
    SetDefaultLook();
    // A null bitmap is accepted: the object then has its corners but no picture, and is drawn as a
    // frame.
    if (!BMP.isNull()) {
        Pic = std::make_unique<QImage>(BMP.convertToFormat(BMP.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                                 : QImage::Format_RGB32));
        m_png = PngOf(*Pic);
    }
    X = iX1;
    Y = iY1;
    X2 = iX2;
    Y2 = iY2;
    // DrawIt places the bitmap by FPicRect alone, so the rectangle must follow the new corners
    // first.
    UpdateScreenCoords();
    DrawIt();
}

TGImage::~TGImage() = default;

bool TGImage::ReadHasPic() const { return Pic && !Pic->isNull(); }

bool TGImage::GetVertices(std::array<TFloatPoint, 3>& corners) const
{
    if (!DataValid())
        return false;
    // Three corners are enough for a mapping, since the fourth, (X, Y2), completes the
    // parallelogram.
    corners = {TFloatPoint{X, Y}, TFloatPoint{X2, Y}, TFloatPoint{X2, Y2}};
    return true;
}

// Picture() hands out an object's own bitmap, not that of a source picture, so a bitmap that
// several mapped pictures show is counted once. Objects without a bitmap add nothing.
qint64 TGImage::DecodedPictureBytes(const TGeoObjListe& list)
{
    qint64 bytes = 0;
    for (int i = 0; i < list.Count(); ++i)
        if (const TGeoObj* GO = list.Items(i); GO->IsA<TGImage>())
            if (const QImage* pic = static_cast<const TGImage*>(GO)->Picture())
                bytes += pic->sizeInBytes();
    return bytes;
}

bool TGImage::DecodePicData(const QString& text)
{
    // As in LoadFile, the old bitmap is dropped before the sum is taken. If this picture held 200
    // MB of the 512 MB, the new one would otherwise find only 312 MB left.
    Pic.reset();
    m_png.clear();
    return DecodePicData(text, ObjList ? MaxDrawingPictureBytes - DecodedPictureBytes(*ObjList)
                                       : MaxDrawingPictureBytes);
}

// Each return of false leaves both the bitmap and the PNG bytes empty, so a caller never sees half
// a picture. Keeping the text that failed is left to DecodeReadData.
bool TGImage::DecodePicData(const QString& text, qint64 bytesLeft)
{
    Pic.reset();
    m_png.clear();
    if (text.size() > MaxDataChars)
        return false;
    QBuffer stream;
    int bad = 0;
    XXDecodeToStream(text, stream, &bad);
    // A single bad character rejects the whole text; nothing is decoded from the part before it.
    if (bad > 0)
        return false;
    // The reader starts at the buffer's current position, so it has to be set back to the start
    // after the bytes were written.
    stream.seek(0);
    QImageReader reader(&stream, "png");
    QImage img = ReadCapped(reader, bytesLeft);
    if (img.isNull())
        return false;
    Pic = std::make_unique<QImage>(std::move(img));
    // The bytes are kept as they came in, so that saving the drawing again does not encode the
    // picture anew.
    m_png = stream.data();
    return true;
}

QString TGImage::EncodePicData() const
{
    // HasPic() is virtual: a mapped picture answers false and so yields no text, whatever its
    // source shows.
    if (!HasPic() || m_png.isEmpty())
        return QString();
    QBuffer stream;
    stream.setData(m_png);
    QString text;
    if (!XXEncodeStream(stream, text))
        return QString();
    return text;
}

TPoint TGImage::ScreenOf(double x, double y) const
{
    TPoint p;
    if (ObjList)
        ObjList->GetWinCoords(x, y, p.x, p.y);
    return p;
}

// The result is a code, not a distance. Right counts 1, above 2, left 4 and below 8, and the sum
// is negated. With a catch distance of 5 and a rectangle from (100, 50) to (300, 200), the point
// (298, 52) lies in the right and the upper strip and gives -3. The strips reach c pixels to both
// sides of the border.
int TGImage::ClassifyMousePos(TPoint p)
{
    const int c = Settings().CatchDistance;
    const TRect& r = FPicRect;
    int code = 10000;
    const bool inOuter = p.x >= r.Left - c && p.x < r.Right + c && p.y >= r.Top - c && p.y < r.Bottom + c;
    if (inOuter) {
        const bool right = p.x >= r.Right - c, left = p.x < r.Left + c;
        const bool above = p.y < r.Top + c, below = p.y >= r.Bottom - c;
        // A locked picture has no border strips: each point in the widened rectangle gives 0.
        code = (IsLocked || !(right || left || above || below))
                   ? 0
                   : -((right ? 1 : 0) + (left ? 4 : 0) + (above ? 2 : 0) + (below ? 8 : 0));
    }
    // The code is remembered as a side effect: GetMatchingCursor and FillDragList take it from
    // here, so a hit test has to come before them.
    LastDist = code;
    return code;
}

// Callers get the code of ClassifyMousePos in place of a distance; zero and negative values are
// hits, 10000 is a miss.
double TGImage::Dist(double xm, double ym) { return ClassifyMousePos(ScreenOf(xm, ym)); }

bool TGImage::IsNearMouse()
{
    return ObjList && ClassifyMousePos(ObjList->LastMousePos()) <= 0;
}

int TGImage::GetMatchingCursor(TPoint /*mpt*/) const
{
    if (IsLocked)
        return crDefault;
    // The point passed in is ignored; the cursor follows the last hit test.
    switch (int(LastDist)) {
    case 0:
        return crSizeAll;
    // Right with above (3) and left with below (12) are the two ends of the rising diagonal.
    case -3:
    case -12:
        return crSizeNESW;
    // Left with above (6) and right with below (9) are the ends of the falling diagonal.
    case -6:
    case -9:
        return crSizeNWSE;
    case -2:
    case -8:
        return crSizeNS;
    case -1:
    case -4:
        return crSizeWE;
    default:
        return crDefault;
    }
}

bool TGImage::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_MAPPABLE || ClassGroupId == CG_ANY || (ClassGroupId == CG_DRAGGABLE && !IsLocked);
}

void TGImage::FillDragList(TObjPtrList& List)
{
    // The code of the mouse-down hit: hit tests while hovering during the drag must not change it.
    m_dragCode = int(LastDist);
    TGeoObj::FillDragList(List);
}

// Needs a drawing, which UpdateParams checks. World y grows upwards here: Y is the upper edge and
// Y2 the lower one, and the edge or corner opposite to the dragged one stays where it is.
void TGImage::ResizeBy(int code)
{
    // The smallest side is four catch distances on the screen, turned into world units: 5 pixels
    // at 40 pixels per unit give 0.5. At that size the border strips of opposite sides do not
    // overlap.
    const double d = 4.0 * Settings().CatchDistance / std::abs(ObjList->e1x());
    const double mx = ObjList->LastLogMouseX(), my = ObjList->LastLogMouseY();
    const double w = Pic ? Pic->width() : 1.0, h = Pic ? Pic->height() : 1.0;
    // With a bitmap of 400 by 200 and d = 0.5, dl becomes 1.0, and the height that follows from it
    // is exactly 0.5.
    const bool wide = w > h;
    // A corner keeps the ratio, so its long side stops where the short one reaches d.
    const double dl = wide ? d * w / h : d * h / w;
    switch (code) {
    // Moving adds the mouse's step to both corners, so the size is kept; the border cases use the
    // mouse's position instead.
    case 0:
        X += ObjList->LastLogMouseDX();
        X2 += ObjList->LastLogMouseDX();
        Y += ObjList->LastLogMouseDY();
        Y2 += ObjList->LastLogMouseDY();
        break;
    case -1: X2 = std::max(mx, X + d); break;
    case -4: X = std::min(mx, X2 - d); break;
    case -2: Y = std::max(my, Y2 + d); break;
    case -8: Y2 = std::min(my, Y - d); break;
    case -3:
        // The bitmap's longer side follows the mouse and the other is computed from it. For 400 by
        // 200 pixels with X = 0 and Y2 = 0, a mouse at x = 3 gives X2 = 3 and Y = 1.5.
        if (wide) { X2 = std::max(mx, X + dl); Y = Y2 + h * (X2 - X) / w; }
        else { Y = std::max(my, Y2 + dl); X2 = X + w * (Y - Y2) / h; }
        break;
    case -9:
        if (wide) { X2 = std::max(mx, X + dl); Y2 = Y - h * (X2 - X) / w; }
        else { Y2 = std::min(my, Y - dl); X2 = X + w * (Y - Y2) / h; }
        break;
    case -6:
        if (wide) { X = std::min(mx, X2 - dl); Y = Y2 + h * (X2 - X) / w; }
        else { Y = std::max(my, Y2 + dl); X = X2 - w * (Y - Y2) / h; }
        break;
    case -12:
        if (wide) { X = std::min(mx, X2 - dl); Y2 = Y - h * (X2 - X) / w; }
        else { Y2 = std::min(my, Y - dl); X = X2 - w * (Y - Y2) / h; }
        break;
    default:
        break;
    }
}

void TGImage::UpdateParams()
{
    // Only the object being dragged takes the mouse's position; for other updates the world
    // corners stay and just the screen rectangle is refreshed.
    if (!IsLocked && ObjList && ObjList->DraggedObj() == this)
        ResizeBy(m_dragCode);
    UpdateScreenCoords();
}

void TGImage::UpdateScreenCoords()
{
    const TPoint a = ScreenOf(X, Y), b = ScreenOf(X2, Y2);
    // The corners are sorted, so that width and height of the rectangle are not negative whichever
    // way round the world corners lie.
    FPicRect = TRect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void TGImage::PrepareDrawing(bool Own)
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // The frame's width is the screen's: an output scales it as it scales every pen.
    const int width = ScaledPenWidth(FMyLineWidth, ObjList->ScaleFactor());
    if (!Own) {
        // For erasing, pen and brush both take the background colour, with the same line width as
        // when drawing.
        canvas->SetPen(TPen{ObjList->BackgroundColor, width, FMyPenStyle});
        canvas->SetBrush(TBrush{ObjList->BackgroundColor, bsSolid});
        return;
    }
    if (ShowsOnlyNow()) {
        canvas->SetPen(TPen{clSilver, width, psDash});
        canvas->SetBrush(TBrush{clWhite, bsDiagCross});
    } else {
        canvas->SetPen(TPen{FMyColour, width, FMyPenStyle});
        canvas->SetBrush(TBrush{clWhite, bsClear});
    }
}

void TGImage::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    TCanvas& canvas = *ObjList->TargetCanvas();
    PrepareDrawing(true);
    const bool now = ShowsOnlyNow();
    if (HasPic()) {
        const QImage& shown = ShownBitmap(now);
        // Equal sizes are copied pixel by pixel; stretching is left for a rectangle with more
        // pixels than the bitmap has.
        if (shown.width() == FPicRect.Right - FPicRect.Left && shown.height() == FPicRect.Bottom - FPicRect.Top)
            canvas.Draw(FPicRect.Left, FPicRect.Top, shown);
        else
            canvas.StretchDraw(FPicRect, shown);
    }
    // The frame: while unlocked, shown for the moment, or when there is no picture to show.
    if (!IsLocked || now || !HasPic()) {
        // PrepareDrawing may have left a hatched brush, which would cover the picture just drawn.
        canvas.SetBrushStyle(bsClear);
        canvas.Rectangle(FPicRect);
    }
}

// Pic must not be null; DrawIt asks HasPic() first. The reference points into the cache and holds
// until the next call.
const QImage& TGImage::ShownBitmap(bool lightened)
{
    // Shrunk once per size of the screen rectangle, so that a repaint only copies pixels; a picture
    // shown larger than its pixels is stretched while painting (the painter draws only what is seen).
    QSize size(std::max(1, FPicRect.Right - FPicRect.Left), std::max(1, FPicRect.Bottom - FPicRect.Top));
    // The cached copy never has more pixels than the picture: a 1200 by 800 bitmap is shrunk for a
    // 300 by 200 rectangle, but kept at its own size for 2400 by 1600.
    if (qint64(size.width()) * size.height() > qint64(Pic->width()) * Pic->height())
        size = Pic->size();
    // The address alone does not prove that the picture is the same, as a new bitmap can get the
    // address of a freed one; the cache key tells them apart.
    if (m_shown.size() != size || m_shownLightened != lightened || m_shownFrom != Pic.get() ||
        m_shownKey != Pic->cacheKey()) {
        // At equal size the assignment shares the pixels instead of copying them. Lightening comes
        // after shrinking, so it works on fewer pixels and leaves the original untouched.
        m_shown = Pic->size() == size ? *Pic : Pic->scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (lightened)
            m_shown = Lightened(m_shown);
        m_shownLightened = lightened;
        m_shownFrom = Pic.get();
        m_shownKey = Pic->cacheKey();
    }
    return m_shown;
}

void TGImage::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    PrepareDrawing(false);
    TRect r = FPicRect;
    // The frame's line lies centred on the edge and reaches outside the rectangle, so the erased
    // area grows by a pixel on each side.
    if (!IsLocked || ShowsOnlyNow())
        r = TRect{r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1};
    ObjList->TargetCanvas()->FillRect(r);
}

void TGImage::UpdateAndRedraw()
{
    if (IsLocked)
        return;
    TGeoObj::UpdateAndRedraw();
}

void TGImage::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    // The entries capture this object, so the menu must not be used after the picture is gone.
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Bild verbergen"), CMD_HIDE_OBJECT, click);
    // The label names what a click will do, not the present state.
    Menu.Add(IsLocked ? QStringLiteral("Bildrahmen anzeigen") : QStringLiteral("Bild fixieren"),
             CMD_TOGGLE_PICTURE_LOCK, click);
}

QString TGImage::GetInfo() const
{
    QString s = QStringLiteral("?  ist ein Bild.");
    InsertNameOf(this, s);
    return s;
}

QString TGImage::GetDefaultName() { return GetUniqueName(QStringLiteral("Bild")); }

void ExportBackPic2GeoList(TGOrigin& origin)
{
    if (!origin.BackBMP)
        return;
    // The bitmap is taken out of the origin at once, so it is freed on each way out and a second
    // call finds nothing to do.
    std::unique_ptr<QImage> bmp = std::move(origin.BackBMP);
    TGeoObjListe* list = origin.ObjList;
    if (qint64(bmp->width()) * bmp->height() < 1 || list == nullptr)
        return;
    // World corners count as given when BackY1 or BackX2 differs from zero, and the screen
    // rectangle is computed from them. Otherwise the screen rectangle is the source and the world
    // corners follow from it.
    if (std::abs(origin.BackY1) >= Eps || std::abs(origin.BackX2) >= Eps) {
        int l = 0, t = 0, r = 0, b = 0;
        list->GetWinCoords(origin.BackX1, origin.BackY1, l, t);
        list->GetWinCoords(origin.BackX2, origin.BackY2, r, b);
        origin.BackRect = TRect{l, t, r, b};
    } else {
        list->GetLogCoords(origin.BackRect.Left, origin.BackRect.Top, origin.BackX1, origin.BackY1);
        list->GetLogCoords(origin.BackRect.Right, origin.BackRect.Bottom, origin.BackX2, origin.BackY2);
    }
    auto P = std::make_unique<TGImage>();
    P->InitFromBMP(list, *bmp, origin.BackX1, origin.BackY1, origin.BackX2, origin.BackY2);
    int err = 0;
    list->InsertObject(std::move(P), err, 5);
}

QString DamagedPicturesMessage(const TGeoObjListe& list)
{
    int damaged = 0;
    // A picture counts as damaged as soon as it keeps undecoded text, which includes one that only
    // exceeded the drawing's bound.
    for (int i = 0; i < list.Count(); ++i)
        if (const TGeoObj* GO = list.Items(i); GO->IsA<TGImage>() && static_cast<const TGImage*>(GO)->PictureDamaged())
            ++damaged;
    if (damaged == 0)
        return QString();
    return QStringLiteral("%1 Bild(er) der Zeichnung konnten nicht gelesen werden und werden nur als Rahmen "
                          "gezeigt. Ihre Daten bleiben beim Speichern unverändert erhalten.")
        .arg(damaged);
}

} // namespace planora
