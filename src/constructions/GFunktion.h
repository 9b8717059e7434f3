#pragma once
// TGFunktion: the graph of y = f(x) for a term typed by the user. The samples (X = Z = x, Y = f(x))
// cover the visible x-range plus a tenth of it on each side and are refined where the graph bends,
// breaks or jumps, measured as the steps look on the screen. Constant stretches keep only their
// ends; a term with random values is drawn as dots. The objects the term names are the parents.
#include "constructions/GLocLine.h"
#include "math/TermLimits.h"
#include "model/OwnedTerm.h"

#include <memory>
#include <vector>

namespace planora {

// A random term's dots per world unit of the window width, and the bounds that keep a zoomed-out
// or zoomed-in view from asking for millions or for a handful.
inline constexpr int RandomDotsPerUnit = 100;
inline constexpr int RandomDotsPerPixel = 4;
inline constexpr int MinRandomDots = 100;
// The bounds of the start sample count.
inline constexpr int MinGraphSteps = 37;

class TGFunktion : public TGLocLine, public IFunctionGraph, public ITermOwner {
    PLANORA_CLASS(TGFunktion, TGLocLine)

public:
    void Init(TGeoObjListe* iObjList, const QString& iFunkTerm);

    // --- the term ---
    [[nodiscard]] QString ReadTermString();
    // A text that does not compile, or that names a descendant of the graph while recursion is
    // not allowed, is refused silently: the old term stays.
    void WriteTermString(const QString& text);
    // Whether the first derivative compiles; it is built when first asked for.
    [[nodiscard]] bool IsDerivable() const { return Derivative() != nullptr; }
    [[nodiscard]] int StepCount() const noexcept { return FStepCount; }
    [[nodiscard]] double CurveLength() const noexcept { return FCurLen; }
    [[nodiscard]] OwnedTerm& Term() noexcept { return FTerm; }
    void ResetStepCount();
    [[nodiscard]] bool IsTrigWithBigVariation() const;

    // --- values ---
    bool GetFunctionValue(double x, double& y) const override;
    bool GetDerivationValue(double x, int n, double& y) const override;
    // The largest and smallest value on steps of a tenth of a pixel, at most maxSteps of them (a
    // finer step is widened), both ends included.
    bool GetMaxValueIn(double xmin, double xmax, double& ymax, double maxSteps = MaxSumSteps) const;
    bool GetMinValueIn(double xmin, double xmax, double& ymin, double maxSteps = MaxSumSteps) const;

    // --- object protocol ---
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    bool IsCompatibleWith(int ClassGroupId) const override;
    void UpdateParams() override;
    void AutoUpdate() override { UpdateParams(); }
    void Rescale() override;
    void ComputeDynamicLocus() override {}
    // The samples of the screen's view kept through an output, which samples at its own view.
    void KeepScreenView() override;
    [[nodiscard]] bool TakeBackScreenView() override;
    void AfterLoading(bool FromXML) override;
    void RebuildTermStrings() override;
    QString GetDataStr() const override;
    QString GetInfo() const override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    [[nodiscard]] QString GetHTMLString();

    // --- carrier protocol ---
    void ResetOLCPList(TVector3List& PointList) const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const override;
    bool GetLinePtWithMinMouseDist(double xm, double ym, double quant, double& px, double& py) override;
    TGPoint* GetParentPointOnSelf(int) const override { return nullptr; }

    // --- persistence ---
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;

    int OwnedTermCount() const override { return 1; }
    OwnedTerm* GetOwnedTerm(int i) override { return i == 0 ? &FTerm : nullptr; }
    // Just read, before AfterLoading compiles it, the held-back text answers.
    void CollectNamedObjects(std::vector<TGeoObj*>& named) override;
    // A term that does not compile (too deep, unknown names): the reader keeps the graph, invalid,
    // and says so.
    bool HasBuggyTerm() const override;
    bool RefuseHeldTerm() override;

    // How many abscissas the last update evaluated (start samples and refinement), which is more
    // than the samples kept once constant stretches are cut to their ends.
    [[nodiscard]] int SamplesTaken() const noexcept { return m_samplesTaken; }

private:
    // The derivative of the present term is due: built when first asked for (Derivative).
    void BuildDerivative() noexcept;
    void DropDerivative() noexcept;
    // The first derivative, built on the first ask after it fell due; null when it does not compile.
    [[nodiscard]] TTBaum* Derivative() const;
    // Just read: the text held back from reading becomes the term's source, compiled (without its
    // parents) on the reader's first ask, so that AfterLoading takes the tree over.
    void TakeHeldText() const;
    // Whether the term names an object that depends on this graph, or (orItself) the graph.
    [[nodiscard]] bool NamesDescendant(bool orItself = true) const;
    [[nodiscard]] TVector3 GraphSample(double x) const;
    // The abscissas of the start samples (not yet evaluated) in points.
    void StartSamples(double lo, double hi, int count);
    // The step from one sample to the next as it looks on the screen: x, y scaled to the
    // horizontal pixels, and its length.
    struct GraphStep {
        double dx = 0.0, dy = 0.0, len = 0.0;
    };
    [[nodiscard]] GraphStep StepBetween(const TVector3& A, const TVector3& B) const;
    // Whether the directions of two steps differ by more than the collinearity ratio.
    [[nodiscard]] static bool Bends(const GraphStep& s, const GraphStep& t);
    // Refines the graph and inserts the gap markers in the same pass; returns the curve length
    // of the pieces between the markers.
    [[nodiscard]] double RefineGraph();
    // Refines the triple of A and the last two of ahead (the samples after A, in reverse order).
    // ab is the step from A to its successor, on return the final one; next is the step after it
    // when the last test measured it.
    bool RefineGraphFront(const TVector3& A, std::vector<TVector3>& ahead, int& count, GraphStep& ab,
                          GraphStep& next);
    // Appends Q to out after P, with a gap marker first where the step jumps; adds the step's
    // length to len otherwise.
    void AppendAfter(const TVector3& P, const TVector3& Q, const GraphStep& pq, TVector3List& out,
                     double& len) const;
    void RemoveGapMarkers();
    void CutConstantStretches();
    // The extreme value over [lo, hi] sampled every tenth of a pixel; larger keeps the maximum.
    bool ExtremeValueIn(double xmin, double xmax, bool larger, double& result, double maxSteps) const;

    QString BufTermStr;
    mutable OwnedTerm FTerm{*this};
    mutable std::unique_ptr<TTBaum> FDerive1;
    mutable bool FDerivable = false;
    mutable bool m_derivativeDue = false;   // FDerive1 is to be built from the present term
    int FStepCount = MinGraphSteps;
    double FCurLen = 0.0;
    double m_scale = 1.0;   // horizontal over vertical pixels per world unit of the last update
    mutable int m_samplesTaken = 0;
    // What an update computed for the screen's view, while an output samples at its own.
    struct ScreenView {
        TVector3List points;
        TPointArrays lines;
        double x = 0.0, y = 0.0, curLen = 0.0, scale = 1.0;
        int samplesTaken = 0;
        bool valid = false, canShow = false;
    };
    std::unique_ptr<ScreenView> m_screenView;
};

} // namespace planora
