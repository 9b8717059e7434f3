// The affine-map assistant's steps. Inputs arrive one by one; the axial kinds add a help line
// (parallel, perpendicular or the parallel through the reflected point) on which the image point
// has to lie, then the mapping is made, checked and either kept or dropped with its page.
#include "mainwin/AffineAssistant.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GMappings.h"
#include "mainwin/ConstructionCommands.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Color.h"
#include "primitives/GConstructedLine.h"
#include "primitives/GLine.h"
#include "primitives/GPoint.h"
#include "primitives/GTermPoint.h"

#include <array>
#include <memory>

namespace planora {

namespace {

constexpr int DashedLineStyle = 3;
constexpr int MatrixPageStep = 80;
constexpr int MatrixTermsStep = 81;
constexpr int AskKeep = 0;
constexpr int AskNewPoint = 1;

struct AssistantRow {
    int step;
    int kind;
};
// The input kind each step waits for. The tens digit names the variant and the last digit the
// input within it. A gap ends a variant: 12 has no successor 13, so Run finishes after it. The
// matrix steps 80 and 81 are absent because they take no input from the drawing.
constexpr AssistantRow kAssistantTable[] = {
    {10, CG_STRAIGHT_LINE}, {11, CG_POINT}, {12, CG_POINT}, {20, CG_STRAIGHT_LINE}, {21, CG_POINT}, {22, CG_POINT},
    {30, CG_STRAIGHT_LINE}, {31, CG_POINT}, {32, CG_POINT}, {40, CG_STRAIGHT_LINE}, {41, CG_POINT}, {42, CG_POINT},
    {50, CG_STRAIGHT_LINE}, {51, CG_STRAIGHT_LINE}, {52, CG_POINT}, {53, CG_POINT}, {60, CG_POINT}, {61, CG_POINT},
    {62, CG_POINT}, {63, CG_POINT}, {64, CG_POINT}, {70, CG_POINT}, {71, CG_POINT}, {72, CG_POINT},
    {73, CG_POINT}, {74, CG_POINT}, {75, CG_POINT},
};

// Carries out one step of the assistant. An object lives for a single call, so whatever must last
// between clicks (the step number, the inputs collected so far) is kept in the command mode.
class AffineAssistant {
public:
    explicit AffineAssistant(TCommandExecutor& ex) : m_ex(ex), m_d(ex.Drawing()), m_mode(ex.Mode()) {}

    void Run()
    {
        const int step = m_mode.AffinMapSubVers;
        if (step == MatrixPageStep)
            return; // the matrix page waits: a click goes into its term
        // Works on the input that has just arrived; the next one is requested only afterwards,
        // because a help line added here has to precede it in the input list.
        RunStep(step);
        // CheckImagePoint sets the step to -1 when the user gives up; no further input is then
        // requested and Finish runs at once.
        if (m_mode.AffinMapSubVers >= 0) {
            if (const int kind = AffineAssistantInputKind(m_mode.AffinMapSubVers + 1)) {
                ++m_mode.AffinMapSubVers;
                ++m_mode.Start.ExpectedCount;
                m_mode.Start.ExpectedType = kind;
                m_ex.Host().ExecAdvanceAffinePage();
                return;
            }
        }
        Finish();
    }

private:
    void RunStep(int step)
    {
        switch (step) {
        // Input 0 is the axis and input 1 the original point. The help line becomes input 2, which
        // is why the image point is input 3 in steps 12, 22 and 32.
        case 11: AddHelpLine(ParallelThrough(m_ex.Input(1))); break;
        case 21: AddHelpLine(NewGeoObj<TGSenkr>(&m_d, m_ex.Input(1), m_ex.Input(0), false)); break;
        case 31: AddHelpLine(ParallelThrough(ReflectedInAxis(m_ex.Input(1)))); break;
        case 12:
        case 22:
        case 32:
            if (CheckImagePoint())
                MakeAxial(MapShear + step / 10 - 1, m_ex.Input(3));
            break;
        // This variant has no help line, so the image point is already input 2 and may lie
        // anywhere.
        case 42: MakeAxial(MapAxialAffinity, m_ex.Input(2)); break;
        case 53:
            Make([&](TGAffinMapping& M) {
                M.InitEuler(&m_d, m_ex.Input(0), m_ex.Input(1), m_ex.Input(2), m_ex.Input(3));
            });
            break;
        case 64:
            Make([&](TGAffinMapping& M) {
                M.InitAffRot(&m_d, m_ex.Input(0), m_ex.Input(1), m_ex.Input(2), m_ex.Input(3), m_ex.Input(4));
            });
            break;
        case 75:
            Make([&](TGAffinMapping& M) {
                M.InitGen3PP(&m_d, m_ex.Input(0), m_ex.Input(1), m_ex.Input(2), m_ex.Input(3), m_ex.Input(4),
                             m_ex.Input(5));
            });
            break;
        case MatrixTermsStep: {
            std::array<QString, 6> terms;
            // The first term comes from the executor's last value, the other five from the host by
            // index.
            terms[0] = m_ex.LastValueWStr;
            for (int i = 1; i < 6; ++i)
                terms[std::size_t(i)] = m_ex.Host().ExecValueText(i);
            Make([&](TGAffinMapping& M) { M.InitGenTerms(&m_d, terms); });
            break;
        }
        default:
            break;
        }
    }

    template <class F>
    void Make(F init)
    {
        // One missing input is enough to make nothing: m_made stays empty, and Finish then treats
        // the step as failed.
        for (int i = 0; i < m_ex.InputCount(); ++i)
            if (!m_ex.Input(i))
                return;
        auto M = std::make_unique<TGAffinMapping>();
        init(*M);
        m_made = std::move(M);
    }

    void MakeAxial(int type, TGeoObj* image)
    {
        Make([&](TGAffinMapping& M) { M.InitAxAff(&m_d, type, m_ex.Input(0), m_ex.Input(1), image); });
    }

    // The first valid straight line other than the axis that is parallel to it and carries P,
    // else a new hidden parallel through P.
    std::unique_ptr<TGeoObj> ParallelThrough(TGeoObj* P)
    {
        TGeoObj* axis = m_ex.Input(0);
        // A null P is expected here: ReflectedInAxis answers null when its reflection or point
        // could not be inserted.
        if (!P || !axis || !P->IsA<TGPoint>() || !axis->IsA<TGStraightLine>())
            return nullptr;
        auto* point = static_cast<TGPoint*>(P);
        const auto* ax = static_cast<const TGStraightLine*>(axis);
        for (int i = 0; i <= m_d.LastValidObjIndex; ++i) {
            TGeoObj* GO = m_d.Items(i);
            if (GO == axis || !GO->IsA<TGStraightLine>() || !GO->DataValid())
                continue;
            auto* line = static_cast<TGStraightLine*>(GO);
            TGeoObj* bound = nullptr;
            // A point bound to the line counts as lying on it even if the incidence test says no.
            const bool carries = point->IsIncidentWith(line) || (point->IsLineBound(bound) && bound == GO);
            if (carries && line->IsParallelTo(ax)) {
                // An existing line is handed over through m_found and the result is null;
                // AddHelpLine reads m_found in its body, after this call has returned.
                m_found = GO;
                return nullptr;
            }
        }
        return NewGeoObj<TGParall>(&m_d, P, axis, false);
    }

    // P's image in the reflection in the axis (found or made), hidden.
    TGeoObj* ReflectedInAxis(TGeoObj* P)
    {
        TGeoObj* axis = m_ex.Input(0);
        if (!P || !axis)
            return nullptr;
        // Reuses a valid line reflection whose first parent is this axis, so that repeated runs do
        // not pile up reflections. The parent count is tested before the index is used.
        TGeoObj* reflection = nullptr;
        for (int i = 0; i <= m_d.LastValidObjIndex && !reflection; ++i) {
            TGeoObj* GO = m_d.Items(i);
            if (GO->IsA<TGTransformation>() && GO->DataValid() &&
                static_cast<TGTransformation*>(GO)->MapType() == MapLineReflection && GO->Parent.Count() > 0 &&
                GO->Parent[0] == axis)
                reflection = GO;
        }
        int code = 0;
        if (!reflection)
            reflection = m_ex.InsertKeepCode(NewGeoObj<TGSimiliarity>(&m_d, MapLineReflection, axis, nullptr), code);
        if (!reflection)
            return nullptr;
        return m_ex.InsertKeepCode(NewGeoObj<TGMappedPoint>(&m_d, P, reflection, false), code);
    }

    // The help line (made, or m_found when an existing one serves) blinks dashed in red and
    // becomes the next input.
    void AddHelpLine(std::unique_ptr<TGeoObj> made)
    {
        TGeoObj* line = m_found;
        if (made) {
            int code = 0;
            line = m_ex.InsertKeepCode(std::move(made), code);
            // Only a line inserted with code 0 is restyled; with another code, or when an existing
            // line serves, its look is left alone apart from the blinking.
            if (line && code == 0) {
                line->SetGraphTools(DashedLineStyle, 0, 0, clRed);
                line->WriteShowsAlways(true);
            }
        }
        if (!line)
            return;
        line->WriteIsBlinking(true);
        // The line takes an input place without a click, so the expected count rises here and once
        // more in Run for the image point: by two in one step.
        m_mode.Start.Add(line);
        ++m_mode.Start.ExpectedCount;
    }

    // The image point (input 4) has to stay on the help line (input 3); false when the user
    // abandoned the assistant.
    bool CheckImagePoint()
    {
        TGeoObj* H = m_ex.Input(2);
        TGeoObj* B = m_ex.Input(3);
        if (!H || !B || !B->IsA<TGPoint>() || !H->IsA<TGLine>())
            return false;
        auto* point = static_cast<TGPoint*>(B);
        auto* line = static_cast<TGLine*>(H);
        if (point->IsIncidentWith(line))
            return true;
        // A plain point can be bound to the help line without asking. A point of a derived type is
        // not bound; the user chooses between keeping it, a new point and giving up.
        if (B->IsExactly<TGPoint>()) {
            TGeoObj* bound = nullptr;
            if (!point->IsLineBound(bound) || bound != H)
                BindAtOwnPlace(point, H);
            return true;
        }
        const int answer = m_ex.Host().ExecAskImagePoint(B->Name(), H->Name());
        if (answer == AskKeep)
            return true;
        if (answer == AskNewPoint) {
            int code = 0;
            auto made = std::make_unique<TGPoint>();
            made->InitAtWorld(&m_d, B->X, B->Y, true);
            TGeoObj* fresh = m_ex.InsertKeepCode(std::move(made), code);
            if (!fresh || !fresh->IsA<TGPoint>())
                return false;
            // The new point stands at the old one's world position and replaces it as input 3, so
            // that MakeAxial, which reads the inputs afterwards, uses the new one.
            m_mode.Start.Put(3, fresh);
            BindAtOwnPlace(static_cast<TGPoint*>(fresh), H);
            return true;
        }
        // Any other answer abandons the assistant; the negative step keeps Finish from showing a
        // failure page.
        m_mode.AffinMapSubVers = -1;
        return false;
    }

    // Binds P to line where P stands (the click that picked it may lie beside it).
    void BindAtOwnPlace(TGPoint* P, TGeoObj* line)
    {
        int x = 0;
        int y = 0;
        // BindPointAt takes window coordinates, so the point's world position is converted first.
        m_d.GetWinCoords(P->X, P->Y, x, y);
        BindPointAt(m_ex, P, line, x, y);
    }

    void Finish()
    {
        // The input page is closed before a result page opens, and its name is passed on to that
        // page.
        const QString name = m_ex.Host().ExecCloseAffinePage();
        if (m_made && m_made->DataValid()) {
            TGeoObj* existing = nullptr;
            // A mapping the drawing already has is dropped rather than inserted twice, and no
            // current mapping remains.
            if (m_d.ExistObject(m_made.get(), existing)) {
                m_made.reset();
                m_mode.LastMappingNum = 0;
                m_ex.Host().ExecAffineExistsPage(name);
            } else if (Keep() && m_ex.Host().ExecAffineSuccessPage(name)) {
                m_ex.FollowUpCommand = CMD_APPLY_MAPPING;
            }
        } else if (m_mode.AffinMapSubVers > 0) {
            // The mapping is missing or has no valid data. An invalid one may still be kept if the
            // user agrees on the failure page; after giving up, the step is negative and
            // LastMappingNum stays untouched.
            if (m_made && m_ex.Host().ExecAffineFailurePage(name))
                Keep();
            else
                m_mode.LastMappingNum = 0;
        }
        m_made.reset();
        m_mode.EnterFinishedMode(TCommandMode::ModeAffineFinished, CMD_DEFINE_AFFINE_MAP);
    }

    // The made mapping goes into the drawing and becomes the current one.
    bool Keep()
    {
        if (!m_made)
            return false;
        int code = 0;
        // Ownership leaves m_made here even if the insertion fails, so a mapping cannot be kept
        // twice.
        TGeoObj* inserted = m_ex.InsertKeepCode(std::move(m_made), code);
        if (!inserted)
            return false;
        m_mode.LastMappingNum = inserted->GeoNum();
        m_ex.Host().ExecRefreshMappingMenus();
        return true;
    }

    TCommandExecutor& m_ex;
    TGeoObjListe& m_d;
    TCommandMode& m_mode;
    // Owned here until Keep moves it into the drawing; otherwise Finish destroys it.
    std::unique_ptr<TGeoObj> m_made;
    // Borrowed from the drawing's list, never deleted here.
    TGeoObj* m_found = nullptr;
};

} // namespace

int AffineAssistantInputKind(int step)
{
    // The answer 0 doubles as the end mark: Run asks for the following step and finishes when
    // there is none.
    for (const AssistantRow& row : kAssistantTable)
        if (row.step == step)
            return row.kind;
    return 0;
}

bool AffineAssistantStepWithoutInputs(int step) { return step == MatrixTermsStep; }

bool ExecuteAffineAssistant(TCommandExecutor& ex, int cmd)
{
    // False tells the caller that the command is not the assistant's, and nothing has been changed
    // then.
    if (cmd != CMD_DEFINE_AFFINE_MAP)
        return false;
    AffineAssistant(ex).Run();
    return true;
}

} // namespace planora
