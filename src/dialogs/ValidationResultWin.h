#pragma once
// TValidationResultWin: tells the learner whether the construction is correct and offers to go on
// to the linked drawing. Its two pictures, a tick and a cross, are drawn by code.
#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace planora {

class TValidationResultWin : public QDialog {
public:
    // CreateWD. GoOn: the drawing names a drawing to go on to; ManualPos: centred on the owner by
    // hand (the viewer), else by the window system.
    TValidationResultWin(QWidget* owner, bool Success, bool GoOn, bool ManualPos);

    QLabel* FailPic = nullptr;
    QLabel* SuccessPic = nullptr;
    QLabel* ResMess = nullptr;
    QLabel* Label1 = nullptr;
    QCheckBox* CB_GoToNext = nullptr;
    QPushButton* OKButton = nullptr;
};

// The pictures of the result window (size x size pixels).
[[nodiscard]] QPixmap ResultPicture(bool success, int size);

} // namespace planora
