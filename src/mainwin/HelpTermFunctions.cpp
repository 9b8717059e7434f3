// The help page of what a term may use: every function of the term language's name table with its
// arguments and meaning, the operators, constants and names, and what a condition may use.
#include "mainwin/HelpPages.h"

#include "math/TermNode.h"

#include <QStringList>

#include <array>

namespace planora {

namespace {

// A row carries no key: only its position ties it to a name in TermFunctionNames, so a name
// inserted there needs its row at the same index here. The array takes its size from that table,
// so a surplus row does not compile, but a missing one leaves null pointers at the end without any
// message.
struct TFunctionHelp {
    // Plain text, not HTML, in both fields: Row escapes it, so "(t > 0)" is written here as it
    // should be read.
    const char16_t* Call;      // how it is written, in the case the dialogs show
    const char16_t* Meaning;
};

// Entry i describes TermFunctionNames[i] (entry 0, the operators, has its own list below).
constexpr std::array<TFunctionHelp, TermFunctionNames.size()> functionHelp = {{
    {nullptr, nullptr},
    {u"sin(t)", u"Sinus"},
    {u"cos(t)", u"Kosinus"},
    {u"tan(t)", u"Tangens"},
    {u"sqrt(t)", u"Quadratwurzel"},
    {u"ln(t)", u"natürlicher Logarithmus (t > 0)"},
    {u"exp(t)", u"Exponentialfunktion: e hoch t"},
    {u"log(t)", u"Zehnerlogarithmus (t > 0)"},
    {u"arctan(t)", u"Arkustangens"},
    {u"cs(t)", u"Gegenzahl: −t"},
    {u"abs(t)", u"Betrag"},
    {u"sqr(t)", u"Quadrat: t·t"},
    {u"int(t)", u"ganzzahliger Teil: die Nachkommastellen abgeschnitten"},
    {u"frac(t)", u"Nachkommaanteil: t − int(t)"},
    {u"normal(t)", u"Dichte der Standard-Normalverteilung"},
    {u"d(A; B)", u"Abstand zweier Objekte (Punkte, Geraden, Kreise)"},
    {u"w(A; B; C)", u"Weite des Winkels mit dem Scheitel B; w(α) die Weite des markierten Winkels α"},
    {u"arcsin(t)", u"Arkussinus"},
    {u"arccos(t)", u"Arkuskosinus"},
    {u"x(P)", u"x-Koordinate eines Punktes (auch eines Vektors, des Mittelpunkts eines Kreises oder Kegelschnitts)"},
    {u"y(P)", u"y-Koordinate, wie x(P)"},
    {u"len(s)", u"Länge einer Strecke, Umfang eines Kreises, einer Ellipse oder eines N-Ecks"},
    {u"radius(k)", u"Radius eines Kreises"},
    {u"area(F)", u"Flächeninhalt einer Fläche, eines Kreises, einer Ellipse oder eines N-Ecks"},
    {u"val(z)", u"Wert eines Zahlobjekts oder Länge einer Strecke (der Name allein bedeutet dasselbe)"},
    {u"tv(A; B; C)", u"Teilverhältnis: die Zahl t, für die der Lotfußpunkt F von A auf der Geraden BC "
                     u"F = B + t·(C − B) erfüllt"},
    {u"floor(t)", u"größte ganze Zahl, die nicht größer als t ist"},
    {u"ceil(t)", u"kleinste ganze Zahl, die nicht kleiner als t ist"},
    {u"sgn(t)", u"Vorzeichen: −1, 0 oder 1"},
    {u"grad(t)", u"rechnet Bogenmaß in Grad um"},
    {u"bogen(t)", u"rechnet Grad in Bogenmaß um"},
    {u"rnd(t)", u"auf die nächste ganze Zahl gerundet"},
    {u"if(Bedingung; t1; t2)", u"t1, wenn die Bedingung erfüllt ist, sonst t2"},
    {u"random(n)", u"Zufallszahl: für n < 2 zwischen 0 und 1, sonst eine der ganzen Zahlen 0 bis n − 1"},
    {u"slope(g)", u"Steigung einer Geraden; slope(f) die Steigung des Schaubildes f an der Stelle x"},
    {u"parall(g; h)", u"nur in Bedingungen: g und h sind parallel (auch parall(A; B; g) oder parall(A; B; C; D) "
                      u"für die Geraden durch die Punkte)"},
    {u"ortho(g; h)", u"nur in Bedingungen: g und h stehen senkrecht aufeinander (Punkte wie bei parall)"},
    {u"incid(P; g)", u"nur in Bedingungen: der Punkt P liegt auf der Geraden, dem Kreis oder der Kurve g"},
    {u"valid(O)", u"nur in Bedingungen: das Objekt O ist vorhanden (konstruierbar)"},
}};

// Same shape as TFunctionHelp but tied to no index, so rows of this type can be added, removed or
// reordered freely; the page shows them in the order listed.
struct TSyntaxHelp {
    const char16_t* Written;
    const char16_t* Meaning;
};

// The length is deduced and Table walks the whole array, so a new row needs no count adjusted.
constexpr TSyntaxHelp operatorHelp[] = {
    {u"+  −  *  /", u"Summe, Differenz, Produkt, Quotient; Punkt- vor Strichrechnung"},
    {u"^", u"Potenz, etwa x^2"},
    {u"( )  [ ]  { }", u"Klammern, auch um die Argumente einer Funktion"},
    {u"°", u"hinter einer Zahl oder Klammer: der Wert in Grad, etwa 30°"},
    {u"3,5 oder 3.5, 2E-3", u"Zahlen mit Komma oder Punkt, auch mit Zehnerexponent"},
    {u"pi, e", u"die Kreiszahl π und die Eulersche Zahl e"},
    {u"x", u"die Variable eines Funktionsterms und der Werte-Tabelle"},
    {u"a", u"der Name eines Zahl-, Mess- oder Termobjekts steht für seinen Wert"},
    {u"f(t), f'(t)", u"der Wert des Funktions-Schaubildes f an der Stelle t und seine Ableitung dort"},
    {u";  ,", u"trennen die Argumente einer Funktion"},
};

// These rows stand above the predicates under the same heading. The comparison signs depend on the
// escaping in Row: "<=" goes out as "&lt;=", where a bare "<" could be taken for the start of a
// tag.
constexpr TSyntaxHelp conditionHelp[] = {
    {u"=  <  >  <=  >=  <>", u"vergleichen zwei Terme"},
    {u"AND  OR  XOR  NOT", u"verknüpfen Bedingungen: und, oder, entweder-oder, nicht"},
    {u"TRUE  FALSE", u"die immer erfüllte und die nie erfüllte Bedingung"},
    {u"@1, @2, … @9", u"in der Korrektheits-Prüfung: das erste, zweite, … neunte Zielobjekt, das der Lernende "
                      u"anklickt; eine Variable steht überall, wo ein Objekt stehen kann, etwa d(P; @1)"},
};

// Both texts are escaped before they enter the markup. The two-argument arg() fills %1 and %2 in
// one pass, so a percent sign with a digit inside a text would not be taken for a placeholder.
// fromUtf16 gets no length and reads up to the terminating zero.
QString Row(const char16_t* written, const char16_t* meaning)
{
    return QStringLiteral("<tr><td><code>%1</code></td><td>%2</td></tr>\n")
        .arg(QString::fromUtf16(written).toHtmlEscaped(), QString::fromUtf16(meaning).toHtmlEscaped());
}

// Taking the array by reference keeps its length, which the range-for needs. functionHelp does not
// go through here: its rows have another type and are split over two tables by TermFunctionsBody.
template <class Entries>
QString Table(const Entries& entries)
{
    QString html = QStringLiteral("<table>\n");
    for (const TSyntaxHelp& e : entries)
        html += Row(e.Written, e.Meaning);
    return html + QStringLiteral("</table>\n");
}

} // namespace

// Returns an HTML fragment of three headed sections, without html or body tags. The rows of
// functionHelp are sorted into two strings first, because the functions and the predicates appear
// in different sections.
QString TermFunctionsBody()
{
    QString functions = QStringLiteral("<table>\n");
    // Copies the table tag just opened, so both strings need their own closing tag after the loop.
    QString predicates = functions;
    // The index alone decides where a row goes: up to and including LastTermFunction it joins the
    // functions, beyond that the predicates. A new predicate therefore has to stand after
    // LastTermFunction in the name table, and the entry with null pointers has to stay below
    // FirstTermFunction.
    for (std::size_t i = FirstTermFunction; i < TermFunctionNames.size(); ++i) {
        const TFunctionHelp& f = functionHelp[i];
        (i <= std::size_t(LastTermFunction) ? functions : predicates) += Row(f.Call, f.Meaning);
    }
    functions += QStringLiteral("</table>\n");
    predicates += QStringLiteral("</table>\n");
    // The last section holds two tables in a row, first the syntax of conditions, then the
    // predicates collected by the loop.
    return QStringLiteral("<h2>Rechenzeichen, Zahlen und Namen</h2>\n") + Table(operatorHelp) +
           QStringLiteral("<h2>Funktionen</h2>\n<p>Groß- und Kleinschreibung der Funktionsnamen ist gleich; "
                          "A, B, C, D und P stehen für Punkte, g und h für Geraden, k für einen Kreis, s für eine "
                          "Strecke, F für eine Fläche, z für ein Zahlobjekt, t für einen beliebigen Term.</p>\n") +
           functions + QStringLiteral("<h2>Bedingungen</h2>\n<p>Bedingungen stehen in if( ) und in der "
                                      "Korrektheits-Prüfung.</p>\n") +
           Table(conditionHelp) + predicates;
}

} // namespace planora
