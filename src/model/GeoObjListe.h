#pragma once
// TGeoObjListe: the drawing. It owns every object of one construction in construction order (each
// object after all its parents), hands out object numbers and keeps a number index, names objects,
// inserts with the merge rule, recomputes dependants, maps world to screen coordinates, paints in
// layer order (through a persistent back buffer when double-buffered), drags and animates, and
// undoes deletions by moving objects behind LastValidObjIndex.
//
// Items 0..4 are the coordinate system once InitCoordSys has run. References that the drawing
// keeps outside the link lists (dragged object, animation source, locus being recomputed) are
// object numbers resolved through the index, so they read null once the object is gone.
#include "math/MathBasics.h"
#include "math/TermDrawing.h"
#include "model/GeoObj.h"
#include "model/MacroAccess.h"
#include "platform/Canvas.h"
#include "platform/HostMessages.h"
#include "platform/Rect.h"
#include "platform/WorkTally.h"

#include <QHash>
#include <QImage>
#include <QSet>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace planora {

class TGParentObj;
class TLegacyReader;
class TValueReader;
class ICheckControl;

enum class TMouseDir { BackMove = 0, NoMove = 1, ForwardMove = 2, VirtualMove = 3 };
enum class TOutputStatus { outNone, outScreen, outClipboard, outPreview, outPrinter, outFile };

// Result codes of InsertObject.
inline constexpr int ioInserted = 0;
inline constexpr int ioExists = 2;
inline constexpr int ioShown = 4;
inline constexpr int ioRestored = 5;
inline constexpr int ioRejected = -1;   // a position outside the valid part

// What the drawing asks of its object groups; the group list implements it. Without one, every
// group is visible and there are no conditions.
class TGroupListBase {
public:
    virtual ~TGroupListBase() = default;
    [[nodiscard]] virtual bool IsGroupVis(int groupMask) const = 0;
    virtual void UpdateConditions() = 0;
    // Whether the visibility mask differs from lastMask; newMask gets the current mask.
    [[nodiscard]] virtual bool VisMaskChanged(int lastMask, int& newMask) const = 0;
    virtual void RebuildTermStrings() = 0;
};

// One row of the class table: class name, XML element name, supported by the applet export.
struct TClassXMLType {
    const char* className;
    const char* xmlName;
    bool applet;
};

// Objects by number. Numbers of a drawing are mostly small and close together, so they index a
// vector directly; a number far beyond the objects' count (a damaged or odd file) goes to a hash
// instead, so that the vector stays within a few times the number of objects.
class TObjNumberIndex {
public:
    [[nodiscard]] TGeoObj* Find(int num) const
    {
        if (static_cast<size_t>(static_cast<unsigned>(num)) < m_dense.size())
            return m_dense[static_cast<size_t>(num)];
        return m_sparse.isEmpty() ? nullptr : m_sparse.value(num, nullptr);
    }
    // GO not null; replaces what num stood for.
    void Put(int num, TGeoObj* GO);
    void Remove(int num);
    void clear() noexcept;
    // Room for n objects in all.
    void reserve(qsizetype n);

private:
    std::vector<TGeoObj*> m_dense;   // numbers 0 .. size - 1
    QHash<int, TGeoObj*> m_sparse;   // every other number
    qsizetype m_count = 0;
    qsizetype m_expected = 0;
    [[nodiscard]] size_t DenseLimit() const noexcept;
    void GrowDense(size_t size);
};

// The members of a drawing, for membership tests that must not touch a pointer that may be stale.
// Open addressing on the pointer values in one array (at most half full), so that inserting the
// objects of a file and testing their links costs no allocation per object.
class TObjMemberSet {
public:
    [[nodiscard]] bool contains(const TGeoObj* GO) const noexcept
    {
        if (GO == nullptr || m_count == 0)
            return false;
        for (size_t i = Home(GO);; i = (i + 1) & m_mask) {
            if (m_slots[i] == GO)
                return true;
            if (m_slots[i] == nullptr)
                return false;
        }
    }
    void insert(const TGeoObj* GO);
    // Brings the slot where GO would go into the cache ahead of its insert (nothing changes; an
    // empty set has mask 0 and prefetches null, which never faults).
    void prefetch(const TGeoObj* GO) const noexcept { __builtin_prefetch(m_slots.data() + Home(GO), 1); }
    void remove(const TGeoObj* GO) noexcept;
    void reserve(qsizetype n);
    void clear() noexcept;
    [[nodiscard]] qsizetype size() const noexcept { return m_count; }

private:
    std::vector<const TGeoObj*> m_slots;   // a power of two long, or empty
    size_t m_mask = 0;
    qsizetype m_count = 0;
    [[nodiscard]] size_t Home(const TGeoObj* GO) const noexcept
    {
        const auto v = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(GO));
        return static_cast<size_t>((v >> 4) * 0x9E3779B97F4A7C15ull >> 20) & m_mask;
    }
    void Rehash(size_t slots);
};

class TGeoObjListe {
public:
    TGeoObjListe(HostWindow* iHostWinHandle, TCanvas* iDrawCanvas, const TRect& iRect);
    ~TGeoObjListe();
    TGeoObjListe(const TGeoObjListe&) = delete;
    TGeoObjListe& operator=(const TGeoObjListe&) = delete;

    // ===== store =====
    [[nodiscard]] int Count() const noexcept
    {
        SettleOrder();
        return static_cast<int>(m_items.size());
    }
    [[nodiscard]] TGeoObj* Items(int index) const
    {
        SettleOrder();
        return m_items[static_cast<size_t>(index)].get();
    }
    [[nodiscard]] TGeoObj* operator[](int index) const { return Items(index); }
    // Index of a member; -1 for anything else (never dereferences a non-member).
    [[nodiscard]] int IndexOf(const TGeoObj* GO) const noexcept;
    [[nodiscard]] bool IsMember(const TGeoObj* GO) const noexcept { return GO && m_members.contains(GO); }
    // The steps this drawing's searches and walks took (WorkTally.h); const paths count too.
    [[nodiscard]] TWorkTally& WorkTally() const noexcept { return m_workTally; }
    [[nodiscard]] bool IsValidMember(const TGeoObj* GO) const noexcept
    {
        return IsMember(GO) && InValidPlace(GO->m_listIndex);
    }
    // A deletion leaves its objects in their places and only marks them; the list closes up
    // behind them when its places are next asked for (Items, Count, IndexOf, a member's
    // ListIndex), so that a run of deletions costs one pass over the list, not one per deletion.
    void SettleOrder() const noexcept
    {
        if (!m_leaving.empty())
            CloseUpLeaving();
    }

    // Ascending numbers; once the counter reaches the largest number a file can hold, the free
    // numbers from the bottom, so that every number handed out reads back.
    [[nodiscard]] int GetNextGeoNum();
    [[nodiscard]] int NextGeoNum() const noexcept { return FNextGeoNum; }
    // Readers: after a drawing was read the counter becomes one more than the highest number
    // (at most the largest number a file can hold).
    void SetNextGeoNum(int n) noexcept { FNextGeoNum = n; }

    // By number through the index: GetObj over the whole list (for Num <= 0 the check control's
    // variables, none here), GetValidObj over the valid part only.
    [[nodiscard]] TGeoObj* GetObj(int Num) const;
    [[nodiscard]] TGeoObj* GetValidObj(int Num) const;
    [[nodiscard]] TGeoObj* GetGeoObjByName(const QString& s) const;
    [[nodiscard]] int GetGeoObjNumByName(const QString& s) const;
    // The first member, valid or deleted, for which GO's HasSameDataAs holds: ExistObject compares
    // GO with every member, FindEqualObject (which insertion uses) gives the same answer from the
    // members that equality allows (GeoObjListeMerge.cpp).
    bool ExistObject(const TGeoObj* GO, TGeoObj*& FoundObj) const;
    [[nodiscard]] TGeoObj* FindEqualObject(const TGeoObj* GO) const;

    [[nodiscard]] QString GetUniqueName(const QString& s);
    [[nodiscard]] bool NameAlreadyUsed(const QString& suggest, const TGeoObj* obj2name) const;
    // Whether a member, valid or deleted, bears exactly this name (through the name index).
    [[nodiscard]] bool HasMemberNamed(const QString& name) const;
    // The members, valid or deleted, whose name (TGeoObj::FName) is name, in no order: one
    // look-up in the name index, which the drawing keeps as objects come, go and are renamed.
    [[nodiscard]] std::span<TGeoObj* const> MembersNamed(const QString& name) const;
    // Of the valid members that read as name (TGeoObj::Name) and pass fits (every one without
    // it), the first or the last in the list; null when none.
    enum class TNamedPick { First, Last };
    [[nodiscard]] TGeoObj* ValidNamed(const QString& name, TNamedPick pick,
                                      const std::function<bool(const TGeoObj*)>& fits = {}) const;
    // While on, new objects get no default name at Init: a reader that names them right afterwards
    // saves the search; an object still unnamed gets its default name when it becomes a member.
    void DeferDefaultNames(bool on) noexcept { m_deferNames = on; }
    [[nodiscard]] bool DefersDefaultNames() const noexcept { return m_deferNames; }
    void RebuildTermStrings();

    // Bumped whenever an object joins or leaves the number index, so that term views may keep
    // lookups by number between changes.
    std::uint64_t IndexGeneration = 0;
    // Takes ownership of Item and returns the object that now stands for it (Item itself, or the
    // equal object it was merged into; then Item is destroyed). err_num: 0, 2, 4, 5 (see the io*
    // codes). A position outside 0..LastValidObjIndex + 1 is rejected: err_num -1, Item destroyed,
    // null returned.
    TGeoObj* InsertObject(std::unique_ptr<TGeoObj> Item, int& err_num, int ins_pos = -1);
    TGeoObj* InsertObject(std::unique_ptr<TGeoObj> Item)
    {
        int err = 0;
        return InsertObject(std::move(Item), err);
    }
    // Readers: appends without merging or drawing; the valid part grows to the end of the list.
    TGeoObj* AppendLoaded(std::unique_ptr<TGeoObj> Item);
    // Readers and conversions: Item takes the list place of the member GO, which leaves the list
    // and its indexes and is handed back (its links are the caller's, nothing is drawn or erased).
    // A null Item or a GO that is no member changes nothing and hands Item back.
    std::unique_ptr<TGeoObj> ReplaceLoaded(TGeoObj* GO, std::unique_ptr<TGeoObj> Item);
    // Readers: room for n more objects in the list and its indexes, so that appending them does
    // not grow the store step by step.
    void ReserveObjects(int n);
    // Readers: GO is about to be appended; its member slot is fetched while it reads its element
    // (the slots are spread over a table larger than the cache).
    void PrefetchMemberSlot(const TGeoObj* GO) const noexcept { m_members.prefetch(GO); }
    // Moves the object at from to position to (readers and conversions).
    void MoveObject(int from, int to);
    // Exchanges the objects at a and b (conversions that put a new object in an old one's place).
    void SwapObjects(int a, int b);
    // Conversions that add many objects in place: the members in the order given, each once (else
    // nothing changes and false is returned), reindexed in one pass.
    bool ReorderObjects(const std::vector<TGeoObj*>& order);
    void SortObjects();
    // Point conversions in place (fixing a free point and releasing it again): the new point
    // takes the old one's list position, number, name, label and children; the old object keeps
    // number 30000 until the caller frees it. Return the new point, or null when GO is not of
    // the kind converted.
    TGeoObj* ConvertBase2CoordPt(TGeoObj* GO);
    TGeoObj* ConvertCoord2BasePt(TGeoObj* GO);
    // Sets the lock flag of every valid picture object.
    void LockAllImages();

    // ===== class table =====
    [[nodiscard]] static const std::vector<TClassXMLType>& ClassXMLTypeTable();
    [[nodiscard]] static QString Get_XMLTypeName(const QString& Class_TypeName);
    [[nodiscard]] static QString Get_ClassName(const QString& XML_TypeName, bool& IsDeprecated);
    [[nodiscard]] static bool SupportsAppletExport(const QString& ClassName);
    bool CanExport2PlanoraJ(TObjPtrList& ExceptList);

    // ===== queries =====
    [[nodiscard]] int AnimationCtrlObjCount() const;
    [[nodiscard]] bool AnimationPossible() const { return AnimationCtrlObjCount() > 0; }
    [[nodiscard]] int HiddenObjCount() const;
    [[nodiscard]] int MarkedObjCount() const;
    [[nodiscard]] int GroupedObjCount() const;
    // The leading objects that make up the coordinate system (origin, axes, unit points): five in a
    // drawing that has one, none in a file written without it, whose first objects are the user's.
    [[nodiscard]] int CoSysCount() const;
    [[nodiscard]] bool CoSysVisible() const;
    [[nodiscard]] bool CoSysInVisGroup() const;
    bool HasSetsquare(TGeoObj*& SQO) const;
    // Some valid polygon or circle from index 5 has no area child.
    [[nodiscard]] bool HasEmptyBorders() const;
    // Colour and hatch for a new area that no valid polygon or area uses yet: from col's place
    // among StdColours 2..7 and hatch 2, the hatch advancing first; a random pair when all are used.
    void GetFreeFillPattern(TColor& col, int& FillStyle) const;
    // Nil entries among the first three parents make it false; nil children are removed.
    bool LinksOkay();
    // Link-symmetry check of the whole list: empty when every parent link has its child link and
    // the other way round, every linked object is a member, and no link points backwards in the
    // list; else one line per fault.
    [[nodiscard]] QStringList CheckLinks() const;

    // ===== updates =====
    // Every object recomputed in list order: a refresh of the same construction (see IsRefreshing).
    void UpdateAllObjects();
    // One object recomputed inside an update (TermWorkScope): named among the cut objects when
    // the update's work budget refused any of its evaluations.
    void UpdateWithinBudget(TGeoObj* GO);
    // A stopped recomputation: the objects from list place first on are made not valid, so that
    // none shows the values of before as if computed; the next recomputation gives back their
    // validity first (not every kind computes its own: a picture keeps it).
    void LeaveUncomputedFrom(int first);
    void TakeBackUncomputed();
    // The way back from an output's own view to the screen's: every object computed for it again,
    // or given back what it kept of it (TGeoObj::KeepScreenView), what a stopped output left
    // uncomputed included. A stop never cuts it short: it ends the output, whose own steps it takes
    // over, and the drawing stays whole.
    void ComputeBackFromOutput();
    // True while every object is recomputed for the construction as it stands (after reading, for
    // a new view, around an output): such a pass repeats what the last updates gave, so no object
    // counts it as one more update of its own.
    [[nodiscard]] bool IsRefreshing() const noexcept { return m_refreshing; }
    // Marks a refresh for as long as it lives; refreshes may nest.
    class RefreshScope {
    public:
        explicit RefreshScope(TGeoObjListe& D) noexcept : m_d(D), m_was(D.m_refreshing) { D.m_refreshing = true; }
        ~RefreshScope() { m_d.m_refreshing = m_was; }
        RefreshScope(const RefreshScope&) = delete;
        RefreshScope& operator=(const RefreshScope&) = delete;

    private:
        TGeoObjListe& m_d;
        bool m_was;
    };
    void UpdateAllDescendentsOf(TGeoObj* GO);
    // Every long line (deleted ones included) recomputes itself and records whether it turned
    // round.
    void UpdateAllLongLines();
    int UpdateGroupVisibility();
    // Recomputes the dynamic loci in list order (the drawing's UpdatingLocLine names the one at work).
    // paint false: the caller repaints the whole drawing afterwards, so each locus is only
    // recomputed, neither erased nor drawn.
    void AutoUpdateLocLines(bool paint = true);
    void EraseFlags();

    // ===== view =====
    [[nodiscard]] double e1x() const noexcept { return Fe1x; }
    [[nodiscard]] double e1y() const noexcept { return Fe1y; }
    [[nodiscard]] double e2x() const noexcept { return Fe2x; }
    [[nodiscard]] double e2y() const noexcept { return Fe2y; }
    [[nodiscard]] double xMin() const noexcept { return FxMin; }
    [[nodiscard]] double xMax() const noexcept { return FxMax; }
    [[nodiscard]] double yMin() const noexcept { return FyMin; }
    [[nodiscard]] double yMax() const noexcept { return FyMax; }
    [[nodiscard]] double xCenter() const noexcept { return FxLWC; }
    [[nodiscard]] double yCenter() const noexcept { return FyLWC; }
    [[nodiscard]] double LogWinRadius() const noexcept { return FLWrad; }
    [[nodiscard]] double PixelDist() const noexcept { return FPixDist; }
    [[nodiscard]] double ScaleFactor() const noexcept { return FScale; }
    [[nodiscard]] const TRect& WindowRect() const noexcept { return FWindowRect; }
    [[nodiscard]] TPoint WindowOrigin() const noexcept { return FWindowOrigin; }
    void WriteWindowRect(const TRect& R);
    void WriteWindowOrigin(TPoint P);

    // The three below run for every sample of every curve: inline.
    void GetWinCoords(double x, double y, int& wx, int& wy) const
    {
        wx = ClampedRound(x * Fe1x + FWindowOrigin.x);
        wy = ClampedRound(y * Fe2y + FWindowOrigin.y);
    }
    void GetFWinCoords(double x, double y, double& wx, double& wy) const;
    void GetLogCoords(double x, double y, double& lx, double& ly) const;
    [[nodiscard]] bool LogWinContains(double x, double y) const
    {
        return FxMin <= x && x <= FxMax && FyMin <= y && y <= FyMax;
    }
    // 1 inside the circle around the window, 0 within twice its radius, -1 beyond (squares
    // instead of a root).
    [[nodiscard]] int LogWinKnows(double x, double y) const
    {
        const double dx = x - FxLWC, dy = y - FyLWC;
        const double d2 = dx * dx + dy * dy;
        if (d2 < FLWrad * FLWrad)
            return 1;
        return d2 < 4.0 * FLWrad * FLWrad ? 0 : -1;
    }
    [[nodiscard]] double GetMaxCurveLength() const;

    // A zero or non-finite scale is refused: the view then keeps its present scale (or the
    // device scale when it has none yet). Returns whether the given scale was taken.
    bool InitScale(double new_ppcmx, double new_ppcmy, TPoint newOri, const TRect& newRect);
    // Scale and origin kept, the drawing shown in the window R. True when that changed the view:
    // only then must what was computed for the view before (on reading, say) be computed anew.
    bool ShowInWindow(const TRect& R);
    // The window's corners, and the scale taken as a drawing file gives it back (see
    // ScaleOfWrittenCorners), so that a saved drawing reads back to the same view and every value
    // computed from it (a graph's samples, a text box's size) is written again as it was.
    void UpdateWindowData();
    void Slide(int dxm, int dym);
    void Move2UpperLeft(const TRect& R);
    bool RescaleCoordSys(double ppcmX, double ppcmY);
    bool RescaleDrawing(double k);
    // Sets the view; creates the coordinate system through the installed factory when item 0 is
    // not an origin. An existing coordinate system keeps its origin at world (0, 0): only the
    // window origin moves.
    void InitCoordSys(int ixs0, int iys0, const TRect& iNewWinRect, int iType, bool iis_visible);
    using CoordSysFactory = void (*)(TGeoObjListe& list, int iType, bool iis_visible);
    static void SetCoordSysFactory(CoordSysFactory factory) noexcept;

    // ===== output and painting =====
    // Where objects paint now. A double-buffered drawing makes its back buffer here when painting
    // first needs it, so that a drawing read or built but not yet shown owns no window-sized image.
    [[nodiscard]] TCanvas* TargetCanvas()
    {
        if (FDoubleBuffered && !m_backBuffer)
            EnsureBackBuffer();
        return FTargetCanvas;
    }
    [[nodiscard]] TCanvas* ActCanvas() const noexcept { return FActCanvas; }
    // The back buffer (made on first use); null when not double-buffered.
    [[nodiscard]] const QImage* DoubleBuffer() { return EnsureBackBuffer() ? &m_backImage : nullptr; }
    [[nodiscard]] bool IsDoubleBuffered() const noexcept { return FDoubleBuffered; }
    void WriteIsDoubleBuffered(bool On);
    [[nodiscard]] TOutputStatus OutputStatus() const noexcept { return FOutPutStatus; }
    void WriteOutputStatus(TOutputStatus S);
    void SetLogoPic(const QImage* logo) noexcept { FLogo = logo; }
    [[nodiscard]] const QImage* LogoPic() const noexcept { return FLogo; }
    // The objects 0..Last2Draw in layer order.
    [[nodiscard]] std::vector<TGeoObj*> BuildPaintList(int Last2Draw);
    void DrawFirstObjects(int Last2Draw, bool ClearBack);
    void Repaint() { DrawFirstObjects(LastValidObjIndex, true); }
    void DrawLogo();
    // Lines of sl on the target canvas in the start font at size fsize, from (posx, posy) down.
    void DrawTempText(const QStringList& sl, int fsize, int posx, int posy);
    // Brings the visible canvas up to date: the back buffer copied to it (nothing when not
    // double-buffered), or a repaint from scratch after an object erased itself from the screen.
    void FlushBackBuffer();
    // An object erased itself from the screen. The background colour cannot give back what lay
    // under it, nor cover all that an antialiased draw painted: the screen is repainted from
    // scratch before it is shown next.
    void NoteScreenErase();
    // Whether GO is left out of the picture for the hidden phase of its blinking.
    [[nodiscard]] bool HiddenByBlinking(const TGeoObj* GO) const;
    // Draws the drawing into OutCanvas at ScaleF times the screen's scale (a metafile at factor 1,
    // a page at the printer's). Scaled, or for a view of its own (OwnView: a page, which is not the
    // screen's window), the drawing is computed for ClipRect and the scale first, and for the
    // screen's view afterwards, also when painting throws. One budget of work serves the output's
    // computation and paint; what it cut is kept for TakeOutputCutNames.
    void Export_To(TCanvas& OutCanvas, const TRect& ClipRect, double ScaleF, bool OwnView = false);
    // Draws the world rectangle (x1, y1)-(x2, y2) into OutCanvas (printer, preview, file) at
    // scale (y also times aspect), its first corner at the canvas origin, computed for that view
    // first and for the screen's afterwards, also when painting throws; budget and cut as above.
    void ExportScaled_To(TCanvas& OutCanvas, TOutputStatus ops, double x1, double y1, double x2, double y2,
                         double scale, double aspect);
    // The names of the objects that the budget cut in the last output (Export_To, ExportScaled_To):
    // what its picture lacks, in part or whole. The record is emptied.
    [[nodiscard]] QStringList TakeOutputCutNames() { return std::exchange(m_outputCut, {}); }
    // Pixel copy of the visible canvas from UpperLeft into the whole of TargetBMP.
    void Copy2Bitmap(QImage& TargetBMP, TPoint UpperLeft);
    // Takes over source's visible canvas (source loses it) and its double buffering.
    void TakeCanvasFrom(TGeoObjListe& source);
    // Number objects (ObjRect) and text boxes (OutRect): the count I of those outside ScrRect (text
    // boxes bound to an object are not counted there) when I > 0, else -J for the others outside
    // WinRect, else 0.
    [[nodiscard]] int CountWinObjsOutside(const TRect& WinRect, const TRect& ScrRect) const;
    // Moves every number object and text box that does not meet TargetRect to the nearest place
    // inside it.
    void MoveWinObjsInside(const TRect& TargetRect);
    // Drawings older than file version 2.5 stored screen positions: the window origin from the
    // stored origin, then every object converts its own coordinates.
    void VirtualizeCoords();

    // ===== mouse, dragging, animation, blinking =====
    [[nodiscard]] TPoint LastMousePos() const noexcept { return FLastMousePos; }
    [[nodiscard]] TPoint LastMouseMove() const noexcept { return FLastMouseMove; }
    void WriteLastMousePos(TPoint P);
    [[nodiscard]] double LastLogMouseX() const noexcept { return LogLastMouse_X; }
    [[nodiscard]] double LastLogMouseY() const noexcept { return LogLastMouse_Y; }
    [[nodiscard]] double LastLogMouseDX() const noexcept { return LogLastMouse_dx; }
    [[nodiscard]] double LastLogMouseDY() const noexcept { return LogLastMouse_dy; }
    TMouseDir MouseGoes = TMouseDir::NoMove;
    [[nodiscard]] TGeoObj* DraggedObj() const { return GetObj(m_draggedNum); }
    void SetDraggedObj(TGeoObj* GO) noexcept { m_draggedNum = GO ? GO->GeoNum() : 0; }
    [[nodiscard]] TGeoObj* UpdatingLocLine() const { return GetObj(m_updatingLocLineNum); }
    void SetUpdatingLocLine(TGeoObj* GO) noexcept { m_updatingLocLineNum = GO ? GO->GeoNum() : 0; }

    void FillDragList(TGeoObj* DrObj);
    void ResetDragList(bool Unflag);
    void ResetAllMarks();
    void DragObjects(int wx, int wy, bool rotate);
    [[nodiscard]] TGParentObj* AnimationSource() const;
    void WriteAnimationSource(TGParentObj* Src);
    int Animate(int Mode);
    void StartBaseObjBlinking(bool OBE);
    void ToggleBlinkingObjs();
    void EndBlinkingMode();
    void EraseGroupMarks();
    void EraseMakMarks();
    void MakeHiddenObjectsTempVisible();
    int HideHiddenObjects();

    // ===== undo, deletion, clean-up =====
    void InvalidateObject(TGeoObj* GO);
    void RevalidateObject(TGeoObj* GO);
    void FreeObject(TGeoObj* GO);
    // Frees the members among roots (any order; repeats and non-members are skipped) with all
    // their dependants, as FreeObject frees one: plain points bound to them stay as free points, a
    // survivor that loses a parent becomes invalid, no list of any member names a freed object
    // afterwards, and the drag list is emptied. Valid objects and the undo area alike. One sweep
    // over the drawing's lists and one compaction of the drawing, however many go: a caller that
    // frees many objects passes them together.
    void FreeObjects(const std::vector<TGeoObj*>& roots);
    void KillInvalidObjects();
    void KillAllObjects();
    void DeleteCorrectnessCheck();
    // Frees, in one sweep, every locus (valid or in the undo area, behind the coordinate system)
    // equal to a valid locus that stands after it, so that the last of equal valid loci stays.
    void KillLocLineDoubles();
    // Frees every placeholder of an unreadable element with its dependants, all in one sweep: 0
    // none, 1 some on which nothing but placeholders hung, 2 some on which other objects hung.
    int KillUnknownObjects();
    // The names of the valid objects whose own terms do not compile, in list order; an object that
    // hangs on a placeholder is invalid through it and not named.
    [[nodiscard]] QStringList CollectBuggyTermObjs() const;
    // Frees the given objects with faulty terms and what falls with them (ObjectsFallingWith); the
    // number of those the file held (measurements that asking the terms made are none of them).
    int KillBuggyTermObjs(const std::vector<TGeoObj*>& faulty);

    // ===== legacy binary generations (GeoObjListeLegacy.cpp) =====
    // The drawings of the two old binary generations, read into a new drawing; a record that
    // ends early, an unknown object type or damaged links raise EStreamError. droppedLinks gets
    // the count of parent links that named no object.
    [[nodiscard]] static std::unique_ptr<TGeoObjListe> Load(TLegacyReader& S, HostWindow* iHostWinHandle,
                                                            TCanvas* iDrawCanvas, const TRect& iRect,
                                                            int* droppedLinks = nullptr);
    [[nodiscard]] static std::unique_ptr<TGeoObjListe> Load32(TValueReader& R, HostWindow* iHostWinHandle,
                                                              TCanvas* iDrawCanvas, const TRect& iRect,
                                                              int* droppedLinks = nullptr);
    // Stored numbers become links: parents (the child lists are rebuilt from them), friends, the
    // axes under the origin and the animation source. A self-parent or a parent cycle raises
    // EStreamError. Gives the count of parent numbers that named no object (they are dropped).
    int ResolveLegacyLinks();

    // ===== loading state =====
    [[nodiscard]] bool IsLoading() const noexcept { return FIsLoading; }
    // True while a paint or an export draws the objects. A paint, a flush or an object's redraw
    // asked for meanwhile is refused (and counted): the paint under way draws every object once,
    // and a paint that started another one could run until the stack gives out.
    [[nodiscard]] bool IsPainting() const noexcept { return m_painting; }
    // While a paint is under way: counts the paint, flush or redraw asked for as refused and
    // returns true, so that the caller gives it up; false (nothing counted) otherwise.
    [[nodiscard]] bool CountRefusedPaint() const noexcept;
    void WriteIsLoading(bool Value);
    [[nodiscard]] int NewLocLineStatus() const noexcept { return FNewLLStatus; }
    void WriteNewLocLineStatus(int Value);

    // ===== terms =====
    // The drawing as the term engine sees it; created on first use, lives as long as the drawing.
    [[nodiscard]] TermDrawing& Terms();
    // A read records the hidden measurements its terms insert, from its start to the end of
    // AfterLoading, which removes those that no object kept needs (a refused term's).
    void BeginTermsOfRead();
    void EndTermsOfRead();

    // ===== simulated drags and the correctness check =====
    static constexpr int SimStepCount = 40;
    // One row per simulated object: start (0, 1), end (2, 3) and saved state (4, 5) of its move.
    std::vector<std::array<double, 6>> QFA;
    void SimInit();
    void SimDrag(bool ShowSim, int SimMode);
    void SimClose();
    // Whether a simulation is open (SimInit without SimClose yet).
    [[nodiscard]] bool SimIsOpen() const noexcept { return m_simOpen; }
    // Ends an open simulation: every simulated object back at its recorded state. Saving, undo,
    // redo, clearing and the next check call it first, so random positions never stay behind.
    void EndSimulation();
    // While a check runs, its variables (object numbers 0 and below) resolve through source;
    // null unbinds them.
    void BindCheckVars(const ICheckControl* source) noexcept { m_checkVars = source; }
    // The exercise-check object: the first valid object from index 5 that is one; null without.
    [[nodiscard]] TGeoObj* CheckControl() const;
    // The check-control object's verdict on Objects bound to its variables; 3 without one.
    int CheckSolution(const std::vector<TGeoObj*>& Objects);

    // Lines for the debug log (the drawing's own record of what it logged).
    void Log(const QString& line);
    QStringList LogLines;

    // ===== public fields =====
    int LastValidObjIndex = -1;
    int DragStrategy = 0;
    int OldAngleTermCount = 0;
    bool IsBlinkOn = false;
    bool AnimationRunning = false;
    bool IsDirty = false;
    bool ShowingCRText = false;
    int LastGroupVisMask = 0;
    TObjPtrList DragList;
    std::unique_ptr<TGroupListBase> GroupList;
    // The drawing's macros (made by the macro unit on first use; freed with the drawing).
    std::unique_ptr<TMacroListBase> MakroList;
    TColor BackgroundColor = clWhite;
    TFont StartFont;
    HostWindow* HostWinHandle = nullptr;
    QString LengthUnit, AreaUnit, AngleUnit;
    QString CmdString;
    int CRNr = 0;
    QStringList CRText;
    QString CreationProg, CreationVers, CreationDate;
    QString LastEditProg, LastEditVers, LastEditDate;
    QString OldValidationCondition, OldValidationVars, OldValidationHint;
    QString LinkForward, LinkBack;
    double LastQJumpX = 0.0;
    double LastQJumpY = 0.0;
    double yAspect = 0.0;

private:
    // The objects of the valid part drawn for an export, in the paint order.
    void DrawForOutput();
    // An output's paint, with its computation at its own view first (ownView; the objects keep
    // what they computed for the screen), in one budget of work; what the budget cut is kept for
    // the user.
    void DrawOutput(bool ownView);
    // --- store ---
    // Mutable: const reads close up the places that deletions left (SettleOrder), which changes
    // no object's place in the list as its callers see it.
    mutable std::vector<std::unique_ptr<TGeoObj>> m_items;
    // Deleted objects that still stand in the valid part's places, in the order of deletion (each
    // tree children first); each one's m_listIndex is the complement of its place (negative).
    // CloseUpLeaving puts them behind the valid part, the last deleted first.
    mutable std::vector<TGeoObj*> m_leaving;
    mutable int m_leavingFrom = 0;   // the first place among them
    mutable int m_leavingEnd = 0;    // the valid part's places end here while they wait
    void CloseUpLeaving() const noexcept;
    // Whether place p of the list lies in the valid part (a waiting deleted object has none).
    [[nodiscard]] bool InValidPlace(int p) const noexcept
    {
        return p >= 0 && (m_leaving.empty() ? p <= LastValidObjIndex : p < m_leavingEnd);
    }
    // The store in list order, for walks over every member.
    [[nodiscard]] const std::vector<std::unique_ptr<TGeoObj>>& Store() const noexcept
    {
        SettleOrder();
        return m_items;
    }
    // Qt's hashes keep their entries in blocks, not one allocation per entry: a drawing of many
    // objects is indexed and freed with few allocations.
    TObjMemberSet m_members;
    TObjNumberIndex m_byNum;
    // How many indexed objects may share a number with another (only damaged files repeat numbers);
    // an upper bound, so that unindexing searches for a successor only when one can exist.
    int m_sharedNumbers = 0;
    // The members that bear each name (each knows its place among them, m_nameSlot). Built on
    // the first name query and kept current from then on, so that a reader that appends thousands
    // of objects builds it once, if at all.
    mutable QHash<QString, std::vector<TGeoObj*>> m_names;
    mutable bool m_namesBuilt = false;
    mutable TWorkTally m_workTally;   // counting changes nothing the drawing shows
    // What a stopped recomputation did not reach (number and object), made not valid until the
    // next recomputation gives it back its validity.
    std::vector<std::pair<int, TGeoObj*>> m_leftByStop;
    QStringList m_outputCut;   // what the last output's budget cut, until taken
    // Per name prefix, a number below which every name of that prefix is taken, so that handing
    // out P1 to P1000 one by one does not try every lower number each time. Kept with the name
    // index (a name that goes lowers it; building the index clears it).
    mutable QHash<QString, int> m_nameFloors;
    bool m_deferNames = false;
    void NameFreed(const QString& name);
    void BuildNameIndex() const;
    void IndexName(TGeoObj* GO, const QString& name) const;
    // Whether no member bears the name any more.
    bool UnindexName(TGeoObj* GO, const QString& name);
    void RenameInIndex(TGeoObj* GO, const QString& oldName, const QString& newName);
    int FNextGeoNum = 1;
    int m_freeNumSearch = 1;   // where the search for a free number goes on once the counter is used up
    bool FIsLoading = false;
    bool m_refreshing = false;
    int FNewLLStatus = 0;
    std::unique_ptr<TNameNumList> NameNumList;   // while loading

    void Reindex(int from, int to) noexcept;
    void IndexNumber(TGeoObj* GO);
    void UnindexNumber(const TGeoObj* GO);
    void PlaceAt(std::unique_ptr<TGeoObj> Item, int pos);
    using TPointFactory = std::unique_ptr<TGeoObj> (*)(TGeoObj*);
    TGeoObj* ReplacePointInPlace(TGeoObj* GO, TPointFactory make);
    // Takes the doomed members out of the list and its indexes in one sweep and hands them back in
    // list order; the valid part shrinks by those that stood in it. Their links are the caller's.
    std::vector<std::unique_ptr<TGeoObj>> TakeOut(const std::unordered_set<const TGeoObj*>& doomed);
    // Where the searches and shifts of GO's parent and child lists count (null: nowhere).
    static void CountLinkWorkIn(TGeoObj& GO, TWorkTally* tally) noexcept;
    [[nodiscard]] bool IsGroupVis(int mask) const { return !GroupList || GroupList->IsGroupVis(mask); }
    friend class TGeoObj;

    // --- view ---
    double Fe1x = 0.0, Fe1y = 0.0, Fe2x = 0.0, Fe2y = 0.0;
    double FPixDist = 0.0;
    double FxMin = 0.0, FxMax = 0.0, FyMin = 0.0, FyMax = 0.0;
    double FxLWC = 0.0, FyLWC = 0.0, FLWrad = 0.0;
    double FScale = 1.0;
    TRect FWindowRect;
    TPoint FWindowOrigin;

    // --- output ---
    TCanvas* FTargetCanvas = nullptr;
    TCanvas* FActCanvas = nullptr;
    const QImage* FLogo = nullptr;
    bool FDoubleBuffered = false;
    bool m_viewLent = false;   // an export draws with the view for a while
    TOutputStatus FOutPutStatus = TOutputStatus::outNone;
    QImage m_backImage;
    std::unique_ptr<TPainterCanvas> m_backBuffer;
    std::unordered_map<const ClassInfo*, int> m_layerCache;   // paint layer per class
    // A double-buffered drawing has its back buffer from the first paint on, at the window's size.
    // ResizeBackBuffer follows the window with a buffer that exists and drops double buffering
    // when the window is empty; EnsureBackBuffer makes a missing one and answers whether painting
    // goes through it.
    bool ResizeBackBuffer();
    bool EnsureBackBuffer();
    void CopyBackBufferToScreen();
    [[nodiscard]] bool TargetIsScreen() const;
    bool m_painting = false;       // see IsPainting
    bool m_screenStale = false;    // an erase left the screen to be repainted from scratch
    bool m_blinkCycling = false;   // the blink timer steps; ended by EndBlinkingMode
    bool MakeBackBuffer(int w, int h);
    void FreeBackBuffer();

    // --- mouse and drag ---
    // An area drag moves (or turns about its centre) the free points of the area directly, a line
    // drag those of the line; a quantised area jumps by whole steps.
    void MoveAreaPoints(TGeoObj* area, double q, bool rotate, double prevX, double prevY);
    // The plain points joined to a plain point P by a stick: its fixed-distance partners.
    [[nodiscard]] static std::vector<TGeoObj*> StickPartners(const TGeoObj* P);
    TPoint FLastMousePos;
    TPoint FLastMouseMove;
    double LogLastMouse_X = 0.0, LogLastMouse_Y = 0.0, LogLastMouse_dx = 0.0, LogLastMouse_dy = 0.0;
    int m_draggedNum = 0;
    int m_updatingLocLineNum = 0;
    int m_animationSourceNum = 0;

    // --- undo ---
    // What a name label freed with its deleted owner showed, so that undo makes it again as it
    // was (the label itself cannot be restored).
    struct TKeptLabel {
        double r = 0.0, s = 0.0;   // offset from the owner's anchor
        QString html;
        TColor colour = 0;
        TPoint renderWin;
        bool hadOffset = false;
    };
    std::unordered_map<int, TKeptLabel> m_keptLabels;   // by the owner's number
    void KeepLabelOf(TGeoObj& label);
    void RemakeKeptLabel(TGeoObj& owner);
    // Deleting GO's tree: the walk sorts its objects (TDeletedTree), the invalidated ones go behind
    // the valid part together, and the kinds that cannot be restored are freed together.
    struct TDeletedTree;
    void InvalidateTree(TGeoObj* GO);
    void WalkDeletedTree(TGeoObj* GO, TDeletedTree& tree);
    void SortDeleted(TGeoObj* obj, const TGeoObj* root, TDeletedTree& tree);
    void MoveBehindValidPart(const std::vector<TGeoObj*>& invalidated);
    void FreeUndeletable(const TDeletedTree& tree);
    // Freeing: FreeTree adds GO and its dependants to doomed (and the ancestors that lose a link
    // to orphans); FreeDoomed frees them all in one sweep.
    void FreeTree(TGeoObj* GO, std::unordered_set<const TGeoObj*>& doomed, std::vector<TGeoObj*>& orphans);
    void CollectDoomed(TGeoObj* GO, std::unordered_set<const TGeoObj*>& doomed, std::vector<TGeoObj*>& orphans);
    void FreeDoomed(const std::unordered_set<const TGeoObj*>& doomed, const std::vector<TGeoObj*>& orphans);
    void ReleaseAll() noexcept;

    // --- terms and simulation ---
    std::unique_ptr<TermDrawing> m_termDrawing;
    bool m_readRecordOpen = false;
    std::size_t m_readRecordStart = 0;
    // The child links SimInit added (child number, parent number), so that SimClose removes exactly those.
    std::vector<std::pair<int, int>> m_simAddedLinks;
    bool m_simOpen = false;
    const ICheckControl* m_checkVars = nullptr;
};

// Adds n to one count of the work tally of GO's drawing; nothing for an object without a drawing.
// For the walks of a live object over its own links; an object list counts into the tally it was
// given instead (it may be asked about a freed object).
inline void TallyWork(const TGeoObj* GO, std::int64_t TWorkTally::*count, std::int64_t n = 1) noexcept
{
    if (GO != nullptr && GO->ObjList != nullptr)
        GO->ObjList->WorkTally().*count += n;
}

// Registers the drawing classes of the model with GeoClassRegistry (start-up, before any drawing
// is created); registers the model's texts.
void RegisterGeoClasses();
void RegisterModelTexts();

// The scale of one axis (pixels per unit, with the axis's sign) that a drawing file holds: the
// window's corners at pixels p1 and p2, with the origin at pixel o, are written as c1 and c2 (in
// the general number format), and of the scales that give corners written so, the one nearest
// (p2 - p1) / (c2 - c1) is taken; that quotient itself when none does. A reader and the drawing
// that wrote the corners arrive at the same scale.
[[nodiscard]] double ScaleOfWrittenCorners(double p1, double p2, double o, double c1, double c2);
// x as the general number format of files writes and reads it back.
[[nodiscard]] double AsWritten(double x);

} // namespace planora
