/*
 * Shows the outcome of a correctness check as a small dialog with a picture, a message and an
 * optional offer to go on. The constructor creates the controls for both outcomes and then uses
 * Success and GoOn to decide which of them are visible, so nothing has to be switched later.
 * ResultPicture paints the tick or the cross at the requested size, without image files.
 */
#include "dialogs/ValidationResultWin.h"

#include "dialogs/ScreenPlacement.h"
#include "dialogs/ToolWindowTexts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int ClientWidth = 353;
constexpr int ClientHeight = 184;
constexpr int PictureSize = 96;
constexpr int MessageWidth = 177;

} // namespace

QPixmap ResultPicture(bool success, int size)
{
    // A new pixmap has undefined content, so it is made transparent before painting; the corners
    // outside the disc stay that way.
    QPixmap pic(size, size);
    pic.fill(Qt::transparent);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ring = success ? QColor(0x2e, 0x9d, 0x3a) : QColor(0xc8, 0x2a, 0x2a);
    p.setPen(QPen(ring.darker(130), size / 24.0));
    p.setBrush(ring);
    // The margin keeps the outline inside the pixmap: at size 96 it is 5.76 pixels, while the 4
    // pixel pen reaches just 2 pixels beyond the ellipse.
    const double m = size * 0.06;
    p.drawEllipse(QRectF(m, m, size - 2 * m, size - 2 * m));
    p.setPen(QPen(Qt::white, size / 9.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    QPainterPath mark;
    if (success) {
        mark.moveTo(size * 0.28, size * 0.52);
        mark.lineTo(size * 0.44, size * 0.68);
        mark.lineTo(size * 0.73, size * 0.34);
    } else {
        mark.moveTo(size * 0.32, size * 0.32);
        mark.lineTo(size * 0.68, size * 0.68);
        mark.moveTo(size * 0.68, size * 0.32);
        mark.lineTo(size * 0.32, size * 0.68);
    }
    p.drawPath(mark);
    return pic;
}

TValidationResultWin::TValidationResultWin(QWidget* owner, bool Success, bool GoOn, bool ManualPos)
    : QDialog(owner, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    FailPic = new QLabel(panel);
    FailPic->setPixmap(ResultPicture(false, PictureSize));
    SuccessPic = new QLabel(panel);
    SuccessPic->setPixmap(ResultPicture(true, PictureSize));
    grid->addWidget(FailPic, 0, 0, 2, 1);
    // Both pictures share one grid cell. This works because exactly one of them is made visible
    // below.
    grid->addWidget(SuccessPic, 0, 0, 2, 1);
    ResMess = new QLabel(panel);
    QFont italic = font();
    italic.setItalic(true);
    ResMess->setFont(italic);
    ResMess->setWordWrap(true);
    ResMess->setFixedWidth(MessageWidth);
    grid->addWidget(ResMess, 0, 1);
    Label1 = new QLabel(ToolWinText(TW_ResultTryAgain), panel);
    grid->addWidget(Label1, 1, 1);
    outer->addWidget(panel, 1);
    CB_GoToNext = new QCheckBox(ToolWinText(TW_ResultGoOn), this);
    CB_GoToNext->setChecked(true);
    outer->addWidget(CB_GoToNext);
    OKButton = new QPushButton(ToolWinText(TW_ButtonOK), this);
    OKButton->setDefault(true);
    outer->addWidget(OKButton, 0, Qt::AlignHCenter);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    CB_GoToNext->setVisible(GoOn);
    // Replaces the tick set above, so the box reads as unchecked when it is hidden for lack of a
    // next drawing.
    CB_GoToNext->setChecked(GoOn);
    setWindowTitle(ToolWinText(Success ? TW_ResultGood : TW_ResultPity));
    ResMess->setText(ToolWinText(Success ? TW_ResultCorrect : TW_ResultWrong));
    SuccessPic->setVisible(Success);
    FailPic->setVisible(!Success);
    // The invitation to try again appears after a failure without a drawing to go on to.
    Label1->setVisible(!Success && !GoOn);
    resize(ClientWidth, ClientHeight);
    if (ManualPos && owner) {
        const QWidget* top = owner->window();
        const QPoint corner = top->mapToGlobal(QPoint(0, 0));
        // Uses the size set by resize, so it must come after it. An owner window of 1000 x 700 at
        // (100, 50) and a dialog of 353 x 184 give the corner (423, 308).
        PlaceOnScreen(*this, QPoint(corner.x() + (top->width() - width()) / 2, corner.y() + (top->height() - height()) / 2));
    }
}

} // namespace planora
