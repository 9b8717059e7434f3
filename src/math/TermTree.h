#pragma once
// A numeric term of the variable x: its source text, its node tree, its status, angle mode and the
// German message and position of the last error. Errors never raise to the caller; they are reported
// through status, error_str and error_spot (1-based UTF-16 position in source_str).
#include "math/TermDrawing.h"
#include "math/TermNode.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

namespace planora {

class TGeoObj;
class TBoolBaum;
class TermParser;
class TermLegacyReader;
class TermProgram;

enum AngleModeTyp : std::uint8_t { Deg, Rad };
enum tbStatTyp : std::uint8_t { tbEmpty, tbCompError, tbCalcError, tbOkay };

// Resource ids of the term messages.
inline constexpr int RS_OldCoordFunctions = 64432;
inline constexpr int RS_UserFuncFailed = 64433;
inline constexpr int RS_ValueNotAvailable = 64434;
inline constexpr int RS_UnexpectedOperator = 64435;
inline constexpr int RS_BoolExpected = 64436;
inline constexpr int RS_BracketExpectedFmt = 64437;
inline constexpr int RS_OpenBracketExpected = 64448;
inline constexpr int RS_UnknownIdentifier = 64449;
inline constexpr int RS_FactorExpected = 64450;
inline constexpr int RS_ExponentExpected = 64451;
inline constexpr int RS_DivisionByZero = 64452;
inline constexpr int RS_InvalidArgument = 64453;
inline constexpr int RS_NegativeRadicand = 64454;
inline constexpr int RS_LnArgument = 64455;
inline constexpr int RS_LogArgument = 64456;
inline constexpr int RS_DistNotFound = 64457;
inline constexpr int RS_AngleWidthNotFound = 64458;
inline constexpr int RS_UnknownOperator = 64459;
inline constexpr int RS_SummandExpected = 64460;
inline constexpr int RS_NoFittingObject = 64461;
inline constexpr int RS_WrongObjectType = 64462;
inline constexpr int RS_RangeOverflow = 64463;
inline constexpr int RS_UnknownObject = 64475;
inline constexpr int RS_SeparatorExpected = 64476;
inline constexpr int RS_InvalidAngleObject = 64477;
inline constexpr int RS_SyntaxError = 64478;
inline constexpr int RS_CloseBracketExpected = 64479;
// Message of a failed numeric integration.
inline constexpr int RS_IntegrationFailed = 64480;

// Start-up of the term engine: registers the German messages. Idempotent.
void InitTermEngine();

class TTBaum {
public:
    TTBaum(TermDrawing* iDrawing, AngleModeTyp iAngleMode);
    ~TTBaum();
    TTBaum(const TTBaum&) = delete;
    TTBaum& operator=(const TTBaum&) = delete;

    // Copies source, error text and position, status, angle mode and a deep copy of the tree; the
    // drawing and the object-number cache are not taken.
    void CopyFrom(const TTBaum& source);
    // Term from the object-number form recorded by a macro (see TermTree.cpp).
    static TTBaum* CreateFromGeoNumString(const QString& gns, int MakNum, TermDrawing* iDrawing);
    // The derivative of source with respect to x, simplified where that keeps its value.
    static TTBaum* CreateDerivationOf(const TTBaum& source);

    // Legacy records; nothing is compiled. False (and an empty term) when the bytes are broken.
    bool Load(TermDrawing* iDrawing, TermLegacyReader& S);
    bool Load32(TermDrawing* iDrawing, TermLegacyReader& R);
    // Removes blanks and maps the old coordinate functions cx( ), cy( ) to x( ), y( ).
    static QString CleanLegacySource(const QString& s);

    void Reset();
    void BuildTree(const QString& st);
    // Compiles the longest term at the front of st and leaves the unread rest in st.
    void BuildTreeAndReturn(QString& st);
    // Compile for terms of old drawings, converting degree terms to radians.
    void UpdateDegSourceAndBuildTree(const QString& st, bool isAngleTerm);
    [[nodiscard]] QString ConvertDegreeSource(const QString& st, bool isAngleTerm);

    // The value at x. A compiled form of the tree (built on first use) computes it when it can; the
    // tree walk computes it otherwise and writes any message, so both give the same result.
    void Calculate(double x, double& y);
    // Calculate by the tree walk alone: the reference the compiled form is held to.
    void CalculateByTreeWalk(double x, double& y);
    // Whether the last Calculate left a compiled form that can evaluate this term.
    [[nodiscard]] bool HasEvaluationProgram() const noexcept;
    // Forgets the compiled form of this term and of its nested terms; every in-place edit of the
    // nodes below baum (through the node methods or the fields) must be followed by it.
    void TreeChanged() noexcept;
    void Integrate(double aa, double bb, double& ss);

    // Printed forms.
    void BuildString();
    void ChangeSign();
    [[nodiscard]] QString GetHTMLString(bool calculateValues);
    [[nodiscard]] QString GeoNumString();
    void ConvertSource2GeoNumString();
    void RegisterTermParentsIn(TGeoObj* GO);
    void UnregisterTermParentsIn(TGeoObj* GO);
    // Appends every object the term links as a parent (looked up with GetObj, missing ones
    // skipped; an object named twice appears twice).
    void CollectTermParents(std::vector<TGeoObj*>& out) const;
    // Information text of a compiled term: upper-case function names, objects by their formatted
    // names; the objects of d( ), w( ) without a measurement and of tv( ) stand as "?" and are
    // appended to NameList in order. "{{ungültiger Term}}" for a term that is not okay.
    void GetInfo(QString& info, std::vector<const TGeoObj*>& NameList);
    void SetNewNames(int MakroNum);
    void KillDirectMOLinks();

    // Predicates.
    [[nodiscard]] bool is_okay() const noexcept { return status == tbOkay; }
    [[nodiscard]] bool is_const() const;
    [[nodiscard]] bool is_angle() const;
    [[nodiscard]] bool is_trig() const;
    [[nodiscard]] bool is_random() const;
    [[nodiscard]] bool is_estimated() const;
    [[nodiscard]] bool containsToken(int t_id) const;
    [[nodiscard]] bool HasSameDataAs(const TTBaum& vb) const;
    // Whether the term names GO (unless withGO is false) or a descendant of GO; si: where (1-based).
    [[nodiscard]] bool ContainsADescendentOf(const TGeoObj* GO, int& si, bool withGO = true) const;

    [[nodiscard]] AngleModeTyp AngleMode() const noexcept { return FAngleMode; }
    void SetAngleMode(AngleModeTyp m) noexcept { FAngleMode = m; }

    TKnoten* baum = nullptr;            // owned
    TermDrawing* Drawing = nullptr;     // not owned
    QString source_str;
    QString fgeonum_str;
    QString error_str;
    int error_spot = 0;
    tbStatTyp status = tbEmpty;

private:
    friend class TermParser;
    friend class TermPrinter;
    friend class TermEvaluator;
    friend class TermDeriver;
    friend class TBoolBaum;

    // Compile without inserting hidden measurements (nested terms of an if( ) or a condition).
    void CompileTree(const QString& st, int depth = 0);
    void CompileTreeAndReturn(QString& st, int depth = 0);
    // Evaluation core shared by Calculate and the branch terms of if( ).
    [[nodiscard]] bool Evaluate(double x, double& y);
    // Levels of the tree, nested terms counted along (from the compiled form when it matches).
    [[nodiscard]] int WalkHeight();
    // The status and message reset, and the tree compiled when only the source is there; false
    // when nothing is to be evaluated.
    [[nodiscard]] bool PrepareCalculation();
    void SetErrorText(int id);

    AngleModeTyp FAngleMode = Rad;
    std::unique_ptr<TermProgram> m_program;
};

// Raises StepCount (the function graph's base count) by the periodic, step and random functions of
// the term over [xmin, xmax]; at most 350. Always true.
bool EstimateGraphSampleCount(const TTBaum& term, int& StepCount, double xmin, double xmax);

// Hidden measurements of d( ) and w( ) are inserted into the drawing only after a whole term or
// condition compiled; this walk does it for a finished tree (nested terms included).
void InsertHiddenMeasurements(TermDrawing* drawing, TKnoten* node);

// The text of a term message (the resource string of id).
[[nodiscard]] QString TermMessage(int id);

} // namespace planora
