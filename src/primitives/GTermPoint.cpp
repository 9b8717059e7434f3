/*
 * Computes points whose position follows from parents or terms rather than from dragging, and
 * handles creating, loading, saving and comparing them. The kinds that derive their position share
 * one cycle: UpdateParams first clears the valid flag, reads the parents by fixed index or
 * evaluates the terms, and sets the flag again only once a usable position is stored. Term points
 * add a second life cycle: term sources are set or read first, compiled against the drawing, and
 * evaluated x before y. Because the order of the Parent list carries meaning, the origin must be
 * linked before the terms add their own parents. The end of the file converts free points into
 * term points and back by building a replacement object.
 */
#include "primitives/GTermPoint.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "math/TermTree.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeConvert.h"
#include "model/GeoObjListeXml.h"
#include "model/LegacyObjRecords.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GCircle.h"
#include "primitives/GLongLine.h"
#include "primitives/GSegment.h"
#include "primitives/PrimitiveTexts.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {
// A missing parent is reported as null, which IsValid rejects, so an incompletely linked point
// becomes invalid instead of reading past the list. Only the upper bound is checked; i must not be
// negative.
const TGeoObj* ParentAt(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

bool IsValid(const TGeoObj* GO)
{
    return GO != nullptr && GO->DataValid();
}

// Compares identity, not values, place by place. The order counts because the index decides a
// parent's role: point A rotated about B is not B rotated about A.
bool SameParentsInOrder(const TGeoObj* a, const TGeoObj* b)
{
    if (a->Parent.Count() != b->Parent.Count())
        return false;
    for (int i = 0; i < a->Parent.Count(); ++i)
        if (a->Parent[i] != b->Parent[i])
            return false;
    return true;
}

// Replaces the first "%s" of text by value.
void FillValue(QString& text, const QString& value)
{
    // Repeated calls fill the placeholders from left to right, so callers must pass values in
    // template order. A text without a placeholder stays as it is.
    const int at = text.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        text.replace(at, 2, value);
}

bool Compiles(const QString& text, TTBaum& term)
{
    term.BuildTree(text);
    return term.status != tbEmpty && term.status != tbCompError;
}

// A whole number as term text (halves to the even neighbour).
QString GridText(double v)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4. The decimal sign is passed
    // explicitly because the result is read back as a term.
    return FloatToStr(std::nearbyint(v), u'.');
}
} // namespace

// The text goes into a local probe, so the term compared with stays unchanged. Text that is empty
// or does not compile equals nothing, not even another broken term.
bool CompilesToSameTree(TGeoObjListe* list, const QString& text, const TTBaum& term)
{
    TTBaum probe(list ? &list->Terms() : nullptr, Rad);
    return Compiles(text, probe) && probe.HasSameDataAs(term);
}

// ====================================================================== TGXPoint

void TGXPoint::FollowTheOrigin()
{
    // A drawing without a coordinate system has no origin: its first object is the user's.
    if (ObjList && ObjList->CoSysCount() > 0)
        BecomesChildOf(ObjList->Items(0));
    // Runs whether or not an origin was linked, since the terms need the matching count in both
    // cases.
    KeepOriginLink();
}

// Must run again whenever the front of the parent list may have changed and before the terms are
// compiled. Both terms share the one Parent list, so both get the same count.
void TGXPoint::KeepOriginLink()
{
    // Without the origin in front every parent is one of the terms', released with its term.
    const int fixed = !Parent.IsEmpty() && Parent[0] && Parent[0]->IsKindOf("TGOrigin") ? 1 : 0;
    m_xTerm.SetFixedParents(fixed);
    m_yTerm.SetFixedParents(fixed);
}

void TGXPoint::Init(TGeoObjListe* iObjList, const QString& iXTerm, const QString& iYTerm, bool iis_visible)
{
    InitConstructed(iObjList);
    // The origin has to be linked before SetTerms: KeepOriginLink recognises it only at Parent[0],
    // and compiling the terms appends the objects they name.
    FollowTheOrigin();
    SetTerms(iXTerm, iYTerm);
    // Only a point with two constant terms gets the style for coordinate points; one that depends
    // on other objects keeps the style it was constructed with.
    if (m_xTerm.IsConst() && m_yTerm.IsConst())
        SetGraphTools(0, Settings().DefCoordPointStyle, 0, FMyColour);
    UpdateParams();
    SetStatusBits(gsShowsAlways, iis_visible);
    DrawIt();
}

void TGXPoint::InitFromBasePt(TGPoint* BPt)
{
    InitConstructed(BPt->ObjList);
    // Copied before the terms are set, because the term texts are made from X and Y. UpdateParams
    // is not called here, so the position and screen coordinates stay exactly those of BPt.
    X = BPt->X;
    Y = BPt->Y;
    scrx = BPt->scrx;
    scry = BPt->scry;
    FollowTheOrigin();
    SetTerms(FloatToStr(X, u'.'), FloatToStr(Y, u'.'));
    const int num = BPt->GeoNum();
    // BPt must give up its number before this point takes it, otherwise two objects would hold the
    // same one. Number 7 becomes -7 on BPt; the absolute value keeps the result negative even if
    // the number already was.
    BPt->PatchGeoNum(-std::abs(num));   // reserved: never handed out, never found by number
    PatchGeoNum(num);
    if ((BPt->Status() & gsHasNameObj) != 0) {
        SetBit(gsHasNameObj, true);
        FShowNameInNameObj = BPt->ShowNameInNameObj();
        FShowDataInNameObj = BPt->ShowDataInNameObj();
    }
    SetGraphTools(0, Settings().DefCoordPointStyle, 0, BPt->MyColour());
    TakeOverChildrenOf(BPt);
    // Read before BPt is hidden below, since this point inherits the visibility.
    const bool visible = BPt->ShowsAlways();
    BPt->EraseIt();
    BPt->WriteShowsAlways(false);
    // Friends were held at a distance by sticks; now they hang on the fixed point.
    while (!BPt->friends.IsEmpty()) {
        // Takes the first friend each time instead of iterating, as the list shrinks during the
        // loop. RemoveAll makes sure the entry is gone, so that every pass gets nearer to the end.
        TGeoObj* f = BPt->friends[0];
        BPt->EndFriendshipWith(static_cast<TGPoint*>(f));
        BPt->friends.RemoveAll(f);
        if (f)
            f->BecomesChildOf(this);
    }
    // Set by hand because no UpdateParams has run; the copied coordinates already match the
    // constant terms.
    WriteDataValid(true);
    SetStatusBits(gsShowsAlways, visible);
    PatchName(BPt->Name());
}

void TGXPoint::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    // The base class fills the general prototype data for any GO; the terms and the stored
    // position are added only when GO really is a term point.
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    if (GO == nullptr || !GO->IsA<TGXPoint>())
        return;
    auto* src = static_cast<const TGXPoint*>(GO);
    X = src->X;
    Y = src->Y;
    FBoundParam = src->BoundParam();
    m_xTerm.CopyForBlueprint(src->m_xTerm);
    m_yTerm.CopyForBlueprint(src->m_yTerm);
}

// Sets the terms only. The caller must afterwards run UpdateParams or, as InitFromBasePt does,
// make sure that X and Y already fit.
void TGXPoint::SetTerms(const QString& x_str, const QString& y_str)
{
    m_xTerm.SetNew(x_str);
    m_yTerm.SetNew(y_str);
}

void TGXPoint::SetNewCoords(const QString& x_str, const QString& y_str)
{
    // Erasing has to come first, while the coordinates are still those the point was drawn with.
    EraseIt();
    SetTerms(x_str, y_str);
    UpdateParams();
    DrawIt();
    // HasNameObj also hands back the label through its argument; a label may show the coordinates
    // and would otherwise keep the old ones.
    if (TGeoObj* label = nullptr; HasNameObj(label) && label)
        UpdateNameCoordsIn(label);
}

void TGXPoint::Clip2Grid()
{
    // Replaces the terms, not just the position: a point at (2.5, 3.5) gets the terms 2 and 4, and
    // any dependence on other objects that the old terms had is lost.
    SetNewCoords(GridText(X), GridText(Y));
}

bool TGXPoint::HasSameDataAs(const TGeoObj* GO) const
{
    // Sends this point's sources to the other one as a single string, for example "a|2*x" for x
    // term a and y term 2*x. The other point compiles and compares them, so equality is decided on
    // the trees, not on the spelling.
    return GO && GO->IsExactly<TGXPoint>() &&
           GO->HasSameValueAs(QVariant(m_xTerm.Term().source_str + u'|' + m_yTerm.Term().source_str));
}

bool TGXPoint::HasSameValueAs(const QVariant& Value) const
{
    // Split at the first bar; a value without one cannot describe two terms and never matches.
    const QString v = Value.toString();
    const int bar = v.indexOf(u'|');
    if (bar < 0)
        return false;
    return CompilesToSameTree(ObjList, v.left(bar), m_xTerm.Term()) &&
           CompilesToSameTree(ObjList, v.mid(bar + 1), m_yTerm.Term());
}

void TGXPoint::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGPoint::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint == nullptr || !BluePrint->IsA<TGXPoint>())
        return;
    auto* proto = static_cast<const TGXPoint*>(BluePrint);
    // The prototype's terms are compiled anew for this point, with MakNum passed through to both,
    // so the prototype itself is only read.
    m_xTerm.CompileFromPrototype(proto->m_xTerm, MakNum);
    m_yTerm.CompileFromPrototype(proto->m_yTerm, MakNum);
}

pugi::xml_node TGXPoint::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGPoint::CreateObjNode(ListNode);
    // The terms become extra attributes of the position node that the base class wrote, next to
    // the plain coordinates that ReadTermXml can fall back on.
    pugi::xml_node position = node.child("position");
    m_xTerm.WriteXml(position, "x_term", TermXmlForm::Attribute);
    m_yTerm.WriteXml(position, "y_term", TermXmlForm::Attribute);
    return node;
}

// Tries the sources in turn: the term attribute, then the text of the plain coordinate attribute,
// and after an exception the number already read by the base class. A position with x="2.5" and no
// x_term therefore yields the constant term 2.5.
void TGXPoint::ReadTermXml(OwnedTerm& term, const pugi::xml_node& position, const char* termAttr,
                           const char* valueAttr, double value)
{
    // Fetched once up front so that every fallback sets the term in the same angle mode.
    const AngleModeTyp mode = term.DefAngleMode();
    try {
        if (!term.ReadXml(position, termAttr, TermXmlForm::Attribute, mode))
            term.SetSource(UnescapeXMLLine(xml::Attr(position, valueAttr)), mode);
    } catch (const std::exception&) {
        term.SetSource(FloatToStr(value, u'.'), mode);
    }
    // Catches the case where neither attribute held any text, so the term always has a source.
    if (term.Term().source_str.isEmpty())
        term.SetSource(QStringLiteral("0"), mode);
}

void TGXPoint::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // Comes first because X and Y are passed on below as the last fallback. The terms are compiled
    // later, in AfterLoading.
    TGPoint::CreateFromDomData(iObjList, DE);
    const pugi::xml_node position = DE.child("position");
    ReadTermXml(m_xTerm, position, "x_term", "x", X);
    ReadTermXml(m_yTerm, position, "y_term", "y", Y);
}

pugi::xml_node TGXPoint::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    // Calls the base version of CreateObjNode on purpose: this class's own version would already
    // have written x_term and y_term in their ordinary form under the same names.
    pugi::xml_node node = TGPoint::CreateObjNode(ListNode);
    pugi::xml_node position = node.child("position");
    m_xTerm.WritePrototypeXml(position, "x_term", TermXmlForm::Attribute);
    m_yTerm.WritePrototypeXml(position, "y_term", TermXmlForm::Attribute);
    return node;
}

void TGXPoint::CreateProtoTypFromDomData(const pugi::xml_node& DE)
{
    TGPoint::CreateFromDomData(nullptr, DE);
    const pugi::xml_node position = DE.child("position");
    auto read = [&](OwnedTerm& term, const char* name, double value) {
        if (term.ReadPrototypeXml(position, name, TermXmlForm::Attribute))
            return;
        // Without a stored prototype term the source is left empty and the coordinate goes
        // straight into the object-number text, the form that prototypes use. A constant names no
        // objects, so nothing has to be translated.
        term.SetSource(QString(), Rad);
        term.Term().fgeonum_str = FloatToStr(value, u'.');
    };
    read(m_xTerm, "x_term", X);
    read(m_yTerm, "y_term", Y);
}

void TGXPoint::Load(TLegacyReader& /*S*/, TGeoObjListe* /*iObjList*/)
{
    NoOldestGenerationRecord();
}

void TGXPoint::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGPoint::Load32(R, iObjList);
    // The record holds the x term before the y term; the reader moves on with each call, so the
    // order is fixed.
    ReadTermRecord32(R, m_xTerm.Term(), ObjList);
    ReadTermRecord32(R, m_yTerm.Term(), ObjList);
}

void TGXPoint::AfterLoading(bool FromXML)
{
    TGPoint::AfterLoading(FromXML);
    // The parents come from the file and may or may not start with the origin, so the count is set
    // afresh before the terms are compiled.
    KeepOriginLink();
    m_xTerm.CompileAfterLoading(false);
    m_yTerm.CompileAfterLoading(false);
}

void TGXPoint::UpdateParams()
{
    WriteDataValid(false);
    double x = 0, y = 0;
    // The x term is evaluated with 0 for the variable x, the y term with the x just found: terms 2
    // and x*x give the point (2, 4). The results go into locals, so if either term fails, X and Y
    // keep their last values and only the valid flag is lost.
    if (!m_xTerm.Calculate(0.0, x) || !m_yTerm.Calculate(x, y))
        return;
    X = x;
    Y = y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

void TGXPoint::UpdateOldPrototype()
{
    TGPoint::UpdateOldPrototype();
    m_xTerm.Term().ConvertSource2GeoNumString();
    m_yTerm.Term().ConvertSource2GeoNumString();
}

bool TGXPoint::IsCompatibleWith(int ClassGroupId) const
{
    switch (ClassGroupId) {
    // Depends on the present y term, so the answer can change when the user edits the coordinates.
    // TL is needed only for the call.
    case CG_CURVE_POINT: {
        TGeoObj* TL = nullptr;
        return IsLineBound(TL);
    }
    case CG_FIXED_POINT: case CG_GRID_SNAPPABLE: return true;
    default: return TGPoint::IsCompatibleWith(ClassGroupId);
    }
}

void TGXPoint::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGPoint::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuEditCoords, CMD_EDIT_COORDS);
    AddObjMenuItem(Menu, this, RS_MenuUnfixPoint, CMD_UNFIX_POINT);
}

void TGXPoint::RebuildTermStrings()
{
    EraseIt();
    m_xTerm.Rebuild();
    m_yTerm.Rebuild();
    DrawIt();
}

bool TGXPoint::HasBuggyTerm() const
{
    // Both terms are asked before the results are combined; a direct || would skip the y term when
    // the x term is buggy.
    const bool x = m_xTerm.IsBuggy();
    const bool y = m_yTerm.IsBuggy();
    return x || y;
}

QString TGXPoint::GetInfo() const
{
    QString s = ObjInfoTexts(OI_TermPoint);
    FillValue(s, m_xTerm.Html(false));
    FillValue(s, m_yTerm.Html(false));
    InsertNameOf(this, s);
    return s;
}

// Works on the shape of the y term's tree. f(x) has the function call at its root and is bound;
// f(x)+1 has the sum at its root and is not, because such a point lies beside the graph. TL stays
// null on every refusal.
bool TGXPoint::IsLineBound(TGeoObj*& TL) const
{
    TL = nullptr;
    const TKnoten* root = m_yTerm.Term().baum;
    if (root == nullptr || root->token != tkUserFunc || root->right_ch == nullptr || ObjList == nullptr)
        return false;
    const TKnoten* call = root->right_ch;   // packed: the graph's number, then its argument term
    const TKnoten* arg = call->right_ch;
    if (arg == nullptr)
        return false;
    // A bare x leaf is the usual form. An argument equal to the x term means the same thing: x
    // term 2*a with y term f(2*a) also puts the point on the graph of f.
    const bool argIsX = arg->token == tkX && arg->left_ch == nullptr && arg->right_ch == nullptr;
    if (!argIsX && !arg->IsEqual(m_xTerm.Term().baum))
        return false;
    // The number may name anything after edits and merges: only a line can carry the point.
    TGeoObj* graph = ObjList->GetObj(call->GetVInt(0));
    if (graph == nullptr || !graph->IsA<TGLine>())
        return false;
    TL = graph;
    return true;
}

bool TGXPoint::IsIncidentWith(const TGLine* line) const
{
    TGeoObj* TL = nullptr;
    return line != nullptr && IsLineBound(TL) && TL == line;
}

// ====================================================================== TGMappedPoint

void TGMappedPoint::Init(TGeoObjListe* iObjList, TGeoObj* iOriPt, TGeoObj* iMapObj, bool iis_visible)
{
    InitConstructed(iObjList);
    BecomesChildOf(iOriPt);
    // The order of linking fixes the roles: index 0 is the pre-image, index 1 the mapping. Without
    // a mapping the point exists but stays invalid.
    if (iMapObj)
        BecomesChildOf(iMapObj);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

bool TGMappedPoint::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGMappedPoint>() && Parent.Count() >= 2 && GO->Parent.Count() >= 2 &&
           GO->Parent[0] == Parent[0] && GO->Parent[1] == Parent[1];
}

void TGMappedPoint::GetDataFromOldMappedObj(const TGeoObj* OMO)
{
    TGPoint::GetDataFromOldMappedObj(OMO);
    if (OMO) {
        // Carries over the old object's position only; the valid flag is left to the next
        // UpdateParams.
        X = OMO->X;
        Y = OMO->Y;
    }
}

void TGMappedPoint::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentAt(this, 0);
    auto* map = Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr;
    if (!IsValid(P) || map == nullptr || !map->DataValid())
        return;
    TFloatPoint image;
    // The image is checked in a local first, so a mapping that fails or yields an infinite or
    // undefined value leaves the last good position in place.
    if (!map->GetMappedPoint(TFloatPoint{P->X, P->Y}, image) || !std::isfinite(image.x) || !std::isfinite(image.y))
        return;
    X = image.x;
    Y = image.y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGMappedPoint::GetInfo() const
{
    QString s = ObjInfoTexts(OI_MappedPoint);
    InsertNameOf(this, s);
    if (const TGeoObj* P = ParentAt(this, 0))
        InsertNameOf(P, s);
    if (auto* map = Parent.Count() > 1 ? AsTransformation(Parent[1]) : nullptr)
        s += map->GetLinkableInfo();
    return s;
}

// ====================================================================== TGMiddlePt

void TGMiddlePt::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iP2, bool iis_visible)
{
    InitConstructed(iObjList);
    BecomesChildOf(iP1);
    if (iP2)
        BecomesChildOf(iP2);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

// The kind of the first parent selects the rule. Points (1, 2) and (4, 6) give (2.5, 4), and a
// single point is its own midpoint. A segment uses its two ends, a circle its centre, an ellipse
// or hyperbola the values it reports as its centre.
void TGMiddlePt::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P0 = ParentAt(this, 0);
    if (!IsValid(P0))
        return;
    double x = 0, y = 0;
    if (IsPointObj(P0)) {
        if (Parent.Count() >= 2) {
            const TGeoObj* P1 = Parent[1];
            if (!IsValid(P1))
                return;
            x = (P0->X + P1->X) / 2;
            y = (P0->Y + P1->Y) / 2;
        } else {
            x = P0->X;
            y = P0->Y;
        }
    } else if (P0->IsA<TGShortLine>()) {
        const auto* S = static_cast<const TGShortLine*>(P0);
        x = (S->X1 + S->X2) / 2;
        y = (S->Y1 + S->Y2) / 2;
    } else if (P0->IsA<TGCircle>()) {
        const auto* C = static_cast<const TGCircle*>(P0);
        x = C->X1;
        // The cast is needed only because AsConic takes a non-const pointer; the parent is merely
        // read.
        y = C->Y1;
    } else if (IConic* conic = AsConic(const_cast<TGeoObj*>(P0));
               conic && (conic->ReadIsEllipse() || conic->ReadIsHyperbel())) {
        x = P0->GetValue(gvX);
        y = P0->GetValue(gvY);
    } else {
        return;   // a parabola or any other kind has no midpoint
    }
    X = x;
    Y = y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

QString TGMiddlePt::GetInfo() const
{
    const TGeoObj* P0 = ParentAt(this, 0);
    if (P0 == nullptr)
        return {};
    // Zero stands for "no description": a parabola or an unsupported parent gives an empty text.
    // The choice follows the same order of kinds as UpdateParams, and both must be extended
    // together.
    int entry = 0;
    if (IsPointObj(P0))
        entry = OI_MidPointOfPoints;
    else if (P0->IsA<TGShortLine>())
        entry = OI_MidPointOfSegment;
    else if (P0->IsA<TGCircle>())
        entry = OI_MidPointOfCircle;
    else if (IConic* conic = AsConic(const_cast<TGeoObj*>(P0)))
        entry = conic->ReadIsEllipse() ? OI_MidPointOfEllipse : conic->ReadIsHyperbel() ? OI_MidPointOfHyperbola : 0;
    if (entry == 0)
        return {};
    QString s = ObjInfoTexts(entry);
    InsertNameOf(this, s);
    InsertNameOf(P0, s);
    if (entry == OI_MidPointOfPoints)
        InsertNameOf(Parent.Count() > 1 ? Parent[1] : P0, s);
    return s;
}

// ====================================================================== TGCoordPt

bool TGCoordPt::HasSameDataAs(const TGeoObj* /*GO*/) const
{
    // Two fixed points are never treated as duplicates, even at the same coordinates.
    return false;
}

void TGCoordPt::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGPoint::GetSpecialDataFrom(BluePrint, MakNum);
    // Index 4 exists for certain only when the coordinate system has at least five objects, hence
    // the test against 4.
    if (ObjList && ObjList->CoSysCount() > 4)
        BecomesChildOf(ObjList->Items(4));
}

void TGCoordPt::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    TGPoint::Load(S, iObjList);
    (void)S.ReadDouble();
    (void)S.ReadDouble();
}

void TGCoordPt::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGPoint::Load32(R, iObjList);
    // The two values are not used, but they must be consumed, or the next reader would start in
    // the middle of this record.
    R.SkipValue();
    R.SkipValue();
}

void TGCoordPt::UpdateParams()
{
    // The stored position is the definition, so there is nothing to compute; only the screen
    // position follows the current view.
    UpdateScreenCoords();
}

bool TGCoordPt::IsCompatibleWith(int ClassGroupId) const
{
    return ClassGroupId == CG_FIXED_POINT || ClassGroupId == CG_GRID_SNAPPABLE || TGPoint::IsCompatibleWith(ClassGroupId);
}

QString TGCoordPt::GetInfo() const
{
    QString s = ObjInfoTexts(OI_FixedCoordPoint);
    FillValue(s, FloatToStrTrim(X, 3));
    FillValue(s, FloatToStrTrim(Y, 3));
    InsertNameOf(this, s);
    return s;
}

// ====================================================================== older mapped points

void TGLegacyMappedPt::Init(TGeoObjListe* iObjList, std::initializer_list<TGeoObj*> parents, bool iis_visible)
{
    InitConstructed(iObjList);
    // Null entries are skipped and later parents move up: {P, null, A} would leave A at index 1.
    // Since UpdateParams goes by index, only trailing parents may be null.
    for (TGeoObj* P : parents)
        if (P)
            BecomesChildOf(P);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

bool TGLegacyMappedPt::HasSameDataAs(const TGeoObj* GO) const
{
    // Comparing the class records demands the identical class, so a moved and a mirrored point
    // with the same parents stay different.
    return GO && &GO->GetClassInfo() == &GetClassInfo() && SameParentsInOrder(this, GO);
}

QString TGLegacyMappedPt::GetInfo() const
{
    QString s = ResStr(RS_InfoObsolete);
    FillValue(s, ClassName());
    InsertNameOf(this, s);
    return s;
}

void TGMirrorPt::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentAt(this, 0);
    const TGeoObj* S = ParentAt(this, 1);
    if (IsValid(P)) {
        double mx = 0, my = 0;
        bool ok = false;
        // A mirror that is not a line counts as a point mirror. If it is missing altogether, the
        // point serves as its own mirror.
        if (S == nullptr || !S->IsA<TGLine>()) {
            const TGeoObj* M = S ? S : P;
            ok = IsValid(M) && ReflectIn(M, P->X, P->Y, mx, my);
        } else if (S->IsA<TGStraightLine>()) {
            ok = S->DataValid() && ReflectIn(S, P->X, P->Y, mx, my);
        } else if (S->IsA<TGCircle>() && S->DataValid()) {
            // Inversion in the circle.
            const auto* C = static_cast<const TGCircle*>(S);
            // The image lies on the ray from the centre through P, with the product of the two
            // distances equal to the squared radius. For centre (0, 0), radius 2 and P at (4, 0),
            // k is 4/16 = 0.25 and the image is (1, 0).
            const double dx = P->X - C->X1, dy = P->Y - C->Y1;
            const double d2 = dx * dx + dy * dy;
            // The centre itself has no image and would cause a division by zero; a circle shrunk
            // to a point is refused too.
            if (C->Radius > Eps && d2 > Eps) {
                const double k = C->Radius * C->Radius / d2;
                mx = C->X1 + dx * k;
                my = C->Y1 + dy * k;
                ok = true;
            }
        }
        if (ok) {
            X = mx;
            Y = my;
            WriteDataValid(true);
        }
    }
    // Runs even after a failure, then with the old X and Y; the valid flag alone tells whether
    // they count.
    UpdateScreenCoords();
}

bool TGMovedPt::HasSameDataAs(const TGeoObj* GO) const
{
    if (TGLegacyMappedPt::HasSameDataAs(GO))
        return true;
    // Moving a vector's start point by the vector gives its end point.
    const TGeoObj* P = ParentAt(this, 0);
    const TGeoObj* V = ParentAt(this, 1);
    // Recognises the vector's existing end point GO as this result: V must start at this point's
    // own pre-image and end at GO, so the vector's parent order matters.
    return GO && P && V && V->IsA<TGVector>() && V->Parent.Count() >= 2 && V->Parent[0] == P && V->Parent[1] == GO;
}

void TGMovedPt::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentAt(this, 0);
    const TGeoObj* V = ParentAt(this, 1);
    if (!IsValid(P) || !IsValid(V) || !V->IsA<TGVector>())
        return;
    const auto* vec = static_cast<const TGVector*>(V);
    X = P->X + vec->dx;
    Y = P->Y + vec->dy;
    WriteDataValid(true);
    UpdateScreenCoords();
}

void TGRotatedPt::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentAt(this, 0);
    const TGeoObj* M = ParentAt(this, 1);
    const TGeoObj* A = ParentAt(this, 2);
    if (!IsValid(P) || !IsValid(M) || !IsValid(A))
        return;
    // Kept in the member, not a local, and written before the check, so it can be non-finite while
    // the point is invalid.
    RotAngle = A->GetValue(gvValue);
    if (!std::isfinite(RotAngle))
        return;
    double rx = 0, ry = 0;
    // Rotates the offset from the centre, not the position itself; the centre is added back
    // afterwards.
    RotateVector(P->X - M->X, P->Y - M->Y, RotAngle, rx, ry);
    X = M->X + rx;
    Y = M->Y + ry;
    WriteDataValid(true);
    UpdateScreenCoords();
}

void TGStretchedPt::UpdateParams()
{
    WriteDataValid(false);
    const TGeoObj* P = ParentAt(this, 0);
    const TGeoObj* Z = ParentAt(this, 1);
    const TGeoObj* F = ParentAt(this, 2);
    if (!IsValid(P) || !IsValid(Z) || !IsValid(F))
        return;
    SFactor = F->GetValue(gvValue);
    // Scales the offset from the centre: centre (1, 1), point (3, 2) and factor 2 give (5, 3).
    // Factor 0 lands on the centre, a negative one on its far side. Testing the results also
    // catches an undefined or infinite factor.
    const double x = Z->X + SFactor * (P->X - Z->X);
    const double y = Z->Y + SFactor * (P->Y - Z->Y);
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    X = x;
    Y = y;
    WriteDataValid(true);
    UpdateScreenCoords();
}

// ------------------------------------------------------------------ conversions in place

namespace {

// Accepts plain free points only; derived kinds have a position rule of their own. Null means
// nothing was converted. Otherwise the caller owns the new point and must still dispose of GO,
// which is only hidden.
std::unique_ptr<TGeoObj> FixBasePoint(TGeoObj* GO)
{
    if (GO == nullptr || !GO->IsExactly<TGPoint>())
        return nullptr;
    auto P = std::make_unique<TGXPoint>();
    P->InitFromBasePt(static_cast<TGPoint*>(GO));
    return P;
}

std::unique_ptr<TGeoObj> ReleaseCoordPoint(TGeoObj* GO)
{
    // Term points and the fixed points of old drawings both become free points.
    if (GO == nullptr || (!GO->IsExactly<TGXPoint>() && !GO->IsExactly<TGCoordPt>()))
        return nullptr;
    // The cast holds because both accepted classes derive from TGPoint. As above, the caller
    // receives ownership of the replacement.
    auto P = std::make_unique<TGPoint>();
    P->InitFromReplacedPoint(static_cast<TGPoint*>(GO));
    return P;
}

// Objects that are not points, and null, are ignored, so the caller need not check the kind first.
void AdjustSticksOf(TGeoObj* P)
{
    if (P && P->IsA<TGPoint>())
        static_cast<TGPoint*>(P)->CheckFriendlyLinks();
}

} // namespace

void InstallPointConversions()
{
    // The three functions are local to this file, so these hooks are the only way for other code
    // to reach them.
    TPointConversionHooks hooks;
    hooks.FixBasePoint = FixBasePoint;
    hooks.ReleaseCoordPoint = ReleaseCoordPoint;
    hooks.AdjustSticksOf = AdjustSticksOf;
    SetPointConversionHooks(hooks);
}

} // namespace planora
