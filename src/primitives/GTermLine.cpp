/*
 * Builds lines, rays and circles whose angle or radius is a stored number or a term, and saves,
 * restores and compares them. For the term objects a text goes into an owned term, its calculated
 * value becomes dAngle or Radius, and the geometry follows from that number and the parent points.
 * A change therefore has to pass through UpdateParams before it is drawn. When an object is
 * loaded, its text is read first and compiled in AfterLoading. The last part registers the classes
 * and reads the binary records of old files.
 */
#include "primitives/GTermLine.h"

#include "math/LineCircle.h"
#include "math/MathBasics.h"
#include "model/GeoObjListe.h"
#include "model/GeoObjListeXml.h"
#include "model/LegacyObjRecords.h"
#include "platform/Errors.h"
#include "platform/LegacyStream.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <cmath>

namespace planora {

namespace {
// Returns null instead of reading past the list, so callers handle a missing parent and a null one
// with the same test. Positions 0 and 1 must stay the construction parents, since the code below
// reads them by number.
const TGeoObj* ParentAt(const TGeoObj* GO, int i)
{
    return i < GO->Parent.Count() ? GO->Parent[i] : nullptr;
}

// Compares pointers position by position, so the order counts: parents A, B do not match B, A.
// Parents beyond the first n are ignored here; for term objects the term comparison covers them.
bool SameFirstParents(const TGeoObj* a, const TGeoObj* b, int n)
{
    if (a->Parent.Count() < n || b->Parent.Count() < n)
        return false;
    for (int i = 0; i < n; ++i)
        if (a->Parent[i] != b->Parent[i])
            return false;
    return true;
}

// Fills "%s" with value, then each "?" with the next name.
QString Describe(const TGeoObj* GO, int textId, const QString& value, std::initializer_list<const TGeoObj*> names)
{
    QString s = ResStr(textId);
    const int at = s.indexOf(QStringLiteral("%s"));
    if (at >= 0)
        s.replace(at, 2, value);
    // The names are used up in list order, so a text resource must keep its marks in the order the
    // caller passes.
    for (const TGeoObj* name : names)
        GO->InsertNameOf(name, s);
    return s;
}

[[noreturn]] void ThrowTermMissing()
{
    throw EConvertError(ResStr(RS_TermObjectExpected));
}
} // namespace

// ====================================================================== TGDirLine

void TGDirLine::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iSP, double iAngle, bool iis_visible)
{
    // Created hidden because dAngle is not set yet. The requested visibility is applied only once
    // the angle is stored, just before the first real update and drawing.
    TGStraightLine::Init(iObjList, iP1, iSP, false);
    dAngle = iAngle;
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

void TGDirLine::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    // An object of another class also gives 0.1, not only a missing one.
    dAngle = GO && GO->IsA<TGDirLine>() ? static_cast<const TGDirLine*>(GO)->dAngle : 0.1;
}

bool TGDirLine::HasSameDataAs(const TGeoObj* GO) const
{
    // The exact class is required, so a term line with the same current angle is not taken for a
    // fixed one.
    return GO && GO->IsExactly<TGDirLine>() && SameFirstParents(this, GO, 2) &&
           HasSameValueAs(QVariant(static_cast<const TGDirLine*>(GO)->dAngle));
}

bool TGDirLine::HasSameValueAs(const QVariant& Value) const
{
    // A value that does not convert to a number never matches. Angles are compared as stored,
    // without removing full turns.
    bool ok = false;
    const double a = Value.toDouble(&ok);
    return ok && std::abs(a - dAngle) < Settings().AngleEps;
}

void TGDirLine::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGLongLine::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGDirLine>())
        dAngle = static_cast<const TGDirLine*>(BluePrint)->dAngle;
}

void TGDirLine::VirtualizeCoords()
{
    TGLongLine::VirtualizeCoords();
    dAngle = -dAngle;   // the legacy y axis pointed down
}

pugi::xml_node TGDirLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLongLine::CreateObjNode(ListNode);
    // Derived term lines are left out because TGXLine::CreateObjNode adds its own "term" child to
    // this node; without the test they would carry two.
    if (IsExactly<TGDirLine>()) {
        // With its degree sign the number reads back as degrees in a radian-mode term.
        const QString degrees = FloatToStr(Rad2Deg(dAngle), u'.') + QChar(0x00B0);
        node.append_child("term").text().set(degrees.toUtf8().constData());
    }
    return node;
}

pugi::xml_node TGDirLine::CreateI2GConstraintNode(pugi::xml_node& /*ConstraintsNode*/,
                                                  const QStringList& /*ObjNames*/) const
{
    return {};
}

// Measures the direction from SP to P1, adds dAngle and sets the second point one unit from the
// vertex. With SP (0, 0), P1 (2, 0) and dAngle pi/2 the second point is (0, 1); how far P1 lies
// from SP has no influence.
void TGDirLine::UpdateFromAngle()
{
    const TGeoObj* P1 = ParentAt(this, 0);
    const TGeoObj* SP = ParentAt(this, 1);
    // With an unusable parent the line only loses its validity; the old coordinates stay in place,
    // so they must not be read without checking DataValid.
    if (P1 == nullptr || SP == nullptr || !P1->DataValid() || !SP->DataValid()) {
        WriteDataValid(false);
        return;
    }
    X1 = SP->X;
    Y1 = SP->Y;
    const double alpha = VectorAngle(P1->X - SP->X, P1->Y - SP->Y) + dAngle;
    X2 = X1 + std::cos(alpha);
    Y2 = Y1 + std::sin(alpha);
    WriteDataValid(SetHesseFrom(X1, Y1, X2 - X1, Y2 - Y1));
    // This call is virtual: a TGXRay gets its own screen pair here from the same geometry.
    UpdateScreenCoords();
}

void TGDirLine::UpdateParams()
{
    UpdateFromAngle();
}

void TGDirLine::SaveState()
{
    TGLongLine::SaveState();
    Old_Data.push(dAngle);
}

void TGDirLine::RestoreState()
{
    // Pops in the reverse order of SaveState, which pushed the angle last. Otherwise the base
    // class would take the angle for one of its own values.
    Old_Data.pop(dAngle);
    TGLongLine::RestoreState();
}

QString TGDirLine::GetInfo() const
{
    return Describe(this, RS_InfoDirLine, FloatToStrTrim(Rad2Deg(dAngle), 3),
                    {this, ParentAt(this, 0), ParentAt(this, 1)});
}

bool TGDirLine::UnitDirection(double& ux, double& uy) const
{
    const double len = std::hypot(X2 - X1, Y2 - Y1);
    // Written as a negated comparison so that a NaN length is refused too. The division below then
    // has a divisor above DistEps.
    if (!DataValid() || !(len > Settings().DistEps))
        return false;
    ux = (X2 - X1) / len;
    uy = (Y2 - Y1) / len;
    return true;
}

bool TGDirLine::GetCoordsFromParam(double param, double& px, double& py) const
{
    double ux = 0, uy = 0;
    // On failure, and during loading, px and py stay untouched, so the caller must check the
    // result before using them.
    if ((ObjList && ObjList->IsLoading()) || !UnitDirection(ux, uy))
        return false;
    // The direction has length 1, so param is a signed distance. Vertex (1, 2), direction (0.6,
    // 0.8) and param 5 give (4, 6).
    px = X1 + param * ux;
    py = Y1 + param * uy;
    return true;
}

bool TGDirLine::GetParamFromCoords(double px, double py, double& param) const
{
    double ux = 0, uy = 0;
    if (!UnitDirection(ux, uy))
        return false;
    // Divides by the larger component, which for a unit vector is at least about 0.7, so
    // horizontal and vertical lines cause no division by zero. For (4, 6) with vertex (1, 2) and
    // direction (0.6, 0.8) it takes y: (6 - 2) / 0.8 = 5.
    param = std::abs(ux) > std::abs(uy) ? (px - X1) / ux : (py - Y1) / uy;
    return true;
}

TGPoint* TGDirLine::GetParentPointOnSelf(int nr) const
{
    const TGeoObj* SP = ParentAt(this, 1);
    // Only the vertex is reported as lying on the line, as number 1 although it is the second
    // parent. P1 merely gives the reference direction. The cast removes the const that ParentAt
    // adds.
    return nr == 1 && IsPointObj(SP) ? static_cast<TGPoint*>(const_cast<TGeoObj*>(SP)) : nullptr;
}

// ====================================================================== TGXLine

void TGXLine::Init(TGeoObjListe* iObjList, TGeoObj* iP1, TGeoObj* iSP, const QString& iWTerm, bool iis_visible)
{
    // The base Init already calls the overridden UpdateParams, at a time when the term is not set.
    // The line is therefore created hidden, and updating and drawing are repeated below with the
    // term in place. The 1.0 is replaced as soon as the term yields a value.
    TGDirLine::Init(iObjList, iP1, iSP, 1.0, false);
    wTerm.SetNew(iWTerm);
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

void TGXLine::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGDirLine::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGXLine>())
        wTerm.CopyForBlueprint(static_cast<const TGXLine*>(GO)->wTerm);
    else
        wTerm.SetNew(QStringLiteral("0.1"));
}

void TGXLine::SetNewAngle(const QString& wStr)
{
    // Erased before the update moves the line and drawn again after it; the order keeps the old
    // position available for erasing.
    EraseIt();
    wTerm.SetNew(wStr);
    UpdateParams();
    DrawIt();
}

bool TGXLine::HasSameDataAs(const TGeoObj* GO) const
{
    // The same exact class: a term ray is never taken for the term line with the same data.
    return GO && &GO->GetClassInfo() == &GetClassInfo() && SameFirstParents(this, GO, 2) &&
           GO->HasSameValueAs(QVariant(wTerm.Term().source_str));
}

bool TGXLine::HasSameValueAs(const QVariant& Value) const
{
    // Trees are compared, not results: two terms that happen to give the same angle now can still
    // differ.
    return CompilesToSameTree(ObjList, Value.toString(), wTerm.Term());
}

void TGXLine::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGDirLine::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGXLine>())
        wTerm.CompileFromPrototype(static_cast<const TGXLine*>(BluePrint)->wTerm, MakNum);
}

pugi::xml_node TGXLine::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGDirLine::CreateObjNode(ListNode);
    wTerm.WriteXml(node, "term", TermXmlForm::ChildText);
    return node;
}

void TGXLine::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGDirLine::CreateFromDomData(iObjList, DE);
    if (!wTerm.ReadXml(DE, "term", TermXmlForm::ChildText, wTerm.DefAngleMode()))
        ThrowTermMissing();
}

pugi::xml_node TGXLine::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    // Calls the base version, not the one of this class, because that would already add the term
    // in its ordinary form under the same name.
    pugi::xml_node node = TGDirLine::CreateObjNode(ListNode);
    wTerm.WritePrototypeXml(node, "term", TermXmlForm::ChildText);
    return node;
}

void TGXLine::CreateProtoTypFromDomData(const pugi::xml_node& DE)
{
    // A prototype is read without an object list, so nothing on this path may rely on ObjList.
    TGDirLine::CreateFromDomData(nullptr, DE);
    if (!wTerm.ReadPrototypeXml(DE, "term", TermXmlForm::ChildText))
        ThrowTermMissing();
}

void TGXLine::AfterLoading(bool FromXML)
{
    TGDirLine::AfterLoading(FromXML);
    // A term can name other objects, so it is compiled only now, when loading has created them.
    wTerm.CompileAfterLoading(true);
}

void TGXLine::UpdateParams()
{
    // Cleared first, so the early return leaves the line invalid. dAngle then keeps its last
    // usable value.
    WriteDataValid(false);
    double y = 0;
    if (!wTerm.Calculate(1.0, y))
        return;   // does not compile, or an object it names is not valid
    dAngle = y;
    // Provisional: UpdateFromAngle writes the validity again from the parents and the computed
    // direction, so a good term alone does not make the line valid.
    WriteDataValid(true);
    UpdateFromAngle();
}

void TGXLine::UpdateV1xObjects()
{
    TGDirLine::UpdateV1xObjects();
    wTerm.RegisterParents();
}

void TGXLine::UpdateOldPrototype()
{
    TGDirLine::UpdateOldPrototype();
    wTerm.Term().ConvertSource2GeoNumString();
}

void TGXLine::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGDirLine::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuEditAngle, CMD_EDIT_ANGLE);
}

void TGXLine::RebuildTermStrings()
{
    EraseIt();
    // Only the text is rebuilt; the angle and the geometry stay as they are, so no UpdateParams is
    // needed.
    wTerm.Rebuild();
    DrawIt();
}

bool TGXLine::HasBuggyTerm() const
{
    return wTerm.IsBuggy();
}

QString TGXLine::DescribeWith(int textId) const
{
    // Refreshes the term text before it is shown. This works in a const method because wTerm is
    // mutable.
    wTerm.Rebuild();
    const TGeoObj* P1 = ParentAt(this, 0);
    const TGeoObj* SP = ParentAt(this, 1);
    // SP appears twice, as the vertex and again as the start of the reference ray through P1.
    return Describe(this, textId, wTerm.Html(false), {this, SP, P1, SP});
}

QString TGXLine::GetInfo() const
{
    return DescribeWith(RS_InfoXLine);
}

// ====================================================================== TGXRay

void TGXRay::UpdateScreenCoords()
{
    SetRayScreenPair();
}

QString TGXRay::GetInfo() const
{
    return DescribeWith(RS_InfoXRay);
}

bool TGXRay::GetParamFromCoords(double px, double py, double& param) const
{
    const TFloatPoint u = GetNormalizedDirection();
    // The second point passed lies one unit from the vertex, so the parameter is a distance: a
    // foot three units along the ray gives 3, one behind the vertex a negative number.
    return ParamOnSegment(X1, Y1, X1 + u.x, Y1 + u.y, px, py, param);
}

bool TGXRay::Includes(double xp, double yp) const
{
    double t = 0;
    // First the point must lie on the whole line, then not behind the vertex. For a ray from (0,
    // 0) towards (1, 0), the point (3, 0) has t = 3 and is included, while (-1, 0) has t = -1 and
    // is not. The tolerance keeps the vertex itself included despite rounding.
    return TGStraightLine::Includes(xp, yp) && ParamOnSegment(X1, Y1, X2, Y2, xp, yp, t) &&
           t >= -Settings().DistEps;
}

// ====================================================================== TGXCircle

void TGXCircle::Init(TGeoObjListe* iObjList, TGeoObj* iP, const QString& iRTerm, bool iis_visible)
{
    // The base is set up without a centre; UpdateParams returns at once while there is no parent.
    // The centre is linked before the term is set, so that it is parent 0, ahead of objects the
    // term names.
    TGFixCircle::Init(iObjList, nullptr, 0.0, false);
    BecomesChildOf(iP);
    rTerm.SetNew(iRTerm);
    X2 = Y2 = 0.0;
    SetStatusBits(gsShowsAlways, iis_visible);
    UpdateParams();
    DrawIt();
}

void TGXCircle::InitBlueprintOf(const TGeoObj* GO, int iGeoNum)
{
    TGeoObj::InitBlueprintOf(GO, iGeoNum);
    if (GO && GO->IsA<TGXCircle>()) {
        Radius = static_cast<const TGXCircle*>(GO)->Radius;
        rTerm.CopyForBlueprint(static_cast<const TGXCircle*>(GO)->rTerm);
    } else {
        // The number and the term text agree, so the radius is right even before the term is
        // calculated.
        Radius = 1.0;
        rTerm.SetNew(QStringLiteral("1"));
    }
}

void TGXCircle::SetNewRadius(const QString& rStr)
{
    EraseIt();
    rTerm.SetNew(rStr);
    UpdateParams();
    DrawIt();
}

bool TGXCircle::HasSameDataAs(const TGeoObj* GO) const
{
    return GO && GO->IsExactly<TGXCircle>() && SameFirstParents(this, GO, 1) &&
           GO->HasSameValueAs(QVariant(rTerm.Term().source_str));
}

bool TGXCircle::HasSameValueAs(const QVariant& Value) const
{
    return CompilesToSameTree(ObjList, Value.toString(), rTerm.Term());
}

void TGXCircle::GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum)
{
    TGFixCircle::GetSpecialDataFrom(BluePrint, MakNum);
    if (BluePrint && BluePrint->IsA<TGXCircle>())
        rTerm.CompileFromPrototype(static_cast<const TGXCircle*>(BluePrint)->rTerm, MakNum);
}

void TGXCircle::VirtualizeCoords()
{
    // The centre from its stored pixels; the radius was stored in pixels as well.
    TGLine::VirtualizeCoords();
    // Converts pixels to drawing units and skips the division when the unit length is practically
    // zero. With a scale of 1 and 50 pixels per unit, a stored radius of 100 becomes 2.
    if (ObjList != nullptr && std::abs(ObjList->e1x()) > Eps)
        Radius = Radius * Settings().LegacyScreenScale / ObjList->e1x();
}

pugi::xml_node TGXCircle::WriteLineElement(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLine::CreateObjNode(ListNode);
    pugi::xml_node position = node.child("position");
    // Centre (2, 3) and radius 1.5 give the rim point (3.5, 3). The radius -1 of a failed term
    // falls back to the centre, like radius 0. The attributes are only looked up, not created, so
    // the base must have written x2 and y2.
    const double x2 = Radius > 0 ? X1 + Radius : X1;
    position.attribute("x2").set_value(FloatToStr(x2, u'.').toUtf8().constData());
    position.attribute("y2").set_value(FloatToStr(Y1, u'.').toUtf8().constData());
    return node;
}

pugi::xml_node TGXCircle::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = WriteLineElement(ListNode);
    pugi::xml_node radius = node.append_child("radius");
    // Without a compiled tree the current radius is written as a plain number, which can be read
    // back as a term.
    if (rTerm.Term().baum != nullptr)
        rTerm.WriteXml(radius, "r_term", TermXmlForm::Attribute);
    else
        xml::SetAttr(radius, "r_term", EscapeXMLText(FloatToStr(Radius, u'.')));
    return node;
}

void TGXCircle::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // The line part only: the radius element holds a term, not the number a circle reads.
    TGLine::CreateFromDomData(iObjList, DE);
    F_CCTP = true;
    Radius = 0.0;
    const pugi::xml_node radius = DE.child("radius");
    if (!radius)
        ThrowTermMissing();
    const AngleModeTyp mode = rTerm.DefAngleMode();
    // Accepts two layouts: the r_term attribute that CreateObjNode writes, and the term as
    // character data inside the radius element.
    if (!rTerm.ReadXml(radius, "r_term", TermXmlForm::Attribute, mode))
        rTerm.ReadXml(DE, "radius", TermXmlForm::ChildCData, mode);
}

pugi::xml_node TGXCircle::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGLine::CreateObjNode(ListNode);
    rTerm.WritePrototypeXml(node, "radius", TermXmlForm::ChildCData);
    return node;
}

void TGXCircle::CreateProtoTypFromDomData(const pugi::xml_node& DE)
{
    TGLine::CreateFromDomData(nullptr, DE);
    F_CCTP = true;
    const pugi::xml_node radius = DE.child("radius");
    if (!radius)
        ThrowTermMissing();
    // CreateProtoTypNode writes the character data form, so the attribute is tried first and the
    // fallback reads what this class itself produces.
    if (!rTerm.ReadPrototypeXml(radius, "r_term", TermXmlForm::Attribute))
        rTerm.ReadPrototypeXml(DE, "radius", TermXmlForm::ChildCData);
}

void TGXCircle::AfterLoading(bool FromXML)
{
    TGFixCircle::AfterLoading(FromXML);
    rTerm.CompileAfterLoading(false);
    // Must follow the compilation, since it evaluates the compiled term. It replaces the 0 set
    // while reading; the rest of the geometry waits for UpdateParams.
    UpdateRadius();
}

bool TGXCircle::UpdateRadius()
{
    double y = 0;
    // Values between -Eps and Eps become exactly 0, a circle shrunk to its centre, so rounding in
    // a term such as a difference of equal lengths does not invalidate it. A value of 2 stays 2,
    // while -1 and NaN fail the test.
    if (rTerm.Calculate(1.0, y) && y > -Eps) {
        Radius = y < Eps ? 0.0 : y;
        return true;
    }
    // The negative radius marks the failure; callers that need validity must use the returned
    // flag.
    Radius = -1.0;
    return false;
}

void TGXCircle::UpdateParams()
{
    // No centre is linked yet, as during Init, so validity and radius are left alone.
    if (Parent.IsEmpty())
        return;
    if (!UpdateRadius()) {
        WriteDataValid(false);
        return;
    }
    // Runs last because the base works with the Radius just computed.
    TGFixCircle::UpdateParams();
}

void TGXCircle::UpdateV1xObjects()
{
    TGFixCircle::UpdateV1xObjects();
    rTerm.RegisterParents();
}

void TGXCircle::UpdateOldPrototype()
{
    TGFixCircle::UpdateOldPrototype();
    rTerm.Term().ConvertSource2GeoNumString();
}

void TGXCircle::LoadContextMenuEntriesInto(TPopupMenu& Menu)
{
    TGFixCircle::LoadContextMenuEntriesInto(Menu);
    AddObjMenuItem(Menu, this, 0, 0);
    AddObjMenuItem(Menu, this, RS_MenuEditRadius, CMD_EDIT_RADIUS);
}

void TGXCircle::RebuildTermStrings()
{
    EraseIt();
    rTerm.Rebuild();
    DrawIt();
}

bool TGXCircle::HasBuggyTerm() const
{
    return rTerm.IsBuggy();
}

QString TGXCircle::GetInfo() const
{
    return Describe(this, RS_InfoXCircle, rTerm.Html(false), {this, ParentAt(0)});
}

// ====================================================================== registration

void RegisterTermPrimitiveClasses()
{
    RegisterTermPrimitiveTexts();
    // Fixing and releasing points in place needs the term point, which the model cannot name.
    InstallPointConversions();
    auto& reg = GeoClassRegistry();
    reg.Register<TGXPoint>();
    reg.Register<TGMappedPoint>();
    reg.Register<TGMiddlePt>();
    reg.Register<TGCoordPt>();
    reg.Register<TGMirrorPt>();
    reg.Register<TGMovedPt>();
    reg.Register<TGRotatedPt>();
    reg.Register<TGStretchedPt>();
    reg.Register<TGDirLine>();
    reg.Register<TGXLine>();
    reg.Register<TGXRay>();
    reg.Register<TGXCircle>();
}

// ===================================================================== legacy records

void TGDirLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    // Records are read in sequence: the straight line's fields come first, then the angle, and for
    // a term line the term after that. Changing the order would shift the values that follow.
    TGLongLine::Load(S, iObjList);
    dAngle = S.ReadDouble();
}

void TGDirLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGLongLine::Load32(R, iObjList);
    dAngle = R.ReadFloat();
}

void TGXLine::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    // The angle read by the base is only a starting value; UpdateParams replaces it once the
    // compiled term can be calculated.
    TGDirLine::Load(S, iObjList);
    ReadTermRecord(S, wTerm.Term(), ObjList);
}

void TGXLine::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGDirLine::Load32(R, iObjList);
    ReadTermRecord32(R, wTerm.Term(), ObjList);
}

void TGXCircle::Load(TLegacyReader& S, TGeoObjListe* iObjList)
{
    // The radius in the circle's record is likewise provisional: AfterLoading compiles the term
    // and UpdateRadius overwrites it.
    TGFixCircle::Load(S, iObjList);
    ReadTermRecord(S, rTerm.Term(), ObjList);
}

void TGXCircle::Load32(TValueReader& R, TGeoObjListe* iObjList)
{
    TGFixCircle::Load32(R, iObjList);
    ReadTermRecord32(R, rTerm.Term(), ObjList);
}

} // namespace planora
