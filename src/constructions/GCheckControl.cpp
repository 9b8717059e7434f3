// The exercise check: binding the chosen objects, the random tests, the syntax check and the
// element in drawing files.
#include "constructions/GCheckControl.h"

#include "model/GeoObjListe.h"
#include "model/XmlAttr.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "support/TextHelpers.h"

#include <QRegularExpression>

namespace planora {

namespace {

// The second id takes the next number, 24701. checkTexts pairs both ids with their texts, and
// CheckValidationCondition fetches them through ResStr.
enum : int {
    TxtCheckBrackets = 24700,
    TxtCheckSyntax,
};

constexpr ResourceText checkTexts[] = {
    {TxtCheckBrackets, u"Die Korrektheits-Bedingung enthält noch einen Fehler:\r\ndie Anzahl der schließenden "
                       u"Klammern stimmt nicht mit\r\nder Zahl der öffnenden Klammern überein."},
    {TxtCheckSyntax, u"Die Korrektheits-Bedingung enthält noch einen Syntax-Fehler"},
};

const QRegularExpression& VarRefPattern()
{
    // Group 1 holds the digits alone, however many there are: "@12" gives 12, which BindVars and
    // GetVarObj turn down because it lies above MaxVars.
    static const QRegularExpression re(QStringLiteral("@(\\d+)"));
    return re;
}

// Unbinds the variables and ends the simulation unless the answer keeps it open, also when a
// step throws.
class CheckRun {
public:
    // Keeps references to the drawing's list and to the binding table, so the guard must not
    // outlive either of them.
    CheckRun(TGeoObjListe& list, std::array<TGeoObj*, TGCheckControl::MaxVars + 1>& bound)
        : m_list(list), m_bound(bound)
    {
    }
    ~CheckRun()
    {
        // Unbinding stands before the early return, so a simulation kept open after a wrong answer
        // no longer holds bound variables. It also leaves m_bound empty, which the next BindVars
        // relies on.
        m_list.BindCheckVars(nullptr);
        m_bound.fill(nullptr);
        if (m_keepOpen)
            return;
        try {
            m_list.EndSimulation();
        } catch (const std::exception&) {
            // Unwinding from a failed step already: an object that fails again on the way back
            // must not end the program.
        }
    }
    // A copy would run the clean-up a second time.
    CheckRun(const CheckRun&) = delete;
    CheckRun& operator=(const CheckRun&) = delete;
    void KeepSimulationOpen() noexcept { m_keepOpen = true; }

private:
    TGeoObjListe& m_list;
    std::array<TGeoObj*, TGCheckControl::MaxVars + 1>& m_bound;
    bool m_keepOpen = false;
};

// The coordinate system's objects, which the simulation never moves, are left out.
bool HasSimulatedObjects(const TGeoObjListe& list)
{
    // The class names are compared exactly, so an object of another class does not count here even
    // if it is a kind of point. Without a hit RunTests settles for one evaluation.
    for (int i = list.CoSysCount(); i <= list.LastValidObjIndex; ++i)
        if (list.Items(i)->IsExactlyNamed("TGPoint") || list.Items(i)->IsExactlyNamed("TGNumberObj"))
            return true;
    return false;
}

} // namespace

// ===================================================================== counting rule

void TCheckTally::Add(Outcome o)
{
    // With n = 10 the limit in Wrong is 30 / 4 = 7, so seven invalid results among eleven still
    // pass and the eighth makes the check wrong. With n = 0 the limit is 0, and a single invalid
    // result is enough.
    ++m_count;
    if (o == Outcome::False)
        m_false = true;
    else if (o == Outcome::Invalid)
        ++m_invalid;
}

// ===================================================================== the object

void TGCheckControl::Init(TGeoObjListe* iObjList, const QString& iValiTerm, const QString& iValiVars,
                          const QString& iValiHint)
{
    TGeoObj::Init(iObjList, false);
    FVTermStr = iValiTerm;
    FVVars = iValiVars;
    FVHint = iValiHint;
    CompileCondition(true);
}

void TGCheckControl::CompileCondition(bool link)
{
    // The old tree goes first, so an empty or faulty text leaves FVBBaum null. FVTermStr is not
    // touched, and VTermStr then falls back to it, which keeps the text when the drawing is saved.
    FVBBaum.reset();
    if (FVTermStr.trimmed().isEmpty() || ObjList == nullptr)
        return;
    FVBBaum = std::make_unique<TBoolBaum>(&ObjList->Terms(), Deg, FVTermStr);
    if (!FVBBaum->IsOkay()) {
        FVBBaum.reset();
        return;
    }
    if (link) {
        FVBBaum->RegisterTermParentsIn(this);
        KeepBehindParents(*this);
    }
}

QString TGCheckControl::VTermStr() const
{
    return FVBBaum ? FVBBaum->SourceStr() : FVTermStr;
}

QStringList TGCheckControl::VarLines() const
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    QStringList lines;
    for (const QString& line : FVVars.split(breaks, Qt::SkipEmptyParts))
        if (!line.trimmed().isEmpty())
            lines << line.trimmed();
    return lines;
}

bool TGCheckControl::HasSameDataAs(const TGeoObj* GO) const
{
    if (!TGeoObj::HasSameDataAs(GO))
        return false;
    const auto* other = static_cast<const TGCheckControl*>(GO);
    // The conditions are compared through VTermStr, so a compiled condition counts with its
    // current text and not with the one first stored.
    return other->VTermStr() == VTermStr() && other->FVVars == FVVars && other->FVHint == FVHint;
}

QString TGCheckControl::GetHTMLString() const
{
    return FVBBaum ? FVBBaum->GetHTMLString() : FVTermStr;
}

void TGCheckControl::RebuildTermStrings()
{
    if (!FVBBaum)
        return;
    FVBBaum->RebuildSourceStr();
    // The stored text is replaced only while the tree is still in order; otherwise the last good
    // text stays.
    if (FVBBaum->IsOkay())
        FVTermStr = FVBBaum->SourceStr();
}

TGeoObj* TGCheckControl::GetVarObj(int k) const
{
    // Variables count from 1, so index 0 stays empty. Outside a running check the table holds null
    // everywhere.
    return k >= 1 && k <= MaxVars ? m_bound[static_cast<size_t>(k)] : nullptr;
}

// Line i takes the object Objects[i], but the number in the line picks the slot: with the lines
// "@2=..." and "@1=..." the first chosen object goes to slot 2. After a failure the slots filled
// so far stay set until CheckRun clears them.
bool TGCheckControl::BindVars(const std::vector<TGeoObj*>& Objects)
{
    const QStringList lines = VarLines();
    if (Objects.size() != static_cast<size_t>(lines.size()))
        return false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // "@k=type": k names the variable, the type the kind of object it takes.
        const QString& line = lines[i];
        const qsizetype eq = line.indexOf(u'=');
        const QRegularExpressionMatch m = VarRefPattern().match(line.left(eq));
        if (eq < 0 || !m.hasMatch())
            return false;
        const int k = m.captured(1).toInt();
        const int code = CheckVarTypeCode(line.mid(eq + 1).trimmed());
        TGeoObj* GO = Objects[static_cast<size_t>(i)];
        // A slot already taken means that two lines name the same variable. This test works only
        // because the table is empty on entry.
        if (k < 1 || k > MaxVars || m_bound[static_cast<size_t>(k)] || code == 0 || GO == nullptr ||
            !ObjList->IsValidMember(GO) || !GO->IsCompatibleWith(code))
            return false;
        m_bound[static_cast<size_t>(k)] = GO;
    }
    return true;
}

bool TGCheckControl::AllVarsBound(const QString& condition) const
{
    auto it = VarRefPattern().globalMatch(condition);
    while (it.hasNext()) {
        bool ok = false;
        const int k = it.next().captured(1).toInt(&ok);
        // A number too large for int leaves ok false and is refused like an unbound variable.
        if (!ok || GetVarObj(k) == nullptr)
            return false;
    }
    return true;
}

int TGCheckControl::CheckSolution(const std::vector<TGeoObj*>& Objects)
{
    if (ObjList == nullptr)
        return 1;
    // An earlier wrong answer may have left its simulation open, and this has to end before a new
    // run begins.
    ObjList->EndSimulation();
    // Stands before BindVars so that the returns below, and an exception too, clear bindings that
    // were made only in part.
    CheckRun run(*ObjList, m_bound);
    const QString condition = VTermStr();
    if (condition.trimmed().isEmpty() || !BindVars(Objects) || !AllVarsBound(condition))
        return 1;
    // The binding comes before the compilation, so that the condition can reach the chosen objects
    // through GetVarObj. The run uses its own tree; FVBBaum, compiled without bound variables, is
    // left alone.
    ObjList->BindCheckVars(this);
    TBoolBaum tree(&ObjList->Terms(), Deg, condition);
    if (!tree.IsOkay())
        return 1;
    const int answer = RunTests(tree);
    if (answer == 2)
        run.KeepSimulationOpen();
    return answer;
}

// Gives 0 or 2. For 0 the simulation is closed here; for 2 it is left open, and CheckSolution must
// tell CheckRun to keep it so.
int TGCheckControl::RunTests(TBoolBaum& condition)
{
    const bool show = Settings().ShowOkCheckSim;
    ObjList->SimInit();
    // With 10 positions up to 11 evaluations follow. Where nothing can move, further positions
    // would repeat the first result, so 0 allows just one.
    TCheckTally tally(HasSimulatedObjects(*ObjList) ? 10 : 0);
    while (!tally.Done()) {
        ObjList->SimDrag(show, 0);
        const bool holds = condition.Calculate(0.0);
        using O = TCheckTally::Outcome;
        // IsOkay is asked after each calculation, since a condition may have no value at one
        // position and a proper one at the next.
        tally.Add(!condition.IsOkay() ? O::Invalid : holds ? O::True : O::False);
    }
    if (tally.Wrong()) {
        if (!show)
            ObjList->SimDrag(true, 2);
        return 2;
    }
    // SimClose moves back in one step itself; only the visible way back needs its own drag.
    if (show)
        ObjList->SimDrag(true, 1);
    ObjList->SimClose();
    return 0;
}

bool TGCheckControl::CheckValidationCondition(TGeoObjListe* Drawing, const QString& Condition, const QString&,
                                              int& errCode, QString& errMsg)
{
    errMsg.clear();
    errCode = 0;
    const QString brackets = QString::fromUtf16(BracketChars);
    int opening = 0, closing = 0;
    for (const QChar c : Condition) {
        // An even index in BracketChars counts as opening, an odd one as closing. Only the totals
        // are compared; order and kind of the brackets are left to the compilation below.
        const qsizetype at = brackets.indexOf(c);
        if (at >= 0)
            ++(at % 2 == 0 ? opening : closing);
    }
    if (opening != closing) {
        errMsg = ResStr(TxtCheckBrackets);
        errCode = 1;
        return false;
    }
    TBoolBaum tree(Drawing ? &Drawing->Terms() : nullptr, Deg, Condition);
    if (!tree.IsOkay()) {
        errMsg = ResStr(TxtCheckSyntax) +
                 (tree.ErrorMsg().isEmpty() ? QStringLiteral(".") : QStringLiteral(":\r\n") + tree.ErrorMsg());
        // A known error position is handed over negated, so an error at position 7 gives -7 and
        // cannot be confused with the codes 1 and 2. Without a position the code is 2.
        errCode = tree.ErrorSpot() >= 1 ? -tree.ErrorSpot() : 2;
    }
    return errCode == 0;
}

// ===================================================================== files

QString TGCheckControl::JoinVarLines(const QString& vars)
{
    static const QRegularExpression breaks(QStringLiteral("[\r\n]+"));
    static const QRegularExpression tail(QStringLiteral("[ ;]+$"));
    // "@1=Punkt", a line break, "@2=Kreis" and a final break become "@1=Punkt; @2=Kreis"; the
    // second pattern removes the separator left over at the end.
    return QString(vars).replace(breaks, QStringLiteral("; ")).remove(tail);
}

QString TGCheckControl::SplitVarLine(const QString& line)
{
    // A single variable has no semicolon even in the new form. It takes the lower path and comes
    // out unchanged, as its only "@" stands at index 0.
    if (line.contains(u';')) {
        static const QRegularExpression sep(QStringLiteral("; *"));
        return QString(line).replace(sep, QStringLiteral("\r\n"));
    }
    // The old form "@1=Punkt@2=Kreis": a break before every "@" from the third character on.
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (i >= 2 && line[i] == u'@')
            out += QStringLiteral("\r\n");
        out += line[i];
    }
    return out;
}

pugi::xml_node TGCheckControl::CreateObjNode(pugi::xml_node& ListNode) const
{
    pugi::xml_node node = TGeoObj::CreateObjNode(ListNode);
    pugi::xml_node data = node.append_child("cc_data");
    // Files carry the condition escaped twice: once here, once by the writer.
    xml::SetAttr(data, "term", EscapeXMLText(VTermStr()));
    xml::SetAttr(data, "vars", JoinVarLines(FVVars));
    xml::SetAttr(data, "hint", FVHint);
    return node;
}

void TGCheckControl::CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE)
{
    TGeoObj::CreateFromDomData(iObjList, DE);
    // Only the texts are read here; AfterLoading compiles the condition and links its parents.
    // Without the element the texts stay as they are.
    if (const pugi::xml_node data = DE.child("cc_data")) {
        FVTermStr = UnescapeXMLLine(xml::Attr(data, "term"));
        FVVars = SplitVarLine(xml::Attr(data, "vars"));
        FVHint = xml::Attr(data, "hint");
    }
}

void TGCheckControl::AfterLoading(bool FromXML)
{
    TGeoObj::AfterLoading(FromXML);
    CompileCondition(true);
}

void TGCheckControl::CollectNamedObjects(std::vector<TGeoObj*>& named)
{
    if (FVBBaum) {
        FVBBaum->CollectTermParents(named);
        return;
    }
    if (FVTermStr.trimmed().isEmpty() || ObjList == nullptr)
        return;
    // A temporary tree serves for the question alone: it links no parents and leaves FVBBaum null.
    const TBoolBaum held(&ObjList->Terms(), Deg, FVTermStr);
    if (held.IsOkay())
        held.CollectTermParents(named);
}

std::unique_ptr<TGeoObj> MakeExerciseCheck(TGeoObjListe& Drawing, const QString& Hint, const QString& VarTypes,
                                           const QString& Condition)
{
    // Null tells the caller that there is no check to add.
    if (Condition.trimmed().isEmpty())
        return nullptr;
    return NewGeoObj<TGCheckControl>(&Drawing, Condition, VarTypes, Hint);
}

void RegisterCheckControlClasses()
{
    static bool textsRegistered = false;
    // The flag covers the texts only; the class is registered on every call.
    if (!textsRegistered) {
        textsRegistered = true;
        ResourceStrings::RegisterDefaults(checkTexts);
    }
    GeoClassRegistry().Register<TGCheckControl>();
}

} // namespace planora
