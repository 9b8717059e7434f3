#pragma once
// Plain, state-free routines on texts shared by the whole system: trimmed number texts, removing
// and replacing, XML escaping, small operations on the HTML subset of names, terms and texts, the
// mapping between Symbol-font characters and Unicode letters, the character classes of names, and
// small parsers. "Without regard to case" here means ASCII letters only: umlauts and Greek letters
// compare exactly. Positions are 0-based; -1 means "none". Nothing here throws on malformed HTML.
#include "platform/WorkTally.h"

#include <QChar>
#include <QString>
#include <QStringList>

namespace planora {

// --- ASCII case-insensitive searching ---
// With a tally (WorkTally.h), the places a search tried count in it.
[[nodiscard]] int IndexOfNoCase(const QString& text, const QString& what, int from = 0, TWorkTally* tally = nullptr);
[[nodiscard]] bool ContainsNoCase(const QString& text, const QString& what, TWorkTally* tally = nullptr);
[[nodiscard]] bool SameTextNoCase(const QString& a, const QString& b);

// --- numbers ---
// x with the given decimals (15 significant digits, the process decimal separator), leading
// blanks removed, trailing zeros and then a trailing separator dropped: 2.500 -> "2.5", 3.000 -> "3".
void FloatToStrTrim(int decimals, QString& result, double x);
[[nodiscard]] QString FloatToStrTrim(double x, int decimals);

// --- removing and replacing ---
void RemoveChars(const QString& set, QString& s);
// Replaces every occurrence of oldText in s (found without regard to case) by newText; with extra,
// each replacement also inserts extra before the first ")" at or after its position. Refused (s
// unchanged, false) for an empty oldText, and with the German error message through the UI
// service when newText or extra contains oldText (ignoring case) or the rounds exceed a bound that
// only a replacement feeding itself reaches.
bool ReplaceAllText(const QString& oldText, const QString& newText, QString& s,
                    const QString& extra = QString());
// vars holds "name=value" lines; every line whose text holds "@" names the variable "@x" (the "@"
// and the character behind it), whose value (by name, ignoring case) replaces it in text.
void SubstituteCheckVars(const QString& text, const QStringList& vars, QString& result);
// The ObjKinds code of an exact kind name ("Kreis" -> 49); 0 when none.
[[nodiscard]] int CheckVarTypeCode(const QString& typeName);

// --- lines of a document ---
// The first line from start that contains text (ignoring case).
bool FindLineWith(const QString& text, const QStringList& lines, int start, int& index);
// The value of name="..." in the first line from start that gives a non-empty one.
bool GetAttrValueFromLines(const QString& name, const QStringList& lines, int start, QString& value,
                           TWorkTally* tally = nullptr);

// --- XML ---
// "&" ">" "<" "'" and the double quote escaped; UnescapeXMLText gives the text back.
[[nodiscard]] QString EscapeXMLText(const QString& text);
// Plain text as HTML-subset text that reads back as the same characters: "<", ">" and "&" become
// entities, CR LF, CR and LF each a "<br>".
[[nodiscard]] QString PlainTextToHTML(const QString& plain);
// "&amp;" "&gt;" "&lt;" "&apos;" "&quot;" decoded in one pass (entities ignoring case).
[[nodiscard]] QString UnescapeXMLText(const QString& text);
[[nodiscard]] QString UnescapeXMLLine(const QString& text);
[[nodiscard]] QString EscapeCDataEnd(const QString& text);
[[nodiscard]] QString UnescapeCDataEnd(const QString& text);

// --- HTML subset ---
[[nodiscard]] QString StripHTMLTags(const QString& text);
[[nodiscard]] QString GetHTMLTagAttr(const QString& name, const QString& tag);
[[nodiscard]] QString RemoveEmptyTags(const QString& text);
[[nodiscard]] QString NormalizeSupSubTags(const QString& text);
// The first character above the blank from start that stands outside tags; -1 when none.
[[nodiscard]] int FindVisibleCharAfter(const QString& text, int start);
// Counts "<hr>" in a text box's HTML; see the comment object for the use of the result.
int CountHRParagraphs(QString& html);
[[nodiscard]] QString HTMLBreaksToBlanks(const QString& text);
[[nodiscard]] QString NormalizeLineBreaks(const QString& text);

// --- Symbol font and name characters ---
[[nodiscard]] QChar SymbolCharToUnicode(QChar ch);
[[nodiscard]] QChar UnicodeToSymbolChar(QChar ch);
[[nodiscard]] QString SymbolRunsToUnicode(const QString& text);
// The plain form in which names and terms are compared ("<font face=\"Symbol\">a</font> 1" -> "α1").
[[nodiscard]] QString HTMLToPlainName(const QString& text);
[[nodiscard]] QString UnicodeToSymbolHTML(const QString& text);
[[nodiscard]] bool IsDigitChar(QChar ch);
[[nodiscard]] bool IsSeparatorChar(QChar ch);
[[nodiscard]] bool IsNameChar(QChar ch);

// --- small parsers ---
class TermDrawing;
// Compiles Text as a term of the drawing in radian mode: true when it is okay and describes an angle.
[[nodiscard]] bool IsAngleTerm(TermDrawing* drawing, const QString& text);
// Drops leading non-hex characters, then reads and drops one or two hex digits; -1 when none.
int ParseHexByte(QString& s);
// The program title: entry 8 of StartMsgTexts without trailing blanks, "-" and "[".
void GetProgramTitle(QString& title);

} // namespace planora
