/*
 * Turns the text of a term or condition into a tree of TKnoten nodes by recursive descent: sum,
 * product, power, signed factor, then number or primary, with a second ladder for conditions. All
 * levels share one cursor, m_pos, and one message; a failed rule returns null. The compile methods
 * of TTBaum run a parser, let RefuseIfTooHigh measure the tree before anything else walks it, and
 * derive status and error_spot from the cursor. The parts of an if( ) and the sides of a
 * comparison are terms of their own, compiled on the remaining text with the depth passed on.
 * After success, InsertHiddenMeasurements links distances and angles to measurement objects.
 */
#include "math/TermParser.h"

#include "math/BoolTerm.h"
#include "math/MathBasics.h"
#include "platform/Settings.h"

#include <algorithm>
#include <charconv>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace planora {

// An apostrophe belongs to a name, so A' is one name run. f' is therefore looked up as a whole
// first and taken as a derivative afterwards (ParseUserFunctionCall).
bool IsTermNameChar(QChar c) noexcept
{
    return c.isLetterOrNumber() || c == u'_' || c == u'\'';
}

bool IsTermDigit(QChar c) noexcept
{
    return c >= u'0' && c <= u'9';
}

// Tells whether a name can be read as one name run: a letter first, name characters throughout,
// and not a word of the term language. The words are compared whole and without regard to case, so
// "Sin" is refused and "sinus" passes. ParseSpelledObjectRef looks up just those names that fail
// here.
bool IsTermName(QStringView name) noexcept
{
    if (name.isEmpty() || !name.front().isLetter() || !std::all_of(name.begin(), name.end(), IsTermNameChar))
        return false;
    const auto isWord = [&](QStringView word) { return name.compare(word, Qt::CaseInsensitive) == 0; };
    if (isWord(u"x") || isWord(u"e") || isWord(u"pi"))
        return false;
    for (int i = FirstTermFunction; i < int(TermFunctionNames.size()); ++i)
        if (const std::u16string_view word = TermFunctionNames[size_t(i)];
            isWord(QStringView(word.data(), qsizetype(word.size()))))
            return false;
    return true;
}

namespace {

bool IsArgSeparator(QChar c) noexcept
{
    return c == u';' || c == u',';
}

bool IsSeparatorChar(QChar c) noexcept
{
    return c == u' ' || c == u';' || c == u',';
}

// What may follow an object reference inside a function's brackets: another argument, or the end.
constexpr QStringView kArgEnds = u";,";
constexpr QStringView kLastArgEnds = u")]}";
// What may follow a name that stands alone for its value: an operator, a bracket or separator
// that closes, a relation, the text's end or a condition's AND, OR, XOR.
constexpr TRefEnds kValueEnds{u"+-*/^\u00B0)]};,<=>", true};
// The longest name read up to such a character when it is no term name.
constexpr int MaxSpelledNameLength = 256;
// How many readings of a predicate's references are tried with such names, at most.
constexpr int MaxPredicateReadings = 64;

// Position (1, 3 or 5) of an opening bracket in BracketChars, 0 for any other character.
int OpeningBracketPos(QChar c) noexcept
{
    // Opening brackets stand at even indexes, each with its closing partner right behind it. Index
    // 2 gives 3, and 3 used as an index leads to the partner (PartnerBracket).
    const QStringView brackets(BracketChars);
    const qsizetype i = brackets.indexOf(c);
    return (i >= 0 && i % 2 == 0) ? int(i) + 1 : 0;
}

QChar PartnerBracket(int c) noexcept
{
    return QStringView(BracketChars)[c];   // c is 1-based: the partner sits right behind it
}

QStringView View(std::u16string_view v)
{
    return QStringView(v.data(), qsizetype(v.size()));
}

// Decimal digits with an exponent to a double; false when the value overflows. Underflow gives 0.
bool DecimalToDouble(const std::string& digits, long exponent, double& out)
{
    const std::string text = digits + "e" + std::to_string(exponent);
    double v = 0.0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars reports too large and too small by the same code, so the decimal place of the
    // first digit decides. "1" with exponent 400 has one digit before the point, and 1 + 400 > 0
    // means overflow; with -400 the sum is -399 and the value becomes 0. Leading zeros are taken
    // off, since they say nothing of the size.
    if (ec == std::errc::result_out_of_range) {
        std::size_t lead = 0;
        while (lead < digits.size() && digits[lead] == '0')
            ++lead;
        const std::size_t point = digits.find('.');
        const long intLen = long(point == std::string::npos ? digits.size() : point) - long(lead);
        if (intLen + exponent > 0)
            return false;
        out = 0.0;
        return true;
    }
    if (ec != std::errc())
        return false;
    out = v;
    return true;
}

// Frees the operands of a chain that failed; nil for the caller to return.
TKnoten* FreeAll(const std::vector<TKnoten*>& nodes)
{
    for (TKnoten* n : nodes)
        FreeNodes(n);
    return nullptr;
}

constexpr long MaxExponentDigitsValue = 100000;   // far beyond the double range

// Object kinds each single-object function (by its token) accepts.
bool FitsSingleObjectKind(TermDrawing& d, const TGeoObj* o, int token)
{
    auto is = [&](TermObjKind kind) { return d.IsKind(o, kind); };
    switch (token) {
    case tkXCoord: case tkYCoord:
        return is(TermObjKind::Point) || is(TermObjKind::Vector) || is(TermObjKind::Circle)
               || is(TermObjKind::Conic);
    case tkLen:
        return is(TermObjKind::ShortLine) || is(TermObjKind::Circle) || is(TermObjKind::Ellipse)
               || is(TermObjKind::Polygon);
    case tkRadius:
        return is(TermObjKind::Circle);
    case tkArea:
        return is(TermObjKind::Area) || is(TermObjKind::Circle) || is(TermObjKind::Ellipse)
               || is(TermObjKind::Polygon);
    case tkVal:
        return is(TermObjKind::Number) || is(TermObjKind::ShortLine);
    default:
        return false;
    }
}

} // namespace

// depth is the number of levels already open around this text. Nested terms and conditions get it
// passed on, so that one MaxDepth limits the whole nesting.
TermParser::TermParser(const QString& text, QString& errorText, TermDrawing* drawing, AngleModeTyp mode,
                       int depth)
    : m_s(text), m_err(errorText), m_drawing(drawing), m_mode(mode), m_depth(depth)
{
}

void TermParser::SkipBlanks()
{
    while (m_pos < m_s.size() && m_s[m_pos] == u' ')
        ++m_pos;
}

// Blanks behind the consumed characters are skipped too, so a rule can test Cur() for its next
// sign at once. The clamp keeps the cursor within the text when n reaches past its end.
void TermParser::Consume(int n)
{
    m_pos = std::min<int>(m_pos + n, int(m_s.size()));
    SkipBlanks();
}

// The character behind the word must not be a name character: "OR" is found in "a OR b" but not in
// "ORDER".
bool TermParser::KeywordAt(int pos, QStringView word) const
{
    if (QStringView(m_s).mid(pos, word.size()).compare(word, Qt::CaseInsensitive) != 0)
        return false;
    return !IsTermNameChar(At(pos + int(word.size())));
}

int TermParser::NameRunLength() const
{
    int n = 0;
    while (m_pos + n < m_s.size() && IsTermNameChar(m_s[m_pos + n]))
        ++n;
    return n;
}

void TermParser::SetError(int id, bool onlyIfEmpty)
{
    SetErrorText(TermMessage(id), onlyIfEmpty);
}

void TermParser::SetErrorText(const QString& text, bool onlyIfEmpty)
{
    if (!onlyIfEmpty || m_err.isEmpty())
        m_err = text;
}

// Keeps the place of the first operand that could not be read. The message alone is not enough,
// because ParseSignedFactor clears it on the next factor that succeeds: in "1--+2" the operand at
// index 3 is missing, then 2 is read and the message is gone. The compile methods ask for this
// place at the end and refuse the term.
void TermParser::NoteMissingOperand(TKnoten* operand)
{
    if (operand == nullptr && m_missingOperandPos < 0)
        m_missingOperandPos = m_pos;
}

// Called once per operator of a chain. Each link puts one more level on the tree, so a long
// "1+1+1..." would grow tall although no bracket is open. Once a chain has been stopped, each
// later call refuses as well.
bool TermParser::ChainGoesOn(int& links)
{
    if (m_tooHighPos >= 0)
        return false;
    if (++links < MaxTermHeight)   // a chain of n links is n + 1 levels high
        return true;
    m_tooHighPos = m_pos;
    SetError(RS_SyntaxError, false);
    return false;
}

// Chains and brackets can add up to a height that no single chain reached, so the finished tree is
// measured as well. A refused tree is freed and the caller's pointer set to null, so the caller
// must not free it again.
bool TermParser::RefuseIfTooHigh(TKnoten*& tree)
{
    if (m_tooHighPos < 0 && TermTreeHeight(tree) <= MaxTermHeight)
        return false;
    FreeNodes(tree);
    tree = nullptr;
    m_err = TermMessage(RS_SyntaxError);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Numeric grammar

TKnoten* TermParser::ParseSum()
{
    if (AtEnd())
        return nullptr;
    TKnoten* left = ParseProduct();
    int links = 0;
    // Sums group to the left, so 8-3-2 is (8-3)-2. A right operand that cannot be read does not
    // end the loop: a node with an empty side is built, reading goes on, and the noted place makes
    // the compile fail later.
    while (left != nullptr && (Cur() == u'+' || Cur() == u'-') && ChainGoesOn(links)) {
        const std::uint8_t token = Cur() == u'+' ? tkPlus : tkMinus;
        Consume(1);
        if (AtEnd()) {
            SetError(RS_SummandExpected, false);
            NoteMissingOperand(nullptr);
            break;
        }
        TKnoten* right = ParseProduct();
        NoteMissingOperand(right);
        left = new TKnoten(token, 0.0, left, right);
    }
    return left;
}

TKnoten* TermParser::ParseProduct()
{
    TKnoten* left = ParsePower();
    int links = 0;
    while (left != nullptr && (Cur() == u'*' || Cur() == u'/') && ChainGoesOn(links)) {
        const std::uint8_t token = Cur() == u'*' ? tkTimes : tkDivide;
        Consume(1);
        if (AtEnd()) {
            SetError(RS_FactorExpected, false);
            NoteMissingOperand(nullptr);
            break;
        }
        TKnoten* right = ParsePower();
        NoteMissingOperand(right);
        left = new TKnoten(token, 0.0, left, right);
    }
    return left;
}

TKnoten* TermParser::ParsePower()
{
    TKnoten* base = ParseSignedFactor();
    int links = 0;
    // Powers group to the left too: 2^3^2 is (2^3)^2, which is 64. A missing exponent gives up the
    // whole power, unlike the missing operand of a sum.
    while (base != nullptr && Cur() == u'^' && ChainGoesOn(links)) {
        Consume(1);
        TKnoten* e = ParseSignedFactor();
        if (e == nullptr) {
            SetError(RS_ExponentExpected, false);
            FreeNodes(base);
            return nullptr;
        }
        // A negative number as exponent is folded into one node: "2^-1" holds the number -1
        // instead of a sign node above 1.
        if (e->token == tkChangeSign && e->right_ch != nullptr && e->right_ch->token == tkNumber
            && e->left_ch == nullptr) {
            const double v = -e->right_ch->value();
            FreeNodes(e);
            e = new TKnoten(tkNumber, v);
        }
        // ParseSignedFactor has already put the sign above the base, but the power binds tighter:
        // "-2^2" must become -(2^2), that is -4, so the power goes in below the sign. "(-2)^2" has
        // a bracket node as its base and gives 4.
        if (base->token == tkChangeSign)
            base->right_ch = new TKnoten(tkPower, 0.0, base->right_ch, e);
        else
            base = new TKnoten(tkPower, 0.0, base, e);
    }
    if (base != nullptr && Cur() == QChar(0x00B0)) {
        Consume(1);
        base = new TKnoten(tkDegree, 0.0, base, nullptr);
    }
    return base;
}

TKnoten* TermParser::ParseSignedFactor()
{
    if (AtEnd())
        return nullptr;
    bool negative = false;
    if (Cur() == u'+') {
        Consume(1);
    } else if (Cur() == u'-') {
        Consume(1);
        negative = true;
    }
    bool failed = false;
    TKnoten* result = ParseNumber(failed);
    if (result == nullptr && !failed)
        result = ParsePrimary(failed);
    // x, e and pi come last, after the name lookup in ParsePrimary, so an object or graph found
    // under such a name is taken first. failed means that a number, bracket or call was begun and
    // broke off; nothing else is tried then, and its own message stays.
    if (result == nullptr && !failed) {
        const QChar c = Cur().toUpper();
        if (c == u'X') {
            Consume(1);
            result = new TKnoten(tkX, 0.0);
        } else if (c == u'E') {
            Consume(1);
            result = new TKnoten(tkNumber, EulerE);
        } else if (c == u'P') {
            Consume(1);
            if (Cur().toUpper() == u'I') {
                Consume(1);
                result = new TKnoten(tkNumber, std::numbers::pi);
            }
        }
    }
    if (result == nullptr) {
        SetError(RS_FactorExpected, true);
        return nullptr;
    }
    if (negative)
        result = new TKnoten(tkChangeSign, 0.0, nullptr, result);
    // Needed because success may follow a failed lookup: for a plain "x" ParsePrimary has left an
    // unknown-name message. This also wipes messages about operands lost earlier, which is why
    // NoteMissingOperand keeps their place.
    m_err.clear();
    return result;
}

TKnoten* TermParser::ParseNumber(bool& failed)
{
    // Null with failed unset means that no number starts here and other readings may be tried;
    // with failed set, a number was begun and is faulty.
    failed = false;
    if (!IsTermDigit(Cur()))
        return nullptr;
    std::string intDigits;
    while (IsTermDigit(Cur())) {
        intDigits += char(Cur().unicode());
        Consume(1);
    }
    std::string fracDigits;
    int k = 0;
    if (Cur() == u'.' || Cur() == u',') {
        Consume(1);
        while (IsTermDigit(At(m_pos + k)))
            ++k;
        while (IsTermDigit(Cur())) {
            fracDigits += char(Cur().unicode());
            Consume(1);
        }
    }
    long exponent = 0;
    if (Cur() == u'E') {
        Consume(1);
        bool negative = false;
        if (Cur() == u'+') {
            Consume(1);
        } else if (Cur() == u'-') {
            Consume(1);
            negative = true;
        }
        if (!IsTermDigit(Cur())) {
            SetError(RS_ExponentExpected, false);
            failed = true;
            return nullptr;
        }
        while (IsTermDigit(Cur())) {
            if (exponent < MaxExponentDigitsValue)
                exponent = exponent * 10 + (Cur().unicode() - u'0');
            Consume(1);
        }
        if (negative)
            exponent = -exponent;
    }
    // The fraction is the digit run behind the separator divided by 10 once per digit that stood
    // right at the front (blanks between digits are skipped but do not count).
    double value = 0.0;
    bool ok = true;
    // In the usual case the whole number goes through one conversion, which rounds once; adding an
    // integer and a fraction part would round again and could miss the double that a printed
    // number stands for. With a blank inside the fraction the rule above applies: "1.2 5" has k =
    // 1 and the digits 25, so the value is 1 + 25/10 = 3.5.
    if (int(fracDigits.size()) == k) {
        ok = DecimalToDouble(intDigits + (k > 0 ? "." + fracDigits : std::string()), exponent, value);
    } else {
        double whole = 0.0;
        double frac = 0.0;
        ok = DecimalToDouble(intDigits, exponent, whole) && DecimalToDouble(fracDigits, exponent - k, frac);
        value = whole + frac;
    }
    if (!ok || !std::isfinite(value)) {
        SetError(RS_RangeOverflow, false);
        failed = true;
        return nullptr;
    }
    return new TKnoten(tkNumber, value);
}

TKnoten* TermParser::ParsePrimary(bool& abandoned)
{
    // abandoned tells the caller that a bracket or a call was entered and failed, so x, e and pi
    // must not be tried at this place. Null without it leaves the cursor where it started.
    abandoned = false;
    const int start = m_pos;
    int k = 0;
    // Compared in place: a copy of the text ahead for every primary was a tenth of reading a term.
    const QStringView head = QStringView(m_s).mid(m_pos);
    for (int i = FirstTermFunction; i <= LastTermFunction; ++i)
        if (head.startsWith(View(TermFunctionNames[i]), Qt::CaseInsensitive)) {
            k = i;
            break;
        }
    if (k > 0)
        Consume(int(TermFunctionNames[k].size()));
    const int c = AtEnd() ? 0 : OpeningBracketPos(Cur());
    if (c > 0) {
        if (m_depth >= MaxDepth) {
            SetError(RS_SyntaxError, false);
            abandoned = true;
            return nullptr;
        }
        Consume(1);
        ++m_depth;
        const std::uint8_t token = TermFunctionToken(k);
        TKnoten* content = nullptr;
        TBoolBaum* cond = nullptr;
        if (IsObjectRefToken(token)) {
            content = ParseObjectArgument(token);
        } else if (k == TermFunctionIf) {
            content = ParseIfContent();
            if (content != nullptr) {
                // ParseIfContent hands back a carrier node with the condition and the holder of
                // the branch terms. Both links are cut before the carrier is freed, so that
                // condition and holder survive and move to the node built below, which also
                // records the bracket.
                cond = content->condition();
                content->left_ch = nullptr;
                TKnoten* holder = content->right_ch;
                content->right_ch = nullptr;
                FreeNodes(content);
                content = holder;
            }
        } else {
            content = ParseSum();
        }
        --m_depth;
        abandoned = true;
        if (content == nullptr) {
            SetError(RS_SyntaxError, true);
            return nullptr;
        }
        const QChar partner = PartnerBracket(c);
        if (Cur() != partner) {
            SetErrorText(QStringLiteral("'") + partner + TermMessage(RS_CloseBracketExpected), true);
            delete cond;
            FreeNodes(content);
            return nullptr;
        }
        Consume(1);
        // The bracket's place is kept as the node's value: the printer picks the bracket pair by
        // it and, for val( ), tells the written function from a bare name, which has value 0.
        auto* node = new TKnoten(token, double(c), nullptr, content);
        node->setCondition(cond);
        abandoned = false;
        return node;
    }
    // A name: an object whose value the term reads, or a call of a function graph.
    m_pos = start;
    if (NameRunLength() == 0)
        return nullptr;
    // The value of an object is tried before the call of a graph. A failed reading may move the
    // cursor, so it is put back to start before the next one and before the final message, which
    // points at the name.
    if (TKnoten* arg = ParseSingleObjectArg(tkVal, kValueEnds)) {
        return new TKnoten(tkVal, 0.0, nullptr, arg);
    }
    m_pos = start;
    if (TKnoten* call = ParseUserFunctionCall(abandoned))
        return call;
    if (abandoned)
        return nullptr;
    m_pos = start;
    SetError(RS_UnknownIdentifier, false);
    return nullptr;
}

TKnoten* TermParser::ParseIfContent()
{
    // The condition, then- and else-terms are compiled on the rest of the text; positions of their
    // failures are mapped back into this text.
    auto* cond = new TBoolBaum(m_drawing, m_mode);
    QString rest = m_s.mid(m_pos);
    int start = m_pos;
    const bool condOk = cond->CompileAndReturn(rest, m_depth + 1);
    if (!condOk) {
        SetErrorText(cond->ErrorMsg(), true);
        m_pos = start + cond->ErrorSpot();
        delete cond;
        return nullptr;
    }
    m_pos = int(m_s.size() - rest.size());
    // Until setTerms and setCondition below, the condition and the branches belong to this method,
    // so each early return deletes them; a branch not yet made is null, which delete accepts.
    TTBaum* branches[2] = {nullptr, nullptr};
    for (TTBaum*& branch : branches) {
        if (Cur() != u';') {
            SetError(RS_SeparatorExpected, true);
            delete cond;
            delete branches[0];
            return nullptr;
        }
        Consume(1);
        branch = new TTBaum(m_drawing, m_mode);
        rest = m_s.mid(m_pos);
        start = m_pos;
        branch->CompileTreeAndReturn(rest, m_depth + 1);
        if (branch->status != tbOkay) {
            SetErrorText(branch->error_str, true);
            // error_spot counts from 1 within the branch's text, hence the 1 taken off. The branch
            // began at start with its blanks already skipped, so its positions can be added to
            // start.
            m_pos = start + std::max(0, branch->error_spot - 1);
            delete cond;
            delete branches[0];
            delete branches[1];
            return nullptr;
        }
        m_pos = int(m_s.size() - rest.size());
    }
    auto* holder = new TKnoten(tkCompare, 0.0);
    holder->setTerms(branches[0], branches[1]);
    auto* wrap = new TKnoten(tkIf, 0.0, nullptr, holder);
    wrap->setCondition(cond);
    return wrap;
}

TKnoten* TermParser::ParseObjectArgument(int token)
{
    switch (token) {
    case tkDist: return ParseDistanceArgs();
    case tkAngleWidth: return ParseAngleArgs();
    case tkDivRatio: return ParseDivRatioArgs();
    case tkSlope: return ParseSlopeArg();
    default: return ParseSingleObjectArg(token, kLastArgEnds);   // inside the function's brackets
    }
}

const TGeoObj* TermParser::StandIn(const QString& name) const
{
    const int num = m_drawing->StandInObject(name);
    return num > 0 ? m_drawing->GetValidObj(num) : nullptr;
}

const TGeoObj* TermParser::NamedObject(const QString& name, const std::function<bool(const TGeoObj*)>& fits) const
{
    if (const TGeoObj* o = StandIn(name); o != nullptr && fits(o))
        return o;
    return m_drawing->FindNamedObjWhere(name, fits);   // never one kept for undo
}

int TermParser::ParseObjectRef(std::optional<TermObjKind> kind, TRefEnds ends)
{
    return ParseObjectRefWhere([&](const TGeoObj* o) { return !kind || m_drawing->IsKind(o, *kind); }, ends);
}

bool TermParser::EndsAt(int pos, TRefEnds ends) const
{
    int p = pos;
    // Blanks before the end are allowed. The end of the text ends a value but not an argument,
    // which still needs its bracket. AND, OR and XOR count when at least one blank parts them from
    // the name, so A ends in "A AND B".
    while (At(p) == u' ')
        ++p;
    if (p >= m_s.size())
        return ends.value;
    if (ends.chars.contains(m_s[p]))
        return true;
    return ends.value && p > pos
           && (KeywordAt(p, u"AND") || KeywordAt(p, u"OR") || KeywordAt(p, u"XOR"));
}

bool TermParser::EndsRightAt(int pos, TRefEnds ends) const
{
    if (pos >= m_s.size())
        return ends.value;
    // Stricter than EndsAt, because each further blank would offer the same name again. For a
    // value, a blank ends the name if an end follows it: in "f 1 + 2" the blank after f is
    // followed by 1 and does not count, the one after 1 is followed by + and does.
    if (m_s[pos] == u' ')
        return ends.value && EndsAt(pos, ends);
    return ends.chars.contains(m_s[pos]);
}

int TermParser::ParseSpelledObjectRef(const std::function<bool(const TGeoObj*)>& fits, TRefEnds ends, int from)
{
    // The shortest name that ends before one of ends: a printed term writes a name as it is.
    const int last = std::min<int>(int(m_s.size()), m_pos + MaxSpelledNameLength);
    // Names are tried from the shortest on, cut wherever an end stands. With an object "Q;R" and
    // the text "Q;R;S", the cut "Q" is a term name and is passed over, then "Q;R" is looked up.
    // from is a text position, not a length; callers raise it to ask for a longer name.
    for (int end = std::max(m_pos + 1, from); end <= last; ++end) {
        if (!EndsRightAt(end, ends))
            continue;
        const QString name = m_s.mid(m_pos, end - m_pos).trimmed();
        if (name.isEmpty() || IsTermName(name))
            continue;   // a term name is the name run, looked at before
        if (const TGeoObj* o = NamedObject(name, fits)) {
            m_pos = end;
            SkipBlanks();   // a value's name may end at a blank
            return m_drawing->ObjNum(o);
        }
    }
    return 0;
}

// Returns the object's number, -n for a check variable "@n", or 0. The name run goes first and is
// taken if a proper end follows it. Otherwise a longer spelled name may win; if none is found, the
// run is taken after all. The "@" form is the last resort.
int TermParser::ParseObjectRefWhere(const std::function<bool(const TGeoObj*)>& fits, TRefEnds ends)
{
    const int len = NameRunLength();
    const TGeoObj* run = len > 0 && m_drawing != nullptr ? NamedObject(m_s.mid(m_pos, len), fits) : nullptr;
    const bool runEnds = !ends.empty() && EndsAt(m_pos + len, ends);
    if (run != nullptr && (ends.empty() || runEnds)) {
        Consume(len);
        return m_drawing->ObjNum(run);
    }
    // In a value an operator behind the name run is one ("x+1", "A-B"): no longer name is sought.
    if (!ends.empty() && m_drawing != nullptr && !(ends.value && runEnds))
        if (const int ref = ParseSpelledObjectRef(fits, ends); ref != 0)
            return ref;
    if (run != nullptr) {   // what follows it is the caller's fault to tell
        Consume(len);
        return m_drawing->ObjNum(run);
    }
    while (!AtEnd() && IsSeparatorChar(Cur()))
        ++m_pos;
    if (Cur() == u'@') {
        ++m_pos;
        long n = 0;
        while (IsTermDigit(Cur())) {
            // Digits are no longer added once n exceeds 32768, which keeps it small while the
            // remaining digits are still consumed. Check numbers run from 1 to 32768, so -n fits a
            // signed 16-bit word; "@40000" gives 0.
            if (n <= 32768)
                n = n * 10 + (Cur().unicode() - u'0');
            ++m_pos;
        }
        SkipBlanks();
        if (n > 0 && n <= 32768)
            return -int(n);
    }
    return 0;
}

bool TermParser::ParseArgSeparator()
{
    if (IsArgSeparator(Cur())) {
        Consume(1);
        return true;
    }
    SetError(RS_SeparatorExpected, false);
    return false;
}

// Returns 1 when the list reads up to a closing bracket, 2 when the references were read but no
// bracket follows, and 0 on a fault. For "Q;R;S)" with two references and objects Q, "Q;R" and S:
// Q leaves "R;S)" for the last place, which does not read up to the bracket; the next round takes
// "Q;R" and then S, and gives 1.
int TermParser::ParseRefList(TermObjKind kind, int* refs, int count)
{
    // A name that is no term name may hold a separator ("Q;R" beside Q): when what follows a
    // reference does not read up to the closing bracket, it is read again as the next longer such
    // name. Without a better reading the first one stands, with its fault.
    const auto fits = [&](const TGeoObj* o) { return m_drawing->IsKind(o, kind); };
    const int start = m_pos;
    int longerThan = -1;
    int kept = -1;
    int keptPos = 0;
    QString keptErr;
    std::vector<int> keptRefs;
    for (;;) {
        m_pos = start;
        const bool last = count == 1;
        const int ref = longerThan < 0 ? ParseObjectRef(kind, last ? kLastArgEnds : kArgEnds)
                                       : ParseSpelledObjectRef(fits, kArgEnds, longerThan + 1);
        if (ref == 0 || !FitsPackedWord(ref)) {
            if (longerThan < 0) {
                SetError(RS_UnknownObject, false);
                return 0;
            }
            break;
        }
        refs[0] = ref;
        if (last)
            return EndsAt(m_pos, kLastArgEnds) ? 1 : 2;
        const int end = m_pos;
        const int status = ParseArgSeparator() ? ParseRefList(kind, refs + 1, count - 1) : 0;
        if (status == 1)
            return 1;
        // The first reading's cursor, message and numbers are saved, because each further try
        // overwrites them; they come back when no longer name is left.
        if (kept < 0) {
            kept = status;
            keptPos = m_pos;
            keptErr = m_err;
            keptRefs.assign(refs, refs + count);
        }
        longerThan = end;
    }
    m_pos = keptPos;
    m_err = keptErr;
    std::copy(keptRefs.begin(), keptRefs.end(), refs);
    return kept;
}

TKnoten* TermParser::ParseDistanceArgs()
{
    int refs[2] = {0, 0};
    if (ParseRefList(TermObjKind::ParentObj, refs, 2) == 0)
        return nullptr;
    // The measurement number is filled in by InsertHiddenMeasurements once the whole term compiled.
    return new TKnoten(tkNumber, 0.0, nullptr, TKnoten::Init4Int(tkNumber, refs[0], refs[1], 0, 0));
}

TKnoten* TermParser::ParseAngleArgs()
{
    // The separators before the first ")" decide how to read: two mean three points, fewer a named
    // angle. With more, three points are tried first, for names that hold a separator, and a named
    // angle after that.
    const qsizetype close = m_s.indexOf(u')', m_pos);
    const QStringView head = QStringView(m_s).mid(m_pos, close < 0 ? -1 : close - m_pos);
    const int separators = int(head.count(u';') + head.count(u','));
    int refs[3] = {0, 0, 0};
    int angle = 0;
    // More separators: three points some of whose names hold one ("Q;R"), or else a named angle.
    const int start = m_pos;
    const QString errBefore = m_err;
    bool pointsRead = false;
    if (separators > 2 && m_drawing != nullptr) {
        pointsRead = ParseRefList(TermObjKind::Point, refs, 3) == 1;
        if (pointsRead && (refs[0] == refs[1] || refs[0] == refs[2] || refs[1] == refs[2])) {
            m_pos = start;
            SetError(RS_InvalidAngleObject, false);
            return nullptr;
        }
        if (!pointsRead) {
            m_pos = start;
            m_err = errBefore;
        }
    }
    if (!pointsRead && separators == 2) {
        for (int i = 0; i < 3; ++i) {
            if (i > 0 && !ParseArgSeparator())
                return nullptr;
            const int at = m_pos;
            refs[i] = ParseObjectRef(TermObjKind::Point, i < 2 ? kArgEnds : kLastArgEnds);
            if (refs[i] == 0 || !FitsPackedWord(refs[i])) {
                SetError(RS_UnknownObject, false);
                return nullptr;
            }
            // An angle needs three points: a repeated one makes no angle the drawing can hold.
            if (std::find(refs, refs + i, refs[i]) != refs + i) {
                m_pos = at;
                SetError(RS_InvalidAngleObject, false);
                return nullptr;
            }
        }
    } else if (!pointsRead) {
        angle = ParseObjectRef(TermObjKind::Angle, kLastArgEnds);
        const TGeoObj* a = (angle > 0 && m_drawing) ? m_drawing->GetObj(angle) : nullptr;
        if (a == nullptr || !FitsPackedWord(angle) || m_drawing->ParentCount(a) < 3) {
            SetError(RS_InvalidAngleObject, false);
            return nullptr;
        }
        // A named angle is stored by its first three parents, so the printed forms can list its
        // points as if they had been written out.
        for (int i = 0; i < 3; ++i) {
            const TGeoObj* p = m_drawing->Parent(a, i);
            refs[i] = p ? m_drawing->ObjNum(p) : 0;
            if (!FitsPackedWord(refs[i])) {
                SetError(RS_InvalidAngleObject, false);
                return nullptr;
            }
        }
    }
    // Word 3 keeps a named angle until InsertHiddenMeasurements finds or makes its measurement.
    return new TKnoten(tkNumber, 0.0, nullptr, TKnoten::Init4Int(tkNumber, refs[0], refs[1], refs[2], angle));
}

TKnoten* TermParser::ParseSingleObjectArg(int token, TRefEnds ends)
{
    const int start = m_pos;
    // Of several objects of one name the function takes the last that it can measure.
    int ref = ParseObjectRefWhere([&](const TGeoObj* o) { return FitsSingleObjectKind(*m_drawing, o, token); }, ends);
    // Nothing fitting was found, so any kind is accepted once more, merely to tell an unknown name
    // from an object of the wrong kind. Check variables, with numbers below 0, pass without a test
    // of kind.
    if (ref == 0) {
        m_pos = start;
        ref = ParseObjectRef(std::nullopt, ends);
    }
    if (ref == 0) {
        SetError(RS_UnknownObject, false);
        return nullptr;
    }
    if (ref > 0) {
        const TGeoObj* o = m_drawing->GetValidObj(ref);
        if (o == nullptr || !FitsSingleObjectKind(*m_drawing, o, token)) {
            m_pos = start;   // the message points at the object's name
            SetError(RS_WrongObjectType, false);
            return nullptr;
        }
    }
    return new TKnoten(tkNumber, double(ref));
}

TKnoten* TermParser::ParseDivRatioArgs()
{
    int refs[3] = {0, 0, 0};
    if (ParseRefList(TermObjKind::Point, refs, 3) == 0)
        return nullptr;
    return TKnoten::Init4Int(tkNumber, refs[0], refs[1], refs[2], 0);
}

TKnoten* TermParser::ParseSlopeArg()
{
    const int ref = ParseObjectRef(TermObjKind::ParentObj, kLastArgEnds);
    return ref == 0 ? nullptr : new TKnoten(tkNumber, double(ref));
}

TKnoten* TermParser::ParseUserFunctionCall(bool& abandoned)
{
    abandoned = false;
    const int len = NameRunLength();
    const QString run = m_s.mid(m_pos, len);
    auto findFunction = [this](const QString& name) -> int {
        if (m_drawing == nullptr || name.isEmpty())
            return 0;
        const TGeoObj* o =
            NamedObject(name, [this](const TGeoObj* f) { return m_drawing->IsKind(f, TermObjKind::Function); });
        return o != nullptr ? m_drawing->ObjNum(o) : 0;
    };
    // The printer writes f'(x) for the derivative: a name that is no graph may carry apostrophes.
    int order = 0;
    const auto findCall = [&](const QString& name) {
        int func = findFunction(name);
        order = 0;
        // The whole name was looked up first, so a graph that is itself called f' wins. Otherwise
        // one apostrophe is taken off and marks the first derivative; two in a row are not taken
        // as one, since the orders stored are 0 and 1.
        if (func == 0 && name.endsWith(u'\'') && !name.endsWith(QStringLiteral("''"))) {
            func = findFunction(name.chopped(1));
            order = func != 0 ? 1 : 0;
        }
        return func;
    };
    int nameLength = len;
    int func = findCall(run);
    // Not tried if the name run already ends as a value would: in "a + f(2)" the text up to the
    // bracket would otherwise be looked up as the name "a + f".
    if (func == 0 && m_drawing != nullptr && !EndsAt(m_pos + len, kValueEnds)) {
        // A graph whose name is no term name ("f 1") is called by its name up to the bracket.
        const QStringView ahead = QStringView(m_s).mid(m_pos, MaxSpelledNameLength);
        const auto bracket = std::find_if(ahead.begin(), ahead.end(), [](QChar c) { return OpeningBracketPos(c) > 0; });
        const QString name = ahead.first(bracket - ahead.begin()).trimmed().toString();
        if (bracket != ahead.end() && name.size() > len && !IsTermName(name))
            if ((func = findCall(name)) != 0)
                nameLength = int(bracket - ahead.begin());
    }
    if (func == 0 || !FitsPackedWord(func)) {
        SetError(RS_UnknownObject, false);
        return nullptr;
    }
    Consume(nameLength);
    abandoned = true;
    const int c = AtEnd() ? 0 : OpeningBracketPos(Cur());
    if (c == 0 || m_depth >= MaxDepth) {
        SetError(c == 0 ? RS_OpenBracketExpected : RS_SyntaxError, false);
        return nullptr;
    }
    Consume(1);
    ++m_depth;
    TKnoten* arg = ParseSum();
    --m_depth;
    if (arg == nullptr) {
        SetError(RS_SyntaxError, true);
        return nullptr;
    }
    const QChar partner = PartnerBracket(c);
    if (Cur() != partner) {
        SetErrorText(QStringLiteral("'") + partner + TermMessage(RS_CloseBracketExpected), true);
        FreeNodes(arg);
        return nullptr;
    }
    Consume(1);
    abandoned = false;
    // Layout for the printer: word 0 of the call node is the order; its right child holds the
    // graph's number in word 0 and the bracket's place in word 1, with the argument as its own
    // right child. f'(2) thus has order 1, then the graph's number, then the number 2.
    TKnoten* packed = TKnoten::Init4Int(tkNumber, func, c, 0, 0, nullptr, arg);
    return TKnoten::Init4Int(tkUserFunc, order, 0, 0, 0, nullptr, packed);
}

// ---------------------------------------------------------------------------------------------
// Condition grammar

TKnoten* TermParser::ParseEquivalence()
{
    TKnoten* left = ParseDisjunction();
    if (left == nullptr)
        return nullptr;
    // One relation at most is read at this level; what follows stays unread for the caller.
    // Relations between terms were already taken by ParseComparison, so "=" and "<>" join two
    // conditions here, and a lone "<" is a fault.
    std::uint8_t token = 0;
    if (Cur() == u'<' && At(m_pos + 1) == u'>') {
        Consume(2);
        token = tkAntivalence;
    } else if (Cur() == u'=') {
        Consume(1);
        token = tkEquiv;
    } else if (Cur() == u'<') {
        SetError(RS_UnexpectedOperator, false);
        FreeNodes(left);
        return nullptr;
    } else {
        return left;
    }
    TKnoten* right = ParseDisjunction();
    if (right == nullptr) {
        FreeNodes(left);
        return nullptr;
    }
    return new TKnoten(token, 0.0, left, right);
}

TKnoten* TermParser::ParseDisjunction()
{
    // OR and XOR group to the right: the operands are read in a loop and joined from the end.
    std::vector<TKnoten*> operands;
    std::vector<std::uint8_t> tokens;
    int links = 0;
    while (true) {
        TKnoten* operand = ParseConjunction();
        if (operand == nullptr)
            return FreeAll(operands);
        operands.push_back(operand);
        const QChar c = Cur().toUpper();
        if (c != u'O' && c != u'X')
            break;
        if (StartsWithKeyword(u"OR")) {
            Consume(2);
            tokens.push_back(tkOr);
        } else if (StartsWithKeyword(u"XOR")) {
            Consume(3);
            tokens.push_back(tkXor);
        } else {
            SetError(RS_SyntaxError, false);
            return FreeAll(operands);
        }
        if (!ChainGoesOn(links))
            return FreeAll(operands);
    }
    TKnoten* right = operands.back();
    // OR and XOR bind alike. For a OR b XOR c the loop first makes (b XOR c), then a OR (b XOR c):
    // token i stands between operand i and everything behind it.
    for (std::size_t i = tokens.size(); i-- > 0;)
        right = new TKnoten(tokens[i], 0.0, operands[i], right);
    return right;
}

TKnoten* TermParser::ParseConjunction()
{
    // AND groups to the right like OR.
    std::vector<TKnoten*> operands;
    int links = 0;
    while (true) {
        TKnoten* operand = ParseNegation();
        if (operand == nullptr)
            return FreeAll(operands);
        operands.push_back(operand);
        if (!StartsWithKeyword(u"AND"))
            break;
        Consume(3);
        if (!ChainGoesOn(links))
            return FreeAll(operands);
    }
    TKnoten* right = operands.back();
    for (std::size_t i = operands.size() - 1; i-- > 0;)
        right = new TKnoten(tkAnd, 0.0, operands[i], right);
    return right;
}

TKnoten* TermParser::ParseNegation()
{
    // NOT takes in a single primary, so "NOT a AND b" negates a alone, and a second NOT has to
    // stand inside a bracket.
    const bool negate = StartsWithKeyword(u"NOT");
    if (negate)
        Consume(3);
    TKnoten* result = nullptr;
    if (StartsWithKeyword(u"TRUE")) {
        Consume(4);
        result = new TKnoten(tkTrue, 0.0);
    } else if (StartsWithKeyword(u"FALSE")) {
        Consume(5);
        result = new TKnoten(tkFalse, 0.0);
    } else {
        bool predicateFailed = false;
        result = ParseConditionPrimary(predicateFailed);
        // A predicate keeps its own, more precise message.
        if (result == nullptr && !predicateFailed)
            SetError(RS_BoolExpected, false);
    }
    if (result == nullptr)
        return nullptr;
    return negate ? new TKnoten(tkNot, 0.0, result, nullptr) : result;
}

TKnoten* TermParser::ParseConditionPrimary(bool& predicateFailed)
{
    predicateFailed = false;
    for (int index = FirstPredicateName; index < int(TermFunctionNames.size()); ++index) {
        const QStringView name = View(TermFunctionNames[index]);
        if (QStringView(m_s).mid(m_pos, name.size()).compare(name, Qt::CaseInsensitive) != 0)
            continue;
        int after = m_pos + int(name.size());
        while (At(after) == u' ')
            ++after;
        // A predicate name counts just with an opening bracket behind it, blanks allowed. Without
        // one the text is read on as a comparison, where the same letters may begin an object's
        // name.
        if (OpeningBracketPos(At(after)) == 0)
            continue;
        return ParsePredicate(index, predicateFailed);
    }
    const int start = m_pos;
    const int c = AtEnd() ? 0 : OpeningBracketPos(Cur());
    if (c > 0) {
        if (m_depth >= MaxDepth) {
            SetError(RS_SyntaxError, false);
            predicateFailed = true;
            return nullptr;
        }
        Consume(1);
        ++m_depth;
        TKnoten* inner = ParseEquivalence();
        --m_depth;
        if (inner == nullptr) {
            m_pos = start;
            SetError(RS_BoolExpected, false);
            return nullptr;
        }
        const QChar partner = PartnerBracket(c);
        if (Cur() != partner) {
            FreeNodes(inner);
            SetErrorText(TermMessage(RS_BracketExpectedFmt).replace(QLatin1String("%s"), QString(partner)), false);
            predicateFailed = true;
            return nullptr;
        }
        Consume(1);
        return new TKnoten(tkBoolParen, double(c), inner, nullptr);
    }
    TKnoten* comparison = ParseComparison();
    if (comparison == nullptr) {
        m_pos = start;
        SetError(RS_SyntaxError, false);
    }
    return comparison;
}

int TermParser::ParsePredicateRef()
{
    // Objects of any kind are taken here, since which kinds fit depends on the references together
    // (CheckPredicateKinds). An unknown name returns 0 and leaves the cursor in place. Separators
    // and blanks behind a reference are skipped alike, so "P g" reads as "P;g".
    const int len = NameRunLength();
    int ref = 0;
    if (len > 0 && m_drawing != nullptr) {
        const QString name = m_s.mid(m_pos, len);
        const TGeoObj* standIn = StandIn(name);
        if (const TGeoObj* o = standIn ? standIn : m_drawing->GetGeoObjByName(name)) {
            ref = m_drawing->ObjNum(o);
            m_pos += len;
        }
    } else if (Cur() == u'@') {
        int p = m_pos + 1;
        long n = 0;
        while (IsTermDigit(At(p))) {
            if (n <= 32768)
                n = n * 10 + (At(p).unicode() - u'0');
            ++p;
        }
        if (n > 0 && n <= 32768) {
            ref = -int(n);
            m_pos = p;
        }
    }
    if (ref != 0)
        while (!AtEnd() && IsSeparatorChar(Cur()))
            ++m_pos;
    return ref;
}

TKnoten* TermParser::ParsePredicate(int index, bool& failed)
{
    failed = true;
    const int token = TermFunctionToken(index);
    Consume(int(TermFunctionNames[index].size()));
    const int c = OpeningBracketPos(Cur());
    Consume(1);
    const QChar partner = PartnerBracket(c);
    const int start = m_pos;
    int refs[4] = {0, 0, 0, 0};
    int count = 0;
    bool tooLarge = false;
    while (true) {
        const int r = ParsePredicateRef();
        if (r == 0)
            break;
        if (count == 4)
            break;          // a fifth reference is read and ignored
        tooLarge = tooLarge || !FitsPackedWord(r);
        refs[count++] = r;
    }
    // The quick reading by plain names must have reached the partner bracket with fitting kinds;
    // if not, ReadPredicateRefs searches again from start. If that fails too, the cursor returns
    // to where the quick reading stopped.
    bool read = count > 0 && !tooLarge && Cur() == partner && CheckPredicateKinds(token, refs, count);
    if (!read && m_drawing != nullptr) {
        // Names that are no term names ("P 1", "Q;R") may stand there: read again, trying them.
        const int plainEnd = m_pos;
        int again[4] = {0, 0, 0, 0};
        int readAgain = 0;
        int budget = MaxPredicateReadings;
        m_pos = start;
        read = ReadPredicateRefs(token, partner, again, readAgain, budget);
        if (read) {
            std::copy(again, again + 4, refs);
            count = readAgain;
        } else {
            m_pos = plainEnd;
        }
    }
    if (!read && (count == 0 || tooLarge)) {
        SetError(RS_NoFittingObject, false);
        return nullptr;
    }
    if (!read) {
        SetErrorText(TermMessage(RS_BracketExpectedFmt).replace(QLatin1String("%s"), QString(partner)), false);
        return nullptr;
    }
    Consume(1);
    failed = false;
    return TKnoten::Init4Int(std::uint8_t(token), refs[0], refs[1], refs[2], refs[3]);
}

// From the cursor on, with refs[0..count) read before: true when the references end before the
// partner bracket and their kinds fit the predicate (refs and count filled, the cursor on the
// bracket). Each reference is read as its name run first, then as each longer name that is no
// term name and ends before a separator or the bracket, shortest first; budget bounds the tries.
bool TermParser::ReadPredicateRefs(int token, QChar partner, int* refs, int& count, int& budget)
{
    // At the bracket the search ends with a test of all references read so far; a wrong mix of
    // kinds gives false and sends the calling levels on to their next name.
    if (count > 0 && Cur() == partner)
        return CheckPredicateKinds(token, refs, count);
    if (count == 4)
        return false;
    const QChar endChars[] = {u';', u',', partner};
    const TRefEnds ends(QStringView(endChars, 3));
    const auto anyObject = [](const TGeoObj*) { return true; };
    const int start = m_pos;
    int from = 0;
    // budget is shared by all levels of the recursion, so it bounds the readings in all; without
    // it their number would multiply with each further reference.
    for (bool run = true; budget-- > 0; run = false) {
        m_pos = start;
        int ref = 0;
        if (run) {
            ref = ParsePredicateRef();
        } else {
            ref = ParseSpelledObjectRef(anyObject, ends, from);
            if (ref == 0)
                return false;
            from = m_pos + 1;
            while (!AtEnd() && IsSeparatorChar(Cur()))
                ++m_pos;
        }
        if (ref == 0 || !FitsPackedWord(ref))
            continue;
        refs[count++] = ref;
        if (ReadPredicateRefs(token, partner, refs, count, budget))
            return true;
        // Takes the reference back, so that the next, longer name fills the same place.
        refs[--count] = 0;
    }
    return false;
}

bool TermParser::CheckPredicateKinds(int token, const int refs[4], int count) const
{
    QString kinds;
    // Spells the references as a string of letters to compare with the patterns below. The first
    // kind that applies gives the letter, so an object that answers to both Circle and Curve
    // counts as k. A check variable gives "_", and an object not found adds no letter.
    for (int i = 0; i < count; ++i) {
        if (refs[i] < 0) {
            kinds += u'_';
            continue;
        }
        const TGeoObj* o = m_drawing ? m_drawing->GetObj(refs[i]) : nullptr;
        if (o == nullptr)
            continue;
        if (m_drawing->IsKind(o, TermObjKind::Point))
            kinds += u'P';
        else if (m_drawing->IsKind(o, TermObjKind::StraightLine))
            kinds += u'g';
        else if (m_drawing->IsKind(o, TermObjKind::Circle))
            kinds += u'k';
        else if (m_drawing->IsKind(o, TermObjKind::Curve))
            kinds += u'c';
        else
            kinds += u'u';
    }
    switch (token) {
    case tkParall:
    case tkOrtho:
        // Two lines, each given as one object (g) or by two points (PP), in either order; hence
        // two to four references.
        for (const char16_t* p : {u"gg", u"PPg", u"gPP", u"PPPP"})
            if (MatchKindPattern(kinds, QString::fromUtf16(p)))
                return true;
        return false;
    case tkIncid:
        for (const char16_t* p : {u"Pg", u"Pk", u"Pc"})
            if (MatchKindPattern(kinds, QString::fromUtf16(p)))
                return true;
        return false;
    default:
        return kinds.size() == 1;
    }
}

TKnoten* TermParser::ParseComparison()
{
    // The first run of relation signs splits the text. Left of it everything has to be one term,
    // while the right term reads as far as it can and hands back the rest: "x+1 >= 2 AND ..."
    // gives "x+1 ", ">=" and 2, and the cursor lands on AND.
    const QString text = m_s.mid(m_pos);
    auto isRel = [](QChar ch) { return ch == u'<' || ch == u'=' || ch == u'>'; };
    int i = 0;
    while (i < text.size() && !isRel(text[i]))
        ++i;
    int j = i;
    while (j < text.size() && isRel(text[j]))
        ++j;
    // Any run of the three signs is a relation (RelationCode): "<=>" compiles to one that never holds.
    const QString relation = text.mid(i, j - i);
    if (i == 0 || i >= text.size() || j >= text.size())
        return nullptr;
    auto* left = new TTBaum(m_drawing, m_mode);
    left->CompileTree(text.left(i), m_depth + 1);
    auto* right = new TTBaum(m_drawing, m_mode);
    QString rest = text.mid(j);
    if (left->status == tbOkay)
        right->CompileTreeAndReturn(rest, m_depth + 1);
    if (left->status != tbOkay || right->status != tbOkay) {
        delete left;
        delete right;
        return nullptr;
    }
    m_pos = int(m_s.size() - rest.size());
    auto* node = new TKnoten(tkCompare, double(RelationCode(relation)));
    node->setTerms(left, right);
    return node;
}

// ---------------------------------------------------------------------------------------------
// Compiling a term

namespace {

bool StartsWithOldCoordFunction(const QString& rest)
{
    QString s = rest;
    s.remove(u' ');
    s = s.toUpper();
    return s.startsWith(QLatin1String("CX(")) || s.startsWith(QLatin1String("CY("));
}

int LeadingBlanks(const QString& s)
{
    int i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return i;
}

} // namespace

void TTBaum::CompileTree(const QString& text, int depth)
{
    const QString st = text;   // text may be this term's own source, which Reset clears
    Reset();
    source_str = st;
    const int lead = LeadingBlanks(st);
    if (lead >= st.size())
        return;
    TermParser p(st, error_str, Drawing, FAngleMode, depth);
    if (Drawing != nullptr && depth == 0)
        Drawing->CountCompile();
    p.SkipBlanks();
    baum = p.ParseSum();
    if (p.RefuseIfTooHigh(baum)) {
        error_spot = std::max(p.TooHighPos(), 0) + 1;
        status = tbCompError;
        return;
    }
    int failPos = p.Pos();
    if (p.Rest() == 0 && error_str.isEmpty() && p.MissingOperandPos() >= 0) {
        // An operator lost its operand although a later factor succeeded.
        error_str = TermMessage(RS_FactorExpected);
        failPos = p.MissingOperandPos();
    }
    // Here, unlike in CompileTreeAndReturn, unread text is a fault. A partly built tree may stay
    // in baum, so status, not baum, tells whether the term compiled.
    if (p.Rest() > 0 || !error_str.isEmpty() || baum == nullptr) {
        if (error_str.isEmpty())
            error_str = TermMessage(RS_SyntaxError);
        error_spot = failPos + 1;
        if (error_str == TermMessage(RS_UnknownIdentifier) && StartsWithOldCoordFunction(st.mid(failPos)))
            error_str = TermMessage(RS_OldCoordFunctions);
        status = tbCompError;
        return;
    }
    error_spot = 0;
    status = tbOkay;
}

void TTBaum::BuildTree(const QString& st)
{
    CompileTree(st, 0);
    if (status == tbOkay) {
        // Measurements are linked after the whole text has compiled, so a faulty term adds none to
        // the drawing, and before BuildString, because the printer writes a measurement by its
        // name.
        InsertHiddenMeasurements(Drawing, baum);
        BuildString();
    }
}

void TTBaum::CompileTreeAndReturn(QString& st, int depth)
{
    Reset();
    st.remove(0, LeadingBlanks(st));
    source_str = st;
    if (st.isEmpty())
        return;
    TermParser p(st, error_str, Drawing, FAngleMode, depth);
    baum = p.ParseSum();
    if (p.RefuseIfTooHigh(baum)) {
        error_spot = std::max(p.TooHighPos(), 0) + 1;
        status = tbCompError;
        st = st.mid(p.Pos());
        return;
    }
    if (baum == nullptr)
        SetErrorText(RS_SyntaxError);
    else if (error_str.isEmpty() && p.MissingOperandPos() >= 0)
        error_str = TermMessage(RS_FactorExpected);
    if (!error_str.isEmpty()) {
        error_spot = (baum == nullptr || p.MissingOperandPos() < 0 ? p.Pos() : p.MissingOperandPos()) + 1;
        status = tbCompError;
        st = st.mid(p.Pos());
        return;
    }
    // source_str keeps what was read and st what was not: "x+1; 2)" leaves "x+1" here and "; 2)"
    // for the caller, who works out its new cursor from the length of st.
    source_str.chop(p.Rest());
    st = st.mid(p.Pos());
    error_spot = 0;
    status = tbOkay;
}

void TTBaum::BuildTreeAndReturn(QString& st)
{
    CompileTreeAndReturn(st, 0);
    if (status == tbOkay)
        InsertHiddenMeasurements(Drawing, baum);
}

void TTBaum::SetErrorText(int id)
{
    if (error_str.isEmpty())
        error_str = TermMessage(id);
}

// ---------------------------------------------------------------------------------------------
// Hidden measurements

void InsertHiddenMeasurements(TermDrawing* drawing, TKnoten* node)
{
    if (drawing == nullptr || node == nullptr)
        return;
    switch (node->token) {
    case tkDist:
    case tkAngleWidth: {
        TKnoten* num = node->right_ch;
        TKnoten* packed = num ? num->right_ch : nullptr;
        // A number other than 0 means that the measurement is already linked, so a second run over
        // the same tree adds nothing for it. ClearMeasurementLinks and MapMacroNumbers set it back
        // to 0 to have it linked anew.
        if (packed == nullptr || num->value() != 0.0)
            return;
        // A check variable (a number below 0) is measured as the object the running check bound
        // it to; unbound, the drawing finds no object and the term keeps measurement 0.
        const int a = packed->GetVInt(0), b = packed->GetVInt(1), c = packed->GetVInt(2);
        if (node->token == tkDist) {
            if (a != 0 && b != 0)
                num->setValue(double(drawing->InsertDistMeasurement(a, b)));
            return;
        }
        // Word 3 holds an angle that the term named; without one the angle is made from the three
        // points. The word is emptied in either case, and from then on the number node's value
        // leads to the measurement.
        int angle = packed->GetVInt(3);
        if (angle == 0 && a != 0 && b != 0 && c != 0)
            angle = drawing->InsertAngle(a, b, c);
        packed->Write4Int(a, b, c, 0);
        if (angle > 0)
            num->setValue(double(drawing->FindOrInsertAngleWidth(angle)));
        return;
    }
    case tkIf:
        if (node->condition() != nullptr)
            InsertHiddenMeasurements(drawing, node->condition()->Tree());
        InsertHiddenMeasurements(drawing, node->right_ch);
        return;
    case tkCompare:
        for (TTBaum* t : {node->leftTerm(), node->rightTerm()})
            if (t != nullptr)
                InsertHiddenMeasurements(drawing, t->baum);
        return;
    default:
        // This also passes through the packed node of a graph call, whose right child is the
        // argument, so a distance inside f( ) gets its measurement.
        InsertHiddenMeasurements(drawing, node->left_ch);
        InsertHiddenMeasurements(drawing, node->right_ch);
    }
}

} // namespace planora
