#pragma once
// One node of a term tree, the token numbers and the name table of the term language.
// Token numbers are stored in legacy files and macro prototypes: they are fixed and never renumbered.
// A node's payload is an 8-byte value kept as raw bits, because it is either a number or four packed
// 16-bit object numbers, and a packed value may form a NaN pattern that must survive unchanged.
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>

namespace planora {

class TBoolBaum;
class TTBaum;

// Token numbers.
inline constexpr std::uint8_t tkNumber = 0;
inline constexpr std::uint8_t tkX = 1;
inline constexpr std::uint8_t tkPlus = 2;
inline constexpr std::uint8_t tkMinus = 3;
inline constexpr std::uint8_t tkTimes = 4;
inline constexpr std::uint8_t tkDivide = 5;
inline constexpr std::uint8_t tkPower = 6;
inline constexpr std::uint8_t tkParen = 7;
inline constexpr std::uint8_t tkSin = 8;
inline constexpr std::uint8_t tkCos = 9;
inline constexpr std::uint8_t tkTan = 10;
inline constexpr std::uint8_t tkSqrt = 11;
inline constexpr std::uint8_t tkLn = 12;
inline constexpr std::uint8_t tkExp = 13;
inline constexpr std::uint8_t tkLog = 14;
inline constexpr std::uint8_t tkArctan = 15;
inline constexpr std::uint8_t tkChangeSign = 16;
inline constexpr std::uint8_t tkAbs = 17;
inline constexpr std::uint8_t tkSqr = 18;
inline constexpr std::uint8_t tkInt = 19;
inline constexpr std::uint8_t tkFrac = 20;
inline constexpr std::uint8_t tkNormal = 21;
inline constexpr std::uint8_t tkDist = 22;
inline constexpr std::uint8_t tkAngleWidth = 23;
inline constexpr std::uint8_t tkArcsin = 24;
inline constexpr std::uint8_t tkArccos = 25;
inline constexpr std::uint8_t tkXCoord = 26;
inline constexpr std::uint8_t tkYCoord = 27;
inline constexpr std::uint8_t tkLen = 28;
inline constexpr std::uint8_t tkRadius = 29;
inline constexpr std::uint8_t tkArea = 30;
inline constexpr std::uint8_t tkVal = 31;
inline constexpr std::uint8_t tkDivRatio = 32;
inline constexpr std::uint8_t tkFloor = 33;
inline constexpr std::uint8_t tkCeil = 34;
inline constexpr std::uint8_t tkSgn = 35;
inline constexpr std::uint8_t tkGrad = 36;
inline constexpr std::uint8_t tkBogen = 37;
inline constexpr std::uint8_t tkRnd = 38;
inline constexpr std::uint8_t tkIf = 39;
inline constexpr std::uint8_t tkRandom = 40;
inline constexpr std::uint8_t tkSlope = 41;
inline constexpr std::uint8_t tkUserFunc = 49;
inline constexpr std::uint8_t tkDegree = 50;
inline constexpr std::uint8_t tkEquiv = 101;
inline constexpr std::uint8_t tkAntivalence = 106;
inline constexpr std::uint8_t tkOr = 107;
inline constexpr std::uint8_t tkXor = 108;
inline constexpr std::uint8_t tkAnd = 109;
inline constexpr std::uint8_t tkNot = 110;
inline constexpr std::uint8_t tkTrue = 111;
inline constexpr std::uint8_t tkFalse = 112;
inline constexpr std::uint8_t tkBoolParen = 113;
inline constexpr std::uint8_t tkParall = 141;
inline constexpr std::uint8_t tkOrtho = 142;
inline constexpr std::uint8_t tkIncid = 143;
inline constexpr std::uint8_t tkValid = 144;
inline constexpr std::uint8_t tkCompare = 200;

// Relation codes of a comparison node: 100 + 1 for "=", + 2 for "<", + 4 for ">".
inline constexpr int rcEqual = 101;
inline constexpr int rcLess = 102;
inline constexpr int rcLessEqual = 103;
inline constexpr int rcGreater = 104;
inline constexpr int rcGreaterEqual = 105;
inline constexpr int rcNotEqual = 106;
inline constexpr int rcNever = 107;   // "<=>": all three signs; no comparison holds

// Function names of the term language; TermFunctionToken gives the token of each (index 0 stands
// for the operators).
inline constexpr std::array<std::u16string_view, 39> TermFunctionNames = {
    u"x+-*/", u"SIN", u"COS", u"TAN", u"SQRT", u"LN", u"EXP", u"LOG", u"ARCTAN", u"CS",
    u"ABS", u"SQR", u"INT", u"FRAC", u"NORMAL", u"D", u"W", u"ARCSIN", u"ARCCOS", u"X",
    u"Y", u"LEN", u"RADIUS", u"AREA", u"VAL", u"TV", u"FLOOR", u"CEIL", u"SGN", u"GRAD",
    u"BOGEN", u"RND", u"IF", u"RANDOM", u"SLOPE", u"PARALL", u"ORTHO", u"INCID", u"VALID"};
inline constexpr int FirstTermFunction = 1;
inline constexpr int LastTermFunction = 34;
inline constexpr int TermFunctionIf = 32;
// The condition predicates (parall, ortho, incid, valid) follow the numeric functions.
inline constexpr int FirstPredicateName = LastTermFunction + 1;

// The token of TermFunctionNames[index]: a numeric function's token stands index places behind
// the bracket's, a predicate's behind tkParall. The one place that knows the offsets.
[[nodiscard]] constexpr std::uint8_t TermFunctionToken(int index) noexcept
{
    return index < FirstPredicateName ? std::uint8_t(index + tkParen) : std::uint8_t(index - FirstPredicateName + tkParall);
}
// The index in TermFunctionNames of a function's token; 0 for a token that has no name there.
inline constexpr std::array<std::uint8_t, 256> TermFunctionIndexOfToken = [] {
    std::array<std::uint8_t, 256> index{};
    for (int i = FirstTermFunction; i < int(TermFunctionNames.size()); ++i)
        index[TermFunctionToken(i)] = std::uint8_t(i);
    return index;
}();
[[nodiscard]] constexpr int TermFunctionIndex(int token) noexcept
{
    return token >= 0 && token < 256 ? TermFunctionIndexOfToken[std::size_t(token)] : 0;
}

// Tokens whose node refers to drawing objects.
[[nodiscard]] constexpr bool IsObjectRefToken(int token) noexcept
{
    switch (token) {
    case tkDist: case tkAngleWidth: case tkXCoord: case tkYCoord: case tkLen: case tkRadius:
    case tkArea: case tkVal: case tkDivRatio: case tkSlope: case tkUserFunc:
        return true;
    default:
        return false;
    }
}

// Raw payload helpers.
[[nodiscard]] constexpr std::uint64_t DoubleBits(double v) noexcept { return std::bit_cast<std::uint64_t>(v); }
[[nodiscard]] constexpr double BitsDouble(std::uint64_t b) noexcept { return std::bit_cast<double>(b); }
// Four 16-bit words, word 0 in the lowest bytes (memory order on a little-endian machine).
[[nodiscard]] constexpr std::uint64_t Pack4Int(int n0, int n1, int n2, int n3) noexcept
{
    return (std::uint64_t(std::uint16_t(n0))) | (std::uint64_t(std::uint16_t(n1)) << 16)
           | (std::uint64_t(std::uint16_t(n2)) << 32) | (std::uint64_t(std::uint16_t(n3)) << 48);
}
[[nodiscard]] constexpr int PackedWord(std::uint64_t bits, int i) noexcept
{
    return std::int16_t(std::uint16_t(bits >> (16 * (i & 3))));
}
// Whether an object number fits a packed 16-bit word.
[[nodiscard]] constexpr bool FitsPackedWord(int n) noexcept { return n >= -32768 && n <= 32767; }

// Nodes are plain data: a tree whose nodes are edited in place must be told so by its owner
// (TTBaum::TreeChanged), because the compiled evaluation form of the tree does not watch them.
class TKnoten {
public:
    std::uint8_t token = tkNumber;
    std::uint64_t bits = 0;          // the 8-byte value, raw
    TKnoten* left_ch = nullptr;      // owned (for tokens 39 and 200 see the typed accessors)
    TKnoten* right_ch = nullptr;     // owned

    TKnoten() = default;
    TKnoten(std::uint8_t iToken, double iValue, TKnoten* iLeft = nullptr, TKnoten* iRight = nullptr)
        : token(iToken), bits(DoubleBits(iValue)), left_ch(iLeft), right_ch(iRight) {}
    static TKnoten* Init4Int(std::uint8_t iToken, int i0, int i1, int i2, int i3,
                             TKnoten* iLeft = nullptr, TKnoten* iRight = nullptr);
    static TKnoten* WithBits(std::uint8_t iToken, std::uint64_t iBits, TKnoten* iLeft = nullptr,
                             TKnoten* iRight = nullptr);
    ~TKnoten();
    TKnoten(const TKnoten&) = delete;
    TKnoten& operator=(const TKnoten&) = delete;

    [[nodiscard]] double value() const noexcept { return BitsDouble(bits); }
    void setValue(double v) noexcept { bits = DoubleBits(v); }

    void Write4Int(int n0, int n1, int n2, int n3) noexcept { bits = Pack4Int(n0, n1, n2, n3); }
    void Read4Int(int& n0, int& n1, int& n2, int& n3) const noexcept;
    [[nodiscard]] int GetVInt(int i) const noexcept { return PackedWord(bits, i); }

    // The if-node (39) keeps its condition in left_ch and a holder node (200) in right_ch whose
    // children are the then- and else-terms; a comparison node (200) of a condition keeps two terms.
    // These objects live in the child fields as other classes; the accessors cast them back.
    [[nodiscard]] TBoolBaum* condition() const noexcept { return reinterpret_cast<TBoolBaum*>(left_ch); }
    [[nodiscard]] TTBaum* leftTerm() const noexcept { return reinterpret_cast<TTBaum*>(left_ch); }
    [[nodiscard]] TTBaum* rightTerm() const noexcept { return reinterpret_cast<TTBaum*>(right_ch); }
    void setCondition(TBoolBaum* c) noexcept { left_ch = reinterpret_cast<TKnoten*>(c); }
    void setTerms(TTBaum* l, TTBaum* r) noexcept
    {
        left_ch = reinterpret_cast<TKnoten*>(l);
        right_ch = reinterpret_cast<TKnoten*>(r);
    }
    // Whether this node's children are term objects (a comparison or the if-holder).
    [[nodiscard]] bool HoldsTerms() const noexcept { return token == tkCompare; }

    // Same token, bitwise the same value, and children equal in the same way (nil equals nil).
    [[nodiscard]] bool IsEqual(const TKnoten* kn) const;
    void SwitchChildren() noexcept;
    void OverwriteWithLeftChild();
    void OverwriteWithRightChild();

private:
    void OverwriteWith(TKnoten*& keep, TKnoten*& drop);
};

// Deep copy, including the condition and term objects held by if and comparison nodes.
[[nodiscard]] TKnoten* CopyNodes(const TKnoten* node);
// Frees a subtree (nil-safe).
void FreeNodes(TKnoten* node);

struct TKnotenDeleter {
    void operator()(TKnoten* n) const { FreeNodes(n); }
};
using TKnotenPtr = std::unique_ptr<TKnoten, TKnotenDeleter>;

} // namespace planora
