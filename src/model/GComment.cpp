#include "model/GComment.h"

#include "math/MathBasics.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "model/TextObjTexts.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/LegacyRecords.h"
#include "support/RtfToHtml.h"
#include "support/TextHelpers.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace planora {

namespace {
const QString MarkerMore = QStringLiteral("[ <font face=\"Symbol\">\u00DF</font> ]");
const QString MarkerLess = QStringLiteral("[ <font face=\"Symbol\">\u00DD</font> ]");
constexpr int MarkerLength = 5;
// Free pixels below the last line of a box the marker made taller (as the editor leaves them).
constexpr int MarkerLineMargin = 3;
// The commands of binding and releasing a text box (the command table's numbers).
constexpr int CursorArrowId = -2;
constexpr int CursorHandId = 1;

// A stored text with every font size held to the sizes the text-box editor offers: a size from a
// file may ask for anything.
QString WithEditorFontSizes(const QString& html)
{
    static const QRegularExpression sizeAttr(QStringLiteral("(<\\s*font\\b[^>]*?\\bsize\\s*=\\s*\"?)(\\d+)"),
                                             QRegularExpression::CaseInsensitiveOption);
    const TIntRange sizes = OptionRanges.TextBoxFontSize;
    QString out;
    qsizetype done = 0;
    for (auto it = sizeAttr.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        bool ok = false;
        const qlonglong size = m.captured(2).toLongLong(&ok);
        if (ok && size >= sizes.Low && size <= sizes.High)
            continue;
        out += QStringView(html).mid(done, m.capturedStart(2) - done);
        out += QString::number(ok && size < sizes.Low ? sizes.Low : sizes.High);
        done = m.capturedEnd(2);
    }
    return done == 0 ? html : out + html.mid(done);
}
} // namespace

void TGComment::Init(TGeoObjListe* iObjList, int iColor, TPoint iOrg)
{
    TGTextObj::Init(iObjList, true);
    const bool known = iColor >= 0 && iColor < static_cast<int>(StdColours.size());
    FMyColour = known ? StdColours[static_cast<std::size_t>(iColor)] : clBlack;
    scrx = iOrg.x;
    scry = iOrg.y;
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
    OutRect = TRect(scrx, scry, scrx, scry);
    x_Offset = y_Offset = 0;
    UpdateParams();
}

QString TGComment::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("tb"));
}

bool TGComment::HasSameDataAs(const TGeoObj* /*GO*/) const
{
    return false;
}

bool TGComment::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_TEXTBOX || TGTextObj::IsCompatibleWith(ClassGroupId);
}

bool TGComment::IsDynamic() const
{
    return paraCount > 0 || (FormatText && !FormatText->LinkList().isEmpty());
}

void TGComment::SetParagraphText(const QString& Value)
{
    QString html = Value;
    paraCount = CountHRParagraphs(html);
    FHTMLText = html;
    if (paraCount < 1)
        paraVisNum = 0;
    else if (paraVisNum > paraCount)
        paraVisNum = paraCount;
    else if (paraVisNum == 0)
        paraVisNum = 1;
}

void TGComment::WriteHTMLText(const QString& Value)
{
    SetParagraphText(Value);
    RenderToBitmaps();
}

QString TGComment::GetVisibleText(int count) const
{
    if (count <= 0 || count >= paraCount)
        return FHTMLText;
    int at = -1;
    for (int k = 0; k < count; ++k) {
        at = IndexOfNoCase(FHTMLText, QStringLiteral("<hr>"), at + 1);
        if (at < 0)
            return FHTMLText;
    }
    const int visible = FindVisibleCharAfter(FHTMLText, at + 4);
    return visible < 0 ? FHTMLText : FHTMLText.left(visible);
}

void TGComment::RenderToBitmaps()
{
    if (!BMPText)
        return;
    if (paraCount <= 0) {
        RenderHtml(GetVisibleText(paraVisNum));
        return;
    }
    GEO_ASSERT(paraVisNum >= 1, "GComment", "paraVisNum = 0  trotz  paraCount > 0!");
    if (RenderWin.x <= 0 && RenderWin.y <= 0 && paraVisNum < paraCount) {
        // An area sized from the text is sized from all paragraphs, so that the later ones are
        // not cut off when they are shown.
        const int shown = paraVisNum;
        paraVisNum = paraCount;
        RenderDivided();
        paraVisNum = shown;
    }
    RenderDivided();
    // The editor sizes a box to the edited text, which has no marker line of its own: the area
    // grows to hold every line it shows, so that the marker is seen and clicked whole.
    if (FormatText && RenderWin.y > 0 && FormatText->GetHeight() > RenderWin.y) {
        RenderWin.y = FormatText->GetHeight() + MarkerLineMargin;
        RenderDivided();
    }
}

void TGComment::RenderDivided()
{
    // The marker goes at the start of the last line, in blue, with its link tag; the blank, the
    // arrow and the second blank are underlined.
    const bool more = paraVisNum < paraCount;
    const int tag = more ? LinkTagExpand : LinkTagCollapse;
    RenderHtml(GetVisibleText(paraVisNum), [&](TFormatText& text) {
        const int line = std::max(0, text.Lines() - 1);
        text.InsertHTMLText(TPoint(0, line), more ? MarkerMore : MarkerLess);
        TFormatFont f;
        f.Color = clBlue;
        f.Tag = tag;
        text.ChangeFont({TPoint(0, line), TPoint(MarkerLength, line)}, f, fcTag | fcColor);
        f.SetStyleBit(fsUnderline, true);
        text.ChangeFont({TPoint(1, line), TPoint(4, line)}, f, fcUnderline);
    }, tag);
}

void TGComment::UpdateParams()
{
    if (ObjList && ObjList->IsLoading())
        return;
    WriteDataValid(true);
    if (IsMoving() && ObjList)
        ScreenPosFromMouse();
    else if (TGeoObj* owner = Owner()) {
        owner->UpdateNameCoordsIn(this);
        WriteDataValid(owner->DataValid());
    } else if (ObjList) {
        const TOutputStatus s = ObjList->OutputStatus();
        // In every output the box keeps its place relative to the drawing, which the output
        // may scale; only the screen keeps its screen place.
        if (s != TOutputStatus::outScreen && s != TOutputStatus::outNone)
            ObjList->GetWinCoords(X, Y, scrx, scry);
        else
            ObjList->GetLogCoords(scrx, scry, X, Y);
    }
    UpdateScreenCoords();
}

int TGComment::GetLinkTagFromWinPos(TPoint wpos) const
{
    if (!FormatText)
        return 0;
    const TPoint at = FormatText->GetCharInPos(TPoint(wpos.x - scrx, wpos.y - scry));
    const TCharacter* c = FormatText->GetCharacter(at);
    return c ? c->Font().Tag : 0;
}

TRect TGComment::MarkerRect() const
{
    if (!FormatText || paraCount <= 0 || FormatText->Lines() == 0)
        return {};
    const int line = FormatText->Lines() - 1;
    if (FormatText->CharactersInLine(line) == 0)
        return {};
    TRect r = FormatText->GetCharPosition(TPoint(0, line));
    const TRect last = FormatText->GetCharPosition(TPoint(std::min(MarkerLength, FormatText->CharactersInLine(line)) - 1, line));
    r.Right = last.Right;
    r.Bottom = std::max(r.Bottom, last.Bottom);
    return TRect(r.Left + scrx, r.Top + scry, r.Right + scrx, r.Bottom + scry);
}

QString TGComment::GetLinkAddressFromTag(int ltag) const
{
    return FormatText ? FormatText->GetLinkAddress(ltag) : QString();
}

void TGComment::Expand()
{
    if (paraCount <= 0 || paraVisNum >= paraCount)
        return;
    ++paraVisNum;
    EraseIt();
    RenderToBitmaps();
    // The grown box keeps its lower edge inside the window.
    if (ObjList && ObjList->e2y() != 0.0) {
        const double h = BMPText->height() / std::fabs(ObjList->e2y()) + 0.5;
        if (Y - h < ObjList->yMin()) {
            Y = ObjList->yMin() + h;
            UpdateScreenCoords();
        }
    }
}

void TGComment::Collapse()
{
    if (paraCount <= 0)
        return;
    paraVisNum = 1;
    EraseIt();
    RenderToBitmaps();
    if (ObjList && Y > ObjList->yMax()) {
        Y = ObjList->yMax() - 0.5;
        UpdateScreenCoords();
    }
}

void TGComment::SetNewAbsolutePos(TPoint newPos)
{
    scrx = newPos.x;
    scry = newPos.y;
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
    if (TGeoObj* owner = Owner())
        owner->SetNewNameParamsIn(this);
    UpdateScreenCoords();
}

void TGComment::BecomesChildOf(TGeoObj* GO)
{
    TGTextObj::BecomesChildOf(GO);
    if (GO == nullptr || Owner() != GO)
        return;
    const bool vis = IsVisible();
    if (vis)
        EraseIt();
    // The box moves to the owner and keeps its offset from there (also while it is hidden, so
    // that it does not jump when shown).
    if (GO->IsA<TGParentObj>())
        SetNewAbsolutePos(static_cast<TGParentObj*>(GO)->GetAnchorPos(X, Y));
    SetNewRelativPos();
    if (vis)
        DrawIt();
}

void TGComment::Stops2BeChildOf(TGeoObj* GO)
{
    if (IsVisible()) {
        EraseIt();
        SetNewAbsolutePos({scrx + 15, scry + 15});
        DrawIt();
    }
    TGTextObj::Stops2BeChildOf(GO);
}

void TGComment::Rescale()
{
    if (Owner())
        UpdateParams();
    else if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
}

void TGComment::VirtualizeCoords()
{
    if (scrx != 0 || scry != 0 || std::fabs(X) + std::fabs(Y) <= 0.0)
        return;
    scrx = ClampedRound(X);
    scry = ClampedRound(Y);
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
}

void TGComment::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGTextObj::CreateFromDomData(iObjList, DE);
    SetParagraphText(WithEditorFontSizes(FHTMLText));
}

void TGComment::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGTextObj::Load(S, iObjList);
    X = S.ReadDouble();
    Y = S.ReadDouble();
    const int width = std::clamp(ReadStreamSmallInt(S), 0, MaxLegacyTextExtent);
    const int height = std::clamp(ReadStreamSmallInt(S), 0, MaxLegacyTextExtent);
    const int left = ClampedRound(X);
    const int top = ClampedRound(Y);
    OutRect = TRect(left, top, left + width, top + height);
    QString dropped;
    ReadStreamStr(S, 0, dropped);
    ReadStreamStr(S, 0, OldText);
    SetParagraphText(WithEditorFontSizes(RTFToHTML(OldText)));
    FMyColour = clBlack;
    RenderWin = TPoint{width, height};
}

void TGComment::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGTextObj::Load32(R, iObjList);
    SetParagraphText(WithEditorFontSizes(FHTMLText));
    FMyColour = clBlack;
}

void TGComment::AfterLoading(bool FromXML)
{
    TGTextObj::AfterLoading(FromXML);
    if (TGeoObj* owner = Owner())
        owner->SetNewNameParamsIn(this);
    else
        rConst = sConst = 0.0;
}

void TGComment::DrawForOutput()
{
    if (!IsVisible() || !ObjList)
        return;
    PrepareDrawing(true);
    UpdateScreenCoords();
    // The visible paragraphs without the marker, in the rows the screen breaks them into, each box
    // at its own screen size times the output's scale (a page's scale holds the printer's user scale).
    PaintAsOnScreen(GetVisibleText(paraVisNum), scrx, scry);
}

void TGComment::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    RegisterTextObjTexts();
    Menu.Clear();
    auto click = [this](int t) { PopupItemClick(t); };
    Menu.Add(ResStr(RS_TextBoxHide), CMD_HIDE_OBJECT, click);
    Menu.Add(ResStr(RS_TextBoxColour), CMD_CHOOSE_COLOUR, click);
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(ResStr(RS_TextBoxEdit), CMD_NAME_OBJECT, click);
    if (Owner())
        Menu.Add(ResStr(RS_TextBoxRelease), CMD_RELEASE_TEXTBOX, click);
    else
        Menu.Add(ResStr(RS_TextBoxBind), CMD_BIND_TEXTBOX, click);
}

int TGComment::GetMatchingCursor(TPoint mpt) const
{
    if (!OutRect.Contains(mpt) || GetLinkTagFromWinPos(mpt) != 0)
        return CursorArrowId;
    return CursorHandId;
}

void TGComment::GetDataFrom(const QString& editHtml, TPoint editSize)
{
    RenderWin = editSize;
    WriteHTMLText(editHtml);
    SetDataCanShow(DataValid());
    UpdateParams();
    if (ObjList)
        ObjList->IsDirty = true;
}

QString TGComment::GetInfo() const
{
    RegisterTextObjTexts();
    return ResStr(RS_TextBoxInfo);
}

} // namespace planora
