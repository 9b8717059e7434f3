#pragma once
// TTagSelectDlg ("PlanoraX-Objekt auswählen"): which viewer tag of an existing page the drawing
// replaces, or whether a new tag is added. A click into the list chooses "replace".
#include <QDialog>
#include <QStringList>

class QListWidget;
class QRadioButton;
class QPushButton;

namespace planora {

class TTagSelectDlg : public QDialog {
public:
    // files: the construction files the page's tags name; preselected: the entry to select or -1.
    TTagSelectDlg(QWidget* parent, const QStringList& files, int preselected);

    // The chosen entry when "replace" is checked and an entry is selected; -1 for a new tag.
    [[nodiscard]] int ChosenIndex() const;

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* BtnOkay = nullptr;
};

// Shows the dialog modally; ChosenIndex of the closed dialog.
int RunTagSelectDlg(QWidget* parent, const QStringList& files, int preselected);

} // namespace planora
