#include "model/GName.h"

#include "model/GComment.h"
#include "model/TextObjTexts.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/LegacyStream.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/DrawPrimitives.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {
std::unique_ptr<TGeoObj> MakeLabel(TGeoObj& owner, double r, double s)
{
    auto label = std::make_unique<TGName>();
    label->Init(owner.ObjList, &owner, r, s);
    return label;
}
} // namespace

void RegisterNameLabels()
{
    TGeoObj::SetNameLabelFactory(&MakeLabel);
    RegisterTextObjTexts();
    ClassRegistry<TGeoObj>& reg = GeoClassRegistry();
    reg.Register<TGName>();
    reg.Register<TGComment>();
}

TPoint TGName::NameRenderSize() { return {Settings().NameRenderWidth, Settings().NameRenderHeight}; }

void TGName::Init(TGeoObjListe* iObjList, TGeoObj* iGO, double irConst, double isConst)
{
    TGTextObj::Init(iObjList, false);
    if (iGO == nullptr)
        return;
    // The owner's formatted name is taken before the link exists, else it would ask this label.
    const QString formattedName = iGO->GetFormattedName();
    BecomesChildOf(iGO);
    iGO->SetStatusBits(gsHasNameObj, true);
    const bool black = iGO->IsKindOf("TGPolygon") || !Settings().AutoNameColour;
    FMyColour = black ? clBlack : iGO->MyColour();
    FHTMLText = formattedName;
    // Laid out in the same area as a label read from a file, so that a saved label reads back
    // with the same size.
    RenderWin = NameRenderSize();
    rConst = irConst;
    sConst = isConst;
    iGO->UpdateNameCoordsIn(this);
    x_Offset = y_Offset = 0;
    PatchStatus(Status() | 0x3200);
    UpdateParams();
}

TGName::~TGName()
{
    if (TGeoObj* owner = Owner())
        owner->SetStatusBits(gsHasNameObj, false);
}

bool TGName::ReadIsVisible() const
{
    const TGeoObj* owner = Owner();
    return TGTextObj::ReadIsVisible() && owner && owner->IsVisible() &&
           (owner->ShowNameInNameObj() || owner->ShowDataInNameObj());
}

bool TGName::OwnerShowsData() const
{
    const TGeoObj* owner = Owner();
    return owner && owner->ShowDataInNameObj();
}

void TGName::WriteShowsAlways(bool Value)
{
    TGTextObj::WriteShowsAlways(Value);
    // A hidden label shows no data; without the name as well the owner frees it.
    if (!ShowsAlways())
        if (TGeoObj* owner = Owner())
            owner->WriteShowDataInNameObj(false);
}

void TGName::WriteIsGrouped(bool Value)
{
    SetBit(gsGrouped, Value);
}

void TGName::AddToGroup(int GroupMask)
{
    const TGeoObj* owner = Owner();
    if (owner && (owner->Groups() & GroupMask) != 0)
        return;
    TGTextObj::AddToGroup(GroupMask);
}

void TGName::VirtualizeCoords()
{
    if (TGeoObj* owner = Owner())
        owner->SetNewNameParamsIn(this);
}

QString TGName::GetFormattedName() const
{
    return FHTMLText.isEmpty() ? TGTextObj::GetFormattedName() : FHTMLText;
}

QString TGName::ShownText() const
{
    if (!OwnerShowsData())
        return FHTMLText;
    const TGeoObj* owner = Owner();
    const QString data = owner->GetDataStr();
    return owner->ShowNameInNameObj() ? FHTMLText + u' ' + data : data;
}

bool TGName::MayPutOffRendering() const
{
    // A text sized from its own extent changes RenderWin, which is saved: that is rendered now.
    return !FHTMLText.isEmpty() && (RenderWin.x > 0 || RenderWin.y > 0);
}

void TGName::DrawIt()
{
    if (!IsVisible() || !ObjList || !ObjList->TargetCanvas())
        return;
    EnsureRendered();
    if (OwnerShowsData()) {
        // Data change with every move: drawn straight onto the canvas, not cached.
        PrepareDrawing(true);
        TCanvas& canvas = *ObjList->TargetCanvas();
        const QString text = ShownText();
        const int right = DrawHTMLText(canvas, OutRect.Left, OutRect.Top, text);
        OutRect.Right = std::max(right, OutRect.Left);
        OutRect.Bottom = OutRect.Top + canvas.TextHeight(StripHTMLTags(text));
    } else {
        if (BMPTextAND->width() == 0) {
            if (FHTMLText.isEmpty() && !Name().isEmpty())
                FHTMLText = QStringLiteral("<font face=\"%1\" size=\"%2\">%3</font>")
                                .arg(ObjList->StartFont.Name)
                                .arg(ObjList->StartFont.Size)
                                .arg(Name());
            RenderToBitmaps();
        }
        TGTextObj::DrawIt();
    }
    ExportRect = OutRect;
}

void TGName::DrawForOutput()
{
    if (!IsVisible() || !ObjList)
        return;
    // The screen's rows scaled, as the screen lays them out: laid out anew in the output's fonts,
    // a label that just fits on the screen would break into two rows at some scales.
    if (!OwnerShowsData()) {
        TGTextObj::DrawForOutput();
        return;
    }
    PrepareDrawing(true);
    UpdateScreenCoords();
    // Printouts and exports show the name with the data, whether or not the name is shown, in the
    // one row the screen draws the data in.
    const int unbounded = Settings().MaxGDICoord;
    PaintAsOnScreen(FHTMLText + u' ' + Owner()->GetDataStr(), OutRect.Left, OutRect.Top, {unbounded, unbounded});
}

void TGName::Invalidate()
{
    TGTextObj::Invalidate();
    if (TGeoObj* owner = Owner())
        owner->SetStatusBits(gsHasNameObj, false);
}

// The label keeps the "_" of its invalidation: only the owner's link comes back.
void TGName::Revalidate()
{
    if (TGeoObj* owner = Owner())
        owner->SetStatusBits(gsHasNameObj, true);
    UpdateParams();
    if (IsVisible())
        DrawIt();
}

void TGName::RebuildPointers()
{
    if (ObjList == nullptr)
        return;
    Parent.ResolveGeoNums(*ObjList);
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* p = Parent[i]; p && p != this)
            p->Children.Insert(0, this);
}

void TGName::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    RegisterTextObjTexts();
    Menu.Clear();
    auto click = [this](int t) { PopupItemClick(t); };
    Menu.Add(ResStr(RS_NameHide), CMD_HIDE_OBJECT, click);
    Menu.Add(ResStr(RS_NameEdit), CMD_NAME_OBJECT, click);
    Menu.Add(ResStr(RS_TextBoxColour), CMD_CHOOSE_COLOUR, click);
}

QString TGName::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("Name"));
}

void TGName::BecomesChildOf(TGeoObj* GO)
{
    if (GO == nullptr)
        return;
    TGTextObj::BecomesChildOf(GO);
    // The label is always its owner's first child.
    const int at = GO->Children.IndexOf(this);
    if (at > 0)
        GO->Children.Move(at, 0);
}

void TGName::UpdateParams()
{
    if (ObjList && ObjList->IsLoading())
        return;
    TGeoObj* owner = Owner();
    WriteDataValid(owner && owner->DataValid());
    if (!DataValid())
        return;
    if (IsMoving() && ObjList) {
        ScreenPosFromMouse();
        owner->SetNewNameParamsIn(this);
    } else
        owner->UpdateNameCoordsIn(this);
    if (BMPText->isNull() && !FHTMLText.isEmpty()) {
        if (MayPutOffRendering())
            PutOffRendering();
        else
            RenderToBitmaps();
    }
    UpdateScreenCoords();
}

void TGName::UpdateScreenCoords()
{
    TGTextObj::UpdateScreenCoords();
    const TGeoObj* owner = Owner();
    if (!DataCanShow() && ((owner && owner->ShowDataInNameObj()) || !FHTMLText.isEmpty()))
        SetDataCanShow(true);
}

void TGName::InitMoving(int xm, int ym)
{
    TGTextObj::InitMoving(xm, ym);
}

QString TGName::GetInfo() const
{
    RegisterModelTexts();
    QString info = ResStr(RS_NameLabelInfoPrefix);
    InsertNameOf(Owner(), info);
    return info;
}

void TGName::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGTextObj::CreateFromDomData(iObjList, DE);
    RenderWin = NameRenderSize();
}

void TGName::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGTextObj::Load(S, iObjList);
    LoadAnchoredPlace(S);
    x_Offset = y_Offset = 0;
    RenderWin = NameRenderSize();
    SetDataCanShow(true);
}

void TGName::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGTextObj::Load32(R, iObjList);
    // A label shows one line.
    FHTMLText = HTMLBreaksToBlanks(FHTMLText);
    RenderWin = NameRenderSize();
}

void TGName::AfterLoading(bool FromXML)
{
    TGeoObj* owner = Owner();
    if (FHTMLText.isEmpty() && owner) {
        FHTMLText = owner->Name();
        rConst = 0.5;
        sConst = 0.0;
        // Such labels come from old files that kept screen positions in X, Y.
        if (ObjList)
            ObjList->GetLogCoords(ClampedRound(X), ClampedRound(Y), X, Y);
    }
    TGTextObj::AfterLoading(FromXML);
    if (owner && std::fabs(rConst) <= 1e-9 && std::fabs(sConst) <= 1e-9) {
        owner->SetNewNameParamsIn(this);
        owner->SetStatusBits(gsHasNameObj, true);
    }
}

} // namespace planora
