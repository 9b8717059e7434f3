#pragma once
// Object groups: every object carries a 32-bit group mask; a group is static (switched by hand) or
// follows a condition over the drawing. The group list answers the drawing's visibility questions
// and is stored as the "grouplist" element of a construction file.
#include "model/GeoObjListe.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace planora {

class TBoolBaum;
class TermDrawing;

// One bit each in the object masks: ids 0..31, and an id of 32 or more (read from a file) holds the
// bit of its id mod 32; the list never holds more than 32 groups.
inline constexpr int MaxGroupCount = 32;

// What reading a group list could not keep, each group by the name the menus show (its comment):
// the groups whose condition does not compile (kept static and visible, without it) and those
// beyond the 32 a drawing holds (not made). Objects are never lost with them.
struct TGroupReadLoss {
    QStringList lostConditions;
    QStringList refused;
};

class TGeoGroup {
public:
    TGeoGroup(TGeoObjListe* iGeoListe, int iId, TermDrawing* iCondDrawing = nullptr);
    // Removes the group's bit from every object of the drawing.
    ~TGeoGroup();
    TGeoGroup(const TGeoGroup&) = delete;
    TGeoGroup& operator=(const TGeoGroup&) = delete;

    [[nodiscard]] int Id() const noexcept { return FId; }
    [[nodiscard]] int Mask() const noexcept { return FMask; }
    [[nodiscard]] bool IsStatic() const noexcept { return FIsStatic; }
    void SetIsStatic(bool v) noexcept { FIsStatic = v; }
    // A static group gives its stored state; a condition group evaluates its condition (false when
    // it does not compile or there is no drawing to evaluate it in).
    [[nodiscard]] bool IsVisible();
    void SetIsVisible(bool v) noexcept
    {
        if (FIsStatic)
            FIsVisible = v;
    }
    [[nodiscard]] const QString& comment() const noexcept { return FComment; }
    // Also the caption of the group's menu entry.
    void SetComment(const QString& c) { FComment = c; }
    [[nodiscard]] const QString& condition() const noexcept { return FCondition; }
    // Compiles Value; the stored text is the reprinted condition, empty when it does not compile.
    void SetCondition(const QString& Value);
    void RebuildTermStrings();

    // The fill of the group's icon: black while a static group is shown, white while it is hidden,
    // silver for a condition group.
    [[nodiscard]] TColor IconColour();
    // The text of the group's name box.
    [[nodiscard]] QString NameBoxText() const;

    [[nodiscard]] int MemberCount() const;
    int ShowMembers();
    void MarkAllObjects();
    void RevokeAllMarks();
    int RegisterAllGroupMembers();

    pugi::xml_node CreateGroupListNode(pugi::xml_node parent) const;
    // Forgets the drawing, so that freeing the group leaves the objects' masks alone (the list is
    // being replaced by a file's groups, or the drawing goes away).
    void Detach() noexcept { FGeoListe = nullptr; }
    // The objects that its compiled condition names.
    void CollectNamedObjects(std::vector<TGeoObj*>& named) const;

private:
    TGeoObjListe* FGeoListe = nullptr;
    TermDrawing* FCondDrawing = nullptr;
    int FId = 0;
    int FMask = 0;
    bool FIsStatic = true;
    bool FIsVisible = false;
    QString FCondition;
    QString FComment;
    std::unique_ptr<TBoolBaum> FCondTree;
};

class TGeoGroupList : public TGroupListBase {
public:
    TGeoGroupList() = default;
    ~TGeoGroupList() override;

    // Window for notifications, click handler of the menu entries, icon spacing and the drawing in
    // which conditions are compiled (null: condition groups stay hidden). Clears IsLoading.
    void Initialize(HostWindow* iHandle, std::function<void(int)> iOnClick, int iItemSpace,
                    TermDrawing* iCondDrawing = nullptr);
    [[nodiscard]] HostWindow* WinHandle() const noexcept { return FHandle; }
    [[nodiscard]] const std::function<void(int)>& OnClick() const noexcept { return FOnClick; }
    [[nodiscard]] int ItemSpace() const noexcept { return FItemSpace; }
    [[nodiscard]] TermDrawing* ConditionDrawing() const noexcept { return FCondDrawing; }

    [[nodiscard]] int Count() const noexcept { return static_cast<int>(m_groups.size()); }
    [[nodiscard]] TGeoGroup* Items(int i) const { return m_groups[static_cast<size_t>(i)].get(); }
    // Appends and notifies. A group whose id is outside 0..31 or already taken, or a 33rd group,
    // is refused (false; the group is freed).
    bool Add(std::unique_ptr<TGeoGroup> Item);
    void Delete(int n);
    // Removes every group without touching the objects' masks.
    void Clear();

    [[nodiscard]] int VisMask() const noexcept { return FVisMask; }
    void UpdateConditions() override;
    [[nodiscard]] int VisMaskChanged(int ovm);
    [[nodiscard]] bool VisMaskChanged(int lastMask, int& newMask) const override;
    [[nodiscard]] bool IsGroupVis(int ObjMask) const override { return ObjMask == 0 || (ObjMask & FVisMask) != 0; }
    void ToggleGroupVis(int nr);
    [[nodiscard]] int GetIconsWidth() const { return m_groups.empty() ? 0 : (FItemSpace - 3) * Count(); }
    [[nodiscard]] QString GetCommentFrom(int Mask) const;
    // The smallest id from 0 on whose bit no group holds; -1 when all 32 are taken.
    [[nodiscard]] int GetFreeGroupId() const;
    void RebuildTermStrings() override;
    // The objects that the compiled conditions name (their terms' hidden measurements included).
    void CollectNamedObjects(std::vector<TGeoObj*>& named) const;

    // Null node (nothing appended) without groups.
    pugi::xml_node CreateGroupListNode(pugi::xml_node parent) const;
    // Replaces the groups by those of the element. A negative id, or one whose bit a group read
    // before holds, is renumbered to the smallest free id; groups beyond the 32nd are refused. A
    // condition that does not compile leaves its group static and visible. Returns the groups
    // refused and those whose conditions were lost.
    TGroupReadLoss LoadGroupsFromXML(TGeoObjListe& GeoListe, const pugi::xml_node& DOMGroups);

    bool IsLoading = false;
    bool IsDestroying = false;

private:
    [[nodiscard]] bool BitInUse(long long id) const;
    void Notify(int code) const;
    [[nodiscard]] int ComputeVisMask();
    std::vector<std::unique_ptr<TGeoGroup>> m_groups;
    int FItemSpace = 0;
    HostWindow* FHandle = nullptr;
    std::function<void(int)> FOnClick;
    TermDrawing* FCondDrawing = nullptr;
    int FVisMask = 0;
};

// The group list of drawing D, read or imported in place of old: the window's notifications,
// clicks and spacing come from old's list, the conditions are compiled in D, whose objects they name.
[[nodiscard]] std::unique_ptr<TGeoGroupList> GroupListReplacing(const TGeoObjListe* old, TGeoObjListe& D);

} // namespace planora
