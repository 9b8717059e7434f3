// The conic elements in construction files and macro prototypes, the conic texts and the
// registration of the conic classes.
#include "constructions/GConic.h"
#include "constructions/GLocLine.h"

#include "model/GeoObjListeXml.h"
#include "model/XmlAttr.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"

#include <cmath>

namespace planora {

namespace {
// The position in this array is the index into FCoeff, for writing and reading alike, so
// reordering it would make stored constructions load with swapped coefficients. ScreenDistance
// shows the equation they belong to: a·x² + 2b·xy + c·y² + 2d·x + 2e·y + f = 0. The mixed and
// linear terms are thus stored halved: x² + y² - 4x = 0 has a = 1, c = 1, d = -2 and zeros
// elsewhere.
constexpr const char* CoeffNames[6] = {"a", "b", "c", "d", "e", "f"};

double RequiredCoeff(const pugi::xml_node& params, const char* name)
{
    // Asked first because the fallback of 0.0 below would make a missing attribute look like a
    // genuine zero coefficient.
    if (!xml::HasAttr(params, name))
        throw EConvertError(QStringLiteral("'' ist kein gültiger Gleitkommawert"));
    const double v = xml::AttrFloat(params, name, 0.0);
    // NaN and infinity are refused too, since they would spread through each evaluation of the
    // conic equation; the message quotes the raw attribute text.
    if (!std::isfinite(v))
        throw EConvertError(QStringLiteral("'%1' ist kein gültiger Gleitkommawert").arg(xml::Attr(params, name)));
    return v;
}
} // namespace

pugi::xml_node TGConic::CreateObjNode(pugi::xml_node& ListNode) const
{
    // A conic has no defining points of its own: the line position is not written.
    pugi::xml_node node = TGParentObj::CreateObjNode(ListNode);
    pugi::xml_node params = node.append_child("params");
    for (int i = 0; i < 6; ++i)
        xml::SetAttrFloat(params, CoeffNames[i], FCoeff[i]);
    // The guard holds until the function returns, so the sample text is formatted with a dot
    // whatever separator is set; the reader sets the same guard.
    const DecimalSeparatorGuard dot(u'.');
    node.append_child("points").text().set(points.GetContentsString().toUtf8().constData());
    return node;
}

// Throws if the params node or one of its six coefficients is missing or not finite. The inherited
// data, and the coefficients before the failing one, have then already been overwritten.
void TGConic::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGParentObj::CreateFromDomData(iObjList, DE);
    const pugi::xml_node params = DE.child("params");
    if (!params)
        throw EConvertError(QStringLiteral("'' ist kein gültiger Gleitkommawert"));
    for (int i = 0; i < 6; ++i)
        FCoeff[i] = RequiredCoeff(params, CoeffNames[i]);
    // The points node is optional: without it the list stays empty instead of keeping samples of
    // an earlier state.
    points.Clear();
    if (const pugi::xml_node pts = DE.child("points")) {
        const DecimalSeparatorGuard dot(u'.');
        points = TVector3List::CreateFromString(xml::Text(pts));
    }
    // CreateObjNode adds no entry for these two lines, so old values must not linger beside the
    // newly read coefficients.
    g1 = TVector3();
    g2 = TVector3();
    F_CCTP = true;
}

// A prototype carries neither coefficients nor samples, just what the base class writes.
pugi::xml_node TGConic::CreateProtoTypNode(pugi::xml_node& ListNode) const
{
    return TGParentObj::CreateObjNode(ListNode);
}

void TGConic::CreateProtoTypFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    // Calls the base reader directly, because the conic's own CreateFromDomData would throw on a
    // prototype, which has no params node.
    TGParentObj::CreateFromDomData(iObjList, DE);
}

// ===================================================================== texts and registration

namespace {
// The first question mark in each text stands for the conic, the others for the objects it depends
// on, so their number and order matter: the ellipse by foci has four, for itself, two foci and a
// point.
const TextTableDefault ConicInfoTable[] = {
    {OI_ConicEllipse5P, u"?  ist eine Ellipse durch die 5 Punkte ?, ?, ?, ? und ?."},
    {OI_ConicParabola5P, u"?  ist eine Parabel durch die 5 Punkte ?, ?, ?, ? und ?."},
    {OI_ConicHyperbola5P, u"?  ist eine Hyperbel durch die 5 Punkte ?, ?, ?, ? und ?."},
    {OI_Conic5P, u"?  ist ein Kegelschnitt durch die 5 Punkte ?, ?, ?, ? und ?."},
    {OI_LocusConic, u"?  ist ein Kegelschnitt, auf dem alle Punkte der Ortslinie ? liegen sollten."},
    {OI_EllipseFoci, u"?  ist eine Ellipse mit den Brennpunkten ? und ? durch den Punkt ?."},
    {OI_EllipseVertex, u"?  ist eine Ellipse mit Mittelpunkt ?, Hauptscheitel ? und einem Nebenkreis durch ?."},
    {OI_EllipseConjugate, u"?  ist eine Ellipse mit Mittelpunkt ? durch die beiden konjugierten Punkte ? und ?."},
    {OI_ParabolaFocus, u"?  ist eine Parabel mit Brennpunkt ? und Leitgerade ?."},
    {OI_ParabolaTangents, u"?  ist eine Parabel mit den Berührpunkten ? und ? und den Tangenten(richtungen) ? und ?."},
    {OI_HyperbolaFoci, u"?  ist eine Hyperbel mit den Brennpunkten ? und ? durch den Punkt ?."},
    {OI_HyperbolaAsymptotes, u"?  ist eine Hyperbel mit den Asymptoten ? und ? durch den Punkt ?."},
};
bool g_textsRegistered = false;
} // namespace

void RegisterConicTexts()
{
    // Makes repeated calls harmless, as RegisterConicClasses also calls this function.
    if (g_textsRegistered)
        return;
    g_textsRegistered = true;
    RegisterTextTableDefaults(TextTable::ObjInfo, ConicInfoTable);
}

void RegisterConicClasses()
{
    RegisterConicTexts();
    auto& reg = GeoClassRegistry();
    reg.Register<TGConic>();
    reg.Register<TGOLConic>();
    reg.Register<TGEllipseF>();
    reg.Register<TGEllipseS>();
    reg.Register<TGEllipseK>();
    reg.Register<TGParabelF>();
    reg.Register<TGParabelT>();
    reg.Register<TGHyperbelF>();
    reg.Register<TGHyperbelA>();
    // A locus recognised as a conic shows it through its companion.
    TGLocLine::SetConicCompanionFactory([](TGeoObjListe* list, TGeoObj* locus) -> std::unique_ptr<TGeoObj> {
        return NewGeoObj<TGOLConic>(list, locus, true);
    });
}

} // namespace planora
