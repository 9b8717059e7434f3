#pragma once
// TGLocLine: the path of a generator point. A static trace records the generator's positions while
// the user drags; a dynamic locus moves a driver along its whole carrier, recomputes every object
// between driver and generator for each position and keeps the generator's positions as samples
// (X, Y the position, Z the driver's parameter). A dynamic locus may be recognised as a straight
// line, circle or conic, which then stands beside it as a companion child.
//
// Parents: the driver first, the generator last, the objects of the dependency path between them.
// ParentInitData holds one record per parent, in the order of the parent list.
#include "model/DerivedInterfaces.h"
#include "primitives/GCurve.h"
#include "model/DataStack.h"

#include <memory>
#include <vector>

namespace planora {

// FOLStatus: the states below 0 and the option bits above.
inline constexpr int olsOff = -2;          // never updated
inline constexpr int olsSettingUp = -1;    // the parents are completed at the first update
inline constexpr int olsStatic = 0;        // a static trace without options
inline constexpr int olsDynamic = 1;
inline constexpr int olsSpline = 2;
inline constexpr int olsShowCurve = 4;     // envelopes
inline constexpr int olsShowLines = 8;     // envelopes
inline constexpr int olsOptionBits = olsDynamic | olsSpline | olsShowCurve | olsShowLines;
inline constexpr int olsStraightLine = 0x10000;
inline constexpr int olsCircle = 0x20000;
inline constexpr int olsConic = 0x40000;
inline constexpr int olsCompanionBits = olsStraightLine | olsCircle | olsConic;

// The marker between samples that drawing never connects.
inline constexpr double LocusGapCoord = 1.1e100;
// A jump larger than this times the parameter step separates two samples by a gap marker.
inline constexpr double LocusJumpRatio = 10000.0;
// The quality a conic fit of a locus must exceed to stand for the locus.
inline constexpr double ConicFitQuality = 0.997;
// The most samples one computation makes: refinement stops there, so that a path that oscillates
// fast cannot make a drag step compute a million positions.
inline constexpr int MaxLocusSamples = 4000;
// The most samples a file may hold for one locus (recorded traces may be long).
inline constexpr int MaxLocusFileSamples = 1000000;

// The points of a curve painted between two steps of long work (an export stops within a graph).
inline constexpr std::size_t PointsPerPaintStep = 2048;

class TGLocLine : public TGCurve, public ILocusLine {
    PLANORA_CLASS(TGLocLine, TGCurve)

public:
    void RegisterAsMacroStartObject() override;
    // The recording command's locus of GeneratorPt (none allowed): being set up, shown always.
    void Init(TGeoObjListe* iObjList, TGeoObj* GeneratorPt);
    // The Intergeo import's locus: DraggedObj drives, GeneratorPt generates, dynamic and drawn as
    // a curve. The visibility argument is not used: the locus is shown.
    void InitFromI2G(TGeoObjListe* iObjList, TGeoObj* GeneratorPt, TGeoObj* DraggedObj, bool iis_visible);
    ~TGLocLine() override;

    // --- status ---
    [[nodiscard]] int OLStatus() const override { return FOLStatus; }
    [[nodiscard]] bool ReadIsDynamic() const override { return HasOption(olsDynamic); }
    [[nodiscard]] bool ReadIsSpline() const { return HasOption(olsSpline); }
    [[nodiscard]] bool ReadIsStraightLine() const { return HasOption(olsStraightLine); }
    [[nodiscard]] bool ReadIsCircle() const { return HasOption(olsCircle); }
    [[nodiscard]] bool ReadIsConic() const { return HasOption(olsConic); }
    [[nodiscard]] bool ReadIsStandardLine() const override { return FOLStatus > 0xFFFF; }
    void WriteIsDynamic(bool on);
    void WriteIsSpline(bool on);
    void WriteIsStraightLine(bool on) override;
    void WriteIsCircle(bool on) override;
    // Refused (false) while no conic companion can be made.
    void WriteIsConic(bool on);

    // The companion of a recognised curve (the first child that is a line); null without.
    [[nodiscard]] TGeoObj* GetStandardLineChild() const;
    // The companion's number of children; -1 without companion.
    [[nodiscard]] int SLChildrenCount() const;
    // Recognition of a straight line, circle or conic in the samples of a dynamic locus.
    bool Check4StandardLine(int& SLTyp);
    // Dragging the driver itself makes the locus static.
    void CheckOLState(TGeoObj* DraggedObj);
    // Rebuilds the parent list of a dynamic locus along the dependency path.
    void ResetParentList();

    [[nodiscard]] TGeoObj* Driver() const { return Parent.IsEmpty() ? nullptr : Parent.First(); }
    [[nodiscard]] TGeoObj* Generator() const { return Parent.IsEmpty() ? nullptr : Parent.Last(); }

    // --- new virtual operations ---
    [[nodiscard]] virtual bool IsDrawnAsCurve() const;
    virtual void ComputeDynamicLocus();
    void AutoUpdate() override;
    void SetNameRefPtCoords() override;

    // --- object protocol ---
    bool ReadIsVisible() const override;
    QString GetDefaultName() override;
    bool HasSameDataAs(const TGeoObj* GO) const override;
    void UpdateScreenCoords() override;
    void VirtualizeCoords() override;
    void UpdateNameCoordsIn(TGeoObj* Label) override;
    void SetNewNameParamsIn(TGeoObj* Label) override;
    void SetNewName(const QString& NewName) override;
    void DrawIt() override;
    void EraseIt() override;
    void Invalidate() override;
    void Revalidate() override;
    void RebuildPointers() override;
    void AfterLoading(bool FromXML) override;
    void UpdateParams() override;
    void LoadContextMenuEntriesInto(TPopupMenu& Menu) override;
    QString GetInfo() const override;
    // The screen's samples and form kept across an output: a dynamic locus is dear to compute.
    void KeepScreenView() override;
    [[nodiscard]] bool TakeBackScreenView() override;

    // --- carrier protocol ---
    void ResetOLCPList(TVector3List& PointList) const override;
    bool GetCoordsFromParam(double param, double& px, double& py) const override;
    bool GetParamFromCoords(double px, double py, double& param) const override;
    bool Includes(double xp, double yp) const override;
    bool GetTangentIn(double bx, double by, TVector3& tanCoeff) const override;
    TGPoint* GetParentPointOnSelf(int nr) const override;

    // --- persistence (GLocLineFiles.cpp) ---
    pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const override;
    void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE) override;
    void Load(TLegacyReader& S, TGeoObjListe* iObjList) override;
    void Load32(TValueReader& R, TGeoObjListe* iObjList) override;

    // One record per parent: a point's snapshot, an empty record for any other parent.
    TPPInitDataList ParentInitData;

    // The conic companion comes from the conic classes; until they install it none can be made.
    using ConicCompanionFactory = std::unique_ptr<TGeoObj> (*)(TGeoObjListe* iObjList, TGeoObj* locus);
    static void SetConicCompanionFactory(ConicCompanionFactory factory) noexcept;

protected:
    [[nodiscard]] bool HasOption(int bit) const noexcept { return FOLStatus >= 0 && (FOLStatus & bit) != 0; }
    // Drops the records of parents the drawing cut out of the list and adds records for parents
    // that have none, so that record i always belongs to parent i.
    void SyncParentInitData();
    // The record of a parent as it stands now.
    [[nodiscard]] static TPointParams RecordOf(const TGeoObj* GO);
    // The driver's carrier; null when the driver is not bound to one.
    [[nodiscard]] TGParentObj* DriverCarrier() const;
    // Moves the driver to Z and recomputes the parents after it; the generator's position when it
    // is valid and finite. Exceptions make the position invalid.
    bool DriveTo(double Z, double& gx, double& gy);
    // Moves the driver to Z and recomputes the parents after it; false when the driver refuses
    // or a parent raises.
    bool MoveDriverTo(double Z);
    // One sample at parameter Z, as the computation inserts it (envelopes sample their own point).
    [[nodiscard]] virtual TVector3 Sample(double Z);
    // A start sample of the dynamic computation (envelopes keep a family line for each).
    [[nodiscard]] virtual TVector3 StartSample(double Z) { return Sample(Z); }
    // The simulated drive's position at Z, between the saved and restored parent states.
    virtual bool PositionAt(double Z, double& px, double& py) { return DriveTo(Z, px, py); }
    void Refine();
    void RefineTriple(int a, int b, int c, int depth);
    void InsertGapMarkers();
    [[nodiscard]] bool SampleCapReached() const { return points.Count() >= MaxLocusSamples; }
    // The lines a kind computes beside its samples and shows with them (envelopes: the family).
    [[nodiscard]] virtual TVector3List* ShownLines() { return nullptr; }

    // The set-up at the first update: the parents completed from the drag list.
    void SetUpFromDragList();
    // A static trace's update: the generator's present position (envelopes: their point) recorded.
    virtual void RecordSample();
    // The description of a dynamic locus, a trace without generator and a trace of the generator,
    // from the given entries of the object-information table.
    [[nodiscard]] QString DescribeTrace(int dynamicInfo, int anonymousInfo, int traceInfo) const;

    int FOLStatus = 0;

private:
    void SetCompanion(int bit, bool on);
    std::unique_ptr<TGeoObj> MakeCompanion(int bit);
    void PaintShapes();
    // A dynamic curve's run of screen points, PointsPerPaintStep at a time, each piece a step of
    // the work running; false once that work was stopped.
    static bool PaintPolylineInSteps(TCanvas& C, const std::vector<TPoint>& pts);

    // The parents the records were made for, compared by identity only (never dereferenced).
    std::vector<const TGeoObj*> m_initOwners;

    struct ScreenView {
        std::vector<TVector3> points, family;
        TPointArrays lines;
        double x = 0.0, y = 0.0;
        bool valid = false, canShow = false;
    };
    std::unique_ptr<ScreenView> m_screenView;
};

// The drawing's locus at work, dragged object and mouse direction, given back on every path out of
// a computation that changes them for a while.
class TLocusStateGuard {
public:
    explicit TLocusStateGuard(TGeoObjListe* list);
    ~TLocusStateGuard();
    TLocusStateGuard(const TLocusStateGuard&) = delete;
    TLocusStateGuard& operator=(const TLocusStateGuard&) = delete;

private:
    TGeoObjListe* m_list;
    int m_updatingNum = 0;
    int m_draggedNum = 0;
    int m_mouseGoes = 0;
};

void RegisterLocusClasses();

} // namespace planora
