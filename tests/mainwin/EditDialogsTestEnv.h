#pragma once
// The real main window with the modal editing dialogs run by the test: each dialog is shown,
// filled through its widgets by the test's script and closed as a person closes it.
#include "ByMouseTestEnv.h"

#include "mainwin/EditDialogs.h"
#include "platform/PopupMenu.h"

#include <QApplication>
#include <QDialog>
#include <QPushButton>

#include <functional>
#include <optional>

namespace mainwintest {

class EditDialogsTest : public ByMouseTest {
protected:
    void SetUp() override
    {
        ByMouseTest::SetUp();
        window->OnPopupMenu = [this](const TContextMenuItems& menu, QPoint) { lastMenu = menu; };
        window->EditDialogs().RunModal = [this](QDialog& dialog) {
            ran.push_back(&dialog);
            dialog.setResult(QDialog::Rejected);
            dialog.show();
            dialog.activateWindow();
            QApplication::processEvents();
            if (script)
                script(dialog);
            if (dialog.isVisible())
                dialog.reject();
            return dialog.result();
        };
    }
    // A pixel where GO alone is under the mouse.
    std::optional<QPoint> WhereAlone(TGeoObj* GO)
    {
        const QRect area = window->PaintBox1().rect();
        for (int y = area.top() + 2; y < area.bottom(); y += 3)
            for (int x = area.left() + 2; x < area.right(); x += 3)
                if (window->FindObjectsAt(x, y, CG_ANY) == GO && window->Mode().Selected.size() == 1)
                    return QPoint(x, y);
        return std::nullopt;
    }
    // Opens GO's context menu by a right click and chooses the item of cmd.
    void ContextCommand(TGeoObj* GO, int cmd)
    {
        lastMenu.clear();
        const std::optional<QPoint> at = WhereAlone(GO);
        ASSERT_TRUE(at.has_value());
        Send(QEvent::MouseMove, *at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, *at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, *at, Qt::RightButton, Qt::NoButton);
        for (const TPopupMenuItem& item : lastMenu)
            if (item.tag == cmd && item.onClick) {
                item.onClick(item.tag);
                QApplication::processEvents();
                return;
            }
        ADD_FAILURE() << "no context item " << cmd;
    }
    static void ClickButton(QDialog& dialog, const char* name)
    {
        auto* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        button->click();
    }
    // Saves the drawing into a new file and loads it again.
    void SaveAndReopen(const QString& name)
    {
        const QString file = Path(name);
        ui.ExpectSaveFile(file);
        window->Speichernunter1Click();
        window->Neu1Click();
        window->DoLoadGeoFile(file);
        QApplication::processEvents();
    }
    // The valid object of the class that comes last in the drawing.
    TGeoObj* Last(const char* cls) const
    {
        for (int i = D().LastValidObjIndex; i >= 0; --i)
            if (D().Items(i)->IsKindOf(cls))
                return D().Items(i);
        return nullptr;
    }

    TContextMenuItems lastMenu;
    std::vector<QDialog*> ran;
    std::function<void(QDialog&)> script;
};

} // namespace mainwintest
