/*
 * Shows a computed term as a box on the sheet, with an optional line of name, formula and comment
 * above the value. A change of the term or its parents runs through UpdateParams, which
 * recalculates the value and then lays out the box; drawing, erasing and hit testing use the
 * rectangles stored there. A failed calculation keeps the last value but marks the data invalid,
 * and the box then shows a message. The inherited look number FMyShape holds the count of digits.
 * Loading only fills the fields, and AfterLoading compiles the term and computes it.
 */
#include "model/GTermObj.h"

#include "math/MathBasics.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>
#include <numbers>

namespace planora {

namespace {
constexpr int TermInfoEntry = 55;
constexpr int InvalidValueMsg = 10;
constexpr int RotationMapType = 4;

// Registers the texts before each lookup. Layout and drawing both come here for an invalid term,
// so the registration has to bear repeated calls.
QString InvalidValueText()
{
    RegisterNumberTexts();
    return MsgTexts(InvalidValueMsg);
}

QString BoolText(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}

// show_name and show_term are on when the attribute is missing.
bool TrueUnlessFalse(const pugi::xml_node& DE, const char* name)
{
    return !xml::HasAttr(DE, name) || xml::IsTrueText(xml::Attr(DE, name));
}
} // namespace

void TGTermObj::Init(TGeoObjListe* iObjList, const QString& iTermStr, const QString& iCommentStr, bool iShowTerm,
                     bool iis_visible)
{
    TGeoObj::Init(iObjList, iis_visible);
    PlaceAtFreePlace();
    NumWidth = 150;
    NumHeight = 32;
    // The look number is the digit count here, and it must be set before SetNewTerm, whose layout
    // already formats the value.
    FMyShape = Settings().TermDigits;
    LastDist = NumberMissed;
    SetNewTerm(iTermStr);
    FShowTerm = iShowTerm;
    FComment = iCommentStr;
    // SetNewTerm has laid out the box without the comment and the new formula flag, so the layout
    // runs once more.
    UpdateParams();
}

void TGTermObj::WriteDeciDigits(int Value)
{
    ChangeLayout(FMyShape, Value);
}

void TGTermObj::WriteOutFormat(int Value)
{
    ChangeLayout(FOutFormat, Value);
}

void TGTermObj::WriteShowTerm(bool Value)
{
    ChangeLayout(FShowTerm, Value);
}

void TGTermObj::SetNewTerm(const QString& ts)
{
    // Erasing needs the old ObjRect, which UpdateParams replaces, so it has to come before the
    // term changes.
    EraseIt();
    FTerm.SetNew(ts, Rad);
    UpdateParams();
    DrawIt();
}

QString TGTermObj::GetTermString() const
{
    return EscapeXMLText(FTerm.Source());
}

QString TGTermObj::GetHTMLString() const
{
    return FTerm.Html(false);
}

QString TGTermObj::GetValueStr() const
{
    // FValue itself stays in radians; only this copy is converted. A value of pi/2 is shown as 90
    // in degrees and as one half in multiples of pi.
    double v = FValue;
    if (FOutFormat == tofDegrees)
        v = Rad2Deg(FValue);
    else if (FOutFormat == tofPiMultiple)
        v = FValue / std::numbers::pi;
    const int digits = std::clamp(DeciDigits(), 2, 18);
    QString s;
    // Values within Eps of zero would otherwise appear as rounding noise in exponent form. The
    // choice of form uses the converted value, so an angle of 0.001 radians, about 0.057 degrees,
    // is still written in the general form.
    if (std::abs(v) <= Eps)
        s = QStringLiteral(" 0 ");
    else if (std::abs(v) < 0.01)
        s = FloatToStrF(v, FloatFormat::Exponent, digits, 1);
    else
        s = FloatToStrF(v, FloatFormat::General, digits, 0);
    if (FOutFormat == tofDegrees) {
        // The zero text ends in a blank, which would separate the number from its degree sign.
        while (s.endsWith(QLatin1Char(' ')))
            s.chop(1);
        s += QStringLiteral("° ");
    } else if (FOutFormat == tofPiMultiple) {
        s += QStringLiteral("π");
    }
    return s;
}

bool TGTermObj::IsEstimated() const
{
    return FTerm.Term().is_estimated();
}

bool TGTermObj::ReadIsVisible() const
{
    // Validity does not matter: a term that cannot be computed shows the invalid message. Only
    // objects in the valid part of the drawing are shown (deleted ones wait there for undo).
    if (!HasBit(gsShowsAlways | gsShowsOnlyNow) || !IsInValidPart())
        return false;
    // An object shown only for the moment bypasses the group filter, and a drawing without a group
    // list has no filter at all.
    return HasBit(gsShowsOnlyNow) || !ObjList->GroupList || ObjList->GroupList->IsGroupVis(FGroups);
}

QString TGTermObj::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("T"));
}

bool TGTermObj::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || !GO->IsA<TGTermObj>())
        return false;
    const auto* other = static_cast<const TGTermObj*>(GO);
    // Equal constants are kept apart: each shows a number the user typed on purpose.
    return FTerm.HasSameDataAs(other->FTerm) && !FTerm.IsConst();
}

bool TGTermObj::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_TERM_OBJECT || TGNumber::IsCompatibleWith(ClassGroupId);
}

void TGTermObj::Recalculate()
{
    try {
        // Calculating into a copy keeps FValue at its last good result when the term fails or
        // throws.
        double v = FValue;
        const bool ok = FTerm.Calculate(0.0, v);
        if (ok)
            FValue = v;
        WriteDataValid(ok);
    } catch (const std::exception&) {
        WriteDataValid(false);
    }
}

// While the mouse drags this box only its anchor moves and the value is left alone, since a change
// of place does not alter the term. The layout follows in both cases.
void TGTermObj::UpdateParams()
{
    if (IsVisible() && ObjList && ObjList->DraggedObj() == this)
        FollowMouse();
    else
        Recalculate();
    UpdateScreenCoords();
}

bool TGTermObj::ValueShown() const
{
    return DataValid() && FTerm.IsOkay();
}

// The parts join only where something precedes them. Name T1, term a+b and comment sum give "T1 =
// a+b  {sum}"; the comment alone appears without braces.
QString TGTermObj::BuildTextLine() const
{
    QString line;
    if (FShowName)
        line = GetFormattedName();
    if (FShowTerm) {
        const QString term = UnicodeToSymbolHTML(GetTermString());
        line = line.isEmpty() ? term : line + QStringLiteral(" = ") + term;
    }
    if (!FComment.isEmpty())
        line = line.isEmpty() ? FComment : line + QStringLiteral("  {") + FComment + QLatin1Char('}');
    return line;
}

void TGTermObj::UpdateScreenCoords()
{
    if (ObjList == nullptr)
        return;
    ObjList->GetWinCoords(X, Y, scrx, scry);
    const double S = ObjList->ScaleFactor();
    TCanvas* canvas = ObjList->TargetCanvas();
    // The font must be set before the text is measured below, or the widths would belong to
    // whatever font the canvas last used.
    if (canvas)
        ApplyBoxFont(*canvas, FMyColour);
    const bool withLine = FShowName || FShowTerm || !FComment.isEmpty();
    NumWidth = Round((withLine ? 150 : 75) * S);
    NumHeight = Round((withLine ? 32 : 16) * S);
    CommentOutStr = withLine ? BuildTextLine() : QString();
    const QString value = ValueShown() ? GetValueStr() : InvalidValueText();
    // Tags take no room on the sheet, so the width is taken from the bare text.
    const QString plainLine = StripHTMLTags(CommentOutStr);
    MinimalWidth = 0;
    int needed = 0;
    if (canvas) {
        MinimalWidth = std::max(canvas->TextWidth(value), canvas->TextWidth(plainLine));
        needed = (withLine ? 2 * canvas->TextHeight(plainLine) : canvas->TextHeight(QStringLiteral("My"))) + 5;
    }
    // MinimalWidth stays without the margin because DrawIt centres the line by it. At scale 1 a
    // text 200 pixels wide widens the box from 150 to 210, which leaves 5 pixels on each side.
    if (NumWidth - 10 < MinimalWidth)
        NumWidth = MinimalWidth + 10;
    NumHeight = std::max(NumHeight, needed);
    ObjRect = TRect(scrx, scry, scrx + NumWidth, scry + NumHeight);
    // With a line the box is split in half: at a height of 32 the line takes 0 to 16 and the value
    // 18 to 32.
    if (withLine) {
        CommentRect = TRect(scrx, scry, scrx + NumWidth, scry + NumHeight / 2);
        ValRect = TRect(scrx, CommentRect.Bottom + 2, ObjRect.Right, ObjRect.Bottom);
    } else {
        CommentRect = TRect();
        ValRect = ObjRect;
    }
}

void TGTermObj::DrawIt()
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr || !IsVisible())
        return;
    PrepareDrawing(true);
    TCanvas& c = *canvas;
    c.Rectangle(ObjRect);
    if (!CommentOutStr.isEmpty())
        DrawHTMLText(c, ObjRect.Left + (NumWidth - MinimalWidth) / 2, ObjRect.Top + Round(ObjList->ScaleFactor()),
                     CommentOutStr);
    if (ValueShown()) {
        DrawCenteredHTML(c, GetValueStr(), ValRect);
        return;
    }
    const QString msg = InvalidValueText();
    c.TextOut((ValRect.Left + ValRect.Right - c.TextWidth(msg)) / 2,
              (ValRect.Top + ValRect.Bottom - c.TextHeight(msg)) / 2, msg);
}

// Covers the box at the stored ObjRect, so it must run before a new layout moves that rectangle,
// and while the object still counts as visible.
void TGTermObj::EraseIt()
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr || !IsVisible())
        return;
    PrepareDrawing(false);
    canvas->Rectangle(ObjRect);
}

void TGTermObj::Invalidate()
{
    FTerm.UnregisterParents();
    TGNumber::Invalidate();
}

// The parent links dropped by Invalidate are restored first. The value is computed last, as the
// parents may have changed in the meantime.
void TGTermObj::Revalidate()
{
    FTerm.RegisterParents();
    TGNumber::Revalidate();
    UpdateParams();
}

// Old_Data is a stack: the base part goes in first and RestoreState takes everything out in
// reverse order. A new field needs its push and its pop at mirrored places, with the same type.
void TGTermObj::SaveState()
{
    TGNumber::SaveState();
    Old_Data.push(FValue);
    Old_Data.push(static_cast<std::uint8_t>(FShowTerm));
    Old_Data.push(static_cast<std::uint8_t>(FTerm.Term().status));
}

void TGTermObj::RestoreState()
{
    // The status byte must lie on top. If the size does not match, nothing is popped here and the
    // base part is restored alone.
    if (Old_Data.Count() >= 3 && Old_Data.TopSize() == 1) {
        std::uint8_t status = 0, showTerm = 0;
        Old_Data.pop(status);
        Old_Data.pop(showTerm);
        Old_Data.pop(FValue);
        // A stored number above tbOkay is cut to tbOkay before the cast, so the status stays
        // within the known values.
        FTerm.Term().status = static_cast<tbStatTyp>(std::min<int>(status, tbOkay));
        FShowTerm = showTerm != 0;
    }
    TGNumber::RestoreState();
}

void TGTermObj::AfterLoading(bool FromXML)
{
    TGNumber::AfterLoading(FromXML);
    // The term of a rotation is its angle: old degree terms are converted as angles.
    bool isAngleTerm = false;
    for (int i = 0; i < Children.Count() && !isAngleTerm; ++i)
        if (const TGeoObj* c = Children[i]; c && c->IsA<TGTransformation>())
            isAngleTerm = static_cast<const TGTransformation*>(c)->fType == RotationMapType;
    // Compiling has to wait until the whole drawing is loaded, because the search above needs the
    // children. The value left at 0 by the loaders is computed right after it.
    FTerm.CompileAfterLoading(isAngleTerm, Parent.IsEmpty());
    Recalculate();
}

// Compares in window pixels, as ObjRect is a screen rectangle. The result also stays in LastDist,
// which GetMatchingCursor reads, so this must run first for the current mouse position.
double TGTermObj::Dist(double xm, double ym)
{
    LastDist = NumberMissed;
    if (ObjList == nullptr)
        return LastDist;
    int wx = 0, wy = 0;
    ObjList->GetWinCoords(xm, ym, wx, wy);
    if (ObjRect.Contains(wx, wy))
        LastDist = NumberHitBox;
    return LastDist;
}

int TGTermObj::GetMatchingCursor(TPoint /*mpt*/) const
{
    return LastDist <= Settings().CatchDistance ? NumberCursorHand : NumberCursorArrow;
}

double TGTermObj::GetValue(int selector) const
{
    // Hands out the raw value whatever the output format: a box that shows 90 degrees still
    // answers about 1.5708.
    return selector == gvValue ? FValue : TGNumber::GetValue(selector);
}

void TGTermObj::RebuildTermStrings()
{
    // The drawing repaints once after all its terms are rebuilt.
    FTerm.Rebuild();
    UpdateParams();
}

bool TGTermObj::HasBuggyTerm() const
{
    return FTerm.IsBuggy();
}

// The term is rebuilt and computed before the base method places the box, so that the layout there
// measures the current value.
void TGTermObj::ReDimData()
{
    FTerm.Rebuild();
    Recalculate();
    TGNumber::ReDimData();
}

QString TGTermObj::GetInfo() const
{
    RegisterNumberTexts();
    QString s = Format(ObjInfoTexts(TermInfoEntry), {GetHTMLString()});
    InsertNameOf(this, s);
    return s;
}

void TGTermObj::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGNumber::LoadContextMenuEntriesInto(Menu);
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Term editieren..."), CMD_EDIT_TERM, [this](int tag) { PopupItemClick(tag); });
}

pugi::xml_node TGTermObj::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGNumber::CreateObjNode(ListNode);
    // The look number holds the digits; the common part writes some looks in a folded form, so
    // the digits are set here as they are.
    pugi::xml_node look = node.child("appearance");
    if (!look)
        look = node.prepend_child("appearance");
    if (pugi::xml_attribute shape = look.attribute("shape"))
        shape.set_value(DeciDigits());
    else
        xml::SetAttrInt(look, "shape", DeciDigits());
    xml::SetAttr(node, "show_name", BoolText(FShowName));
    xml::SetAttr(node, "show_term", BoolText(FShowTerm));
    xml::SetAttrInt(node, "show_format", FOutFormat);
    WritePositionNode(node);
    pugi::xml_node value = node.append_child("value");
    FTerm.WriteXml(value, "term", TermXmlForm::Attribute);
    if (!FComment.isEmpty())
        xml::SetAttr(value, "comment", FComment);
    return node;
}

void TGTermObj::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGNumber::CreateFromDomData(iObjList, DE);
    FShowName = TrueUnlessFalse(DE, "show_name");
    FShowTerm = TrueUnlessFalse(DE, "show_term");
    FOutFormat = xml::AttrInt(DE, "show_format", tofPlain);
    ReadPositionNode(DE);
    const pugi::xml_node value = DE.child("value");
    FComment = xml::Attr(value, "comment");
    // A term that cannot be read becomes an empty source in the same angle mode, so the object
    // still loads.
    if (!FTerm.ReadXml(value, "term", TermXmlForm::Attribute, FTerm.DefAngleMode()))
        FTerm.SetSource(QString(), FTerm.DefAngleMode());
    // Looks below 2 cannot be digit counts and give way to the setting.
    if (FMyShape < 2)
        FMyShape = Settings().TermDigits;
    FValue = 0.0;
    LastDist = NumberMissed;
}

void TGTermObj::Load(TLegacyReader& /*S*/, TGeoObjListe* /*iObjList*/)
{
    NoOldestGenerationRecord();
}

void TGTermObj::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    ReadGeoObjRecord32(*this, R, iObjList);
    LoadLegacyData(R);
}

// The fields follow each other without names, so the order of the reads is the file format. The
// common part must already have been read by Load32.
void TGTermObj::LoadLegacyData(TValueReader& R)
{
    scrx = R.ReadInteger();
    scry = R.ReadInteger();
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
    // Older files lack the comment and the text line of their time, and the flag of the formula.
    const qsizetype beforeTexts = R.Position();
    try {
        FComment = R.ReadString();
        (void)R.ReadString();   // the text line is built anew
    } catch (const EStreamError&) {
        // The first string may have been read before the second one failed. Both are given up, and
        // reading goes on with the box size from the remembered place.
        R.SetPosition(beforeTexts);
        FComment.clear();
    }
    NumWidth = R.ReadInteger();
    NumHeight = R.ReadInteger();
    ObjRect = TRect(scrx, scry, scrx + NumWidth, scry + NumHeight);
    int k = 0;
    const qsizetype beforeFlag = R.Position();
    try {
        k = R.ReadInteger();
    } catch (const EStreamError&) {
        R.SetPosition(beforeFlag);
    }
    // The flag is inverted: 0 shows the formula. A file without it leaves k at 0 and so shows the
    // formula too.
    FShowTerm = k == 0;
    FShowName = R.ReadBoolean();
    ReadTermRecord32(R, FTerm.Term(), ObjList);
    if (FMyShape < 2)
        FMyShape = Settings().TermDigits;
    FValue = 0.0;
    LastDist = NumberMissed;
}

} // namespace planora
