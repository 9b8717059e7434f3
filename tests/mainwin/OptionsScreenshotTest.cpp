// Golden screenshots of the options dialog page by page and of the dialogs it opens, offscreen
// with DejaVu Sans as the application font. A missing screenshot is written and fails the test
// until it has been looked at; PLANORA_UPDATE_GOLDEN=1 rewrites one that differs, failing as well.
#include "OptionsDlgTestEnv.h"
#include "support_main/GoldenImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>

namespace mainwintest {
namespace {

constexpr double kTolerance = 0.01;

class OptionsScreenshot : public OptionsWinTest {
protected:
    void SetUp() override
    {
        OptionsWinTest::SetUp();
        m_font = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
    }
    void TearDown() override
    {
        QApplication::setFont(m_font);
        OptionsWinTest::TearDown();
    }
    static void Shoot(QDialog& dialog, const std::string& name)
    {
        dialog.show();
        dialog.layout()->activate();
        dialog.resize(dialog.sizeHint());
        ExpectMatchesGoldenImage(dialog.grab().toImage(), name.c_str(), kTolerance);
    }

    QFont m_font;
};

TEST_F(OptionsScreenshot, EveryPageAndEveryDialog)
{
    StartScripted();
    Next<TOptionsDlg>([this](TOptionsDlg& dlg) {
        for (int page = 0; page < dlg.Widgets().Pages->count(); ++page) {
            dlg.Widgets().Pages->setCurrentIndex(page);
            Shoot(dlg, "options_page" + std::to_string(page) + ".png");
        }
        Next<TNetOptionsDlg>([](TNetOptionsDlg& net) { Shoot(net, "options_network.png"); });
        dlg.Widgets().NetOptions->trigger();
        Next<TEditMenuConfigWin>([](TEditMenuConfigWin& ed) {
            ed.Items()[3]->setChecked(true);
            Shoot(ed, "options_menu_config_editor.png");
        });
        dlg.Widgets().Pages->setCurrentIndex(4);
        dlg.Widgets().NewCfg->click();
        Next<TExpertOptWin>([](TExpertOptWin& ex) { Shoot(ex, "options_expert.png"); });
        ui.ExpectMessage(ModalResult::Yes);
        dlg.Widgets().ExpertOptions->click();
        dlg.reject();
    });
    OpenOptions();
}

} // namespace
} // namespace mainwintest
