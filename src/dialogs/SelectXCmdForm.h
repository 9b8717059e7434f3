#pragma once
// TSelectXCmdForm ("Befehle auswählen..."): the viewer commands a drawing offers, as a two-column
// check list in the order of ToolbarDataTable. At most max_n items can be checked: with max_n
// checked every other item is disabled until one is unchecked.
#include <QDialog>
#include <QString>

class QListWidget;
class QPushButton;

namespace planora {

class TSelectXCmdForm : public QDialog {
public:
    TSelectXCmdForm(QWidget* owner, const QString& cmdStr);

    // The command string of the checked items, in table order.
    [[nodiscard]] QString GetCommands() const;
    // Counts the checked items and enables or disables the unchecked ones.
    void CmdListBoxClickCheck();
    // Unchecks and enables every item.
    void BtnDelSelClick();

    QListWidget* CmdListBox = nullptr;
    QPushButton* BtnDelSel = nullptr;
    QPushButton* BtnOkay = nullptr;
    QPushButton* BtnCancel = nullptr;
    QString CmdStr;
    int max_n = 12;

private:
    bool m_applying = false;
};

// Shows the picker modally with cmdStr; true after OK, cmdStr then holds the choice.
bool RunSelectXCmdForm(QWidget* owner, QString& cmdStr);

} // namespace planora
