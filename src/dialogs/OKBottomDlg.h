#pragma once
// TOKBottomDlg: the program's plain OK/Cancel form, a framed bevel above the buttons "OK"
// (default, result OK) and "Abbrechen" (result Cancel). Forms derived from it fill the bevel.
#include <QDialog>

class QFrame;
class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace planora {

class TOKBottomDlg : public QDialog {
public:
    explicit TOKBottomDlg(QWidget* parent);

    QFrame* Bevel1 = nullptr;
    QPushButton* OKBtn = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    // The bevel's contents and the row of buttons (a derived form adds its own).
    [[nodiscard]] QVBoxLayout* Content() const { return m_content; }
    [[nodiscard]] QHBoxLayout* Buttons() const { return m_buttons; }

private:
    QVBoxLayout* m_content = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};

} // namespace planora
