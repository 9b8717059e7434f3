#pragma once
// The real main window with the options family of dialogs scripted: each modal dialog the window
// or a dialog opens takes the next script, which sets widgets as a user would and presses a
// button. A dialog nobody scripted fails the test.
#include "MainWinTestEnv.h"

#include "dialogs/EditMenuConfigWin.h"
#include "dialogs/ExpertOptWin.h"
#include "dialogs/NetOptionsDlg.h"
#include "dialogs/OptionsDlg.h"
#include "mainwin/ToolPages.h"

#include <QAction>
#include <QListWidget>
#include <QToolButton>

#include <deque>
#include <functional>
#include <set>

namespace mainwintest {

class OptionsWinTest : public MainWinTest {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(m_scripts.empty()) << m_scripts.size() << " dialog scripts left";
        MainWinTest::TearDown();
    }

    THauptfenster& StartScripted()
    {
        THauptfenster& w = Start();
        w.RunModalDialog = [this](QDialog& dialog) {
            if (m_scripts.empty()) {
                ADD_FAILURE() << "unexpected dialog " << dialog.windowTitle().toStdString();
                return int(QDialog::Rejected);
            }
            auto script = std::move(m_scripts.front());
            m_scripts.pop_front();
            dialog.setResult(QDialog::Rejected);
            script(dialog);
            return dialog.result();
        };
        return w;
    }

    // The next modal dialog must be a D; the script acts on it.
    template <class D>
    void Next(std::function<void(D&)> script)
    {
        m_scripts.push_back([script](QDialog& dialog) {
            auto* d = dynamic_cast<D*>(&dialog);
            ASSERT_NE(d, nullptr) << "another dialog: " << dialog.windowTitle().toStdString();
            script(*d);
        });
    }

    // Command 20 by its menu item.
    void OpenOptions()
    {
        QAction* item = window->Menu().ActionOf(20);
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
    }

    // The commands whose menu items or tool buttons are enabled now.
    [[nodiscard]] std::set<int> EnabledItems() const
    {
        std::set<int> ids;
        for (QAction* a : window->Menu().Actions)
            if (a->isEnabled())
                ids.insert(a->data().toInt());
        return ids;
    }
    [[nodiscard]] std::set<int> EnabledButtonCommands() const
    {
        std::set<int> ids;
        for (int i = 0; i < SpBtnCount; ++i)
            if (window->ToolPages().Button(TSpBtn(i))->isEnabled())
                ids.insert(window->SpBtnDataList().GetCommandFromSpeedBtn(TSpBtn(i)));
        return ids;
    }

    // The entry of the options dialog's configuration list that carries key.
    static int RowOfKey(const TOptionsDlg& dlg, const QString& key)
    {
        QListWidget* list = dlg.Widgets().MenuCfgList;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->data(Qt::UserRole).toString() == key)
                return i;
        return -1;
    }

    std::deque<std::function<void(QDialog&)>> m_scripts;
};

} // namespace mainwintest
