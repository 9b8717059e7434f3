// Golden screenshots of the Riemann-sum dialog, the mapping edit dialog in both modes, the
// plain OK/Cancel form, every page of the affine-map assistant, its question and the two group
// windows, offscreen with DejaVu Sans as the application font. A missing screenshot is written and
// fails the test until it has been looked at; PLANORA_UPDATE_GOLDEN=1 rewrites one that differs,
// failing as well.
#include "AssistDialogsTestEnv.h"
#include "support_main/GoldenImage.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GMappings.h"
#include "dialogs/AffAbbClosing.h"
#include "dialogs/AffAbbPages.h"
#include "dialogs/EditMappingDlg.h"
#include "dialogs/GroupDialogs.h"
#include "dialogs/OKBottomDlg.h"
#include "dialogs/RiemannForm.h"
#include "mainwin/shared/CommandTable.h"
#include "model/GeoGroup.h"

#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>

#include <numbers>

namespace mainwintest {
namespace {

constexpr double kTolerance = 0.01;

// The dialogs' size and text depend on the application font, so the fixture swaps it around the
// base fixture's own SetUp and TearDown. Every shot then goes through Shoot, which sizes the
// dialog from its layout instead of leaving the size to a window manager.
class AssistScreenshot : public AssistDialogsTest {
protected:
    void SetUp() override
    {
        // Before the dialogs are made: their bold labels copy the font they start with.
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        AssistDialogsTest::SetUp();
    }
    void TearDown() override
    {
        // Mirror image of SetUp: the base lets go first, and the font returns after that. The font
        // belongs to the whole process, so without the last line later tests in the same binary
        // would run with DejaVu Sans.
        AssistDialogsTest::TearDown();
        QApplication::setFont(m_font);
    }
    static void Shoot(QDialog& dialog, const char* name)
    {
        // The order matters. The layout is activated once the dialog is shown, so that sizeHint
        // reflects its current texts and fonts. The events still pending after the resize are then
        // handled before the picture is grabbed.
        dialog.show();
        dialog.layout()->activate();
        dialog.resize(dialog.sizeHint());
        QApplication::processEvents();
        ExpectMatchesGoldenImage(dialog.grab().toImage(), name, kTolerance);
    }
    // The drawing takes ownership; the returned plain pointer serves only to ask the object for
    // its GeoNum.
    TGeoObj* Insert(std::unique_ptr<TGeoObj> GO) { return D().InsertObject(std::move(GO)); }

    QFont m_font;
};

TEST_F(AssistScreenshot, RiemannAndMappingDialogs)
{
    // The command is entered by hand because the opener is called directly here, without a tool
    // button. Reset2DragMode ends it again before the next dialog.
    window->Mode().SetNewModus(CMD_RIEMANN_SUM, TSpBtn::None, true, true);
    openers->OpenRiemannDialog(QStringLiteral("4"));
    Shoot(openers->RiemannWin(), "assist_riemann.png");
    openers->RiemannWin().hide();
    window->Mode().Reset2DragMode();

    auto M = std::make_unique<TGAffinMapping>();
    // An affine map of the plane has six coefficients, given here as term texts. This mapping is
    // shot in the dialog that stays open after the call, the rotation further down in the modal
    // one.
    M->InitGenTerms(&D(), {QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0.5"), QStringLiteral("1"),
                           QStringLiteral("0"), QStringLiteral("1")});
    TGeoObj* affinity = Insert(std::move(M));
    window->Mode().SetNewModus(CMD_EDIT_MAPPING, TSpBtn::None, true, true);
    ASSERT_TRUE(openers->OpenMappingEditDialog(affinity->GeoNum()));
    Shoot(*openers->EditMappingDlg(), "assist_mapping_edit.png");
    openers->EditMappingDlg()->Cancel_BtnClick();
    window->Mode().Reset2DragMode();

    TGPoint* C = AddFreePoint(0, 0);
    TGNumberObj* angle = Slider(QStringLiteral("w"), std::numbers::pi / 2);
    auto R = std::make_unique<TGSimiliarity>();
    R->Init(&D(), MapRotation, C, angle);
    TGeoObj* rotation = Insert(std::move(R));
    // This hook stands in for the modal loop, so it must be set before the dialog is opened: the
    // shot is taken while OpenMappingEditDialog is still running. reject() sets the result that is
    // handed back, as if the user had cancelled.
    openers->RunModal = [](QDialog& d) {
        Shoot(d, "assist_mapping_view.png");
        d.reject();
        return d.result();
    };
    ASSERT_TRUE(openers->OpenMappingEditDialog(rotation->GeoNum()));
}

TEST_F(AssistScreenshot, AssistantPages)
{
    Shoot(openers->OKBottomDlg(), "assist_ok_bottom.png");
    TAffAbb_1_Dlg first(window.get());
    Shoot(first, "assist_page1.png");
    first.hide();
    for (int tag : {3, 4, 5, 6, 7, 8}) {
        SCOPED_TRACE(tag);
        // The page before was cancelled, so each tag enters the command afresh.
        window->Mode().SetNewModus(CMD_DEFINE_AFFINE_MAP, TSpBtn::None, true, true);
        TAffAbb_2_Dlg* page = openers->OpenAffAbbInputPage(tag);
        ASSERT_NE(page, nullptr);
        page->SetVisState(7);
        // The temporary string lives until the end of this statement, so the pointer from c_str()
        // stays valid throughout Shoot.
        Shoot(*page, ("assist_page2_tag" + std::to_string(tag) + ".png").c_str());
        page->CancelBtnClick();
    }
    const QString kind = AssistText(AT_NameShear);
    TAffAbb_3_Dlg success(window.get());
    // The texts must be set before the shot, since Shoot takes the dialog's size from them.
    success.InitTexts(kind);
    Shoot(success, "assist_page3.png");
    TAffAbb_3a_Dlg failure(window.get());
    failure.InitTexts(kind);
    Shoot(failure, "assist_page3a.png");
    TAffAbb_3b_Dlg exists(window.get());
    exists.InitTexts(kind);
    Shoot(exists, "assist_page3b.png");
    TAskUser1Dlg ask(window.get());
    ask.SetNames(QStringLiteral("B'"), QStringLiteral("g"));
    Shoot(ask, "assist_ask_user.png");
}

TEST_F(AssistScreenshot, GroupWindows)
{
    // Gives the condition a<2 entered below an object to refer to; with the value 1 it holds.
    Slider(QStringLiteral("a"), 1);
    window->Mode().SetNewModus(CMD_EDIT_GROUP, TSpBtn::None, true, true);
    ASSERT_TRUE(openers->OpenEditGroupWin(nullptr));
    TEditGroupWin& win = openers->EditGroupWin();
    win.Edit1->setText(QStringLiteral("Gruppe 1"));
    // click() also emits clicked, which setChecked would not, so handlers tied to a user's click
    // run too.
    win.RB_dynamic->click();
    win.FormatEdit1->SetPlainText(QStringLiteral("a<2"));
    Shoot(win, "assist_group_edit.png");
    Press(win, "BtnAddObjs");
    openers->OpenAddMemberWin();
    Shoot(openers->AddMemberWin(), "assist_group_members.png");
    Press(openers->AddMemberWin(), "BtnCancel");
}

} // namespace
} // namespace mainwintest
