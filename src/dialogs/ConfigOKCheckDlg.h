#pragma once
// TConfigOKCheckDlg ("Korrektheits-Prüfung konfigurieren"): the author of an exercise enters the
// condition over the variables @1..@9, the kind of each variable, a hint and the drawings to open
// after a correct or a wrong answer. It validates them before it closes and changes nothing in
// the drawing: the caller turns its contents into the check object.
#include <QDialog>
#include <QStringList>

class QLineEdit;
class QPushButton;
class QTableWidget;

namespace planora {

class TGeoObjListe;
class TTermEdit;

class TConfigOKCheckDlg : public QDialog {
public:
    // CreateWD: the dialog for the drawing of file fileName.
    TConfigOKCheckDlg(QWidget* owner, TGeoObjListe& drawing, const QString& fileName);

    // Fills the fields from the drawing's check object and links.
    void FormShow();
    // Scans text and shows its variables; false for an invalid variable.
    bool ScanVariables(const QString& text);
    // Leaving the condition: an invalid variable is told and the focus returns.
    void Ed_TermExit();
    void OKBtnClick();
    // Both links point to existing files or are kept by the author; code 11 or 12 names the
    // refused one.
    bool CheckLinks(int& code);

    // --- what the caller reads after OK ---
    // The first line of the condition as plain text (runs of blanks as one, none at the ends).
    [[nodiscard]] QString Condition() const;
    // The variable rows as "@k=type" lines.
    [[nodiscard]] QStringList VariableLines() const;
    [[nodiscard]] QString HintText() const;
    [[nodiscard]] QString LinkSuccess() const;
    [[nodiscard]] QString LinkFail() const;

    TTermEdit* Ed_Term = nullptr;
    QTableWidget* VLEditor = nullptr;
    QLineEdit* Ed_Hint = nullptr;
    QLineEdit* Ed_LinkSuccess = nullptr;
    QLineEdit* Ed_LinkFail = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;
    QStringList Vars;
    QStringList TypList;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateWidgets();
    void ShowVars();
    bool CheckLink(QLineEdit& edit);

    TGeoObjListe& FDrawing;
    QString FActFile;
    bool m_shown = false;
    bool m_inTermExit = false;
};

} // namespace planora
