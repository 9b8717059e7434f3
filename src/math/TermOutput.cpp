// The printed forms of terms (source, HTML, object-number form), the sign change, and the links
// from a term's owner to the objects that the term names.
#include "math/BoolTerm.h"
#include "math/MathBasics.h"
#include "math/TermOutput.h"
#include "math/TermTree.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace planora {

namespace {

// Reads the object number that a node keeps in its double value. A missing node and values that no
// int can hold (infinite, NaN, too large) give 0, which stands for no object; the range test is
// needed because converting such a double to int is undefined. Negative numbers pass through and
// stand for check variables: -3 is printed as "@3".
int ObjNumOf(const TKnoten* n) noexcept
{
    if (n == nullptr)
        return 0;
    const double v = n->value();
    return (std::isfinite(v) && std::abs(v) < 2147483647.0) ? int(v) : 0;
}

// Appends a function's name in upper or lower case (the names are ASCII letters), without a text
// of its own: a term prints a name per function node.
constexpr std::size_t LongestFunctionName = [] {
    // Worked out at compile time from the name table, so the buffer in AppendFunctionName grows by
    // itself when a longer name joins the table.
    std::size_t n = 0;
    for (const std::u16string_view name : TermFunctionNames)
        n = std::max(n, name.size());
    return n;
}();

void AppendFunctionName(QString& out, int token, bool upper)
{
    const std::u16string_view name = TermFunctionNames[std::size_t(TermFunctionIndex(token))];
    if (upper) {
        out += QStringView(name.data(), qsizetype(name.size()));
        return;
    }
    char16_t lower[LongestFunctionName];
    for (std::size_t i = 0; i < name.size(); ++i)
        lower[i] = name[i] >= u'A' && name[i] <= u'Z' ? char16_t(name[i] - u'A' + u'a') : name[i];
    out += QStringView(lower, qsizetype(name.size()));
}

QString LowerName(int token)
{
    QString s;
    AppendFunctionName(s, token, false);
    return s;
}

QString UpperName(int token)
{
    QString s;
    AppendFunctionName(s, token, true);
    return s;
}

bool HasKind(TermDrawing& d, const TGeoObj* o, std::initializer_list<TermObjKind> kinds)
{
    for (TermObjKind k : kinds)
        if (d.IsKind(o, k))
            return true;
    return false;
}

} // namespace

QString FormatTermNumber(double v)
{
    // Constants are recognised by closeness, since a calculated value may differ from pi or e in
    // its last bits. The test is on the signed value, so a number node holding -pi is printed in
    // digits; "-pi" appears when a separate sign node stands above a positive pi.
    if (std::abs(v - std::numbers::pi) < 1e-12)
        return QStringLiteral("pi");
    if (std::abs(v - EulerE) < 1e-12)
        return QStringLiteral("e");
    // The general number form of the user interface, 15 significant digits: the printed form is
    // the term's stored source, so it keeps every digit a typed or read number had (a computed
    // number's last bits of rounding stay unprinted: 0.1 + 0.2 prints as 0.3).
    return FloatToStr(v);
}

QString FormatRoundTripNumber(double v)
{
    // Without a precision, to_chars gives the shortest digits that read back to the same double,
    // in the form d.ddde+XX. The text is split into bare digits and a decimal exponent and the
    // point is set anew, because ParseNumber has to read the result: it takes "." as separator and
    // an upper-case "E". v must be finite, as the exponent is looked up behind the 'e'.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    const std::string s(buf, res.ptr);
    const std::size_t e = s.find('e');
    std::string mant = s.substr(0, e);
    const int exp = std::stoi(s.substr(e + 1));
    const bool neg = !mant.empty() && mant[0] == '-';
    if (neg)
        mant.erase(0, 1);
    std::string digits;
    for (char c : mant)
        if (c != '.')
            digits += c;
    std::string out;
    const int nd = int(digits.size());
    // Plain notation for exponents from -5 to 16, scientific for the others. 0.00123 arrives as
    // 1.23e-03: digits 123, exponent -3, hence "0." with two zeros and 123. 1500 is 1.5e+03:
    // digits 15, padded to four places. 12.5 is 1.25e+01: the point goes behind the second digit.
    if (exp >= -5 && exp < 17) {
        if (exp < 0) {
            out = "0." + std::string(std::size_t(-exp - 1), '0') + digits;
        } else if (exp + 1 >= nd) {
            out = digits + std::string(std::size_t(exp + 1 - nd), '0');
        } else {
            out = digits.substr(0, std::size_t(exp + 1)) + "." + digits.substr(std::size_t(exp + 1));
        }
    } else {
        // 1.5e+20 becomes "1.5E20": the exponent loses its plus sign and leading zeros. A single
        // digit gets no point, so 1e-07 becomes "1E-7".
        out = digits.substr(0, 1);
        if (nd > 1)
            out += "." + digits.substr(1);
        out += "E" + std::to_string(exp);
    }
    return QString::fromLatin1(neg ? "-" + out : out);
}

TermPrinter::TermPrinter(TermDrawing* drawing, TermPrintForm form, QString& errorText, bool calculateValues)
    : m_drawing(drawing), m_form(form), m_err(errorText), m_values(calculateValues)
{
}

void TermPrinter::Fail(int id)
{
    // A later failure replaces an earlier message. Printing goes on meanwhile, so a text may have
    // several gaps but reports the last fault.
    m_err = TermMessage(id);
}

QString TermPrinter::ObjName(const TGeoObj* o) const
{
    return m_form == TermPrintForm::Html || m_form == TermPrintForm::Info ? m_drawing->GetFormattedName(o)
                                                                          : m_drawing->ReadName(o);
}

QString TermPrinter::RefList(const TKnoten* packed, int count) const
{
    QString s;
    for (int i = 0; i < count; ++i) {
        const int n = packed->GetVInt(i);
        if (n == 0)
            continue;
        if (n < 0) {
            s += u'@' + QString::number(-n);
        } else if (m_form == TermPrintForm::GeoNum) {
            s += u'%' + QString::number(n);
        } else if (const TGeoObj* o = m_drawing ? m_drawing->GetValidObj(n) : nullptr) {
            s += ObjName(o);
        }
        // The separator follows each used word even if its object is not found, so the other names
        // keep their places: A and a lost object give "A;;", cut to "A;" below. Unused words,
        // which are 0, leave no trace.
        s += u';';
    }
    if (s.endsWith(u';'))
        s.chop(1);
    return s;
}

QString TermPrinter::Print(const TKnoten* n)
{
    QString out;
    PrintInto(n, out);
    CountWork(m_tally, &TWorkTally::charsPrinted, out.size());
    return out;
}

// Appends to one text, left to right: joining the parts of every level would copy the text below
// a node once for each level above it.
void TermPrinter::PrintInto(const TKnoten* n, QString& out)
{
    // A missing operand leaves a gap in the text and a message; the parts around it are still
    // printed.
    if (n == nullptr) {
        Fail(RS_UnknownOperator);
        return;
    }
    // The info form lays out operators and functions as the object-number form does.
    const bool geo = m_form == TermPrintForm::GeoNum || m_form == TermPrintForm::Info;
    const auto binary = [&](QStringView op) {
        PrintInto(n->left_ch, out);
        out += op;
        PrintInto(n->right_ch, out);
    };
    switch (n->token) {
    case tkNumber:
        out += m_form == TermPrintForm::GeoNum ? FormatRoundTripNumber(n->value()) : FormatTermNumber(n->value());
        return;
    case tkX: out += u'x'; return;
    case tkPlus: binary(u" + "); return;
    case tkMinus: binary(u" - "); return;
    case tkTimes: binary(geo ? u" * " : u"*"); return;
    case tkDivide: binary(geo ? u" / " : u"/"); return;
    case tkPower: binary(geo ? u" ^ " : u"^"); return;
    case tkParen: {
        // The node's value is the 1-based place of its opening bracket in BracketChars, as
        // ParsePrimary stored it. With 3, br[2] opens and br[3] closes; a value other than 1, 3 or
        // 5 is printed with the first pair.
        int c = ObjNumOf(n);
        if (c != 1 && c != 3 && c != 5)
            c = 1;
        const QStringView br(BracketChars);
        out += br[c - 1];
        out += u' ';
        PrintInto(n->right_ch, out);
        out += u' ';
        out += br[c];
        return;
    }
    case tkChangeSign:
        out += geo ? u"- " : u"-";
        PrintInto(n->right_ch, out);
        return;
    case tkDegree:
        PrintInto(n->left_ch, out);
        out += QChar(0x00B0);
        return;
    case tkDist:
    case tkAngleWidth: out += PrintMeasurement(*n); return;
    case tkXCoord: case tkYCoord: case tkLen: case tkRadius: case tkArea: case tkVal: case tkSlope:
        out += PrintObjectFunction(*n);
        return;
    case tkDivRatio: {
        if (n->right_ch == nullptr)
            break;
        if (m_form == TermPrintForm::Info)
            out += QStringLiteral("TV(") + QuestionMarks(n->right_ch, 3) + u')';
        else
            out += (geo ? QStringLiteral("TV(") : QStringLiteral("tv(")) + RefList(n->right_ch, 3) + u')';
        return;
    }
    case tkIf: PrintIf(*n, out); return;
    case tkUserFunc: PrintUserFunction(*n, out); return;
    default:
        // Functions of one argument. Round brackets are printed whatever bracket the node's value
        // records, so "sin[x]" comes back as "sin(x)". The object-number and info forms put blanks
        // inside the brackets for tokens up to tkArccos.
        if ((n->token >= tkSin && n->token <= tkNormal) || n->token == tkArcsin || n->token == tkArccos
            || (n->token >= tkFloor && n->token <= tkRnd) || n->token == tkRandom) {
            const bool spaced = geo && n->token <= tkArccos;
            AppendFunctionName(out, n->token, geo);
            out += spaced ? u" ( " : u"(";
            PrintInto(n->right_ch, out);
            out += spaced ? u" )" : u")";
            return;
        }
        break;
    }
    Fail(RS_UnknownOperator);
}

QString TermPrinter::PrintMeasurement(const TKnoten& n)
{
    // The chain below n is a number node and then a packed node: the number node's value is the
    // number of the hidden measurement object, 0 while there is none, and the packed node holds
    // the objects measured. Once a measurement is found, the source, HTML and info forms print its
    // name. The object-number form lists the measured objects instead, so its text does not depend
    // on the measurement's number.
    const bool dist = n.token == tkDist;
    const TKnoten* num = n.right_ch;
    const TKnoten* packed = num ? num->right_ch : nullptr;
    if (packed == nullptr) {
        Fail(RS_UnknownOperator);
        return QString();
    }
    const QString head = dist ? QStringLiteral("d(") : QStringLiteral("w(");
    if (m_form == TermPrintForm::GeoNum)
        return head + RefList(packed, dist ? 2 : 3) + u')';
    const TGeoObj* m = m_drawing ? m_drawing->GetValidObj(ObjNumOf(num)) : nullptr;
    // Without a measurement the info text shows "D(?;?)", and QuestionMarks hands the objects to
    // the name list; the other forms write the objects out.
    if (m_form == TermPrintForm::Info && m == nullptr)
        return head.toUpper() + QuestionMarks(packed, dist ? 2 : 3) + u')';
    if (m == nullptr)
        return head + RefList(packed, dist ? 2 : 3) + u')';
    if (!m_drawing->IsKind(m, dist ? TermObjKind::DistLine : TermObjKind::AngleWidth)) {
        Fail(dist ? RS_DistNotFound : RS_AngleWidthNotFound);
        return QString();
    }
    return ObjName(m);
}

QString TermPrinter::PrintObjectFunction(const TKnoten& n)
{
    // num is positive for an object of the drawing and negative for a check variable, which is
    // written as "@n" in each form.
    const int num = ObjNumOf(n.right_ch);
    if (m_form == TermPrintForm::GeoNum) {
        // Check variables keep the "@" form, which the parser reads back.
        const QString ref = num < 0 ? u'@' + QString::number(-num) : u'%' + QString::number(num);
        return UpperName(n.token) + u'(' + ref + u')';
    }
    if (m_form == TermPrintForm::Info) {
        const TGeoObj* o = num > 0 && m_drawing ? m_drawing->GetValidObj(num) : nullptr;
        if (num > 0 && o == nullptr) {
            Fail(RS_NoFittingObject);
            return QString();
        }
        return UpperName(n.token) + u'(' + (o ? ObjName(o) : u'@' + QString::number(-num)) + u')';
    }
    // val( ) prints as the bare name when it was written so; the HTML form always shows the name.
    const bool bareName = n.token == tkVal && (n.value() == 0.0 || m_form == TermPrintForm::Html);
    // ParsePrimary gives a bare name a tkVal node with value 0, and a written val( ) the place of
    // its bracket, 1 or more; that is how the two spellings are told apart here.
    auto wrap = [&](const QString& inner) {
        return bareName ? inner : LowerName(n.token) + u'(' + inner + u')';
    };
    if (num < 0)
        return wrap(u'@' + QString::number(-num));
    const TGeoObj* o = m_drawing ? m_drawing->GetValidObj(num) : nullptr;
    bool fits = o != nullptr;
    if (fits) {
        TermDrawing& d = *m_drawing;
        // Kinds are tested again at printing: an object that is there but does not fit the
        // function gives the message below instead of its name. Coordinates and slope take the
        // default branch and accept any object found.
        switch (n.token) {
        case tkLen:
            fits = HasKind(d, o, {TermObjKind::ShortLine, TermObjKind::Circle, TermObjKind::Ellipse,
                                  TermObjKind::Polygon});
            break;
        case tkRadius: fits = d.IsKind(o, TermObjKind::Circle); break;
        case tkArea:
            fits = HasKind(d, o, {TermObjKind::Circle, TermObjKind::Conic, TermObjKind::Polygon, TermObjKind::Area});
            break;
        case tkVal: fits = HasKind(d, o, {TermObjKind::Number, TermObjKind::ShortLine}); break;
        default: break;
        }
    }
    if (!fits) {
        Fail(RS_NoFittingObject);
        return QString();
    }
    if (n.token == tkVal && m_form == TermPrintForm::Html && m_values)
        return u'[' + FloatToStrFixed(m_drawing->GetValue(o, TermValueSel::Value), Settings().LengthDecimals) + u']';
    return wrap(ObjName(o));
}

void TermPrinter::PrintIf(const TKnoten& n, QString& out)
{
    TBoolBaum* cond = n.condition();
    const TKnoten* holder = n.right_ch;
    // ParseIfContent builds this shape: the condition hangs on the if-node, both branch terms on
    // the holder below it. If a piece is missing, nothing of the if( ) is printed, since a part of
    // one could not be read back.
    if (cond == nullptr || holder == nullptr || holder->leftTerm() == nullptr || holder->rightTerm() == nullptr) {
        Fail(RS_UnknownOperator);
        return;
    }
    TTBaum& a = *holder->leftTerm();
    TTBaum& b = *holder->rightTerm();
    const bool geo = m_form == TermPrintForm::GeoNum || m_form == TermPrintForm::Info;
    out += geo ? u"IF(" : u"if(";
    switch (m_form) {
    case TermPrintForm::Source:
    case TermPrintForm::Info:
        cond->RebuildSourceStr();
        out += cond->SourceStr();
        break;
    case TermPrintForm::Html: out += cond->GetHTMLString(); break;
    case TermPrintForm::GeoNum: out += cond->GeoNumStr(); break;
    }
    out += u"; ";
    PrintBranch(a, out);
    out += u"; ";
    PrintBranch(b, out);
    out += u')';
    // When several parts fail, the else branch's message replaces the then branch's, and a faulty
    // condition has the last word.
    for (const QString* err : {&a.error_str, &b.error_str})
        if (!err->isEmpty())
            m_err = *err;
    if (!cond->IsOkay())
        Fail(RS_UnknownOperator);
}

// A branch is printed into the text of the if( ) that holds it, by a printer of its own term (its
// drawing, its message, this printer's tally): a text of its own per branch would copy the
// branches below it once for each if( ) above them. A branch that cannot be printed leaves its
// message in the branch term, as printing it alone does.
void TermPrinter::PrintBranch(TTBaum& t, QString& out)
{
    const bool printable = t.baum != nullptr && (t.status == tbCalcError || t.status == tbOkay);
    QString err;
    switch (m_form) {
    case TermPrintForm::Source:
        if (!printable) {
            out += t.source_str;
            return;
        }
        t.error_str.clear();
        break;
    case TermPrintForm::Html:
        if (!printable) {
            out += t.source_str;
            return;
        }
        break;
    case TermPrintForm::GeoNum:
        // Dropped in either case, so that the branch's next GeoNumString prints anew; the text
        // made here goes to out alone.
        t.fgeonum_str.clear();
        if (!printable)
            return;
        break;
    case TermPrintForm::Info: break;
    }
    // The info form's message is this printer's; the others' that of the branch.
    QString& message = m_form == TermPrintForm::Info ? m_err : m_form == TermPrintForm::Html ? t.error_str : err;
    TermPrinter p(t.Drawing, m_form, message);
    p.SetNameList(m_names);
    p.CountWorkIn(m_tally);
    p.PrintInto(t.baum, out);
    if (!err.isEmpty())
        t.error_str = err;
}

void TermPrinter::PrintUserFunction(const TKnoten& n, QString& out)
{
    const TKnoten* packed = n.right_ch;
    // The object-number form has no spelling for a graph call, so a term with one cannot be
    // printed in that form.
    if (m_form == TermPrintForm::GeoNum || packed == nullptr) {
        Fail(RS_UnknownOperator);
        return;
    }
    const TGeoObj* f = m_drawing ? m_drawing->GetValidObj(packed->GetVInt(0)) : nullptr;
    if (f == nullptr) {
        Fail(RS_NoFittingObject);
        return;
    }
    // Order 0 prints "f(" and order 1 prints "f'(", the two that ParseUserFunctionCall makes. The
    // clamp keeps another stored number from printing a run of apostrophes that the parser does
    // not take as a derivative.
    const int order = std::clamp(n.GetVInt(0), 0, 1);
    out += ObjName(f);
    out += QString(order, u'\'');
    out += u'(';
    PrintInto(packed->right_ch, out);
    out += u')';
}

QString TermPrinter::QuestionMarks(const TKnoten* packed, int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i) {
        const int num = packed->GetVInt(i);
        if (num == 0)
            continue;
        marks << QStringLiteral("?");
        // One entry per mark, null included for a check variable or a lost object, so the i-th new
        // entry belongs to the i-th "?".
        if (m_names != nullptr)
            m_names->push_back(num > 0 && m_drawing ? m_drawing->GetValidObj(num) : nullptr);
    }
    return marks.join(u';');
}

// ---------------------------------------------------------------------------------------------

void TTBaum::GetInfo(QString& info, std::vector<const TGeoObj*>& NameList)
{
    if (status != tbOkay || baum == nullptr) {
        info = QStringLiteral("{{ung\u00fcltiger Term}}");
        return;
    }
    QString err;
    TermPrinter p(Drawing, TermPrintForm::Info, err);
    p.SetNameList(&NameList);
    const QString text = p.Print(baum);
    info = err.isEmpty() ? text : QStringLiteral("{{ung\u00fcltiger Term}}");
}

void TTBaum::BuildString()
{
    if (baum == nullptr || (status != tbCalcError && status != tbOkay))
        return;
    error_str.clear();
    QString err;
    TermPrinter p(Drawing, TermPrintForm::Source, err);
    const QString text = p.Print(baum);
    // A term that cannot be printed keeps its previous text; the message tells why.
    if (err.isEmpty())
        source_str = text;
    else
        error_str = err;
}

void TTBaum::ChangeSign()
{
    if (baum == nullptr || status != tbOkay)
        return;
    // A plain number is negated in place, 5 to -5, which keeps the tree a single node. TreeChanged
    // comes before the edit.
    if (baum->token == tkNumber) {
        TreeChanged();
        baum->setValue(-baum->value());
        BuildString();
        return;
    }
    // Any other term is wrapped and compiled anew: "x+1" becomes "-(x+1)", stored as "-( x + 1 )"
    // after printing. Without the brackets "-x+1" would negate x alone. A second call wraps again
    // instead of taking the sign away.
    BuildTree(QStringLiteral("-(") + source_str + u')');
}

QString TTBaum::GetHTMLString(bool calculateValues)
{
    if (baum == nullptr || (status != tbCalcError && status != tbOkay))
        return source_str;
    TermPrinter p(Drawing, TermPrintForm::Html, error_str, calculateValues);
    return p.Print(baum);
}

QString TTBaum::GeoNumString()
{
    // The object-number text is printed on first demand and kept. A text with a fault is returned
    // but not kept, so the next call tries again. After a change of the tree the kept text has to
    // be emptied, or the old one would come back.
    if (!fgeonum_str.isEmpty())
        return fgeonum_str;
    if (baum == nullptr || (status != tbCalcError && status != tbOkay))
        return QString();
    QString err;
    TermPrinter p(Drawing, TermPrintForm::GeoNum, err);
    const QString text = p.Print(baum);
    if (!err.isEmpty()) {
        error_str = err;
        return text;
    }
    fgeonum_str = text;
    return text;
}

void TTBaum::ConvertSource2GeoNumString()
{
    if (baum == nullptr || (status != tbCalcError && status != tbOkay))
        return;
    fgeonum_str.clear();
    (void)GeoNumString();
}

// ---------------------------------------------------------------------------------------------
// Object references

void ForEachReferencedObject(const TKnoten* n, const std::function<bool(int)>& visit,
                             const std::function<bool(TBoolBaum&)>& visitCondition,
                             const std::function<bool(TTBaum&)>& visitTerm)
{
    if (n == nullptr)
        return;
    // Numbers are passed on as stored, 0 and negative check numbers included, so each visitor has
    // to sort them out itself.
    switch (n->token) {
    case tkDivRatio:
        if (n->right_ch != nullptr)
            for (int i = 0; i < 3; ++i)
                if (visit(n->right_ch->GetVInt(i)))
                    return;
        return;
    case tkUserFunc:
        if (n->right_ch != nullptr) {
            if (visit(n->right_ch->GetVInt(0)))
                return;
            ForEachReferencedObject(n->right_ch->right_ch, visit, visitCondition, visitTerm);
        }
        return;
    case tkIf: {
        if (n->condition() != nullptr && visitCondition(*n->condition()))
            return;
        const TKnoten* holder = n->right_ch;
        if (holder != nullptr)
            for (TTBaum* t : {holder->leftTerm(), holder->rightTerm()})
                if (t != nullptr && visitTerm(*t))
                    return;
        return;
    }
    default:
        if (IsObjectRefToken(n->token)) {
            (void)visit(ObjNumOf(n->right_ch));
            return;
        }
        if (n->HoldsTerms())
            return;
        ForEachReferencedObject(n->left_ch, visit, visitCondition, visitTerm);
        ForEachReferencedObject(n->right_ch, visit, visitCondition, visitTerm);
    }
}

void TTBaum::CollectTermParents(std::vector<TGeoObj*>& out) const
{
    TermDrawing* d = Drawing;
    if (d == nullptr)
        return;
    // Each callback returns false, so the whole tree is walked, and conditions and branch terms
    // add to the same list. An object named twice is listed twice.
    ForEachReferencedObject(
        baum,
        [&](int num) {
            if (TGeoObj* o = num > 0 ? d->GetObj(num) : nullptr)
                out.push_back(o);
            return false;
        },
        [&](TBoolBaum& c) {
            c.CollectTermParents(out);
            return false;
        },
        [&](TTBaum& sub) {
            sub.CollectTermParents(out);
            return false;
        });
}

void TTBaum::RegisterTermParentsIn(TGeoObj* GO)
{
    if (Drawing == nullptr || GO == nullptr)
        return;
    // Collected in full first, so the links change after the walk has ended. BecomesChildOf is
    // called once per mention: "A1+A1" calls it twice for A1, and UnregisterTermParentsIn makes
    // the same number of opposite calls.
    std::vector<TGeoObj*> parents;
    CollectTermParents(parents);
    for (TGeoObj* o : parents)
        Drawing->BecomesChildOf(GO, o);
}

void TTBaum::UnregisterTermParentsIn(TGeoObj* GO)
{
    if (Drawing == nullptr || GO == nullptr)
        return;
    // The list is rebuilt from the present tree, so this has to run before the term changes;
    // afterwards the old objects could no longer be found from it.
    std::vector<TGeoObj*> parents;
    CollectTermParents(parents);
    for (TGeoObj* o : parents)
        Drawing->Stops2BeChildOf(GO, o);
}

bool TTBaum::ContainsADescendentOf(const TGeoObj* GO, int& si, bool withGO) const
{
    TermDrawing* d = Drawing;
    if (GO == nullptr || d == nullptr)
        return false;
    bool found = false;
    ForEachReferencedObject(
        baum,
        [&](int num) {
            const TGeoObj* o = num > 0 ? d->GetObj(num) : nullptr;
            // GO itself counts when withGO is set; another object counts when GO is among its
            // ancestors. si becomes the 1-based place of the object's name: A1 in "2*A1" is found
            // at index 2, giving 3, and 0 means that the text does not spell the name. For a
            // branch of an if( ) the place refers to that branch's own text.
            if (o != nullptr && (o == GO ? withGO : d->IsAncestorOf(GO, o))) {
                si = int(source_str.indexOf(d->ReadName(o))) + 1;
                found = true;
            }
            return found;
        },
        [&](TBoolBaum& c) { return found = c.ContainsADescendentOf(GO, si, withGO); },
        [&](TTBaum& sub) { return found = sub.ContainsADescendentOf(GO, si, withGO); });
    return found;
}

// ---------------------------------------------------------------------------------------------
// Macro renumbering

namespace {

void MapMacroNumbers(TKnoten* n, TermDrawing& d, int makNum)
{
    // An if-node is left as it is, with everything below it.
    if (n == nullptr || n->token == tkIf)
        return;
    auto newNum = [&](int old) {
        const TGeoObj* o = d.MacroNewObj(makNum, old);
        return o ? d.ObjNum(o) : 0;
    };
    switch (n->token) {
    case tkDist:
    case tkAngleWidth: {
        TKnoten* num = n->right_ch;
        TKnoten* packed = num ? num->right_ch : nullptr;
        if (packed == nullptr) {
            d.SetMacroStatus(makNum, -4);
            return;
        }
        // The old measurement number is dropped and not mapped: 0 is what makes
        // InsertHiddenMeasurements link a measurement for the new objects.
        num->setValue(0.0);
        int w[4];
        packed->Read4Int(w[0], w[1], w[2], w[3]);
        for (int& v : w) {
            if (v == 0)
                continue;
            const int m = newNum(v);
            if (m > 0 && FitsPackedWord(m))
                v = m;
            else if (m > 0)
                d.SetMacroStatus(makNum, -4);      // not storable in the 16-bit list
        }
        packed->Write4Int(w[0], w[1], w[2], w[3]);
        return;
    }
    case tkXCoord: case tkYCoord: case tkLen: case tkRadius: case tkArea: case tkVal: {
        // Without a counterpart the old number stays and the macro gets status -4, as the term
        // cannot be carried over.
        const int m = n->right_ch ? newNum(ObjNumOf(n->right_ch)) : 0;
        if (m > 0)
            n->right_ch->setValue(double(m));
        else
            d.SetMacroStatus(makNum, -4);
        return;
    }
    default:
        // Object functions not handled above, such as tkSlope and tkDivRatio, have no mapping here
        // and set the status instead.
        if (IsObjectRefToken(n->token)) {
            d.SetMacroStatus(makNum, -4);
            return;
        }
        MapMacroNumbers(n->left_ch, d, makNum);
        MapMacroNumbers(n->right_ch, d, makNum);
    }
}

void ClearMeasurementLinks(TKnoten* n)
{
    if (n == nullptr || n->token == tkIf)
        return;
    // Just the measurement's number goes; the packed objects below stay, so
    // InsertHiddenMeasurements can make the link anew.
    if ((n->token == tkDist || n->token == tkAngleWidth) && n->right_ch != nullptr) {
        n->right_ch->setValue(0.0);
        return;
    }
    if (n->HoldsTerms())
        return;
    ClearMeasurementLinks(n->left_ch);
    ClearMeasurementLinks(n->right_ch);
}

} // namespace

void TTBaum::SetNewNames(int MakroNum)
{
    TreeChanged();
    if (Drawing != nullptr)
        MapMacroNumbers(baum, *Drawing, MakroNum);
}

void TTBaum::KillDirectMOLinks()
{
    TreeChanged();
    ClearMeasurementLinks(baum);
}

} // namespace planora
