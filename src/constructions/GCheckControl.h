#pragma once
// TGCheckControl: the invisible object that holds a drawing's exercise check, a condition over
// the variables @1..@9, the kind of object each variable stands for, and a hint for the learner.
// A check binds each variable to the object the learner chose (never to a name, which a file
// could change) and evaluates the condition over random positions of the free objects.
#include "math/BoolTerm.h"
#include "model/DerivedInterfaces.h"
#include "model/GeoObj.h"
#include "model/OwnedTerm.h"

#include <array>
#include <memory>

namespace planora {

// The counting rule of a check over n random positions (n + 1 evaluations at most): a false
// evaluation is wrong at once; more than (3 n) div 4 invalid ones are wrong as well.
class TCheckTally {
public:
    enum class Outcome { True, False, Invalid };
    explicit TCheckTally(int n) : m_n(n) {}
    void Add(Outcome o);
    // No further evaluation is needed: one was false, or all n + 1 are done.
    [[nodiscard]] bool Done() const noexcept { return m_false || m_count > m_n; }
    [[nodiscard]] bool Wrong() const noexcept { return m_false || m_invalid > (3 * m_n) / 4; }
    [[nodiscard]] int Count() const noexcept { return m_count; }

private:
    int m_n;
    int m_count = 0;
    int m_invalid = 0;
    bool m_false = false;
};

class TGCheckControl : public TGeoObj, public ICheckControl, public ITermOwner {
    PLANORA_CLASS(TGCheckControl, TGeoObj)

public:
    static constexpr int MaxVars = 9;

    // Hidden; the condition is compiled and the objects it names become parents.
    void Init(TGeoObjListe* iObjList, const QString& iValiTerm, const QString& iValiVars, const QString& iValiHint);

    // The compiled condition's own text when there is one (renames show), else the stored one.
    [[nodiscard]] QString VTermStr() const;
    [[nodiscard]] const QString& VVars() const noexcept { return FVVars; }
    [[nodiscard]] const QString& VHint() const noexcept { return FVHint; }
    // The variable lines "@k=type", without empty ones.
    [[nodiscard]] QStringList VarLines() const;

    // 0 correct, 1 the condition or the chosen objects cannot be used (nothing moved), 2 wrong:
    // the simulation then stays open at the failing position until the caller ends it.
    int CheckSolution(const std::vector<TGeoObj*>& Objects) override;
    [[nodiscard]] TGeoObj* GetVarObj(int k) const override;

    // The syntax check of a new condition; true when errCode is 0. vars is not used.
    static bool CheckValidationCondition(TGeoObjListe* Drawing, const QString& Condition, const QString& Vars,
                                         int& errCode, QString& errMsg);

    // Another check of the same texts (and the same named objects).
    bool HasSameDataAs(const TGeoObj* GO) const override;
    [[nodiscard]] QString GetHTMLString() const;
    void RebuildTermStrings() override;

    double Dist(double, double) override { return 1e100; }
    bool IsNearMouse() override { return false; }
    void UpdateParams() override {}
    void UpdateScreenCoords() override {}
    void DrawIt() override {}
    void EraseIt() override {}
    void LoadContextMenuEntriesInto(TPopupMenu&) override {}
    QString GetInfo() const override { return QString(); }

    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void AfterLoading(bool FromXML) override;

    // The condition is no owned term; the readers' clean-up asks it what it names, from its text
    // until AfterLoading compiles it.
    int OwnedTermCount() const override { return 0; }
    OwnedTerm* GetOwnedTerm(int) override { return nullptr; }
    void CollectNamedObjects(std::vector<TGeoObj*>& named) override;

    // The "vars" attribute's one-line form and back (the old form without separators too).
    [[nodiscard]] static QString JoinVarLines(const QString& vars);
    [[nodiscard]] static QString SplitVarLine(const QString& line);

private:
    // Compiles FVTermStr; with link, the objects it names become parents.
    void CompileCondition(bool link);
    // Binds the chosen objects to their variables; false when their count or a kind does not fit.
    bool BindVars(const std::vector<TGeoObj*>& Objects);
    [[nodiscard]] bool AllVarsBound(const QString& condition) const;
    int RunTests(TBoolBaum& condition);

    QString FVTermStr;
    QString FVVars;
    QString FVHint;
    std::unique_ptr<TBoolBaum> FVBBaum;
    // While a check runs: the object of variable @k at index k.
    std::array<TGeoObj*, MaxVars + 1> m_bound{};
};

// How the check stored in an older file's header becomes a check object.
[[nodiscard]] std::unique_ptr<TGeoObj> MakeExerciseCheck(TGeoObjListe& Drawing, const QString& Hint,
                                                         const QString& VarTypes, const QString& Condition);

void RegisterCheckControlClasses();

} // namespace planora
