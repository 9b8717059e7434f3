#pragma once
// TGeoObj: the root class of every object that lives in a drawing. It holds what every object has
// (number, name, status bits, style, groups, parent and child links, a state stack, screen and
// world anchor) and the virtual protocol through which the drawing treats all objects alike.
//
// Two-phase creation: construct (all fields at their start values, no virtual call), then Init()
// with full dispatch. Use NewGeoObj<T>(args...) for both steps. The drawing owns its objects; the
// link lists hold plain pointers and are kept symmetric by BecomesChildOf / Stops2BeChildOf.
#include "model/GeoConstants.h"
#include "platform/PopupMenu.h"
#include "platform/Canvas.h"
#include "platform/ClassRegistry.h"
#include "platform/Rect.h"
#include "model/DataStack.h"
#include "model/ObjPtrList.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <pugixml.hpp>
#include <unordered_set>

namespace planora {

class TMeasureTarget;

class TGeoObjListe;
class IMacroSteps;

class TGeoObj {
    PLANORA_ROOT_CLASS(TGeoObj)
    friend class TGeoObjListe;

public:
    TGeoObj() = default;
    TGeoObj(const TGeoObj&) = delete;
    TGeoObj& operator=(const TGeoObj&) = delete;
    // Unlinks the object from its parents and its children (no virtual call). Freeing through the
    // drawing (FreeObject) erases the object first.
    virtual ~TGeoObj();

    // The creation body: number from the drawing (0 without one), default name, XML type name,
    // status 0x3200 (0x3000 hidden), default style, empty lists.
    void Init(TGeoObjListe* iObjList, bool iis_visible);
    // Macro prototype of GO (or, for a null GO, a bare prototype with number iGeoNum): no drawing,
    // status 0x3000, the source's style and its parents as object numbers.
    virtual void InitBlueprintOf(const TGeoObj* GO, int iGeoNum);
    // Releases a prototype without touching any link (parents are numbers there).
    void FreeBluePrint();

    // --- properties ---
    [[nodiscard]] int GeoNum() const noexcept { return FGeoNum; }
    [[nodiscard]] const QString& XMLTypeName() const noexcept;
    [[nodiscard]] int Status() const noexcept { return FStatus; }
    [[nodiscard]] int Groups() const noexcept { return FGroups; }
    [[nodiscard]] QString Name() const { return ReadName(); }
    [[nodiscard]] bool IsVisible() const { return ReadIsVisible(); }
    [[nodiscard]] bool DataValid() const { return ReadDataValid(); }
    [[nodiscard]] bool DataCanShow() const noexcept { return (FStatus & gsDataCanShow) != 0; }
    void SetDataCanShow(bool v) noexcept { SetBit(gsDataCanShow, v); }
    [[nodiscard]] bool IsReversed() const noexcept { return (FStatus & gsReversed) != 0; }
    void SetIsReversed(bool v) noexcept { SetBit(gsReversed, v); }
    [[nodiscard]] bool ShowsAlways() const { return ReadShowsAlways(); }
    [[nodiscard]] bool ShowsOnlyNow() const { return ReadShowsOnlyNow(); }
    [[nodiscard]] bool IsFlagged() const { return ReadIsFlagged(); }
    [[nodiscard]] bool IsGrouped() const { return ReadIsGrouped(); }
    [[nodiscard]] bool IsMarked() const { return ReadIsMarked(); }
    [[nodiscard]] bool IsMakMarked() const { return ReadIsMakMarked(); }
    [[nodiscard]] bool IsBlinking() const { return ReadIsBlinking(); }
    [[nodiscard]] TPoint WinPos() const { return ReadWinPos(); }
    [[nodiscard]] TColor MyColour() const noexcept { return FMyColour; }
    [[nodiscard]] int MyShape() const noexcept { return FMyShape; }
    [[nodiscard]] std::uint8_t MyPenStyle() const noexcept { return FMyPenStyle; }
    void SetMyPenStyle(std::uint8_t v) noexcept { FMyPenStyle = v; }
    [[nodiscard]] std::uint8_t MyBrushStyle() const noexcept { return FMyBrushStyle; }
    void SetMyBrushStyle(std::uint8_t v) noexcept { FMyBrushStyle = v; }
    [[nodiscard]] int MyLineWidth() const noexcept { return FMyLineWidth; }
    void SetMyLineWidth(int v) noexcept { FMyLineWidth = v; }
    [[nodiscard]] bool ShowNameInNameObj() const noexcept { return FShowNameInNameObj; }
    [[nodiscard]] bool ShowDataInNameObj() const noexcept { return FShowDataInNameObj; }

    // Sets status bits directly (no drawing, no propagation); masked to the known bits, as for a
    // status read from a file.
    void PatchStatus(int status) noexcept { FStatus = status & gsKnownBits; }
    void SetStatusBits(int bits, bool on) noexcept { SetBit(bits, on); }
    // Whether the object is a member of a drawing and stands in its valid part.
    [[nodiscard]] bool IsInValidPart() const noexcept;
    // Index in the owning drawing; -1 when not a member.
    [[nodiscard]] int ListIndex() const noexcept;

    // Class tests by name, for the model code that refers to classes built above it (points,
    // lines, areas): "exactly" compares the class, "kind of" includes descendants.
    [[nodiscard]] bool IsExactlyNamed(const char* className) const noexcept
    {
        return GetClassInfo().IsNamed(className, ClassNameHash(className));
    }
    [[nodiscard]] bool IsKindOf(const char* className) const noexcept
    {
        return GetClassInfo().InheritsFromNamed(className, ClassNameHash(className));
    }

    // --- non-virtual operations ---
    [[nodiscard]] QString GetUniqueName(const QString& prefix) const;
    void PatchName(const QString& NewName) { AssignName(NewName); }
    // Sets the object number (readers, conversions); a member is re-indexed in its drawing.
    void PatchGeoNum(int num);
    // True when gsHasNameObj is set and there are children; NameObj the first child that is a
    // name label, or null.
    bool HasNameObj(TGeoObj*& NameObj) const;
    void RevokeFromGroup(int GroupMask) noexcept { FGroups &= ~GroupMask; }
    // Replaces the first "?" of Target by GO's label text or formatted name.
    void InsertNameOf(const TGeoObj* GO, QString& Target) const;
    [[nodiscard]] bool AllParentsNamedIn(const QStringList& Names) const;
    // Moves every child of Point to this object. Every child is checked first: when one lacks its
    // back link, nothing is moved and EInvalidOperation with the German fatal text is thrown.
    void TakeOverChildrenOf(TGeoObj* Point);
    void Redraw();
    void Redraw(bool Adj);
    void InitBlinking(bool OBE);

    // --- virtual protocol ---
    virtual void WriteMyColour(TColor Value);
    virtual QString ReadName() const;
    virtual bool ReadIsVisible() const;
    virtual bool ReadDataValid() const;
    virtual void WriteDataValid(bool Value);
    virtual bool ReadShowsAlways() const;
    virtual void WriteShowsAlways(bool Value);
    virtual bool ReadShowsOnlyNow() const;
    virtual void WriteShowsOnlyNow(bool Value);
    virtual bool ReadIsFlagged() const;
    virtual void WriteIsFlagged(bool Value);
    virtual bool ReadIsGrouped() const;
    virtual void WriteIsGrouped(bool Value);
    virtual bool ReadIsMarked() const;
    virtual void WriteIsMarked(bool Value);
    virtual bool ReadIsMakMarked() const;
    virtual void WriteIsMakMarked(bool Value);
    virtual bool ReadIsBlinking() const;
    virtual void WriteIsBlinking(bool Value);
    virtual TPoint ReadWinPos() const;
    virtual void MoveToWinPos(TPoint P);
    virtual void WriteMyShape(int Value);
    virtual void WriteShowNameInNameObj(bool Value);
    virtual void WriteShowDataInNameObj(bool Value);
    // Posts MSG_OBJ_COMMAND with the item's tag to the drawing's host window.
    virtual void PopupItemClick(int Tag);
    virtual QString GetDefaultName();
    virtual bool ParentsOkay() const;
    virtual bool NoParentIsFlagged() const;
    // Whether this object and GO are one construction (insertion then keeps GO). The drawing looks
    // for GO among the children of one of this object's leading parents that the equality needs
    // (ParentsSharedWhenEqual): an equality that needs no common parent is listed in
    // GeoObjListeMerge.cpp.
    virtual bool HasSameDataAs(const TGeoObj* GO) const;
    // How many of the leading parents an equal object has among its own parents as well: all of
    // them, unless the equality compares only the first few.
    [[nodiscard]] virtual int ParentsSharedWhenEqual() const { return Parent.Count(); }
    virtual bool HasSameValueAs(const QVariant& Value) const;
    virtual TGeoObj* ProvideParent(int N);
    virtual void GetSpecialDataFrom(const TGeoObj* BluePrint, int MakNum);
    virtual void Rescale();
    virtual void UpdateScreenCoords();   // abstract
    virtual void VirtualizeCoords();
    // The name label's world offset (rConst, sConst); labels override both.
    virtual bool GetNameOffset(double& r, double& s) const;
    virtual void SetNameOffset(double r, double s);
    virtual void UpdateNameCoordsIn(TGeoObj* Label);
    virtual void SetNewNameParamsIn(TGeoObj* Label);
    virtual void PrepareDrawing(bool Own);
    // Hidden, but shown while hidden objects are picked: drawn in the pen that says so.
    [[nodiscard]] bool ShownForTheMoment() const { return !ShowsAlways() && ShowsOnlyNow(); }
    // The pen style a curve is drawn in: its own, or the dashes of an object shown for the moment.
    [[nodiscard]] int DrawnPenStyle() const { return ShownForTheMoment() ? int(psDash) : int(FMyPenStyle); }
    virtual void DrawIt();   // abstract
    virtual void EraseIt();  // abstract
    virtual void DrawForOutput();
    virtual void FillDragList(TObjPtrList& List);
    // Whether pressing on this object in drag mode moves its free points (it cannot move itself).
    [[nodiscard]] virtual bool DragsItsFreePoints() const { return false; }
    virtual void UpdateAndRedraw();
    virtual void Invalidate();
    virtual void Revalidate();
    virtual void RebuildPointers();
    virtual void GetDataFromOldMappedObj(const TGeoObj* OMO);
    virtual void AfterLoading(bool FromXML);
    virtual void UpdateParams();  // abstract
    virtual void UpdateV1xObjects();
    virtual void UpdateOldPrototype();
    virtual bool IsDynamicLocLineControl() const;
    virtual bool IsCompatibleWith(int ClassGroupId) const;
    virtual bool IsNearMouse();   // abstract
    virtual void BecomesChildOf(TGeoObj* GO);
    virtual void Stops2BeChildOf(TGeoObj* GO);
    // Takes the objects of gone (every object for a null gone) out of this object's own links
    // (parents, children and the links a subclass keeps) without touching them: the release
    // paths call it before they free anything. True when a parent went.
    virtual bool ForgetLinksTo(const std::unordered_set<const TGeoObj*>* gone) noexcept;
    virtual void SaveState();
    virtual void RestoreState();
    // An output computes the drawing at a view of its own and then at the screen's again. Before
    // it, every object is asked to keep what it computed for the screen, valid or cut, where
    // computing that again is dear; on the way back an object that kept it takes it back (true)
    // instead of being computed once more, so the way back costs next to no work.
    virtual void KeepScreenView() {}
    [[nodiscard]] virtual bool TakeBackScreenView() { return false; }
    virtual void AddToGroup(int GroupMask);
    virtual void SetGraphTools(int LineStyleNum, int PointStyleNum, int FillStyleNum, TColor iColor);
    virtual void GetGraphTools(int& LineStyleNum, int& PointStyleNum, int& FillStyleNum, TColor& iColor) const;
    virtual void LoadContextMenuEntriesInto(TPopupMenu& Menu);   // abstract
    virtual double Dist(double xm, double ym);                   // abstract
    virtual QString GetFormattedName() const;
    virtual double GetValue(int selector) const;
    // Inserts the text by which a term refers to this object (its plain name here).
    virtual void InsertMeasureInto(TMeasureTarget& Target) const;
    virtual int GetMatchingCursor(TPoint mpt) const;
    // Whether this object is GO or one of GO's ancestors. Uses a local visited set; the selection
    // bits are left alone.
    virtual bool IsAncestorOf(const TGeoObj* GO) const;
    virtual void SetNewName(const QString& NewName);
    virtual void RebuildTermStrings();
    virtual bool HasBuggyTerm() const;
    virtual QString GetDataStr() const;
    virtual QString GetInfo() const;   // abstract

    // --- XML persistence (GeoObjXml.cpp) ---
    // Appends the object's element to ListNode and returns it; an empty node when the object
    // writes none. Overrides call the base first and add their attributes and children to the
    // returned element. A class without an XML element name throws EConsistencyError.
    virtual pugi::xml_node CreateObjNode(pugi::xml_node& ListNode) const;
    // The creation body of an object read from its element: the common part (number, name,
    // appearance, parents as numbers). Overrides call the base first. Bad numbers throw.
    virtual void CreateFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE);
    // --- end of XML persistence ---

    // --- macro prototypes and runs (the macro classes drive them through IMacroSteps) ---
    // A prototype of class cls: a new object of that class (from the registry) made by its
    // InitBlueprintOf(GO, iGeoNum); null when cls is not registered.
    [[nodiscard]] static std::unique_ptr<TGeoObj> CreateBlueprintOf(const ClassInfo& cls, const TGeoObj* GO,
                                                                    int iGeoNum);
    // A prototype of class cls read from its element; null when cls is not registered.
    [[nodiscard]] static std::unique_ptr<TGeoObj> CreateProtoTypFromDomData(const ClassInfo& cls,
                                                                            TGeoObjListe* iObjList,
                                                                            const pugi::xml_node& DE);
    // Called on a prototype: a new object of its class in target, with target's next number and
    // default name, hidden unless visible, the prototype's style, as parents the objects that macro
    // MakroNum holds for the prototype's parent numbers, and the class data (GetSpecialDataFrom),
    // then updated. A parent number without object throws EConsistencyError: the run rolls back.
    [[nodiscard]] virtual std::unique_ptr<TGeoObj> CreateFromBlueprint(TGeoObjListe& target, int MakroNum,
                                                                      int MaCmdNum, bool visible) const;
    // The prototype's element (the object's element with its parents as numbers).
    virtual pugi::xml_node CreateProtoTypNode(pugi::xml_node& ListNode) const;
    // The creation body of a prototype read from its element: no drawing, hidden.
    virtual void CreateProtoTypFromDomData(TGeoObjListe* iObjList, const pugi::xml_node& DE);
    // Recording: registers the object as a start object of the macro being recorded (the last
    // of its drawing's list): a start step for itself.
    virtual void RegisterAsMacroStartObject();
    // Replay: the object stands for start step CmdNum of macro MakroNum; each bound step of a
    // prototype parent gets the object's parent at the same place.
    virtual void SetAsStartObject4MacroRun(int MakroNum, int CmdNum);

    // Rank in the parent-order table (lower ranks are preferred as hits).
    [[nodiscard]] static int ParentOrderRank(const ClassInfo& info) noexcept;
    [[nodiscard]] bool IsPriorTo(const ClassInfo& CompType) const noexcept
    {
        return ParentOrderRank(GetClassInfo()) < ParentOrderRank(CompType);
    }

    // The label unit installs how a name label is made for an object (SetNewName creates one).
    using NameLabelFactory = std::unique_ptr<TGeoObj> (*)(TGeoObj& owner, double rConst, double sConst);
    static void SetNameLabelFactory(NameLabelFactory factory) noexcept;

    // --- public fields ---
    TDataStack Old_Data;
    TGeoObjListe* ObjList = nullptr;
    TObjPtrList Parent;
    TObjPtrList Children;
    int scrx = 0;
    int scry = 0;
    double X = 0.0;
    double Y = 0.0;
    double LastDist = 0.0;
    bool flag = false;

protected:
    // A new context menu headed by hide, name, a separator and colour, as most objects' menus are.
    void StartStandardContextMenu(TPopupMenu& Menu);
    // The macro being recorded in the object's drawing (its list's last), or null.
    [[nodiscard]] IMacroSteps* RecordingMacro() const;
    // Recording: bound steps (type -1) for the first count parents.
    void RegisterParentsAsBound(int count);
    // Throws EInvalidOperation: an abstract operation was called on a class that lacks it.
    [[noreturn]] void AbstractCall(const char* operation) const;
    // The selection mark of this object alone (WriteIsMarked walks the descendants): erase, set,
    // draw; a class that shows the mark otherwise changes that as well.
    virtual void MarkItself(bool Value);
    // Whether a mark set on this object passes on to the child c (plain points keep their own).
    [[nodiscard]] virtual bool PassesMarkTo(const TGeoObj& c) const { return !c.IsExactlyNamed("TGPoint"); }
    void SetBit(int bits, bool on) noexcept
    {
        if (on)
            FStatus |= bits;
        else
            FStatus &= ~bits;
    }
    [[nodiscard]] bool HasBit(int bits) const noexcept { return (FStatus & bits) != 0; }
    // Erases (when visible), applies change, draws (when visible).
    template <class F>
    void ChangeVisibly(F&& change)
    {
        const bool vis = IsVisible();
        if (vis)
            EraseIt();
        change();
        if (vis)
            DrawIt();
    }

    // Every change of the name goes through here: the drawing keeps an index of its names.
    void AssignName(const QString& name);

    int FGeoNum = 0;
    int FStatus = 0;
    int FGroups = 0;
    TColor FMyColour = 0;
    const QString* FXMLTypeName = nullptr;   // the class's element name, shared by all its objects
    std::uint8_t FMyPenStyle = psSolid;
    std::uint8_t FMyBrushStyle = bsClear;
    int FMyLineWidth = 1;
    int FMyShape = 1;
    bool FShowDataInNameObj = false;
    bool FShowNameInNameObj = false;

private:
    // The element name of a class in files (empty for a class without one), kept once per class.
    [[nodiscard]] static const QString& ElementNameOf(const ClassInfo& info);

    QString FName;          // read through ReadName, written through AssignName
    int m_listIndex = -1;   // maintained by the owning drawing
    int m_nameSlot = -1;    // place among the members of its name in the drawing's name index
    void UnlinkAll() noexcept;
};

// Two-phase creation: constructs T, then runs its Init with the given arguments.
template <class T, class... Args>
[[nodiscard]] std::unique_ptr<T> NewGeoObj(Args&&... args)
{
    auto obj = std::make_unique<T>();
    obj->Init(std::forward<Args>(args)...);
    return obj;
}

// The registry of drawing classes by name (filled at start-up by RegisterGeoClasses and by the
// units of the derived constructions).
ClassRegistry<TGeoObj>& GeoClassRegistry();

} // namespace planora
