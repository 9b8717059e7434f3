// The dialogs that keep their place between openings open the first time over the main window,
// centred on it and within the screen, wherever the window stands.
#include "MainWinTestEnv.h"

#include "dialogs/HtmlDataForm.h"
#include "dialogs/OptionsDlg.h"

#include <QScreen>
#include <QTest>

#include <algorithm>
#include <functional>

namespace mainwintest {
namespace {

class DialogsOverTheWindow : public MainWinTest {
protected:
    void SetUp() override
    {
        MainWinTest::SetUp();
        Start();
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        // Off the screen's centre, and small enough that a dialog centred on it stays on the screen.
        window->setGeometry(work.left() + work.width() / 8, work.top() + work.height() / 10, work.width() * 3 / 4,
                            work.height() * 3 / 4);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST_F(DialogsOverTheWindow, FirstOpeningIsCentredOnTheWindow)
{
    struct Case {
        const char* what;
        std::function<QDialog&()> dialog;
    };
    const Case cases[] = {
        {"options", [this]() -> QDialog& { return window->OptionsDlg(); }},
        {"HTML export", [this]() -> QDialog& { return window->HtmlPageDialog(false); }},
    };
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDialog& dialog = c.dialog();
        dialog.setModal(false);   // shown without its loop
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Centred on the window, then moved onto the screen where the dialog is too big for that.
        const QSize frame = dialog.frameGeometry().size();
        const QPoint centred = window->frameGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2);
        const QPoint expected(std::clamp(centred.x(), work.left(), std::max(work.left(), work.right() + 1 - frame.width())),
                              std::clamp(centred.y(), work.top(), std::max(work.top(), work.bottom() + 1 - frame.height())));
        EXPECT_LE((dialog.frameGeometry().topLeft() - expected).manhattanLength(), 2)
            << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y() << " instead of " << expected.x() << ","
            << expected.y();
        EXPECT_TRUE(dialog.frameGeometry().intersects(window->frameGeometry()));
        dialog.hide();
    }
}

} // namespace
} // namespace mainwintest
