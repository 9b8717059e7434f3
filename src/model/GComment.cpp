#include "model/GComment.h"

#include "model/GeoObjListe.h"
#include "model/TextObjTexts.h"
#include "platform/Errors.h"
#include "platform/ResourceStrings.h"
#include "support/TextHelpers.h"

namespace planora {

namespace {
const QString MarkerMore = QStringLiteral("[ <font face=\"Symbol\">\u00DF</font> ]");
const QString MarkerLess = QStringLiteral("[ <font face=\"Symbol\">\u00DD</font> ]");
constexpr int MarkerLength = 5;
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

void TGComment::WriteHTMLText(const QString& Value)
{
    QString html = Value;
    const int old = paraCount;
    paraCount = CountHRParagraphs(html);
    FHTMLText = html;
    if (paraCount < 1)
        paraVisNum = 0;
    else if (paraVisNum > paraCount)
        paraVisNum = paraCount;
    else if (paraVisNum == 0)
        paraVisNum = 1;
    (void)old;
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
        if (s == TOutputStatus::outPreview || s == TOutputStatus::outPrinter || s == TOutputStatus::outFile)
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
}

void TGComment::Collapse()
{
    if (paraCount <= 0)
        return;
    paraVisNum = 1;
    EraseIt();
    RenderToBitmaps();
}

QString TGComment::GetInfo() const
{
    RegisterTextObjTexts();
    return ResStr(RS_TextBoxInfo);
}

} // namespace planora
