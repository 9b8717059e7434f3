#pragma once
// Recursive-descent parser of numeric terms and conditions. It reads a working text from a start
// position; consuming characters also skips the blanks behind them. Messages go to the error text
// of the term or condition being compiled; positions are UTF-16 indices into the working text.
#include "math/TermLimits.h"
#include "math/TermTree.h"

#include <QString>
#include <functional>
#include <optional>

namespace planora {

// Where an object reference may end: before one of chars; for a value (a name standing alone in
// a term) also at the text's end and before AND, OR or XOR.
struct TRefEnds {
    constexpr TRefEnds(QStringView c = {}, bool v = false) noexcept : chars(c), value(v) {}
    [[nodiscard]] constexpr bool empty() const noexcept { return chars.isEmpty() && !value; }
    QStringView chars;
    bool value = false;
};

class TermParser {
public:
    TermParser(const QString& text, QString& errorText, TermDrawing* drawing, AngleModeTyp mode,
               int depth = 0);

    // Numeric terms.
    [[nodiscard]] TKnoten* ParseSum();
    // Conditions.
    [[nodiscard]] TKnoten* ParseEquivalence();
    [[nodiscard]] TKnoten* ParseDisjunction();

    [[nodiscard]] int Pos() const noexcept { return m_pos; }
    [[nodiscard]] int Rest() const noexcept { return int(m_s.size()) - m_pos; }
    // Where an operator was left without an operand (a later factor cleared its message); -1 if none.
    [[nodiscard]] int MissingOperandPos() const noexcept { return m_missingOperandPos; }
    void SkipBlanks();
    // Where a chain of operators grew higher than a term tree may be (MaxTermHeight); -1 if none.
    // The parse stops there and the text is refused.
    [[nodiscard]] int TooHighPos() const noexcept { return m_tooHighPos; }
    // Whether tree, read from a whole text, is higher than a term tree may be; then it is freed
    // and the message set.
    bool RefuseIfTooHigh(TKnoten*& tree);

    // Deepest nesting of brackets, functions and conditions accepted from a text.
    static constexpr int MaxDepth = 200;

private:
    // Numeric grammar.
    TKnoten* ParseProduct();
    TKnoten* ParsePower();
    TKnoten* ParseSignedFactor();
    TKnoten* ParseNumber(bool& failed);
    TKnoten* ParsePrimary(bool& abandoned);
    TKnoten* ParseIfContent();
    TKnoten* ParseObjectArgument(int token);
    TKnoten* ParseDistanceArgs();
    TKnoten* ParseAngleArgs();
    // The object of a single-object function (by its token); ends as for ParseObjectRefWhere.
    TKnoten* ParseSingleObjectArg(int token, TRefEnds ends);
    TKnoten* ParseDivRatioArgs();
    TKnoten* ParseSlopeArg();
    TKnoten* ParseUserFunctionCall(bool& abandoned);
    int ParseObjectRef(std::optional<TermObjKind> kind, TRefEnds ends = {});
    // The last valid object named at the cursor for which fits holds, or a check variable (@n).
    // With ends (what may follow the reference: separators, closing brackets, or for a value the
    // operators) a name no term name is (an object of another program's file, "P 1", "Q;R") is
    // read too, up to one of them, when the name run at the cursor names no object followed by
    // one. A value's name run that an operator follows is read as it stands.
    int ParseObjectRefWhere(const std::function<bool(const TGeoObj*)>& fits, TRefEnds ends = {});
    // Whether a reference ends at pos, blanks skipped first; EndsRightAt: without skipping them.
    [[nodiscard]] bool EndsAt(int pos, TRefEnds ends) const;
    [[nodiscard]] bool EndsRightAt(int pos, TRefEnds ends) const;
    // Such a name that ends at from or later; 0 when there is none.
    int ParseSpelledObjectRef(const std::function<bool(const TGeoObj*)>& fits, TRefEnds ends, int from = 0);
    // count references of kind, separated: 0 when one failed (the message set), 1 when the last
    // stands before a closing bracket, 2 when it does not (the caller tells).
    int ParseRefList(TermObjKind kind, int* refs, int count);
    bool ParseArgSeparator();
    void NoteMissingOperand(TKnoten* operand);
    // Counts one more link of an operator chain; false (and the parse refused) beyond MaxTermHeight.
    [[nodiscard]] bool ChainGoesOn(int& links);

    // Condition grammar.
    TKnoten* ParseConjunction();
    TKnoten* ParseNegation();
    TKnoten* ParseConditionPrimary(bool& predicateFailed);
    TKnoten* ParsePredicate(int index, bool& failed);
    TKnoten* ParseComparison();
    int ParsePredicateRef();
    // The references of a predicate read again with names that are no term names (see the .cpp).
    bool ReadPredicateRefs(int token, QChar partner, int* refs, int& count, int& budget);
    bool CheckPredicateKinds(int token, const int refs[4], int count) const;

    // Text helpers.
    [[nodiscard]] bool AtEnd() const noexcept { return m_pos >= m_s.size(); }
    [[nodiscard]] QChar Cur() const noexcept { return AtEnd() ? QChar() : m_s[m_pos]; }
    [[nodiscard]] QChar At(int i) const noexcept { return i < m_s.size() ? m_s[i] : QChar(); }
    void Consume(int n);
    [[nodiscard]] bool StartsWithKeyword(QStringView word) const { return KeywordAt(m_pos, word); }
    [[nodiscard]] bool KeywordAt(int pos, QStringView word) const;
    [[nodiscard]] int NameRunLength() const;
    void SetError(int id, bool onlyIfEmpty);
    void SetErrorText(const QString& text, bool onlyIfEmpty);
    // The object of a macro run that name stands in for while its step compiles, else nil.
    [[nodiscard]] const TGeoObj* StandIn(const QString& name) const;
    // The object a name in a term stands for, of those that fit: the run's stand-in first, then
    // the drawing's last valid object of that name; nil for none.
    [[nodiscard]] const TGeoObj* NamedObject(const QString& name, const std::function<bool(const TGeoObj*)>& fits) const;

    const QString m_s;
    int m_pos = 0;
    QString& m_err;
    TermDrawing* m_drawing;
    AngleModeTyp m_mode;
    int m_depth;
    int m_missingOperandPos = -1;
    int m_tooHighPos = -1;
};

[[nodiscard]] bool IsTermNameChar(QChar c) noexcept;
[[nodiscard]] bool IsTermDigit(QChar c) noexcept;
// Whether a term that names an object by name reads back as that object wherever the name stands
// (a value, a graph's call, a reference): a letter, then name characters, and no word of the term
// language (a function, x, e, pi) in any case. A printed term spells its objects by their names.
[[nodiscard]] bool IsTermName(QStringView name) noexcept;

} // namespace planora
