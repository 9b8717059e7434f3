// The length dialog: it proposes the main window's length (3 for none), takes any number with
// either decimal separator and refuses other text.
#include "TermFormTestHost.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/LengthDlg.h"
#include "platform/NumberText.h"

#include <QLineEdit>
#include <QPushButton>

namespace termformtest {
namespace {

class LengthDlgTest : public TermFormTest {
protected:
    void SetUp() override
    {
        TermFormTest::SetUp();
        dlg = std::make_unique<TKonstEingabeDlg>(host, nullptr);
    }
    void TearDown() override
    {
        // The dialog was built on the host, so it goes before the base fixture is torn down.
        dlg.reset();
        TermFormTest::TearDown();
    }
    // The argument is the object name of an existing child button, not its caption.
    void Click(const char* button) { dlg->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    std::unique_ptr<TKonstEingabeDlg> dlg;
};

TEST_F(LengthDlgTest, ProposesTheLengthOrThreeForNone)
{
    // 1e-13 is not zero but still counts as no length, so it must give 3 just as 0.0 does, while
    // 4.25 is proposed as it is.
    for (double length : {0.0, 1e-13, 4.25}) {
        host.length = length;
        // Hiding first makes the next show a real one, which is when the new host length is picked
        // up.
        dlg->hide();
        dlg->show();
        EXPECT_EQ(dlg->Edit1->text(), FloatToStr(length > 1.0 ? length : 3.0));
        EXPECT_EQ(dlg->Edit1->selectedText(), dlg->Edit1->text());
    }
}

TEST_F(LengthDlgTest, OkTakesANumberAndRefusesOtherText)
{
    host.length = 3.0;
    dlg->show();
    // "1e999" is written like a number but exceeds the range of a double, so it is refused like
    // plain text.
    for (const char* bad : {"abc", "", "1e999"}) {
        SCOPED_TRACE(bad);
        ui.ExpectMessage(ModalResult::OK);
        dlg->Edit1->setText(QString::fromLatin1(bad));
        Click("OkButton");
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(ui.Messages().back().text, DialogText(DT_InvalidValue));
        EXPECT_DOUBLE_EQ(host.length, 3.0);
    }
    dlg->Edit1->setText(QStringLiteral("2,5"));
    Click("OkButton");
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_DOUBLE_EQ(host.length, 2.5);

    // After the accepted run, a cancelled one must change the result but leave 2.5 in the host.
    dlg->show();
    Click("CancelButton");
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_DOUBLE_EQ(host.length, 2.5);
}

} // namespace
} // namespace termformtest
