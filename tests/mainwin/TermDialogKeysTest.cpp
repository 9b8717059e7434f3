// The term dialogs keep the keyboard through an error box: the real window with the program's
// own message boxes, keys typed as the user types them (into whatever window has the focus);
// after the box is closed with Return the dialog is active with the focus in the refused field,
// the cursor at the error, and the typed correction goes there.
#include "MenuKeysTestEnv.h"

#include "dialogs/CoordDlg.h"
#include "dialogs/QtUiService.h"
#include "dialogs/ValueDlg.h"
#include "mainwin/TermDialogs.h"
#include "model/GeoObjListe.h"
#include "primitives/GTermPoint.h"
#include "constructions/GFunktion.h"

#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace mainwintest {
namespace {

class TermDialogKeys : public ActiveWindowTest {
protected:
    void SetUp() override
    {
        ActiveWindowTest::SetUp();
        real.SetParentWindow(window.get());
    }
    // Keys as the window system delivers them: to the focus widget of the active window.
    static void Type(const QString& text)
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, text);
    }
    static void PressReturn()
    {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, Qt::Key_Return);
    }
    // The next box is read and closed with Return once it runs.
    void CloseNextBoxWithReturn()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            boxTexts << box->text();
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
        });
    }

    QTemporaryDir helpDir;
    QtUiService real{nullptr, helpDir.path()};
    UiServiceGuard realGuard{real};
    QStringList boxTexts;
};

TEST_F(TermDialogKeys, ErrorBoxGivesTheKeyboardBackToTheRefusedField)
{
    struct Case {
        int cmd;
        const char* typed;      // Tab goes to the next field
        const char* box;
        const char* correction;
    };
    const Case cases[] = {
        {CMD_FUNCTION_GRAPH, "2*sin(x", "')' erwartet !", ")"},
        {CMD_COORD_POINT, "2*\t1", "Faktor erwartet !", "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cmd);
        boxTexts.clear();
        const int before = window->Drawing()->LastValidObjIndex;
        window->RunMenuCommand(c.cmd);
        TTermForm& dlg = c.cmd == CMD_COORD_POINT ? static_cast<TTermForm&>(window->TermDialogs().KoordEingabe())
                                                  : window->TermDialogs().WertEingabe();
        // The user types into the dialog: it has the keyboard.
        dlg.activateWindow();
        ASSERT_TRUE(QTest::qWaitFor([&dlg] { return dlg.isActiveWindow() && QApplication::focusWidget(); }));
        for (const QString& part : QString::fromLatin1(c.typed).split(QLatin1Char('\t'))) {
            if (part != QString::fromLatin1(c.typed).section(QLatin1Char('\t'), 0, 0))
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            Type(part);
        }
        CloseNextBoxWithReturn();
        PressReturn();
        ASSERT_EQ(boxTexts, QStringList{QString::fromUtf8(c.box)});
        EXPECT_TRUE(QTest::qWaitFor([&dlg] { return QApplication::activeWindow() == &dlg; }));
        Type(QString::fromLatin1(c.correction));
        PressReturn();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(boxTexts.size(), 1);
        ASSERT_EQ(window->Drawing()->LastValidObjIndex, before + 1);
        TGeoObj* made = window->Drawing()->Items(before + 1);
        if (c.cmd == CMD_COORD_POINT) {
            EXPECT_TRUE(made->IsA<TGXPoint>());
            EXPECT_DOUBLE_EQ(made->X, 6.0);
            EXPECT_DOUBLE_EQ(made->Y, 1.0);
        } else {
            EXPECT_TRUE(made->IsA<TGFunktion>());
        }
    }
}

} // namespace
} // namespace mainwintest
