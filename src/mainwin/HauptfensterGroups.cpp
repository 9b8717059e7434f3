// The group submenu of "Ansicht" ("Objekte gruppieren..."): one item per group of the drawing, then
// "Neue Gruppe einrichten"; the group window opened from it; the messages of the group and member
// windows, and the other notifications of the window's own (the name of the last selected object).
#include "mainwin/DialogOpeners.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/WindowCmdTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoConstants.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/PopupMenu.h"
#include "platform/UiService.h"

#include <QAction>
#include <QMenu>

namespace planora {

namespace {

// The item knows its group by id: a caption can be any text, and names need not be unique.
constexpr char GroupIdProperty[] = "planoraGroupId";

TGeoGroupList* GroupsOf(TGeoObjListe* drawing)
{
    return drawing ? dynamic_cast<TGeoGroupList*>(drawing->GroupList.get()) : nullptr;
}

TGeoGroup* GroupWithId(TGeoGroupList* groups, int id)
{
    for (int i = 0; groups && i < groups->Count(); ++i)
        if (groups->Items(i)->Id() == id)
            return groups->Items(i);
    return nullptr;
}

} // namespace

void THauptfenster::RefreshGroupMenu()
{
    QMenu* menu = m_menu.Menu(TMenuKey::Gruppen);
    QAction* newGroup = m_menu.ActionOf(CMD_GROUP_MEMBERS);
    if (!menu || !newGroup)
        return;
    // An item may be the sender of what brought us here: it goes once the event is over.
    for (QAction* item : m_groupActions) {
        menu->removeAction(item);
        item->deleteLater();
    }
    m_groupActions.clear();
    for (QAction* item : menu->actions())
        if (item->isSeparator()) {
            menu->removeAction(item);
            item->deleteLater();
        }
    TGeoGroupList* groups = GroupsOf(m_drawing.get());
    for (int i = 0; groups && i < groups->Count(); ++i) {
        const TGeoGroup* group = groups->Items(i);
        auto* item = new QAction(LiteralMenuCaption(group->comment()), menu);
        item->setProperty(GroupIdProperty, group->Id());
        connect(item, &QAction::triggered, this, [this, item] { AlteGruppeClick(*item); });
        menu->insertAction(newGroup, item);
        m_groupActions.push_back(item);
    }
    if (!m_groupActions.empty())
        menu->insertSeparator(newGroup);
}

void THauptfenster::NeueGruppeClick()
{
    if (!m_mode.SetNewModus(CMD_EDIT_GROUP, TSpBtn::None, true, true))
        return;
    // All 32 group ids taken: there is no new group to edit.
    if (!m_dialogOpeners->OpenEditGroupWin(nullptr)) {
        Ui().Beep();
        m_mode.Reset2DragMode();
    }
}

void THauptfenster::AlteGruppeClick(const QAction& item)
{
    const QVariant id = item.property(GroupIdProperty);
    TGeoGroup* group = id.isValid() ? GroupWithId(GroupsOf(m_drawing.get()), id.toInt()) : nullptr;
    if (!group) {
        QString name = item.text();
        Ui().ShowError(Format(WindowCmdText(WT_GroupNotFound), {name.replace(QStringLiteral("&&"), QStringLiteral("&"))}));
        return;
    }
    if (m_mode.SetNewModus(CMD_EDIT_GROUP, TSpBtn::None, true, true))
        m_dialogOpeners->OpenEditGroupWin(group);
}

void THauptfenster::WMGroupEdit(MsgParam code)
{
    switch (code) {
    case GD_ADD_MEMBERS:
        // The group window has handed its group to the member window, which must open in any case.
        m_mode.SetNewModus(CMD_GROUP_MEMBERS, TSpBtn::None, true, true);
        StartObjBlinking();
        m_dialogOpeners->OpenAddMemberWin();
        return;
    case GD_CLOSE:
        // The group's name may have changed.
        RefreshGroupMenu();
        InvalidateStatusBar();
        m_mode.Reset2DragMode();
        return;
    default:
        m_mode.Reset2DragMode();
        return;
    }
}

bool THauptfenster::HandleWindowMessage(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    if (msg == MSG_GROUP_DIALOG) {
        WMGroupEdit(wParam);
        return true;
    }
    if (msg != MSG_GEO_COMMAND)
        return false;
    switch (wParam) {
    case CMD_GROUP_MEMBERS:
        // The member window has ended. A new group's rule takes effect now: its members would stay
        // hidden until the next update of the conditions otherwise.
        ResetTimer();
        if (TGeoGroupList* groups = GroupsOf(m_drawing.get())) {
            groups->UpdateConditions();
            m_drawing->UpdateGroupVisibility();
        }
        InvalidateStatusBar();
        m_mode.Reset2DragMode();
        return true;
    case CMD_NAME_OBJECT:
        NameLastSelectedObj();
        return true;
    case NC_REFRESH:
        // The other bits and the group visibility are the window's general refresh.
        if (lParam & RF_GROUP_MENU)
            RefreshGroupMenu();
        return false;
    default:
        return false;
    }
}

void THauptfenster::NameLastSelectedObj()
{
    TGeoObj* GO = LastSelectedObj();
    if (!GO) {
        m_mode.LastSelectedObjNum = 0;
        return;
    }
    if (!m_mode.SetNewModus(CMD_NAME_OBJECT, TSpBtn::None, false, false))
        return;
    m_mode.Start.Add(GO);
    m_executor.ExecuteCommand();
    m_mode.Reset2DragMode();
}

} // namespace planora
