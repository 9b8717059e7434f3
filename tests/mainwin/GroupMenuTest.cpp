// The group submenu on the real main window: it lists the drawing's groups in list order, names
// them literally ("&" included) and finds each by its id (also two groups of the same name); an
// item whose group has gone reports it; "Neue Gruppe einrichten" opens the group window, whose
// messages and the member window's end drive the modes; a name asked for by message.
#include "MainWinTestEnv.h"

#include "dialogs/GroupDialogs.h"
#include "dialogs/ObjNameDlg.h"
#include "mainwin/DialogOpeners.h"
#include "mainwin/MainMenu.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoConstants.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "primitives/GPoint.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>

namespace mainwintest {

class GroupMenu : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
    }
    TGeoObjListe& D() const { return *window->Drawing(); }
    TGeoGroupList& Groups() const { return *dynamic_cast<TGeoGroupList*>(D().GroupList.get()); }
    QMenu& Menu() const { return *window->Menu().Menu(TMenuKey::Gruppen); }
    TGeoGroup* AddGroup(const QString& name)
    {
        auto group = std::make_unique<TGeoGroup>(&D(), Groups().GetFreeGroupId(), Groups().ConditionDrawing());
        TGeoGroup* G = group.get();
        G->SetComment(name);
        EXPECT_TRUE(Groups().Add(std::move(group)));   // the list's notice rebuilds the menu
        return G;
    }
    // The captions as the menu holds them ("-" for a separator).
    QStringList Captions() const
    {
        QStringList texts;
        for (const QAction* item : Menu().actions())
            texts << (item->isSeparator() ? QStringLiteral("-") : item->text());
        return texts;
    }
    QAction* ItemAt(int i) const { return Menu().actions().at(i); }
    void Send(unsigned msg, MsgParam wParam, MsgParam lParam = 0)
    {
        SendHostMessage(window->HostHandle(), msg, wParam, lParam);
    }
    TEditGroupWin& GroupWin() const { return window->DialogOpeners().EditGroupWin(); }
};

TEST_F(GroupMenu, ListsTheGroupsInOrderWithTheirNamesLiterally)
{
    const QString newGroup = QStringLiteral("Neue Gruppe einrichten");
    EXPECT_TRUE(Menu().isEnabled());
    EXPECT_EQ(Captions(), QStringList{newGroup});
    AddGroup(QStringLiteral("Dreiecke"));
    AddGroup(QStringLiteral("A&B"));
    AddGroup(QStringLiteral("Kreise"));
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("Dreiecke"), QStringLiteral("A&&B"), QStringLiteral("Kreise"),
                                       QStringLiteral("-"), newGroup}));
    Groups().Delete(0);
    EXPECT_EQ(Captions(), (QStringList{QStringLiteral("A&&B"), QStringLiteral("Kreise"), QStringLiteral("-"), newGroup}));
    Groups().Delete(0);
    Groups().Delete(0);
    EXPECT_EQ(Captions(), QStringList{newGroup});
    // A new drawing starts without groups; a drawing's groups come with it.
    AddGroup(QStringLiteral("Alt"));
    D().IsDirty = false;
    window->Neu1Click();
    EXPECT_EQ(Captions(), QStringList{newGroup});
}

TEST_F(GroupMenu, AnItemOpensItsOwnGroupWhateverItsName)
{
    struct Case {
        const char* name;
        int item;
    } cases[] = {{"A&B", 0}, {"Gleich", 1}, {"Gleich", 2}, {"&&", 3}};
    std::vector<TGeoGroup*> groups;
    for (const Case& c : cases)
        groups.push_back(AddGroup(QString::fromUtf8(c.name)));
    THauptfenster& w = *window;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        ItemAt(cases[i].item)->trigger();
        EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_GROUP);
        EXPECT_TRUE(GroupWin().isVisible());
        EXPECT_EQ(GroupWin().ActGroup(), groups[i]);
        GroupWin().BtnCancelClick();
        EXPECT_EQ(w.Mode().Modus(), 0);
    }
    EXPECT_TRUE(MessageTexts().isEmpty());
}

TEST_F(GroupMenu, ARenamedGroupKeepsItsItemUnderTheNewName)
{
    TGeoGroup* G = AddGroup(QStringLiteral("Alt"));
    ItemAt(0)->trigger();
    ASSERT_EQ(GroupWin().ActGroup(), G);
    GroupWin().Edit1->setText(QStringLiteral("Neu & Anders"));
    GroupWin().BtnCloseClick();
    EXPECT_EQ(window->Mode().Modus(), 0);
    EXPECT_EQ(Captions().front(), QStringLiteral("Neu && Anders"));
    ItemAt(0)->trigger();
    EXPECT_EQ(GroupWin().ActGroup(), G);
    GroupWin().BtnCancelClick();
}

TEST_F(GroupMenu, AnItemWhoseGroupHasGoneSaysSo)
{
    AddGroup(QStringLiteral("Rot & Blau"));
    QAction* stale = ItemAt(0);
    Groups().Delete(0);   // the menu is rebuilt; the old item lives until the event is over
    ui.ExpectMessage(ModalResult::OK);
    window->AlteGruppeClick(*stale);
    EXPECT_EQ(MessageTexts(), QStringList{QStringLiteral("Die Gruppe \"Rot & Blau\" konnte nicht gefunden werden!")});
    EXPECT_EQ(window->Mode().Modus(), 0);
}

TEST_F(GroupMenu, TheGroupWindowsMessagesDriveTheModes)
{
    THauptfenster& w = *window;
    w.RunMenuCommand(CMD_GROUP_MEMBERS);   // "Neue Gruppe einrichten"
    EXPECT_EQ(w.Mode().Modus(), CMD_EDIT_GROUP);
    ASSERT_TRUE(GroupWin().isVisible());
    ASSERT_NE(GroupWin().ActGroup(), nullptr);
    EXPECT_EQ(GroupWin().ActGroup()->Id(), 0);
    EXPECT_EQ(Groups().Count(), 0);   // a new group joins the list only with members

    struct Case {
        MsgParam code;
        int mode;
    } cases[] = {{GD_ADD_MEMBERS, CMD_GROUP_MEMBERS}, {GD_CLOSE, 0}, {GD_CANCEL, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        w.Mode().SetNewModus(CMD_EDIT_GROUP, TSpBtn::None, true, true);
        Send(MSG_GROUP_DIALOG, c.code);
        EXPECT_EQ(w.Mode().Modus(), c.mode);
        EXPECT_EQ(w.DialogOpeners().AddMemberWin().isVisible(), c.code == GD_ADD_MEMBERS);
        if (c.code == GD_ADD_MEMBERS) {
            // The member window holds the command until its end is reported.
            EXPECT_FALSE(w.Mode().MayLeaveActCommand(CMD_SEGMENT));
            w.DialogOpeners().AddMemberWin().hide();
            Send(MSG_GEO_COMMAND, CMD_GROUP_MEMBERS, 2);
            EXPECT_EQ(w.Mode().Modus(), 0);
            EXPECT_EQ(w.GeoTimer()->Status(), TGeoTimer::tsIdle);
        }
    }
}

TEST_F(GroupMenu, TheNameMessageNamesTheLastSelectedObjectIfItIsStillThere)
{
    THauptfenster& w = *window;
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(&D(), 1.0, 1.0, true);
    TGeoObj* point = D().InsertObject(std::move(P));
    int dialogs = 0;
    w.RunNameDialog = [&](TObjNameDlg&) {
        ++dialogs;
        return false;
    };
    w.Mode().LastSelectedObjNum = point->GeoNum();
    Send(MSG_GEO_COMMAND, CMD_NAME_OBJECT);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.Mode().Modus(), 0);
    // An object erased meanwhile is only forgotten.
    w.Mode().LastSelectedObjNum = point->GeoNum();
    D().FreeObject(point);
    Send(MSG_GEO_COMMAND, CMD_NAME_OBJECT);
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(w.Mode().LastSelectedObjNum, 0);
}

} // namespace mainwintest
