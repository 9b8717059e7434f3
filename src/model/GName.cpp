#include "model/GName.h"

#include "model/GComment.h"
#include "model/TextObjTexts.h"

#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"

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
    RenderWin = NameRenderSize;
    rConst = irConst;
    sConst = isConst;
    iGO->UpdateNameCoordsIn(this);
    x_Offset = y_Offset = 0;
    PatchStatus(Status() | 0x3200);
    UpdateParams();
}

TGName::~TGName()
{
    if (TGeoObj* owner = Owner()) {
        owner->SetStatusBits(gsHasNameObj, false);
    }
}

bool TGName::ReadIsVisible() const
{
    const TGeoObj* owner = Owner();
    return TGTextObj::ReadIsVisible() && owner && owner->IsVisible() &&
           (owner->ShowNameInNameObj() || owner->ShowDataInNameObj());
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
    if (BMPText->isNull() && !FHTMLText.isEmpty())
        RenderToBitmaps();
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
    RenderWin = NameRenderSize;
}

void TGName::AfterLoading(bool FromXML)
{
    TGeoObj* owner = Owner();
    if (FHTMLText.isEmpty() && owner) {
        FHTMLText = owner->Name();
        rConst = 0.5;
        sConst = 0.0;
    }
    TGTextObj::AfterLoading(FromXML);
    if (owner && std::fabs(rConst) <= 1e-9 && std::fabs(sConst) <= 1e-9) {
        owner->SetNewNameParamsIn(this);
        owner->SetStatusBits(gsHasNameObj, true);
    }
}

} // namespace planora
