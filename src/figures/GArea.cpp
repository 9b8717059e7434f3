// The filled area: region from the boundary lines' fill regions, fill kinds and printing rules,
// whole-area dragging, description and XML.
#include "figures/GArea.h"

#include "figures/GAngle.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Random.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "primitives/PrimitiveTexts.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <QPainter>
#include <cmath>

namespace planora {

namespace {
// Pixel indices are split as i % PatternSize and i / PatternSize, and NewPattern writes row 7
// directly, so each image stored in BrushBMP has to have this size.
constexpr int PatternSize = 8;

// Gives null both for a null object and for one that is no line, so callers need a single test
// before using the result.
TGLine* AsLine(TGeoObj* GO)
{
    return GO && GO->IsA<TGLine>() ? static_cast<TGLine*>(GO) : nullptr;
}
} // namespace

bool HasFillRegion(const TGeoObj* GO)
{
    return GO && GO->IsA<TGLine>();
}

// ================================================================== creation

void TGArea::Init(TGeoObjListe* iObjList, TGeoObj* iParent, bool iis_visible, bool iOrientation)
{
    // The same proposal as the fill command's, from the first colour on.
    TColor colour = 0;
    int style = bsBDiagonal;
    // Without a list there is nothing to search, and the area starts with colour 0 and the hatch
    // bsBDiagonal.
    if (iObjList)
        iObjList->GetFreeFillPattern(colour, style);
    Init(iObjList, iParent, iis_visible, iOrientation, colour, style);
}

void TGArea::Init(TGeoObjListe* iObjList, TGeoObj* iParent, bool iis_visible, bool iOrientation, TColor colour,
                  int style)
{
    TGParentObj::Init(iObjList, iis_visible);
    Orientation = iOrientation;
    BrushBMP = QImage(PatternSize, PatternSize, QImage::Format_RGB32);
    FMyColour = colour;
    FMyBrushStyle = static_cast<std::uint8_t>(style);
    FMyShape = FillBrush;
    // NewPattern paints the dots in FMyColour, so the colour has to be stored before this call.
    NewPattern();
    // With a null parent the region stays uncomputed; whoever links the parents later must call
    // UpdateParams afterwards.
    if (iParent) {
        BecomesChildOf(iParent);
        UpdateParams();
    }
}

void TGArea::CutAtLine(TGeoObj* CutLine, TPoint OriP)
{
    TGLine* line = AsLine(CutLine);
    if (line == nullptr)
        return;
    // Asks for the same side (true) that UpdateScreenCoords uses for each cut. If OriP lies in it,
    // "*" keeps that side; if not, "-" takes away the side OriP is not on. Either way the part
    // around OriP survives this cut.
    const QRegion r = line->GetFillHandle(true);
    AddCutLine(CutLine, r.contains(QPoint(OriP.x, OriP.y)) ? u'*' : u'-');
}

void TGArea::AddCutLine(TGeoObj* CutLine, QChar op)
{
    // A line that already bounds the area is refused, the first parent included. Parent[i] pairs
    // with ops[i - 1], so link and operator are added together, and the area must have its first
    // parent before any cut is added.
    if (CutLine == nullptr || CutLine == this || Parent.Contains(CutLine))
        return;
    ChangeVisibly([&] {
        BecomesChildOf(CutLine);
        ops.append(op);
        // A line made after the area: the area moves behind it, so that it is computed after it.
        if (ObjList && ObjList->IsMember(this) && ObjList->IndexOf(CutLine) > ObjList->IndexOf(this))
            ObjList->SortObjects();
        UpdateScreenCoords();
    });
}

// ================================================================== region

void TGArea::UpdateParams()
{
    UpdateScreenCoords();
}

// Folds the parents from left to right without operator precedence: parents A, B, C with ops "*-"
// give (A * B) - C. Orientation chooses the side of the first parent alone; cuts take their true
// side and express the other one through the operator.
void TGArea::UpdateScreenCoords()
{
    // Cleared first, so that the early return below leaves an empty region, which DrawIt and
    // EraseIt take as nothing to paint.
    Handle = QRegion();
    TGLine* first = Parent.Count() > 0 ? AsLine(Parent[0]) : nullptr;
    if (ObjList == nullptr || first == nullptr || !first->DataValid()) {
        WriteDataValid(false);
        return;
    }
    Handle = first->GetFillHandle(Orientation);
    // Validity asks for a non-empty first region. A result that later cuts or the window clipping
    // empty still counts as valid.
    bool valid = !Handle.isEmpty();
    for (int i = 1; valid && i < Parent.Count(); ++i) {
        TGLine* cut = AsLine(Parent[i]);
        if (cut && !cut->DataValid())
            continue;   // a cut that is not valid now is left out
        const QRegion r = cut ? cut->GetFillHandle(true) : QRegion();
        // A parent that is no line, a cut with an empty region and a missing operator each make
        // the area invalid. Three parents need two operators: with ops "*", i = 2 exceeds the size
        // 1 and the loop stops.
        if (r.isEmpty() || i > ops.size()) {
            valid = false;
            break;
        }
        switch (ops[i - 1].unicode()) {
        case u'*': Handle &= r; break;
        case u'+': Handle |= r; break;
        case u'-': Handle -= r; break;
        default: valid = false; break;
        }
    }
    WriteDataValid(valid);
    if (!valid)
        return;
    const TRect& W = ObjList->WindowRect();
    // Clipped last, after validity is settled, so an area scrolled out of the window stays valid
    // with an empty region. Later readers of Handle, such as Dist and IsNearMouse, see just the
    // part inside the window.
    Handle &= QRegion(W.Left, W.Top, W.Right - W.Left, W.Bottom - W.Top);
    if (first->IsClosedLine()) {
        X = first->GetValue(gvX);
        // An open first line has no centre to take over, so the middle of the visible region's
        // bounding box is converted to world coordinates: left 100 and width 50 give the screen x
        // 125. With an empty box X and Y keep their former values.
        Y = first->GetValue(gvY);
    } else if (const QRect box = Handle.boundingRect(); !box.isEmpty()) {
        ObjList->GetLogCoords(box.left() + box.width() / 2.0, box.top() + box.height() / 2.0, X, Y);
    }
}

// ================================================================== painting

bool TGArea::IsPrintOutput() const
{
    const TOutputStatus s = ObjList ? ObjList->OutputStatus() : TOutputStatus::outNone;
    return s == TOutputStatus::outPreview || s == TOutputStatus::outPrinter;
}

// Draws each of the 64 pixels at random: a number above 15 gives background, the others a dot.
// Every call therefore yields a new arrangement; RecolourPattern is the way to change the colour
// and keep the dots in place.
void TGArea::NewPattern()
{
    if (BrushBMP.isNull())
        BrushBMP = QImage(PatternSize, PatternSize, QImage::Format_RGB32);
    const TColor bg = ObjList ? ObjList->BackgroundColor : clWhite;
    const QRgb back = ToQColor(bg).rgb();
    const QRgb dot = ToQColor(FMyColour).rgb();
    for (int y = 0; y < PatternSize; ++y)
        for (int x = 0; x < PatternSize; ++x)
            BrushBMP.setPixel(x, y, GlobalRandom().RandomInt(100) > 15 ? back : dot);
    // Keeps at least one background pixel whatever the random numbers were, so the pattern cannot
    // turn out solid.
    BrushBMP.setPixel(0, 7, back);
}

// Searches row by row for the first pixel that differs from the drawing's background, comparing
// without the alpha byte. A pattern with no such pixel is left as it is.
void TGArea::RecolourPattern(TColor c)
{
    const TColor bg = ColorToRGB(ObjList ? ObjList->BackgroundColor : clWhite);
    const QRgb back = ToQColor(bg).rgb() & 0xFFFFFF;
    const QRgb want = ToQColor(c).rgb();
    for (int i = 0; i < PatternSize * PatternSize; ++i) {
        const int x = i % PatternSize, y = i / PatternSize;
        const QRgb p = BrushBMP.pixel(x, y);
        if ((p & 0xFFFFFF) == back)
            continue;
        // All dots share one colour, so the first one found answers for the rest and the usual
        // repaint ends here without writing a pixel.
        if (p == want)
            return;   // already in the pen colour
        // Starts at i because the pixels before it were just found to be background.
        for (int k = i; k < PatternSize * PatternSize; ++k) {
            const int kx = k % PatternSize, ky = k / PatternSize;
            if ((BrushBMP.pixel(kx, ky) & 0xFFFFFF) != back)
                BrushBMP.setPixel(kx, ky, want);
        }
        return;
    }
}

void TGArea::PrepareDrawing(bool Own)
{
    TGParentObj::PrepareDrawing(Own);
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // Not Own means erasing: a solid brush in the background colour, whatever the fill kind.
    if (!Own) {
        canvas->SetBrush(TBrush{ObjList->BackgroundColor, bsSolid});
        return;
    }
    // The colour comes from the pen, so the inherited PrepareDrawing has to run before this line.
    const TColor colour = canvas->Pen().Color;
    const bool print = IsPrintOutput();
    const GlobalSettings& s = Settings();
    // A local copy: the replacements for printing below hold for this painting and leave the
    // stored style alone.
    int style = FMyBrushStyle;
    if (FMyShape == FillPattern) {
        // This condition is the counterpart of the one in DrawIt. When a dotted area is printed
        // without UserDefBrushPrn, DrawIt fills with the brush chosen here, so the two must change
        // together.
        if (print && !s.UserDefBrushPrn)
            style = s.HatchedFillPrn ? bsDiagCross : bsSolid;
        else
            RecolourPattern(colour);
    } else if (FMyShape == FillNone) {
        style = bsClear;
    } else if (print && style != bsSolid && style != bsClear && !s.HatchedFillPrn) {
        // With HatchedFillPrn off, a bsBDiagonal area is printed solid but keeps its hatch on the
        // screen.
        style = bsSolid;
    }
    canvas->SetBrush(TBrush{colour, style, ObjList->ScaleFactor()});
}

void TGArea::FillRegion(bool withPattern)
{
    TCanvas& canvas = *ObjList->TargetCanvas();
    if (!withPattern) {
        // An area of the kind FillNone arrives here with a clear brush and paints nothing.
        if (canvas.Brush().Style == bsClear)
            return;
        // QRect::right() is the last pixel inside, while TRect ends one past it: left 10 and width
        // 5 give right() = 14, passed as 15. Without the + 1 gaps would show between the
        // rectangles of the region.
        for (const QRect& r : Handle)
            canvas.FillRect(TRect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
        return;
    }
    // The pattern is tiled from the device origin, as a pattern brush is, and masked to the region.
    const QRect box = Handle.boundingRect();
    QImage tile(box.size(), QImage::Format_ARGB32_Premultiplied);
    tile.fill(Qt::transparent);
    {
        QPainter p(&tile);
        // The tile's pixel (0, 0) is the box's top left corner, so the region is shifted by the
        // same amount before it serves as the mask.
        p.setClipRegion(Handle.translated(-box.topLeft()));
        QBrush brush(BrushBMP);
        // An output at a higher resolution scales the pattern as it scales the pens.
        const double scale = ObjList->ScaleFactor() > 0.0 ? ObjList->ScaleFactor() : 1.0;
        // Scales first and then shifts; in the other order the shift would be scaled too. At scale
        // 1 and box.left() = 10, the tile's column 0 shows pattern column 10 % 8 = 2, so the dots
        // stay fixed to the device when the region changes.
        brush.setTransform(QTransform::fromScale(scale, scale) * QTransform::fromTranslate(-box.left(), -box.top()));
        p.fillRect(tile.rect(), brush);
    }
    canvas.Draw(box.left(), box.top(), tile);
}

void TGArea::DrawIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr || Handle.isEmpty())
        return;
    // Sets the brush that FillRegion(false) paints with and recolours the dots for
    // FillRegion(true), so it must come before either.
    PrepareDrawing(true);
    const bool pattern = FMyShape == FillPattern && (!IsPrintOutput() || Settings().UserDefBrushPrn);
    FillRegion(pattern);
    DrawBorders();
}

// Paints over the kept region, so it has to run while Handle still holds what was drawn, before
// the parents' new positions are taken in.
void TGArea::EraseIt()
{
    if (!IsVisible() || ObjList == nullptr || ObjList->TargetCanvas() == nullptr || Handle.isEmpty())
        return;
    PrepareDrawing(false);
    FillRegion(false);
}

void TGArea::DrawBorders() {}

void TGArea::WriteMyColour(TColor Value)
{
    TGParentObj::WriteMyColour(Value);
    // The dots carry their colour in the image itself, so a new colour needs a new image.
    if (FMyShape == FillPattern)
        NewPattern();
}

void TGArea::SetGraphTools(int /*LineStyleNum*/, int /*PointStyleNum*/, int FillStyleNum, TColor iColor)
{
    // Erased before any field changes, and drawn again at the end with the new tools.
    EraseIt();
    FMyLineWidth = 1;
    FMyPenStyle = psClear;
    if (FillStyleNum == bsClear) {
        FMyBrushStyle = bsClear;
        FMyShape = FillNone;
    } else if (FillStyleNum == PatternStyleNum) {
        FMyBrushStyle = bsSolid;
        FMyShape = FillPattern;
    } else {
        FMyBrushStyle = static_cast<std::uint8_t>(FillStyleNum);
        FMyShape = FillBrush;
    }
    // Calls the inherited setter on purpose: the area's own one would make a pattern as well, and
    // the lines below make it anyway.
    if (iColor != FMyColour)
        TGParentObj::WriteMyColour(iColor);
    if (FMyShape == FillPattern)
        NewPattern();
    DrawIt();
}

void TGArea::GetGraphTools(int& /*LineStyleNum*/, int& /*PointStyleNum*/, int& FillStyleNum, TColor& iColor) const
{
    // The reverse of SetGraphTools: the dotted kind is stored with bsSolid and must be reported by
    // its own number, while FillNone comes back as the stored bsClear. The line and point styles
    // are left untouched.
    FillStyleNum = FMyShape == FillPattern ? PatternStyleNum : FMyBrushStyle;
    iColor = FMyColour;
}

// ================================================================== dragging

bool TGArea::CanBeDragged()
{
    TObjPtrList points;
    for (int i = 0; i < Parent.Count(); ++i) {
        TGLine* line = AsLine(Parent[i]);
        TObjPtrList found;
        if (line == nullptr || !line->CollectFreeParents(&found))
            return false;
        for (int k = 0; k < found.Count(); ++k)
            points.Add(found[k]);
    }
    // The value -1 marks that no point has been seen yet. The first point sets the quantum and the
    // others must match it within Eps: 0.5 and 0.5 succeed with Quant() = 0.5, 0.5 and 1 fail.
    // FQuant changes even when the answer is false.
    FQuant = -1.0;
    for (int k = 0; k < points.Count(); ++k) {
        if (!points[k]->IsA<TGPoint>())
            return false;
        const double q = static_cast<const TGPoint*>(points[k])->Quant();
        if (FQuant < 0.0)
            FQuant = q;
        else if (std::abs(q - FQuant) > Eps)
            return false;
    }
    if (FQuant < 0.0)
        FQuant = 0.0;
    return true;
}

void TGArea::WriteIsFlagged(bool Value)
{
    // The flag passes to the first boundary line when the area itself is being dragged; the
    // cutting lines do not receive it here.
    if (ObjList && ObjList->DraggedObj() == this && Parent.Count() > 0 && Parent[0])
        Parent[0]->WriteIsFlagged(Value);
    TGParentObj::WriteIsFlagged(Value);
}

void TGArea::FillDragList(TObjPtrList& List)
{
    bool whole = ObjList && ObjList->DraggedObj() == this && Parent.Count() > 0;
    for (int i = 0; whole && i < Parent.Count(); ++i) {
        const TGLine* line = AsLine(Parent[i]);
        whole = line && line->CanBeDraggedIndirectly();
    }
    if (whole) {
        // The area stands in the list while its points collect their dependants, so that they
        // do not collect it as well.
        List.Add(this);
        // Goes through the parents of the boundary lines, since moving those moves the lines. The
        // test above has shown every Parent[i] to be a line, so it needs no null check here,
        // unlike the parents one level up.
        for (int i = 0; i < Parent.Count(); ++i)
            for (int k = 0; k < Parent[i]->Parent.Count(); ++k)
                if (TGeoObj* p = Parent[i]->Parent[k])
                    p->FillDragList(List);
        // The placeholder goes before the inherited call, which then finds the area not yet
        // listed.
        List.RemoveAll(this);
    }
    TGParentObj::FillDragList(List);
}

// A single boundary that cannot be dragged indirectly is enough to fall back to the inherited
// cursor, in line with the test in FillDragList.
int TGArea::GetMatchingCursor(TPoint mpt) const
{
    for (int i = 0; i < Parent.Count(); ++i) {
        const TGLine* line = AsLine(Parent[i]);
        if (line == nullptr || !line->CanBeDraggedIndirectly())
            return TGParentObj::GetMatchingCursor(mpt);
    }
    return crPliers;
}

// ================================================================== protocol

void TGArea::AfterLoading(bool FromXML)
{
    TGParentObj::AfterLoading(FromXML);
    if (FromXML || Parent.IsEmpty())
        return;
    // Old binary files kept the other side of a perpendicular bisector.
    if (Parent[0] && Parent[0]->IsKindOf("TGMSenkr"))
        Orientation = !Orientation;
    for (int i = 1; i < Parent.Count() && i <= ops.size(); ++i)
        if (Parent[i] && Parent[i]->IsKindOf("TGMSenkr")) {
            QChar& op = ops[i - 1];
            // A cut has no orientation flag of its own, so its other side is expressed by
            // exchanging "*" and "-"; "+" stays. For two such bisectors "*+" becomes "-+".
            op = op == u'*' ? u'-' : op == u'-' ? u'*' : op;
        }
}

QString TGArea::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("F_"));
}

bool TGArea::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsA<TGArea>())
        return false;
    const auto* A = static_cast<const TGArea*>(GO);
    if (A->Orientation != Orientation || Parent.Count() == 0 || A->Parent.Count() != Parent.Count() ||
        A->Parent[0] != Parent[0])
        return false;
    // The cuts may come in a different order as long as each line has the same operator: A, B, C
    // with "*-" equals A, C, B with "-*". An index k below 1 rules out a line that is absent there
    // or is its first parent.
    for (int i = 1; i < Parent.Count(); ++i) {
        const int k = A->Parent.IndexOf(Parent[i]);
        if (k < 1 || k > A->ops.size() || i > ops.size() || A->ops[k - 1] != ops[i - 1])
            return false;
    }
    return true;
}

bool TGArea::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    case CG_DRAGGABLE:
        if (Parent.Count() > 0 && Parent[0] && Parent[0]->IsKindOf("TGStraightLine"))
            return false;
        // The cast is needed because CanBeDragged stores the quantum it finds, so this query also
        // refreshes Quant().
        return const_cast<TGArea*>(this)->CanBeDragged();
    case CG_MAPPABLE:
    case CG_MACRO_START: return Parent.Count() == 1;
    case CG_AREA:
    case CG_AREA_BOUNDARY:
    case CG_ANY: return true;
    default: return false;
    }
}

bool TGArea::IsNearMouse()
{
    if (!DataValid() || ObjList == nullptr)
        return false;
    const TPoint M = ObjList->LastMousePos();
    return Handle.contains(QPoint(M.x, M.y));
}

double TGArea::Dist(double xm, double ym)
{
    if (!DataValid() || ObjList == nullptr)
        return 1e300;
    int wx = 0, wy = 0;
    ObjList->GetWinCoords(xm, ym, wx, wy);
    // There is no graded distance: a point in the region gives 0, any other the huge value that
    // also stands for an invalid area.
    return Handle.contains(QPoint(wx, wy)) ? 0.0 : 1e300;
}

// Saves the status alone, since the region can be computed again from the parents. RestoreState
// must pop the same 32-bit type.
void TGArea::SaveState()
{
    const std::int32_t status = FStatus;
    Old_Data.push(status);
}

void TGArea::RestoreState()
{
    std::int32_t status = FStatus;
    Old_Data.pop(status);
    FStatus = status & gsKnownBits;
    // Runs after the status is back, because it sets the validity anew from what the parents hold
    // at this moment.
    UpdateScreenCoords();
}

void TGArea::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGParentObj::LoadContextMenuEntriesInto(Menu);
    Menu.Add(QStringLiteral("Füllmuster..."), CMD_PATTERN_MENU, [this](int tag) { PopupItemClick(tag); });
}

double TGArea::GetValue(int selector) const
{
    if (selector != gvArea)
        return TGParentObj::GetValue(selector);
    // A single closed boundary knows its own area, which does not depend on pixels or on the
    // window.
    if (Parent.Count() == 1 && Parent[0] && Parent[0]->DataValid() && Parent[0]->IsA<TGParentObj>() &&
        static_cast<const TGParentObj*>(Parent[0])->IsClosedLine())
        return Parent[0]->GetValue(gvArea);
    if (ObjList == nullptr)
        return 0.0;
    // Pixels per square world unit; abs removes the sign that opposed axis directions bring in. At
    // 40 pixels per unit on both axes this is 1600, so a region area of 4000 pixels gives 2.5. The
    // Eps test prevents a division by zero.
    const double pixel = std::abs(ObjList->e1x() * ObjList->e2y());
    return pixel > Eps ? RegionArea(&Handle) / pixel : 0.0;
}

QString TGArea::GetInfo() const
{
    QString names;
    if (Parent.Count() <= 1) {
        names = QStringLiteral(" ? ");
    } else {
        // Builds one "?" per boundary for InsertNameOf: three parents give " ?, ?", then the
        // joining word and "? ". The names go in before the text is merged into the template, so
        // the last call deals with the area's own name.
        for (int i = 0; i + 1 < Parent.Count(); ++i)
            names += QStringLiteral(" ?,");
        names.chop(1);
        names += ResStr(RS_AreaInfoAnd) + QStringLiteral("? ");
    }
    for (int i = 0; i < Parent.Count(); ++i)
        InsertNameOf(Parent[i], names);
    QString text = ObjInfoTexts(OI_Area);
    text.replace(QStringLiteral("%s"), names);
    InsertNameOf(this, text);
    return text;
}

// ================================================================== XML

pugi::xml_node TGArea::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGParentObj::CreateObjNode(ListNode);
    if (FMyShape == FillPattern) {
        QString hex;
        BitmapToHexStr(BrushBMP, hex);
        xml::SetAttr(node, "brush_bmp", hex);
    }
    // Derived areas get neither the orientation nor the operators from here.
    if (!IsExactly<TGArea>())
        return node;
    node.append_child("orientation").text().set(Orientation ? "true" : "false");
    if (!ops.isEmpty())
        node.append_child("operators").text().set(ops.toUtf8().constData());
    return node;
}

namespace {
// Whatever picture a file holds, the pattern is 8 x 8 pixels.
void FitPattern(QImage& bmp)
{
    // Crops a larger picture and pads a smaller one, so that the pixel loops over 8 x 8 stay
    // within the image.
    bmp = bmp.convertToFormat(QImage::Format_RGB32).copy(0, 0, PatternSize, PatternSize);
}

QImage BlankPattern()
{
    QImage bmp(PatternSize, PatternSize, QImage::Format_RGB32);
    bmp.fill(Qt::white);
    return bmp;
}
} // namespace

void TGArea::Load(TLegacyReader& /*S*/, TGeoObjListe* /*iObjList*/)
{
    NoOldestGenerationRecord();
}

void TGArea::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    BrushBMP = BlankPattern();
    QImage stored;
    // A pattern that cannot be read leaves the blank one.
    if (LoadBitmapFromReader(R, stored) == 0 && !stored.isNull()) {
        BrushBMP = stored;
        FitPattern(BrushBMP);
    }
    // Read whether or not the picture was usable, because the fields follow each other in the
    // record.
    Orientation = R.ReadBoolean();
    ops = R.ReadString();
    // UpdateScreenCoords knows "*", "+" and "-"; an "&" left in place would make the area invalid.
    ops.replace(QLatin1Char('&'), QLatin1Char('*'));
}

void TGArea::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGParentObj::CreateFromDomData(iObjList, DE);
    BrushBMP = BlankPattern();
    if (xml::HasAttr(DE, "brush_bmp")) {
        HexStrToBitmap(xml::Attr(DE, "brush_bmp"), BrushBMP);
        FitPattern(BrushBMP);
    }
    // Tabs and line breaks from the layout of the XML text would spoil the comparison with "true"
    // and count as operators, shifting the pairing with the parents.
    const QString layout = QStringLiteral("\t\n\r");
    QString ori = xml::Text(DE.child("orientation")).toLower();
    RemoveChars(layout, ori);
    // A missing or different text gives false.
    Orientation = ori == QStringLiteral("true");
    ops.clear();
    const pugi::xml_node opNode = DE.child("operators");
    // An element without text leaves ops empty, as suits an area with a single boundary.
    if (opNode && opNode.first_child().type() == pugi::node_pcdata) {
        ops = xml::Text(opNode);
        RemoveChars(layout, ops);
    }
}

// An area of one object (a polygon, a circle) starts a macro as that object; others cannot.
void TGArea::RegisterAsMacroStartObject()
{
    // The same condition as for CG_MACRO_START in IsCompatibleWith; with more parents the call
    // does nothing.
    if (Parent.Count() == 1 && Parent.Items(0) != nullptr)
        Parent.Items(0)->RegisterAsMacroStartObject();
}

} // namespace planora
