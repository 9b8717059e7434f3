#pragma once
// A condition: comparisons of numeric terms joined by AND, OR, XOR, NOT, = and <>, the constants
// True and False, and the predicates parall, ortho, incid and valid over drawing objects.
// Compile errors leave FOkay false, a German message and a 0-based position (characters read).
#include "math/TermTree.h"

#include <QString>

namespace planora {

class TBoolBaum {
public:
    TBoolBaum(TermDrawing* iDrawing, AngleModeTyp iAngleMode, const QString& s = QString());
    ~TBoolBaum();
    TBoolBaum(const TBoolBaum&) = delete;
    TBoolBaum& operator=(const TBoolBaum&) = delete;

    // A deep copy with the same drawing.
    [[nodiscard]] TBoolBaum* Clone() const;

    // Compiles the condition at the front of s, leaves the unread rest in s; returns FOkay.
    bool BuildTreeAndReturn(QString& s);
    // Truth value at x. Without a tree: false and FOkay false.
    [[nodiscard]] bool Calculate(double x);

    void RebuildSourceStr();
    [[nodiscard]] QString GetHTMLString();
    [[nodiscard]] QString GeoNumStr();
    void RegisterTermParentsIn(TGeoObj* GO);
    void UnregisterTermParentsIn(TGeoObj* GO);
    // The objects of the comparison terms, then those of the predicates (valid ones only).
    void CollectTermParents(std::vector<TGeoObj*>& out) const;
    // Whether the term names GO (unless withGO is false) or a descendant of GO; si: where (1-based).
    [[nodiscard]] bool ContainsADescendentOf(const TGeoObj* GO, int& si, bool withGO = true) const;

    [[nodiscard]] bool IsOkay() const noexcept { return FOkay; }
    [[nodiscard]] const QString& SourceStr() const noexcept { return FSourceStr; }
    [[nodiscard]] const QString& ErrorMsg() const noexcept { return FErrMsg; }
    [[nodiscard]] int ErrorSpot() const noexcept { return FErrSpot; }
    [[nodiscard]] TKnoten* Tree() const noexcept { return FBaum; }
    [[nodiscard]] AngleModeTyp AngleMode() const noexcept { return FAngleMode; }
    [[nodiscard]] TermDrawing* GetDrawing() const noexcept { return Drawing; }

protected:
    friend class TermParser;
    friend class TTBaum;
    friend class TermPrinter;
    friend class TermEvaluator;

    // Compile without inserting hidden measurements (a condition inside an if( )).
    bool CompileAndReturn(QString& s, int depth = 0);
    [[nodiscard]] bool EvaluateCondition(const TKnoten* node, double x);
    [[nodiscard]] bool EvaluatePredicate(const TKnoten* node);

    TKnoten* FBaum = nullptr;
    bool FOkay = false;
    QString FSourceStr;
    QString FErrMsg;
    int FErrSpot = 0;
    AngleModeTyp FAngleMode = Rad;
    TermDrawing* Drawing = nullptr;
};

// Relation code of a run of "<", "=" and ">" characters.
[[nodiscard]] int RelationCode(const QString& relation);
// Whether the kinds of a predicate's objects ("P" point, "g" straight line, "k" circle, "c" curve,
// "u" other, "_" check variable) fit the predicate.
[[nodiscard]] bool MatchKindPattern(const QString& kinds, const QString& pattern);

} // namespace planora
