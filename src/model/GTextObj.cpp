/*
 * Keeps a text as HTML, paints it into a bitmap and puts that on the drawing. RenderHtml is the
 * centre: it compares a key of text, colour, background, area and decoration with the last one
 * and, on a change, lays out, paints, crops and recolours. After loading this work can be owed,
 * and EnsureRendered makes up for it when the bitmap or its size is needed. Position runs from X
 * and Y through UpdateScreenCoords to OutRect; during a drag the mouse supplies X and Y. Changes
 * of colour, mark or visibility recolour the finished bitmap without a new layout.
 */
#include "model/GTextObj.h"

#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "support/DrawPrimitives.h"
#include "support/LegacyRecords.h"
#include "support/RtfToHtml.h"
#include "support/TextHelpers.h"

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
constexpr int CursorArrow = -2;
constexpr int CursorHand = 1;
// Compared with the low 24 bits of a pixel, so the alpha byte plays no part.
constexpr QRgb PureWhite = 0xFFFFFF;

// The screen metrics all text objects lay out with; its cache of glyph sizes is what keeps
// a drawing with many labels cheap to render.
TFontMetricsProvider& ScreenMetrics()
{
    // Built on the first call and kept until the program ends, so the pointers handed to the
    // layouts stay valid.
    static TQtFontMetrics metrics(96);
    return metrics;
}

// Leading control characters and empty lines would only push the text down.
void DropLeadingEmptiness(TFormatText& text)
{
    if (text.Lines() == 0)
        return;
    TLine* first = text.GetLine(0);
    // Runs backwards: a deletion then shifts only characters that were already checked.
    for (int i = first->Characters() - 1; i >= 0; --i)
        if (first->GetCharacter(i)->Code() < 32)
            first->Delete(i);
    // The line count keeps the last line, so a text made of empty lines ends as one empty line.
    while (text.GetLine(0)->Characters() == 0 && text.Lines() > 1)
        text.Merge(0);
}
} // namespace

void TGTextObj::Init(TGeoObjListe* iObjList, bool iis_visible)
{
    TGeoObj::Init(iObjList, iis_visible);
    // RenderHtml asserts that BMPText exists and UpdateScreenCoords reads its size, so the bitmaps
    // are made before either can run.
    NewBitmaps();
}

TGTextObj::~TGTextObj() = default;

bool TGTextObj::ReadIsMoving() const
{
    return HasBit(gsMoving);
}

void TGTextObj::WriteIsMoving(bool Value)
{
    SetBit(gsMoving, Value);
}

// Stores the text and, when a layout exists, parses it anew, but paints nothing: the bitmap shows
// the old text until RenderToBitmaps runs. That call then sees a different key and really paints.
void TGTextObj::WriteHTMLText(const QString& Value)
{
    EnsureRendered();
    FHTMLText = Value;
    if (FormatText) {
        const TFormatFont base = TFormatFont::FromFont(ObjList ? &ObjList->StartFont : nullptr);
        FormatText->SetHTMLText(SplitAtBreaks(Value), &base);
    }
}

QStringList TGTextObj::SplitAtBreaks(const QString& html)
{
    QString s = html;
    // The pair goes first, or it would count as two breaks. "a\r\nb\rc" gives the three entries a,
    // b and c; two breaks in a row give an empty entry between them.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return s.split(u'\n');
}

TColor TGTextObj::Background() const
{
    return ObjList ? ObjList->BackgroundColor : clWhite;
}

void TGTextObj::RenderToBitmaps()
{
    RenderHtml(FHTMLText);
}

void TGTextObj::PutOffRendering()
{
    // A second call must not reset m_owedScale, which UpdateScreenCoords may have updated since
    // the first.
    if (m_renderOwed)
        return;
    m_renderOwed = true;
    // The rendering would have sized OutRect from its top-left corner, unscaled.
    m_owedScale = 1.0;
    OutRect.Right = OutRect.Left;
    OutRect.Bottom = OutRect.Top;
    WriteDataValid(true);
}

// RenderHtml sizes OutRect unscaled and sets the validity itself, so the place and validity
// reached in the meantime are saved and put back around it. A bitmap of 200 by 30 with an owed
// scale of 1.5 gives a rectangle of 300 by 45 from the same top-left corner.
void TGTextObj::EnsureRendered()
{
    if (!m_renderOwed)
        return;
    const TRect place = OutRect;
    const bool valid = DataValid();
    const double scale = m_owedScale;
    RenderToBitmaps();
    OutRect = place;
    OutRect.Right = OutRect.Left + ClampedRound(BMPText->width() * scale);
    OutRect.Bottom = OutRect.Top + ClampedRound(BMPText->height() * scale);
    // Both must hold: a text declared invalid while its rendering was owed stays invalid, and so
    // does one whose rendering failed.
    WriteDataValid(valid && DataValid());
}

const QImage& TGTextObj::TextBitmap() const
{
    // Rendering is a cache fill: the text itself does not change.
    const_cast<TGTextObj*>(this)->EnsureRendered();
    // The reference is to the object's own image, which NewBitmaps replaces, so it must not be
    // kept across a reload.
    return *BMPText;
}

void TGTextObj::RenderHtml(const QString& Html, const std::function<void(TFormatText&)>& Decorate,
                           int decorationKey)
{
    GEO_ASSERT(BMPText != nullptr, "GTextObj", "BMPText = Nil!");
    // Holds whatever changes the painted result. Mark and visibility are left out because
    // ShowColourInBitmap applies them to the finished bitmap.
    const RenderKey key{Html, FMyColour, Background(), RenderWin, decorationKey};
    // On a hit just the rectangle's size, the shown colour and the validity are refreshed; the
    // last two may have changed since the bitmap was painted.
    if (m_hasRendered && key == m_rendered && !BMPText->isNull()) {
        OutRect.Right = OutRect.Left + BMPText->width();
        OutRect.Bottom = OutRect.Top + BMPText->height();
        ShowColourInBitmap();
        WriteDataValid(true);
        return;
    }
    ++m_renders;
    m_renderOwed = false;
    m_beforeHiding = QImage();   // a fresh rendering: nothing of the old one comes back
    const TFormatFont base = TFormatFont::FromFont(ObjList ? &ObjList->StartFont : nullptr);
    if (!FormatText)
        FormatText = std::make_unique<TFormatText>(QStringList{Html}, OutRect, &ScreenMetrics(), &base);
    else {
        FormatText->SetCanvas(&ScreenMetrics());
        FormatText->SetHTMLText(QStringList{Html}, &base);
    }
    // Runs before the text is trimmed and measured, so whatever it adds counts towards the size of
    // the area.
    if (Decorate)
        Decorate(*FormatText);
    DropLeadingEmptiness(*FormatText);
    // Both sides must be without size. If one is positive the area is kept, and the other side is
    // raised to one pixel below. A layout of 120 by 18 gives an area of 130 by 24.
    if (RenderWin.x <= 0 && RenderWin.y <= 0) {
        // Sized from the text: measure it unwrapped, not at the width of the old rectangle.
        FormatText->SetClientRect(TRect(0, 0, NoCanvasWrapWidth, NoCanvasWrapWidth));
        RenderWin = {FormatText->GetWidth() + 10, FormatText->GetHeight() + 6};
    }
    FormatText->SetClientRect(TRect(0, 0, RenderWin.x, RenderWin.y));

    const TColor bg = Background();
    const TPoint full{std::max(1, RenderWin.x), std::max(1, RenderWin.y)};
    const TPoint area = PaintedArea(full);
    PaintCropped(area, bg);
    // Ink up to the edge of the smaller area may go on beyond it: then the whole area is painted.
    if ((area.x < full.x && BMPText->width() >= area.x) || (area.y < full.y && BMPText->height() >= area.y))
        PaintCropped(full, bg);
    OutRect.Right = OutRect.Left + BMPText->width();
    OutRect.Bottom = OutRect.Top + BMPText->height();
    // The text is painted black; recolouring black to black would change no pixel.
    if (ColorToRGB(FMyColour) != clBlack)
        RecolorBitmap(BMPText.get(), bg, clBlack, FMyColour);
    // Must be recorded before the next call, which compares it with the wanted colour to decide
    // whether a marked or hidden text needs recolouring.
    m_bitmapColour = FMyColour;
    ShowColourInBitmap();
    m_rendered = key;
    // The key was built before an empty area was sized. Storing the sized one lets the next call
    // with the same text match; with 0 by 0 kept here it would paint once more.
    m_rendered.area = RenderWin;   // the area as sized by this rendering
    m_hasRendered = true;
    // Made here in every case, since ShowColourInBitmap returns early when the colour already
    // fits. An empty bitmap makes the text invalid.
    WriteDataValid(MakeMasks());
}

TPoint TGTextObj::PaintedArea(TPoint full) const
{
    // Glyphs reach beyond their cells by less than a line's height; everything further right or
    // lower is background, which cropping cuts off anyway, so it need not be painted.
    const int margin = FormatText->GetHeight() + 8;
    // A layout of 120 by 18 has a margin of 26, so in an area of 600 by 400 just 146 by 44 pixels
    // are painted. The upper bounds must be at least 1, which RenderHtml ensures when it builds
    // full.
    return {std::clamp(FormatText->GetWidth() + margin, 1, full.x), std::clamp(FormatText->GetHeight() + margin, 1, full.y)};
}

// Fills the image with bg first, because a new QImage has undefined pixels and the crop needs a
// uniform border to recognise. The inner block ends the canvas before the image is read.
void TGTextObj::PaintCropped(TPoint size, TColor bg)
{
    QImage painted(size.x, size.y, QImage::Format_RGB32);
    {
        TPainterCanvas canvas(painted);
        canvas.SetBrush({bg, bsSolid});
        canvas.SetPen({bg, 1, psSolid});
        canvas.FillRect(TRect(0, 0, painted.width(), painted.height()));
        FormatText->Paint(canvas, false);
    }
    CropToContent(&painted, *BMPText, bg);
}

// Pure white becomes black in BMPTextOR and fully transparent in m_transparent; BMPTextAND is a
// plain copy. A background of any other colour stays opaque. Has to run again after each change to
// BMPText, since DrawIt paints m_transparent. Returns false when there is no picture, which
// callers take as the validity.
bool TGTextObj::MakeMasks()
{
    if (!BMPText || BMPText->isNull())
        return false;
    *BMPTextAND = BMPText->copy();
    *BMPTextOR = BMPText->convertToFormat(QImage::Format_RGB32);
    m_transparent = BMPText->convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < BMPTextOR->height(); ++y) {
        auto* orLine = reinterpret_cast<QRgb*>(BMPTextOR->scanLine(y));
        auto* trLine = reinterpret_cast<QRgb*>(m_transparent.scanLine(y));
        for (int x = 0; x < BMPTextOR->width(); ++x)
            if ((orLine[x] & 0xFFFFFF) == PureWhite) {
                orLine[x] = 0xFF000000;
                trLine[x] = 0;
            }
    }
    return true;
}

TColor TGTextObj::ShownColour() const
{
    // Hidden is tested before marked, so a text that is both shows silver and not the mark's
    // colour.
    if (!ShowsAlways())
        return StdColours[1];
    return IsMarked() ? StdColours[7] : FMyColour;
}

// Three cases come before the recolouring: going into hiding saves the bitmap, coming out restores
// it, and otherwise an unchanged colour ends the call. With no bitmap yet nothing happens, as the
// rendering calls this method itself.
void TGTextObj::ShowColourInBitmap()
{
    const TColor want = ShownColour();
    if (!BMPText || BMPText->isNull())
        return;
    // A hidden text turns silver as a whole, links and other colours included.
    // That recolouring loses the text's shades (its smoothed edges turn solid), so the bitmap as it
    // was is kept and comes back when the text shows again.
    constexpr TColor EveryPixel = 0x1FFFFFFF;
    const bool hiding = want == StdColours[1] && !ShowsAlways();
    if (hiding && m_beforeHiding.isNull()) {
        m_beforeHiding = *BMPText;
        m_colourBeforeHiding = m_bitmapColour;
    } else if (!hiding && !m_beforeHiding.isNull()) {
        *BMPText = m_beforeHiding;
        m_bitmapColour = m_colourBeforeHiding;
        m_beforeHiding = QImage();
    } else if (want == m_bitmapColour)
        return;
    // Still needed after a restore. A black text that is hidden, set to red and shown again gets
    // its black bitmap back, with m_bitmapColour black, and is recoloured to red here.
    if (want != m_bitmapColour)
        RecolorBitmap(BMPText.get(), Background(), hiding ? EveryPixel : m_bitmapColour, want);
    m_bitmapColour = want;
    MakeMasks();
}

// Erases in the old state and draws in the new one. An owed rendering is done first, so that there
// is a bitmap to recolour.
void TGTextObj::WriteMyColour(TColor Value)
{
    if (Value == FMyColour)
        return;
    EnsureRendered();
    const bool vis = IsVisible();
    if (vis)
        EraseIt();
    if (DataValid()) {
        FMyColour = Value;
        // The recoloured bitmap now stands for the new colour, so the next RenderHtml with the
        // same text finds it in the cache.
        m_rendered.colour = Value;
        ShowColourInBitmap();
    }
    if (vis)
        DrawIt();
}

// The two directions need opposite orders: showing sets the bit and the colour before it draws,
// while hiding erases first, as EraseIt tests the status bits and must see them as they were when
// the text was drawn. An unchanged value just repeats the drawing or erasing.
void TGTextObj::WriteShowsAlways(bool Value)
{
    EnsureRendered();
    if (Value == ShowsAlways()) {
        if (Value)
            DrawIt();
        else
            EraseIt();
        return;
    }
    if (Value) {
        SetBit(gsShowsAlways, true);
        ShowColourInBitmap();
        DrawIt();
    } else {
        EraseIt();
        SetBit(gsShowsAlways, false);
        ShowColourInBitmap();
    }
}

void TGTextObj::MarkItself(bool Value)
{
    EnsureRendered();
    const bool vis = IsVisible();
    if (vis)
        EraseIt();
    SetBit(gsMarked, Value);
    // The bit is set before this call because ShownColour reads it; the mark needs a recolouring
    // and no layout.
    ShowColourInBitmap();
    if (vis)
        DrawIt();
}

bool TGTextObj::PassesMarkTo(const TGeoObj& /*c*/) const
{
    return false;
}

void TGTextObj::MoveToWinPos(TPoint P)
{
    EnsureRendered();
    // The old size is the fallback for a text whose bitmap has no pixels.
    const int oldW = OutRect.Width();
    const int oldH = OutRect.Height();
    TGeoObj::MoveToWinPos(P);
    const int w = BMPText && BMPText->width() > 0 ? BMPText->width() - 1 : oldW;
    const int h = BMPText && BMPText->height() > 0 ? BMPText->height() - 1 : oldH;
    OutRect = TRect(scrx, scry, scrx + w, scry + h);
}

void TGTextObj::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGeoObj::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGTextObj>())
        WriteHTMLText(static_cast<const TGTextObj*>(BluePrint)->HTMLText());
}

// With Own set, the canvas gets the text's font and a clear brush; without it, a solid brush in
// the background colour, which EraseIt fills with.
void TGTextObj::PrepareDrawing(bool Own)
{
    TGeoObj::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    if (Own) {
        canvas->SetBrushStyle(bsClear);
        TFont f = ObjList->StartFont;
        f.Color = ShowsOnlyNow() && !ShowsAlways() ? StdColours[1] : FMyColour;
        canvas->SetFont(f);
    } else {
        canvas->SetBrush({Background(), bsSolid});
    }
}

double TGTextObj::OutputScale() const
{
    const double f = ObjList ? ObjList->ScaleFactor() : 1.0;
    // Zero, negative, infinite and NaN factors all give 1, so the scale can be multiplied and
    // divided by without a check.
    return f > 0.0 && std::isfinite(f) ? f : 1.0;
}

void TGTextObj::PaintAsOnScreen(const QString& html, int left, int top)
{
    if (ObjList == nullptr || ObjList->TargetCanvas() == nullptr)
        return;
    EnsureRendered();   // the rendering sizes an area taken from the text
    PaintAsOnScreen(html, left, top, RenderWin);
}

void TGTextObj::PaintAsOnScreen(const QString& html, int left, int top, TPoint area)
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    const TFormatFont base = TFormatFont::FromFont(&ObjList->StartFont);
    // A layout of its own leaves FormatText as the screen needs it. The same metrics, width and
    // trimming as in RenderHtml make the rows break alike. No Decorate runs here, so html must
    // already contain any additions.
    TFormatText text(QStringList{html}, TRect(0, 0, area.x, area.y), &ScreenMetrics(), &base);
    DropLeadingEmptiness(text);
    // The screen paints the text into its area and shows nothing beyond it.
    text.PaintTransparent(*canvas, text.ClientRect(), FMyColour, TTextPlacement{TPoint{left, top}, OutputScale()});
}

void TGTextObj::DrawForOutput()
{
    if (!IsVisible() || !ObjList)
        return;
    PrepareDrawing(true);
    // Places OutRect for the current scale before its corner is read below.
    UpdateScreenCoords();
    PaintAsOnScreen(FHTMLText, OutRect.Left, OutRect.Top);
}

void TGTextObj::GetDataFrom(const QString& editHtml, TPoint editSize)
{
    (void)editSize;
    FHTMLText = editHtml;
    // The new text is laid out in the rectangle the old one covers and not in the edit's size. A
    // rectangle without width and height makes RenderHtml size the area from the text.
    RenderWin = {OutRect.Width(), OutRect.Height()};
    RenderToBitmaps();
    SetDataCanShow(DataValid());
    UpdateParams();
    if (ObjList)
        ObjList->IsDirty = true;
}

void TGTextObj::FillDragList(TObjPtrList& List)
{
    // A text that is itself dragged goes into the list alone, without what the base class would
    // add.
    if (ObjList && ObjList->DraggedObj() == this) {
        List.Add(this);
        return;
    }
    TGeoObj::FillDragList(List);
}

// Derives scrx, scry and OutRect from X and Y, so it must follow each change of those. The bitmaps
// must exist. At a factor of 2, a bitmap of 100 by 20 placed at (50, 40) gets the rectangle from
// (50, 40) to (250, 80).
void TGTextObj::UpdateScreenCoords()
{
    if (!ObjList)
        return;
    ObjList->GetWinCoords(X, Y, scrx, scry);
    const double f = ObjList->ScaleFactor() > 0.0 ? ObjList->ScaleFactor() : 1.0;
    if (m_renderOwed)
        m_owedScale = f;   // the size OutRect would have had
    OutRect = TRect(scrx, scry, scrx + ClampedRound(BMPText->width() * f),
                    scry + ClampedRound(BMPText->height() * f));
    // A text whose rectangle lies wholly outside the window is marked as having nothing to show.
    SetDataCanShow(!OutRect.Intersected(ObjList->WindowRect()).IsEmpty());
}

void TGTextObj::UpdateNameCoordsIn(TGeoObj* /*Label*/) {}

void TGTextObj::DrawIt()
{
    // Asked just for visible texts, so a hidden one can stay owed. The validity is tested
    // afterwards because the rendering may change it.
    if (IsVisible())
        EnsureRendered();
    if (!IsVisible() || !DataValid() || m_transparent.isNull())
        return;
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas)
        canvas->Draw(OutRect.Left, OutRect.Top, m_transparent);
}

void TGTextObj::EraseIt()
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    // Leaves before EnsureRendered, so a text with none of these bits set is not rendered merely
    // to be erased.
    if (!canvas || !HasBit(0x2000 | 0x1000 | 0x0100))
        return;
    // FillRect needs the real size of OutRect, which is not known while the rendering is owed.
    EnsureRendered();
    PrepareDrawing(false);   // as every object: the screen is repainted before it is shown next
    canvas->FillRect(OutRect);
}

// Needs ObjList; the callers check it. X and Y are computed from the new screen place, because
// UpdateScreenCoords goes the other way and would otherwise put the text back.
void TGTextObj::ScreenPosFromMouse()
{
    const TPoint m = ObjList->LastMousePos();
    scrx = m.x - x_Offset;
    scry = m.y - y_Offset;
    ObjList->GetLogCoords(scrx, scry, X, Y);
}

// A dragged text follows the mouse, a bound one is placed by its owner, and one with neither keeps
// its X and Y. The screen coordinates come last because they are derived from the result.
void TGTextObj::UpdateParams()
{
    WriteDataValid(true);
    if (IsMoving() && ObjList)
        ScreenPosFromMouse();
    else if (TGeoObj* owner = Owner())
        owner->UpdateNameCoordsIn(this);
    UpdateScreenCoords();
}

void TGTextObj::InitMoving(int xm, int ym)
{
    WriteIsMoving(true);
    if (ObjList)
        ObjList->WriteLastMousePos({xm, ym});
    // The distance from the text's corner to the grab point, kept during the drag so that the text
    // does not jump to the pointer. Grabbed at (120, 80) with its corner at (100, 70), the offsets
    // are 20 and 10; with the mouse at (150, 90) the corner is at (130, 80).
    x_Offset = xm - scrx;
    y_Offset = ym - scry;
}

// Relies on the offsets set by InitMoving, which has to come first.
void TGTextObj::MoveToMouse()
{
    if (!ObjList)
        return;
    ScreenPosFromMouse();
    UpdateScreenCoords();
}

// Ends a drag. The owner takes over the new place before the flag is cleared, because from then on
// UpdateParams lets the owner place the text again.
void TGTextObj::SetNewRelativPos()
{
    if (TGeoObj* owner = Owner())
        owner->SetNewNameParamsIn(this);
    WriteIsMoving(false);
}

bool TGTextObj::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_DRAGGABLE || TGeoObj::IsCompatibleWith(ClassGroupId);
}

bool TGTextObj::IsNearMouse()
{
    EnsureRendered();
    return DataValid() && ObjList && OutRect.Contains(ObjList->LastMousePos());
}

double TGTextObj::Dist(double xm, double ym)
{
    EnsureRendered();
    int wx = 0, wy = 0;
    if (ObjList)
        ObjList->GetWinCoords(xm, ym, wx, wy);
    // All or nothing: 0 inside the rectangle, otherwise a distance too large to win against a near
    // object. The arguments are logical coordinates and are converted before the test.
    LastDist = ObjList && OutRect.Contains(wx, wy) ? 0.0 : 1e300;
    return LastDist;
}

int TGTextObj::GetMatchingCursor(TPoint mpt) const
{
    const_cast<TGTextObj*>(this)->EnsureRendered();
    return OutRect.Contains(mpt) ? CursorHand : CursorArrow;
}

void TGTextObj::LoadContextMenuEntriesInto(TPopupMenu& /*Menu*/) {}

QString TGTextObj::GetInfo() const
{
    return StripHTMLTags(FHTMLText);
}

bool TGTextObj::GetNameOffset(double& r, double& s) const
{
    r = rConst;
    s = sConst;
    return true;
}

void TGTextObj::SetNameOffset(double r, double s)
{
    rConst = r;
    sConst = s;
}

pugi::xml_node TGTextObj::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    if (!node)
        return node;
    pugi::xml_node pos = node.append_child("position");
    xml::SetAttrFloat(pos, "x", X);
    xml::SetAttrFloat(pos, "y", Y);
    const double e1x = ObjList ? ObjList->e1x() : 0.0;
    const double e2y = ObjList ? std::fabs(ObjList->e2y()) : 0.0;
    // The area is stored in logical units, so it survives a change of the pixel scale: 200 pixels
    // at an e1x of 40 are written as 5 and read back as 200. A zero scale gives NAN, and then both
    // sides are written as 0, which makes RenderHtml size the area from the text after loading.
    // The sign of e2y is dropped because a height has no direction.
    const double w = e1x != 0.0 ? RenderWin.x / e1x : NAN;
    const double h = e2y != 0.0 ? RenderWin.y / e2y : NAN;
    if (std::isfinite(w) && std::isfinite(h)) {
        xml::SetAttrFloat(pos, "width", w);
        xml::SetAttrFloat(pos, "height", h);
    } else {
        xml::SetAttr(pos, "width", QStringLiteral("0"));
        xml::SetAttr(pos, "height", QStringLiteral("0"));
    }
    // A "]]>" inside the text would end the CDATA section early, hence the escaping, which
    // CreateFromDomData undoes.
    node.append_child("text").append_child(pugi::node_cdata).set_value(EscapeCDataEnd(FHTMLText).toUtf8().constData());
    return node;
}

void TGTextObj::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    const pugi::xml_node pos = DE.child("position");
    X = xml::AttrFloat(pos, "x", 0.0);
    Y = xml::AttrFloat(pos, "y", 0.0);
    const double e1x = ObjList ? ObjList->e1x() : 0.0;
    const double e2y = ObjList ? std::fabs(ObjList->e2y()) : 0.0;
    RenderWin = {ClampedRound(xml::AttrFloat(pos, "width", 0.0) * e1x),
                 ClampedRound(xml::AttrFloat(pos, "height", 0.0) * e2y)};
    if (ObjList)
        ObjList->GetWinCoords(X, Y, scrx, scry);
    // Provisional: the rectangle spans the whole area until a rendering crops it to the ink. The
    // bitmaps made below stay empty until AfterLoading.
    OutRect = TRect(scrx, scry, scrx + RenderWin.x, scry + RenderWin.y);
    BMPText = std::make_unique<QImage>();
    BMPTextOR = std::make_unique<QImage>();
    BMPTextAND = std::make_unique<QImage>();
    if (const pugi::xml_node text = DE.child("text")) {
        QString html = QString::fromUtf8(text.child_value());
        // Raw line breaks in the file do not become part of the text. Without a text node
        // FHTMLText is left alone.
        RemoveChars(QStringLiteral("\r\n"), html);
        FHTMLText = UnescapeCDataEnd(html);
    }
}

void TGTextObj::NewBitmaps()
{
    BMPText = std::make_unique<QImage>();
    BMPTextOR = std::make_unique<QImage>();
    BMPTextAND = std::make_unique<QImage>();
    m_transparent = QImage();
    // Makes the next RenderHtml paint even if its key equals the old one, since the picture that
    // belonged to that key is gone.
    m_hasRendered = false;
    m_renderOwed = false;
}

// The last step of loading: corrects the area of binary drawings, then renders or owes the
// rendering. An empty text gets neither.
void TGTextObj::AfterLoading(bool FromXML)
{
    if (FHTMLText.isEmpty())
        return;
    if (!FromXML) {
        // Binary drawings kept texts in a smaller area than their fonts need here.
        RenderWin.x = ClampedRound(RenderWin.x * 1.1) + 20;
        if (IsKindOf("TGComment"))
            RenderWin.y = ClampedRound(RenderWin.y * 1.1) + 20;
    }
    if (MayPutOffRendering())
        PutOffRendering();
    else
        RenderToBitmaps();
}

// ===================================================================== legacy records

namespace {

// Load32 tells its record layouts and optional parts apart by the kind of the next value; this and
// the two tests below name the kinds it accepts.
bool IsIntegerKind(TValueKind k)
{
    return k == TValueKind::Int8 || k == TValueKind::Int16 || k == TValueKind::Int32;
}

bool IsStringKind(TValueKind k)
{
    return k == TValueKind::String || k == TValueKind::LString || k == TValueKind::WString
           || k == TValueKind::Utf8String;
}

bool IsRealKind(TValueKind k)
{
    return k == TValueKind::Extended || k == TValueKind::Double || k == TValueKind::Single;
}

int LegacyExtent(int v)
{
    // Negative extents become 0 and 20000 becomes 8192, so a damaged record cannot ask for a huge
    // image.
    return std::clamp(v, 0, TGTextObj::MaxLegacyTextExtent);
}

} // namespace

// The reads follow the order of the record, four doubles and then four small integers; changing it
// would shift every value after it.
void TGTextObj::LoadAnchoredPlace(TLegacyReader& S)
{
    X = S.ReadDouble();
    Y = S.ReadDouble();
    rConst = S.ReadDouble();
    sConst = S.ReadDouble();
    OutRect.Left = ReadStreamSmallInt(S);
    OutRect.Top = ReadStreamSmallInt(S);
    OutRect.Right = ReadStreamSmallInt(S);
    OutRect.Bottom = ReadStreamSmallInt(S);
}

void TGTextObj::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord(*this, S, iObjList);
    NewBitmaps();
    RenderWin = TPoint{OutRect.Width() + 1, OutRect.Height() + 1};
}

void TGTextObj::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    // Two layouts exist. One that starts with integers holds the screen place followed by X and Y;
    // the other holds just a real-valued screen place, from which X and Y are computed.
    if (IsIntegerKind(R.NextValue())) {
        scrx = R.ReadInteger();
        scry = R.ReadInteger();
        X = R.ReadFloat();
        Y = R.ReadFloat();
    } else {
        scrx = ClampedRound(R.ReadFloat());
        scry = ClampedRound(R.ReadFloat());
        if (ObjList)
            ObjList->GetLogCoords(scrx, scry, X, Y);
    }
    const int width = LegacyExtent(R.ReadInteger());
    const int height = LegacyExtent(R.ReadInteger());
    OutRect = TRect(scrx, scry, scrx + width, scry + height);
    RenderWin = TPoint{width + 1, height + 1};
    // The font of that time: character set, pitch, four style flags, size and name; the text
    // carries its own fonts.
    (void)R.ReadInteger();
    (void)R.ReadInteger();
    for (int i = 0; i < 4; ++i)
        (void)R.ReadBoolean();
    (void)R.ReadInteger();
    (void)R.ReadString();
    const QString rtf = R.ReadString();
    // Taken from the RTF source, as this layout has no separate colour that is read here.
    FMyColour = GetRTFTextColor(rtf);
    FHTMLText = RTFToHTML(rtf);
    // Must come before the bitmap is read, which goes into *BMPText.
    NewBitmaps();
    // Optionally the text as it was rendered then.
    const bool hasBitmap = ReadOptional32(R, [&R] {
        // Throwing tells ReadOptional32 that the next value does not start this part.
        if (!IsStringKind(R.NextValue()) || R.ReadString() != QLatin1String("BITMAPDATA"))
            ThrowStreamError(steBadValue);
    });
    // A stored picture is usable at once; a failed or empty one leaves the validity as it was.
    if (hasBitmap && LoadBitmapFromReader(R, *BMPText) == 0 && !BMPText->isNull())
        WriteDataValid(MakeMasks());
    // Optionally the offset from the owner, in pixels.
    // Only real values count: the integers that may follow belong to a descendant's record.
    double r = 0.0, s = 0.0;
    // If reading fails after r was taken, both are reset to 0, so half an offset is never used.
    if (!ReadOptional32(R, [&] {
            if (!IsRealKind(R.NextValue()))
                ThrowStreamError(steBadValue);
            r = R.ReadFloat();
            s = R.ReadFloat();
        }))
        r = s = 0.0;
    const double ex = ObjList ? ObjList->e1x() : 0.0;
    const double ey = ObjList ? ObjList->e2y() : 0.0;
    // Turns pixels into logical units: 30 pixels at an e1x of 40 give 0.75. A zero scale or a
    // result that is not finite gives 0. Unlike a height, an offset has a direction, so e2y keeps
    // its sign here.
    rConst = ex != 0.0 && std::isfinite(r / ex) ? r / ex : 0.0;
    sConst = ey != 0.0 && std::isfinite(s / ey) ? s / ey : 0.0;
}

void TGTextObj::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    // Copies the text alone; WriteHTMLText does not paint, so the bitmap has to be rendered
    // separately.
    if (GO && GO->IsA<TGTextObj>())
        WriteHTMLText(static_cast<const TGTextObj*>(GO)->HTMLText());
}

} // namespace planora
