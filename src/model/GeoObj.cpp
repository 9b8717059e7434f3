/*
 * Implements the common behaviour of a drawing's objects: a graph in which each object lists its
 * parents and its children, with status bits deciding what is shown and how. Construction and Init
 * come first; the owning list then supplies numbers, unique names, coordinate conversion and the
 * canvas. Changes that show on screen erase under the old state, alter it, and draw under the new
 * one. Walks through descendants or ancestors use a local stack instead of recursion. Operations
 * that only a concrete class can carry out throw here, so a usable class has to override those its
 * callers reach.
 */
#include "model/GeoObj.h"
#include "model/MeasureTarget.h"

#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/TextHelpers.h"

#include <QVarLengthArray>
#include <cstring>
#include <unordered_set>

namespace planora {

namespace {
// Shared by all objects and null until SetNameLabelFactory is called; until then SetNewName
// changes names but makes no labels.
TGeoObj::NameLabelFactory g_nameLabelFactory = nullptr;
} // namespace

ClassRegistry<TGeoObj>& GeoClassRegistry()
{
    // A function-local static is built on the first call, so units that register classes during
    // start-up find it ready whatever order they are initialised in.
    static ClassRegistry<TGeoObj> registry;
    return registry;
}

void TGeoObj::SetNameLabelFactory(NameLabelFactory factory) noexcept
{
    g_nameLabelFactory = factory;
}

TGeoObj::~TGeoObj()
{
    UnlinkAll();
}

// Removes this object from the lists of its relatives before emptying its own, because they hold
// plain pointers that would dangle after destruction. A link to itself is skipped in the loops and
// disappears with the two Clear calls.
void TGeoObj::UnlinkAll() noexcept
{
    // Parent entries that are numbers (prototypes, unresolved readers' lists) link nothing.
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* p = Parent[i]; p && p != this)
            p->Children.RemoveAll(this);
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* c = Children[i]; c && c != this)
            c->Parent.RemoveAll(this);
    Parent.Clear();
    Children.Clear();
}

void TGeoObj::Init(TGeoObjListe* iObjList, bool iis_visible)
{
    // The list has to be set before the name: GetDefaultName is virtual and usually asks
    // GetUniqueName, which looks at ObjList. Without a list the number is 0 and the base default
    // name comes out as "go1".
    ObjList = iObjList;
    FGeoNum = iObjList ? iObjList->GetNextGeoNum() : 0;
    if (iObjList == nullptr || !iObjList->DefersDefaultNames())
        AssignName(GetDefaultName());
    FXMLTypeName = &ElementNameOf(GetClassInfo());
    FStatus = iis_visible ? gsNewVisible : gsNewHidden;
    FMyColour = 0;
    FMyPenStyle = psSolid;
    FMyBrushStyle = bsClear;
    FMyShape = 1;
    FMyLineWidth = 1;
    FShowNameInNameObj = false;
    FShowDataInNameObj = false;
}

// Fills a prototype that belongs to no drawing. A null source takes iGeoNum and fixed default
// styles and leaves the name untouched; otherwise iGeoNum is ignored and number, name and style
// come from the source.
void TGeoObj::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    ObjList = nullptr;
    FStatus = gsNewHidden;
    FXMLTypeName = &ElementNameOf(GetClassInfo());
    Parent.Clear();
    Children.Clear();
    if (GO == nullptr) {
        FGeoNum = iGeoNum;
        FMyColour = 0;
        FMyPenStyle = psSolid;
        FMyBrushStyle = bsClear;
        FMyShape = 3;
        FMyLineWidth = 1;
        return;
    }
    FGeoNum = GO->FGeoNum;
    AssignName(GO->FName);
    FMyColour = GO->FMyColour;
    FMyPenStyle = GO->FMyPenStyle;
    FMyBrushStyle = GO->FMyBrushStyle;
    FMyShape = GO->FMyShape;
    FMyLineWidth = GO->FMyLineWidth;
    FShowDataInNameObj = GO->FShowDataInNameObj;
    FShowNameInNameObj = GO->FShowNameInNameObj;
    // A prototype never holds a pointer: every parent is kept as its object number.
    for (int i = 0; i < GO->Parent.Count(); ++i)
        Parent.AddNum(GO->Parent.SafeGetGeoNum(i));
}

// Clearing the lists is enough only because a prototype's parents are numbers. An object with real
// links must go through UnlinkAll, or its relatives would keep pointers to it.
void TGeoObj::FreeBluePrint()
{
    Old_Data.Clear();
    Parent.Clear();
    Children.Clear();
    ObjList = nullptr;
}

void TGeoObj::AssignName(const QString& name)
{
    if (name == FName)
        return;
    // The index is changed while FName still holds the old name, and both names are handed over.
    // An object that is not yet a member has no index entry to move and just takes the name.
    if (ObjList && ObjList->IsMember(this))
        ObjList->RenameInIndex(this, FName, name);
    FName = name;
}

void TGeoObj::PatchGeoNum(int num)
{
    // Membership is asked once, before anything changes. The entry is taken out under the old
    // number and put back under the new one; changing FGeoNum first would leave the index unable
    // to find the old entry.
    const bool member = ObjList && ObjList->IsMember(this);
    if (member)
        ObjList->UnindexNumber(this);
    FGeoNum = num;
    if (member)
        ObjList->IndexNumber(this);
}

int TGeoObj::ListIndex() const noexcept
{
    // The stored index is kept by the list, which may still have reordering to finish, so it is
    // settled before the value is read.
    if (ObjList != nullptr)
        ObjList->SettleOrder();
    return m_listIndex;
}

bool TGeoObj::IsInValidPart() const noexcept
{
    return ObjList != nullptr && ObjList->IsValidMember(this);
}

const QString& TGeoObj::XMLTypeName() const noexcept
{
    // Gives callers a lasting empty string to refer to when neither Init nor a blueprint has set
    // the type name yet.
    static const QString none;
    return FXMLTypeName ? *FXMLTypeName : none;
}

[[noreturn]] void TGeoObj::AbstractCall(const char* operation) const
{
    throw EInvalidOperation(Format(ResStr(RS_AbstractMethod), {QString::fromLatin1(operation)}));
}

// ===== non-virtual operations =====

QString TGeoObj::GetUniqueName(const QString& prefix) const
{
    return ObjList ? ObjList->GetUniqueName(prefix) : prefix + QStringLiteral("1");
}

// A true result does not promise a label: with the bit set and children present but no TGName
// among them, NameObj stays null. Callers that use the label therefore test the pointer as well.
bool TGeoObj::HasNameObj(TGeoObj*& NameObj) const
{
    NameObj = nullptr;
    if (!HasBit(gsHasNameObj) || Children.IsEmpty())
        return false;
    for (int i = 0; i < Children.Count(); ++i)
        if (TGeoObj* c = Children[i]; c && c->IsKindOf("TGName")) {
            NameObj = c;
            break;
        }
    return true;
}

void TGeoObj::InsertNameOf(const TGeoObj* GO, QString& Target) const
{
    const int at = Target.indexOf(u'?');
    // Only one question mark is replaced per call, so a text with several is filled from left to
    // right by repeated calls: "? - ?" with the text A becomes "A - ?".
    if (at < 0 || GO == nullptr)
        return;
    TGeoObj* label = nullptr;
    // A label's formatted name is the text it shows.
    const QString text = GO->HasNameObj(label) && label ? label->GetFormattedName() : GO->GetFormattedName();
    Target.replace(at, 1, text);
}

// An object without parents passes, while a parent entry that holds no object pointer makes the
// test fail.
bool TGeoObj::AllParentsNamedIn(const QStringList& Names) const
{
    for (int i = 0; i < Parent.Count(); ++i)
        if (!Parent[i] || !Names.contains(Parent[i]->Name()))
            return false;
    return true;
}

void TGeoObj::TakeOverChildrenOf(TGeoObj* Point)
{
    if (Point == nullptr || Point == this)
        return;
    // Check every child before moving any, so that a broken link leaves all links as they were.
    for (int i = 0; i < Point->Children.Count(); ++i) {
        TGeoObj* c = Point->Children[i];
        if (c == nullptr || !c->Parent.Contains(Point))
            throw EInvalidOperation(ResStr(RS_FatalRelationError));
    }
    // Runs backwards because Delete(i) shifts the later entries; going forwards would skip a child
    // after each removal.
    for (int i = Point->Children.Count() - 1; i >= 0; --i) {
        TGeoObj* c = Point->Children[i];
        if (c == this)
            continue;   // this object stays a child of the point: it cannot be its own parent
        const int at = c->Parent.IndexOf(Point);
        // A child that already has this object as a parent just loses its entry for Point, so no
        // parent appears twice. Otherwise the new parent takes the same place, since the position
        // in the parent list can carry meaning: from (P, B) the child goes to (this, B).
        if (c->Parent.Contains(this))
            c->Parent.Delete(at);
        else
            c->Parent.Put(at, this);
        Point->Children.Delete(i);
        Children.Add(c);
    }
}

void TGeoObj::Redraw()
{
    // The order of the tests matters: the list is asked about a refused paint only when it exists
    // and is not loading.
    if (ObjList == nullptr || ObjList->IsLoading() || ObjList->CountRefusedPaint())
        return;
    PrepareDrawing(true);
    DrawIt();
    ObjList->DrawLogo();
    ObjList->FlushBackBuffer();
}

// Draws with the object's own pen or, for false, with the background pen. Unlike the version
// without an argument it has no checks and neither draws the logo nor flushes the back buffer,
// which stays with the caller.
void TGeoObj::Redraw(bool Adj)
{
    PrepareDrawing(Adj);
    DrawIt();
}

void TGeoObj::InitBlinking(bool OBE)
{
    if (!OBE)
        return;
    TGeoObj* label = nullptr;
    // The result can be ignored because label remains null when there is none.
    HasNameObj(label);
    if (ObjList && !ObjList->IsBlinkOn) {
        EraseIt();
        if (label)
            label->EraseIt();
    }
    WriteIsBlinking(true);
    if (label)
        label->WriteIsBlinking(true);
}

// ===== virtual protocol =====

void TGeoObj::WriteMyColour(TColor Value)
{
    if (Value == FMyColour)
        return;
    ChangeVisibly([&] { FMyColour = Value; });
}

QString TGeoObj::ReadName() const
{
    return FName;
}

bool TGeoObj::ReadIsVisible() const
{
    // Each condition is tested bit by bit: both data bits, and at least one reason to show.
    constexpr int dataBits = gsDataValid | gsDataCanShow;
    if ((FStatus & dataBits) != dataBits || (FStatus & gsShowBits) == 0)
        return false;
    // Shown for the moment (hidden objects while the user picks among them) overrides a hidden group.
    return ObjList != nullptr && ObjList->IsValidMember(this) && (HasBit(gsShowsOnlyNow) || ObjList->IsGroupVis(FGroups));
}

bool TGeoObj::ReadDataValid() const
{
    return HasBit(gsDataValid);
}

void TGeoObj::WriteDataValid(bool Value)
{
    // Setting validity also restores permission to show, but clearing it leaves that bit alone. A
    // call that does not change validity returns here, so it does not bring back a cleared
    // gsDataCanShow.
    if (Value == ReadDataValid())
        return;
    if (Value)
        FStatus |= gsDataValid | gsDataCanShow;
    else
        FStatus &= ~gsDataValid;
}

bool TGeoObj::ReadShowsAlways() const
{
    return HasBit(gsShowsAlways);
}

// The bit is set before drawing, because PrepareDrawing chooses the pen by it, and cleared only
// after erasing, while the object still counts as shown. If ShowsOnlyNow is on, the object is on
// display for that reason already, so nothing is drawn or erased here.
void TGeoObj::WriteShowsAlways(bool Value)
{
    if (Value == HasBit(gsShowsAlways))
        return;
    if (Value) {
        SetBit(gsShowsAlways, true);
        if (!ShowsOnlyNow())
            DrawIt();
    } else {
        if (!ShowsOnlyNow())
            EraseIt();
        SetBit(gsShowsAlways, false);
    }
}

bool TGeoObj::ReadShowsOnlyNow() const
{
    return HasBit(gsShowsOnlyNow);
}

// Mirrors WriteShowsAlways: the temporary state draws or erases only if the permanent one does not
// already keep the object on display.
void TGeoObj::WriteShowsOnlyNow(bool Value)
{
    if (Value == HasBit(gsShowsOnlyNow))
        return;
    if (Value) {
        SetBit(gsShowsOnlyNow, true);
        if (!ShowsAlways())
            DrawIt();
    } else {
        if (!ShowsAlways())
            EraseIt();
        SetBit(gsShowsOnlyNow, false);
    }
}

bool TGeoObj::ReadIsFlagged() const
{
    return HasBit(gsFlagged);
}

void TGeoObj::WriteIsFlagged(bool Value)
{
    // The value spreads to every descendant; an explicit stack keeps long chains off the call
    // stack. A descendant that already has the value passes nothing on, as before.
    if (Value == HasBit(gsFlagged))
        return;
    std::vector<TGeoObj*> stack{this};
    while (!stack.empty()) {
        TGeoObj* o = stack.back();
        stack.pop_back();
        // Stops repeated work where two paths meet: if C is a child of both A and B, it may be
        // pushed twice, but the second time its bit already matches and it is dropped.
        if (o->HasBit(gsFlagged) == Value)
            continue;
        o->SetBit(gsFlagged, Value);
        for (int i = 0; i < o->Children.Count(); ++i)
            if (TGeoObj* c = o->Children[i])
                stack.push_back(c);
    }
}

bool TGeoObj::ReadIsGrouped() const
{
    return HasBit(gsGrouped);
}

void TGeoObj::WriteIsGrouped(bool Value)
{
    SetBit(gsGrouped, Value);
    TGeoObj* label = nullptr;
    // The label is written through its own virtual method, so it can respond in its own way.
    if (HasNameObj(label) && label && label != this)
        label->WriteIsGrouped(Value);
}

bool TGeoObj::ReadIsMarked() const
{
    return HasBit(gsMarked);
}

void TGeoObj::WriteIsMarked(bool Value)
{
    if (Value == HasBit(gsMarked))
        return;
    // The mark spreads to the descendants each object passes it to, every one marking itself in
    // its own way; the walk keeps no call depth, and the drawing is repainted once at the end.
    std::vector<TGeoObj*> stack{this};
    while (!stack.empty()) {
        TGeoObj* o = stack.back();
        stack.pop_back();
        // This test also ends the walk where paths meet, so an override of MarkItself has to
        // change gsMarked, as the base does.
        if (o->HasBit(gsMarked) == Value)
            continue;
        o->MarkItself(Value);
        // Children are pushed last to first so that the first child is popped, and marked, first.
        for (int i = o->Children.Count() - 1; i >= 0; --i)
            if (TGeoObj* c = o->Children[i]; c && o->PassesMarkTo(*c))
                stack.push_back(c);
    }
    if (ObjList)
        ObjList->DrawFirstObjects(ObjList->LastValidObjIndex, false);
}

void TGeoObj::MarkItself(bool Value)
{
    ChangeVisibly([&] { SetBit(gsMarked, Value); });
}

bool TGeoObj::ReadIsMakMarked() const
{
    return HasBit(gsMakMarked);
}

// Unlike the ordinary mark, this one stays on the object and does not spread to descendants.
void TGeoObj::WriteIsMakMarked(bool Value)
{
    if (Value == HasBit(gsMakMarked))
        return;
    ChangeVisibly([&] { SetBit(gsMakMarked, Value); });
    if (ObjList)
        ObjList->DrawFirstObjects(ObjList->LastValidObjIndex, false);
}

bool TGeoObj::ReadIsBlinking() const
{
    // HasBit is true if at least one of the given bits is set, so a grouped object still reports
    // blinking after WriteIsBlinking(false).
    return HasBit(gsBlinking | gsGrouped);
}

void TGeoObj::WriteIsBlinking(bool Value)
{
    SetBit(gsBlinking, Value);
}

TPoint TGeoObj::ReadWinPos() const
{
    return TPoint{scrx, scry};
}

void TGeoObj::MoveToWinPos(TPoint P)
{
    // An unchanged pixel leaves X and Y alone. Converting back from the same pixel could replace a
    // finer world position by one rounded to the pixel.
    if (P.x == scrx && P.y == scry)
        return;
    scrx = P.x;
    scry = P.y;
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
}

void TGeoObj::WriteMyShape(int Value)
{
    // Only stores the value; a caller that wants the new shape on screen has to redraw.
    FMyShape = Value;
}

namespace {
// A label is made when either label flag is on and there is none; it goes when both are off.
void SyncNameLabel(TGeoObj& GO)
{
    TGeoObj* label = nullptr;
    const bool has = GO.HasNameObj(label) && label;
    // Passing the current name to SetNewName serves to reach its label-making part. For removal,
    // the label must be looked up while gsHasNameObj is still set, since HasNameObj relies on it;
    // the bit is cleared after the label is freed.
    if ((GO.ShowNameInNameObj() || GO.ShowDataInNameObj()) && !has)
        GO.SetNewName(GO.Name());
    else if (!GO.ShowNameInNameObj() && !GO.ShowDataInNameObj() && has && GO.ObjList) {
        GO.ObjList->FreeObject(label);
        GO.SetStatusBits(gsHasNameObj, false);
    }
}
} // namespace

void TGeoObj::WriteShowNameInNameObj(bool Value)
{
    if (Value == FShowNameInNameObj)
        return;
    FShowNameInNameObj = Value;
    SyncNameLabel(*this);
}

void TGeoObj::WriteShowDataInNameObj(bool Value)
{
    if (Value == FShowDataInNameObj)
        return;
    FShowDataInNameObj = Value;
    SyncNameLabel(*this);
}

void TGeoObj::PopupItemClick(int Tag)
{
    if (ObjList && ObjList->HostWinHandle)
        ObjList->HostWinHandle->post(MSG_OBJ_COMMAND, Tag, 0);
}

QString TGeoObj::GetDefaultName()
{
    return GetUniqueName(QStringLiteral("go"));
}

bool TGeoObj::ParentsOkay() const
{
    for (int i = 0; i < Parent.Count(); ++i) {
        const TGeoObj* p = Parent[i];
        // Without a drawing, an object passes only if it has no parents, because no parent can
        // then be confirmed as a member.
        if (p == this || ObjList == nullptr || !ObjList->IsMember(p))
            return false;
    }
    return true;
}

bool TGeoObj::NoParentIsFlagged() const
{
    for (int i = 0; i < Parent.Count(); ++i)
        if (const TGeoObj* p = Parent[i]; p && p->IsFlagged())
            return false;
    return true;
}

// Requires exactly the same class and the same number of parents, but ignores their order: parents
// (A, B) match (B, A). A class in which order matters has to override this.
bool TGeoObj::HasSameDataAs(const TGeoObj* GO) const
{
    if (GO == nullptr || &GO->GetClassInfo() != &GetClassInfo() || GO->Parent.Count() != Parent.Count())
        return false;
    for (int i = 0; i < Parent.Count(); ++i)
        if (!GO->Parent.Contains(Parent[i]))
            return false;
    return true;
}

bool TGeoObj::HasSameValueAs(const QVariant& /*Value*/) const
{
    return false;
}

TGeoObj* TGeoObj::ProvideParent(int N)
{
    return N >= 0 && N < Parent.Count() ? Parent[N] : nullptr;
}

void TGeoObj::GetSpecialDataFrom(const TGeoObj* /*BluePrint*/, int /*MakNum*/) {}

void TGeoObj::Rescale()
{
    UpdateParams();
}

void TGeoObj::UpdateScreenCoords()
{
    AbstractCall("UpdateScreenCoords");
}

// X and Y times the setting give the pixel position, from which the list computes new X and Y.
// With a factor of 2, X = 10 gives pixel 20. A second call would scale the already converted
// values again, so this is a one-time step.
void TGeoObj::VirtualizeCoords()
{
    const double f = Settings().LegacyScreenScale;
    scrx = ClampedRound(X * f);
    scry = ClampedRound(Y * f);
    if (ObjList)
        ObjList->GetLogCoords(scrx, scry, X, Y);
}

bool TGeoObj::GetNameOffset(double& /*r*/, double& /*s*/) const
{
    return false;
}

void TGeoObj::SetNameOffset(double /*r*/, double /*s*/) {}

// Places the label at the anchor plus its stored offset; SetNewNameParamsIn does the reverse. An
// object at (2, 3) with its label at (2.5, 4) stores (0.5, 1); once the object is at (5, 5), the
// label goes to (5.5, 6). With invalid data the label becomes invalid and keeps its position.
void TGeoObj::UpdateNameCoordsIn(TGeoObj* Label)
{
    if (Label == nullptr)
        return;
    Label->WriteDataValid(DataValid());
    double r = 0.0, s = 0.0;
    if (DataValid() && Label->GetNameOffset(r, s)) {
        Label->X = X + r;
        Label->Y = Y + s;
    }
}

void TGeoObj::SetNewNameParamsIn(TGeoObj* Label)
{
    if (Label)
        Label->SetNameOffset(Label->X - X, Label->Y - Y);
}

void TGeoObj::PrepareDrawing(bool Own)
{
    TCanvas* canvas = ObjList ? ObjList->TargetCanvas() : nullptr;
    if (canvas == nullptr)
        return;
    // A small scale may round the width to zero: width 1 at scale 0.3 gives 0, which is raised to
    // 1.
    int width = Round(FMyLineWidth * ObjList->ScaleFactor());
    if (width == 0)
        width = 1;
    TPen pen{FMyColour, width, FMyPenStyle};
    // Erasing means drawing the same figure in the background colour, so width and pen style stay
    // as they are and only the colour changes. The list is told that something was erased.
    if (!Own) {
        ObjList->NoteScreenErase();
        pen.Color = ObjList->BackgroundColor;
        canvas->SetPen(pen);
        canvas->SetBrushColor(pen.Color);
        return;
    }
    // The macro mark takes precedence over the ordinary mark, and both replace the object's own
    // colour, style and scaled width. An object shown only for the moment gets a thin dashed pen
    // whatever its marks are.
    if (ShowsAlways()) {
        if (IsMakMarked()) {
            const bool flagged = IsFlagged();
            pen = TPen{flagged ? StdColours[7] : StdColours[3], 3, flagged ? psDash : psSolid};
        } else if (IsMarked()) {
            pen = TPen{StdColours[7], 3, psDash};
        }
    } else if (ShownForTheMoment()) {
        pen = TPen{StdColours[1], 1, psDash};
    }
    canvas->SetPen(pen);
}

void TGeoObj::DrawIt()
{
    AbstractCall("DrawIt");
}

void TGeoObj::EraseIt()
{
    AbstractCall("EraseIt");
}

void TGeoObj::DrawForOutput()
{
    PrepareDrawing(true);
    DrawIt();
}

void TGeoObj::FillDragList(TObjPtrList& List)
{
    // The object and every descendant not yet in the list, collected with an explicit stack and
    // appended in construction order (the caller sorts by dependencies afterwards).
    std::unordered_set<const TGeoObj*> seen;
    for (int i = 0; i < List.Count(); ++i)
        seen.insert(List[i]);
    std::vector<TGeoObj*> found;
    std::vector<TGeoObj*> stack{this};
    seen.insert(this);
    while (!stack.empty()) {
        TGeoObj* o = stack.back();
        stack.pop_back();
        found.push_back(o);
        TallyWork(this, &TWorkTally::objectsVisited);
        TallyWork(this, &TWorkTally::linksFollowed, o->Children.Count());
        for (int i = 0; i < o->Children.Count(); ++i)
            if (TGeoObj* c = o->Children[i]; c && seen.insert(c).second)
                stack.push_back(c);
    }
    // The comparison below reads m_listIndex directly, without the settling that ListIndex does,
    // so the order must be settled once beforehand.
    if (ObjList != nullptr)
        ObjList->SettleOrder();
    std::stable_sort(found.begin(), found.end(), [](const TGeoObj* a, const TGeoObj* b) {
        return a->m_listIndex < b->m_listIndex;
    });
    for (TGeoObj* o : found)
        List.AppendNew(o);   // seen keeps out what the list holds
}

void TGeoObj::UpdateAndRedraw()
{
    EraseIt();
    UpdateParams();
    DrawIt();
}

// Takes the object off the screen and frees its name for others by a leading underscore: "A"
// becomes "_A". Revalidate is the counterpart.
void TGeoObj::Invalidate()
{
    if (IsVisible())
        EraseIt();
    AssignName(QStringLiteral("_") + FName);
}

void TGeoObj::Revalidate()
{
    // Drops the first character without looking at it, so this must follow Invalidate: "_A" gives
    // "A". If another object has taken "A" meanwhile, a fresh default name is used.
    QString name = FName.mid(1);
    if (ObjList && ObjList->NameAlreadyUsed(name, this))
        name = GetDefaultName();
    AssignName(name);
    FStatus &= ~(gsMarked | gsFlagged | gsMakMarked);
    // Computing comes before the visibility test because it can change whether the data is valid,
    // and with it whether the object may be drawn.
    UpdateParams();
    if (IsVisible())
        DrawIt();
}

void TGeoObj::RebuildPointers()
{
    if (ObjList == nullptr)
        return;
    // A parent that was a number has never been linked to this object, so its child list cannot
    // hold it yet: the link is appended unsearched (a parent of many children would otherwise
    // cost a search per child). Parents that were objects already may be linked.
    QVarLengthArray<TGeoObj*, 4> linked;
    // Must run before the numbers are resolved; afterwards, parents that had been numbers could
    // not be told from those that were already pointers.
    for (int i = 0; i < Parent.Count(); ++i)
        if (TGeoObj* p = Parent[i])
            linked.append(p);
    // A number repeated in one parent list (an affine rotation names a point twice) links once:
    // only this call appends this object, so an earlier append of it is the last child.
    Parent.ResolveGeoNums(*ObjList, [this](TGeoObj* p) {
        const int n = p->Children.Count();
        if (p != this && (n == 0 || p->Children[n - 1] != this))
            p->Children.AppendNew(this);
    });
    for (TGeoObj* p : linked)
        if (p != this && ObjList->IsMember(p))
            p->Children.Add(this);
}

// Takes over identity and appearance but not links or coordinates. Visibility comes last, as it
// may draw at once and should then use the copied style; what the old object effectively showed
// becomes this object's permanent show bit.
void TGeoObj::GetDataFromOldMappedObj(const TGeoObj* OMO)
{
    if (OMO == nullptr)
        return;
    AssignName(OMO->FName);
    PatchGeoNum(OMO->FGeoNum);
    FMyColour = OMO->FMyColour;
    FMyPenStyle = OMO->FMyPenStyle;
    FMyLineWidth = OMO->FMyLineWidth;
    FMyShape = OMO->FMyShape;
    FMyBrushStyle = OMO->FMyBrushStyle;
    FGroups = OMO->FGroups;
    WriteShowsAlways(OMO->IsVisible());
}

void TGeoObj::AfterLoading(bool /*FromXML*/) {}

void TGeoObj::UpdateParams()
{
    AbstractCall("UpdateParams");
}

void TGeoObj::UpdateV1xObjects()
{
    if (FName.isEmpty())
        SetNewName(GetDefaultName());
    // Looked up after the renaming, since SetNewName may just have created the label. Its offset
    // is then derived from the present positions of both.
    TGeoObj* label = nullptr;
    if (HasNameObj(label) && label)
        SetNewNameParamsIn(label);
}

void TGeoObj::UpdateOldPrototype()
{
    ObjList = nullptr;
}

bool TGeoObj::IsDynamicLocLineControl() const
{
    return false;
}

bool TGeoObj::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_STYLED || ClassGroupId == CG_ANY;
}

bool TGeoObj::IsNearMouse()
{
    AbstractCall("IsNearMouse");
}

void TGeoObj::BecomesChildOf(TGeoObj* GO)
{
    // Refusing a parent that is already listed keeps the link single on both sides; the two lists
    // are changed together so that they stay symmetric.
    if (GO == nullptr || GO == this || Parent.Contains(GO))
        return;
    GO->Children.Add(this);
    Parent.Add(GO);
}

void TGeoObj::Stops2BeChildOf(TGeoObj* GO)
{
    if (GO == nullptr)
        return;
    GO->Children.RemoveAll(this);
    Parent.RemoveAll(GO);
}

// Changes only this object's lists, so afterwards the links are one-sided until the caller has
// dealt with the other objects. The result reports lost parents only; lost children alone give
// false.
bool TGeoObj::ForgetLinksTo(const std::unordered_set<const TGeoObj*>* gone) noexcept
{
    if (gone == nullptr) {
        const bool hadParents = !Parent.IsEmpty();
        Parent.Clear();
        Children.Clear();
        return hadParents;
    }
    const auto isGone = [gone](const TGeoObj* o) { return gone->contains(o); };
    Children.RemoveIf(isGone);
    return Parent.RemoveIf(isGone) > 0;
}

void TGeoObj::SaveState()
{
    // The values are pushed as fixed-width integers and doubles. RestoreState has to pop the same
    // types in the reverse order, so a change here needs the matching change there.
    const std::int32_t status = FStatus;
    const std::int32_t sx = scrx, sy = scry;
    Old_Data.push(status);
    Old_Data.push(X);
    Old_Data.push(Y);
    Old_Data.push(sx);
    Old_Data.push(sy);
}

void TGeoObj::RestoreState()
{
    // A stack holding fewer than the five values of one saved state is left as it is, and the
    // object with it. Restoring writes the fields directly and draws nothing.
    if (Old_Data.Count() < 5)
        return;
    std::int32_t status = 0, sx = 0, sy = 0;
    Old_Data.pop(sy);
    Old_Data.pop(sx);
    Old_Data.pop(Y);
    Old_Data.pop(X);
    Old_Data.pop(status);
    scrx = sx;
    scry = sy;
    FStatus = status & gsKnownBits;
}

void TGeoObj::AddToGroup(int GroupMask)
{
    FGroups |= GroupMask;
}

void TGeoObj::SetGraphTools(int LineStyleNum, int /*PointStyleNum*/, int FillStyleNum, TColor iColor)
{
    // The erase must see the old width and style, as the background pen is built from them. Line
    // styles 0 to 2 are solid with widths 1, 3 and 5, and 3 to 5 are patterns of width 1; another
    // number keeps the pen style but still resets the width.
    EraseIt();
    FMyLineWidth = 1;
    switch (LineStyleNum) {
    case 0: FMyPenStyle = psSolid; break;
    case 1: FMyPenStyle = psSolid; FMyLineWidth = 3; break;
    case 2: FMyPenStyle = psSolid; FMyLineWidth = 5; break;
    case 3: FMyPenStyle = psDash; break;
    case 4: FMyPenStyle = psDot; break;
    case 5: FMyPenStyle = psDashDot; break;
    default: break;
    }
    FMyShape = 0;
    FMyBrushStyle = static_cast<std::uint8_t>(FillStyleNum);
    FMyColour = iColor;
    DrawIt();
}

// Reverses the mapping of SetGraphTools: solid with width 3 gives 1. Solid widths other than 1 and
// 3 give 2, so a width of 4 would come back as 5 after a round trip. The point style argument is
// not written.
void TGeoObj::GetGraphTools(int& LineStyleNum, int& /*PointStyleNum*/, int& FillStyleNum, TColor& iColor) const
{
    switch (FMyPenStyle) {
    case psDash: LineStyleNum = 3; break;
    case psDot: LineStyleNum = 4; break;
    case psDashDot: LineStyleNum = 5; break;
    case psSolid: LineStyleNum = FMyLineWidth == 1 ? 0 : FMyLineWidth == 3 ? 1 : 2; break;
    default: LineStyleNum = 0; break;
    }
    FillStyleNum = FMyBrushStyle;
    iColor = FMyColour;
}

void TGeoObj::StartStandardContextMenu(TPopupMenu& Menu)
{
    Menu.Clear();
    // The handler captures this object, so the object has to exist for as long as the menu's items
    // can be clicked.
    auto click = [this](int tag) { PopupItemClick(tag); };
    Menu.Add(QStringLiteral("Verbergen"), CMD_HIDE_OBJECT, click);
    Menu.Add(QStringLiteral("Benennen..."), CMD_NAME_OBJECT, click);
    Menu.Add(QStringLiteral("-"), 0, nullptr);
    Menu.Add(QStringLiteral("Farbe..."), CMD_CHOOSE_COLOUR, click);
}

void TGeoObj::LoadContextMenuEntriesInto(TPopupMenu& /*Menu*/)
{
    AbstractCall("LoadContextMenuEntriesInto");
}

double TGeoObj::Dist(double /*xm*/, double /*ym*/)
{
    AbstractCall("Dist");
}

void TGeoObj::InsertMeasureInto(TMeasureTarget& Target) const
{
    Target.PasteHTMLAtCaret(PlainTextToHTML(HTMLToPlainName(Name())));
}

QString TGeoObj::GetFormattedName() const
{
    TGeoObj* label = nullptr;
    if (HasNameObj(label) && label && label != this) {
        const QString text = label->GetFormattedName();
        if (!text.isEmpty())
            return text;
    }
    QString s = UnicodeToSymbolHTML(FName);
    // Puts everything from the first to the last digit into a subscript, including characters
    // between them: in "P12" the digits 1 and 2 are lowered, in "A1B2" the part "1B2".
    int first = -1;
    for (int i = 0; i < s.size(); ++i)
        if (s[i].isDigit()) {
            first = i;
            break;
        }
    if (first < 0)
        return s;
    int last = -1;
    bool inTag = false;
    // Scans from the right, so a closing angle bracket marks the start of a tag and an opening one
    // its end; digits inside tags are passed over.
    for (int i = s.size() - 1; i >= first; --i) {
        if (s[i] == u'>')
            inTag = true;
        else if (s[i] == u'<')
            inTag = false;
        else if (!inTag && s[i].isDigit()) {
            last = i;
            break;
        }
    }
    // The end tag goes in first because inserting at the front would shift last. For "P12", first
    // is 1 and last is 2, so the insertions are at 3 and then at 1.
    s.insert(last + 1, QStringLiteral("</sub>"));
    s.insert(first, QStringLiteral("<sub>"));
    return s;
}

double TGeoObj::GetValue(int selector) const
{
    if (selector == gvX)
        return X;
    if (selector == gvY)
        return Y;
    return 0.0;
}

int TGeoObj::GetMatchingCursor(TPoint /*mpt*/) const
{
    return 0;
}

// Climbs from GO through the parents until it meets this object, so GO counts as its own ancestor
// here. Broken parent entries are logged if GO's side has a list, then skipped rather than ending
// the search.
bool TGeoObj::IsAncestorOf(const TGeoObj* GO) const
{
    if (GO == nullptr)
        return false;
    std::unordered_set<const TGeoObj*> visited{GO};
    std::vector<const TGeoObj*> stack{GO};
    while (!stack.empty()) {
        const TGeoObj* o = stack.back();
        stack.pop_back();
        TallyWork(GO, &TWorkTally::objectsVisited);
        if (o == this)
            return true;
        TallyWork(GO, &TWorkTally::linksFollowed, o->Parent.Count());
        for (int i = 0; i < o->Parent.Count(); ++i) {
            const TGeoObj* p = o->Parent[i];
            if (p == nullptr || (o->ObjList && !o->ObjList->IsMember(p))) {
                if (o->ObjList)
                    o->ObjList->Log(o->Name() + QStringLiteral(" has invalid parent object."));
                continue;
            }
            // Objects are recorded when pushed, so an ancestor reached by several paths is
            // expanded once and a cycle cannot keep the loop running.
            if (visited.insert(p).second)
                stack.push_back(p);
        }
    }
    return false;
}

namespace {
// Links a class name to the offset pair passed to the label factory; a TGPoint descendant, for
// example, gets 0.15 and 0.0.
struct LabelPlacement {
    const char* className;
    double r;
    double s;
};
// Tested in this order; the first class the object descends from decides.
constexpr LabelPlacement LabelPlacements[] = {
    {"TGPoint", 0.15, 0.0},      {"TGArc", 0.45, 0.5},     {"TGCircle", 0.25, 0.125},
    {"TGShortLine", -0.3, 0.5},  {"TGHalfLine", 0.3, 1.2}, {"TGPolygon", 0.0, 0.0},
    {"TGLocLine", 0.0, -0.15},   {"TGLine", 0.3, 2.5},     {"TGAngle", 0.7, 0.5},
    {"TGIntArea", 0.0, 0.0},
};
} // namespace

void TGeoObj::SetNewName(const QString& NewName)
{
    // Tags are removed before comparing, so a name that differs only in markup counts as unchanged
    // and does not rebuild the terms.
    const QString name = StripHTMLTags(NewName);
    if (name != FName) {
        AssignName(name);
        if (ObjList)
            ObjList->RebuildTermStrings();
    }
    TGeoObj* label = nullptr;
    // An existing label is kept, so for such an object the call is only a renaming.
    if (HasNameObj(label) && label)
        return;
    if (ObjList == nullptr || g_nameLabelFactory == nullptr)
        return;
    for (const LabelPlacement& lp : LabelPlacements) {
        if (!IsKindOf(lp.className))
            continue;
        std::unique_ptr<TGeoObj> made = g_nameLabelFactory(*this, lp.r, lp.s);
        if (!made)
            return;
        // Ownership passes to the list. Work continues with the returned pointer, since insertion
        // may keep an equal object already present instead of the new one, or return null.
        TGeoObj* inserted = ObjList->InsertObject(std::move(made));
        if (inserted) {
            SetBit(gsHasNameObj, true);
            const int at = Children.IndexOf(inserted);
            // Moving the label to the front lets HasNameObj find it at the first child. A label
            // already at position 0 needs no move.
            if (at > 0)
                Children.Move(at, 0);
        }
        return;
    }
}

void TGeoObj::RebuildTermStrings() {}

bool TGeoObj::HasBuggyTerm() const
{
    return false;
}

QString TGeoObj::GetDataStr() const
{
    return QString();
}

QString TGeoObj::GetInfo() const
{
    AbstractCall("GetInfo");
}

int TGeoObj::ParentOrderRank(const ClassInfo& info) noexcept
{
    static constexpr const char* table[] = {"TGSetsquare", "TGPoint",  "TGShortLine", "TGCircle", "TGAngle",
                                            "TGLocLine",   "TGStraightLine", "TGCurve", "TGName", "TGNumber",
                                            "TGTextObj",   "TGArea",   "TGImage",     "TGeoObj"};
    int rank = 0;
    // The table is the outer loop, so the earliest entry found anywhere in the class chain wins,
    // not the nearest ancestor. A TGPoint descendant that is no TGSetsquare gets 1, a class
    // matching only TGeoObj gets 13, and one matching nothing gets 14.
    for (const char* name : table) {
        for (const ClassInfo* c = &info; c != nullptr; c = c->parent)
            if (std::strcmp(c->name, name) == 0)
                return rank;
        ++rank;
    }
    return rank;
}

} // namespace planora
