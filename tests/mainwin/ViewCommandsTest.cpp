// The set square from its menu item (inserted right behind the coordinate system, its button
// showing it, both disabled and the square gone in an anisotropic system) and the coordinate-system
// command's check of a group that rules the system's visibility.
#include "ByMouseTestEnv.h"

#include "constructions/GImage.h"
#include "dialogs/CoordSysDlg.h"
#include "primitives/GSegment.h"
#include "mainwin/FileCommandTexts.h"
#include "model/GeoGroup.h"
#include "platform/NumberText.h"
#include "support_main/TestPaths.h"

#include <QAction>

namespace mainwintest {

// Drives the set square and the coordinate-system command through the main window and compares the
// drawing, the tool button and the menu item afterwards. The helpers look the state up at each
// call, so they can be asked again after a command has changed it. In the group tests the answer
// to a message box is queued in ui before the command runs, and RunModal is replaced so that a
// modal dialog comes back as rejected at once. Group membership is set through the group's mask
// and read back from Groups().
class ViewCommands : public ByMouseTest {
protected:
    bool HasSetsquare() const
    {
        TGeoObj* square = nullptr;
        return D().HasSetsquare(square);
    }
    QAction* SetsquareItem() const { return window->Menu().ActionOf(CMD_SETSQUARE); }
    TGeoGroupList& Groups() const { return *dynamic_cast<TGeoGroupList*>(D().GroupList.get()); }
};

TEST_F(ViewCommands, SetsquareComesAndGoesAndAnAnisotropicSystemTakesItAway)
{
    Tool(CMD_SEGMENT);
    Click({-2.0, 0.0});
    Click({2.0, 1.0});
    QToolButton* button = Button(CMD_SETSQUARE);
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isChecked());
    window->RunMenuCommand(CMD_SETSQUARE);
    ASSERT_TRUE(HasSetsquare());
    // The points and the segment existed first, yet the square gets index 5: the coordinate system
    // holds 0 to 4, and the later objects move back by one.
    EXPECT_TRUE(D().Items(5)->IsExactly<TGSetsquare>());
    EXPECT_TRUE(button->isChecked());
    button->click();   // the button does the same
    EXPECT_FALSE(HasSetsquare());
    EXPECT_FALSE(button->isChecked());
    // The segment is last again, so the removal took the square and not the end of the list.
    EXPECT_TRUE(D().Items(D().LastValidObjIndex)->IsA<TGShortLine>());

    window->RunMenuCommand(CMD_SETSQUARE);
    ASSERT_TRUE(HasSetsquare());
    GlobalSettings& set = Settings();
    set.PixPerCmY = set.PixPerCmX * 2.0;
    // The scales were written straight into the settings, so this call has to make the window
    // react. With Y at twice X it must delete the existing square as well as disable the button
    // and the menu item.
    window->RefreshSetsquareButtons();
    EXPECT_FALSE(HasSetsquare());
    EXPECT_FALSE(button->isChecked());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(SetsquareItem()->isEnabled());
    set.PixPerCmY = set.PixPerCmX;
    // Equal scales enable both again; the deleted square is not expected back.
    window->RefreshSetsquareButtons();
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(SetsquareItem()->isEnabled());
}

TEST_F(ViewCommands, ACoordinateSystemInAVisibilityGroupIsToldOrFreedBeforeItsDialog)
{
    auto group = std::make_unique<TGeoGroup>(&D(), 0);
    group->SetComment(QStringLiteral("Achsen"));
    // Read while the pointer still owns the group: it is null after the move into the list.
    const int mask = group->Mask();
    ASSERT_TRUE(Groups().Add(std::move(group)));
    for (int i = 0; i < 3; ++i)
        D().Items(i)->AddToGroup(mask);
    int dialogs = 0;
    window->RunModal = [&](QDialog& d) {
        // Counts the coordinate dialog alone; another kind of dialog would be rejected without
        // being counted.
        dialogs += dynamic_cast<TCoordDlg*>(&d) != nullptr;
        return int(QDialog::Rejected);
    };
    struct Case {
        const char* name;
        bool groupShown;
        ModalResult answer;
        int dialogs;
        bool stillInGroup;
    };
    // The cases share one drawing, and answering Yes takes the objects out of the group. HiddenYes
    // therefore has to stay last: a case after it would start with objects that are in no group.
    for (const Case& c : {Case{"Shown", true, ModalResult::OK, 1, true}, Case{"HiddenNo", false, ModalResult::No, 0, true},
                          Case{"HiddenYes", false, ModalResult::Yes, 1, false}}) {
        SCOPED_TRACE(c.name);
        ui.Reset();
        dialogs = 0;
        // Toggling only on a difference gives the wanted visibility whatever state the previous
        // case left.
        if (Groups().Items(0)->IsVisible() != c.groupShown)
            Groups().ToggleGroupVis(0);
        ui.ExpectMessage(c.answer);
        window->RunMenuCommand(CMD_COORD_SYSTEM);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0].text, c.groupShown ? Format(FileCommandText(FC_CoSysGroupShown), {QStringLiteral("Achsen")})
                                                      : FileCommandText(FC_CoSysGroupHidden));
        EXPECT_EQ(dialogs, c.dialogs);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(D().Items(i)->Groups() != 0, c.stillInGroup) << i;
    }
    window->RunModal = nullptr;
}

// A drawing whose list starts with an origin but no axes: freeing the coordinate system from its
// hidden group frees the origin alone; the user's points behind it keep their group.
TEST_F(ViewCommands, FreeingAnOriginWithoutAxesFromItsGroupLeavesThePointsInIt)
{
    window->DoLoadGeoFile(planora::test::FixturesDir() + QStringLiteral("/repro/origin-without-axes.geo"));
    // The test rests on this count: with a full coordinate system the three grouped objects would
    // all belong to it, and no user point would be left to keep its group.
    ASSERT_EQ(D().CoSysCount(), 1);
    auto group = std::make_unique<TGeoGroup>(&D(), 0);
    group->SetComment(QStringLiteral("Alles"));
    const int mask = group->Mask();
    ASSERT_TRUE(Groups().Add(std::move(group)));
    for (int i = 0; i < 3; ++i)
        D().Items(i)->AddToGroup(mask);
    ASSERT_FALSE(Groups().Items(0)->IsVisible());
    window->RunModal = [](QDialog&) { return int(QDialog::Rejected); };
    ui.ExpectMessage(ModalResult::Yes);
    window->RunMenuCommand(CMD_COORD_SYSTEM);
    window->RunModal = nullptr;
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0].text, FileCommandText(FC_CoSysGroupHidden));
    EXPECT_EQ(D().Items(0)->Groups(), 0);
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(D().Items(i)->Groups(), mask) << D().Items(i)->Name().toStdString();
}

} // namespace mainwintest
