// The German messages of numeric terms and conditions, registered as default resource strings.
#include "math/TermLimits.h"
#include "math/TermTree.h"

#include "platform/ResourceStrings.h"

namespace planora {

namespace {

// Both the registration in InitTermEngine and the fallback search in TermMessage read this table,
// so a text added here serves both. Each id should appear once, because the fallback search stops
// at the first match. The %s of RS_BracketExpectedFmt is handed out unfilled by TermMessage.
constexpr ResourceText kTermTexts[] = {
    {RS_OldCoordFunctions,
     u"Sie haben die alten Funktionsbezeichner cx( ) bzw. cy( ) f\u00fcr den Zugriff\r\n"
     u"auf Punkt-Koordinaten verwendet. Diese werden nicht mehr unterst\u00fctzt.\r\n"
     u"Benutzen Sie bitte stattdessen die neuen Funktionen x( ) und y( ) !"},
    {RS_UserFuncFailed, u"Eine benutzerdefinierte Funktion konnte nicht ausgewertet werden!"},
    {RS_ValueNotAvailable, u"Wert nicht verf\u00fcgbar!"},
    {RS_UnexpectedOperator, u"Unerwarteter Operator!"},
    {RS_BoolExpected, u"Bool'scher Ausdruck erwartet!"},
    {RS_BracketExpectedFmt, u"%s erwartet!"},
    {RS_OpenBracketExpected, u"\"(\" erwartet !"},
    {RS_UnknownIdentifier, u"Unbekannter Bezeichner !"},
    {RS_FactorExpected, u"Faktor erwartet !"},
    {RS_ExponentExpected, u"Exponent erwartet !"},
    {RS_DivisionByZero, u"Division durch Null !"},
    {RS_InvalidArgument, u"Unzul\u00e4ssiges Argument !"},
    {RS_NegativeRadicand, u"Negativer Radikand !"},
    {RS_LnArgument, u"LN-Argument muss positiv sein!"},
    {RS_LogArgument, u"LOG-Argument muss positiv sein!"},
    {RS_DistNotFound, u"Abstand nicht gefunden !"},
    {RS_AngleWidthNotFound, u"Winkelweite nicht gefunden !"},
    {RS_UnknownOperator, u"Unbekannter Operator !"},
    {RS_SummandExpected, u"Summand erwartet !"},
    {RS_NoFittingObject, u"Kein passendes Objekt gefunden !"},
    {RS_WrongObjectType, u"Falscher Objekttyp !"},
    {RS_RangeOverflow, u"Bereichs\u00fcberschreitung !"},
    {RS_UnknownObject, u"Unbekanntes Objekt !"},
    {RS_SeparatorExpected, u"\";\" erwartet !"},
    {RS_InvalidAngleObject, u"Ung\u00fcltiges Winkelma\u00df-Objekt !"},
    {RS_SyntaxError, u"Syntaxfehler !"},
    {RS_CloseBracketExpected, u"' erwartet !"},
    {RS_IntegrationFailed, u"Das Integral konnte nicht berechnet werden !"},
    {RS_CircularLink, u"Dieser Term ist ung\u00fcltig.\r\n"
                      u"Er enth\u00e4lt einen Link, der zu einer zirkul\u00e4ren Verwandtschaftsbeziehung f\u00fchren w\u00fcrde."},
};

} // namespace

void InitTermEngine()
{
    // One id stands for the whole table: once RS_SyntaxError is registered, further calls change
    // nothing. Texts for new ids belong in the same table, or this test would not cover them.
    if (!ResourceStrings::Has(RS_SyntaxError))
        ResourceStrings::RegisterDefaults(kTermTexts);
}

// The built-in text stands in until the table is registered: the parser and the evaluator detect
// failures by a non-empty message, so a message must never be empty.
QString TermMessage(int id)
{
    // A registered text wins over the built-in one, so a string replaced in the resources is what
    // the user sees.
    if (ResourceStrings::Has(id))
        return ResourceStrings::Get(id);
    // Reached only while the id is not registered, for instance before InitTermEngine has run.
    for (const ResourceText& t : kTermTexts)
        if (t.id == id)
            return QString::fromUtf16(t.text);
    // An id that is neither registered nor in the table still gives a non-empty text, so the
    // failure it reports is not taken for success.
    return QStringLiteral("?");
}

} // namespace planora
