/*
 * Builds the about box: three pictures painted at run time, two text labels and a button, stacked
 * inside and below a sunken frame. The constructor does all the building, and showEvent puts the
 * box in place each time it is shown. A press on the lowest picture runs through the callback of
 * TClickPicture to Image3Click, which opens the memory window if there is one. That window is only
 * borrowed, so it has to outlive the box or be taken back with SetMemoryWindow(nullptr).
 */
#include "dialogs/AboutBox.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SmallDialogTexts.h"
#include "dialogs/SysMemWin.h"
#include "platform/NumberText.h"
#include "support/GlobVars.h"

#include <QFrame>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace planora {

namespace {

// The logo: a compass over a ruler.
QPixmap LogoPicture()
{
    QPixmap pic(260, 90);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 140), 3));
    p.drawLine(40, 10, 20, 75);
    p.drawLine(40, 10, 62, 75);
    p.setBrush(QColor(40, 70, 140));
    p.drawEllipse(QPoint(40, 10), 5, 5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(200, 60, 40), 2, Qt::DashLine));
    // Qt counts arc angles in sixteenths of a degree. The square has its centre at (40, 75), level
    // with the compass feet, so the arc has radius 42 and runs from 30 to 150 degrees.
    p.drawArc(QRect(-2, 33, 84, 84), 30 * 16, 120 * 16);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(235, 215, 150));
    p.drawRect(5, 78, 250, 10);
    // Ticks stand at 10, 20 and so on up to 250; those at multiples of 50 reach down to 84, the
    // others to 81.
    for (int x = 10; x < 255; x += 10)
        p.drawLine(x, 78, x, x % 50 == 0 ? 84 : 81);
    QFont font(QStringLiteral("DejaVu Sans"), 26, QFont::Bold);
    p.setFont(font);
    p.setPen(QColor(40, 70, 140));
    p.drawText(QRect(80, 10, 180, 60), Qt::AlignCenter, QStringLiteral("Planora"));
    return pic;
}

// The small picture: a triangle with its circumcircle.
QPixmap SmallPicture()
{
    QPixmap pic(48, 48);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 70, 140), 2));
    p.drawEllipse(QPoint(24, 24), 20, 20);
    // The corners lie on the circle of radius 20 around (24, 24): the right one is 24 + 20 * cos
    // 30° = 41.3 across and 24 + 10 = 34 down.
    const QPointF corners[] = {{24, 4}, {41.3, 34}, {6.7, 34}};
    p.setPen(QPen(QColor(200, 60, 40), 2));
    p.drawPolygon(corners, 3);
    return pic;
}

// The lower picture: a strip of grid points.
QPixmap LowerPicture()
{
    QPixmap pic(260, 24);
    pic.fill(Qt::white);
    QPainter p(&pic);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 13; ++i) {
        // At the last point, i = 12, the hue is 246 and the brightness 216, still inside the
        // limits of 359 and 255.
        p.setBrush(QColor::fromHsv(210 + i * 3, 160, 120 + i * 8));
        p.drawEllipse(QPoint(10 + i * 20, 12), 4, 4);
    }
    return pic;
}

} // namespace

void TClickPicture::mousePressEvent(QMouseEvent* event)
{
    QLabel::mousePressEvent(event);
    // Calling an empty std::function throws, so a picture without a handler just ignores the
    // press. The mouse button is not looked at: each one counts.
    if (OnClick)
        OnClick();
}

TAboutBox::TAboutBox(QWidget* parent, TSysMemWin* memoryWindow) : QDialog(parent), m_memoryWindow(memoryWindow)
{
    RegisterSmallDialogTexts();
    setWindowTitle(QStringLiteral("Über..."));
    // With CustomizeWindowHint the title bar has only what is named here, so it gets no close
    // button; Okay or the Escape key ends the box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Panel);
    frame->setFrameShadow(QFrame::Sunken);
    Image1 = new QLabel(frame);
    Image1->setPixmap(LogoPicture());
    Image2 = new QLabel(frame);
    Image2->setPixmap(SmallPicture());
    Label1 = new QLabel(QStringLiteral("Geometrie (wie) mit Zirkel und Lineal "), frame);
    Label2 = new QLabel(frame);
    Label2->setText(Format(SmallDialogText(SD_Version), {ProgramVersion().ToString()}) + QLatin1Char('\n') +
                    SmallDialogText(SD_Rights));
    Label2->setAlignment(Qt::AlignCenter);
    Image3 = new TClickPicture(frame);
    Image3->setPixmap(LowerPicture());
    Image3->setCursor(Qt::PointingHandCursor);
    // Capturing this is sound because the picture is a child of the frame and so dies with the
    // box.
    Image3->OnClick = [this] { Image3Click(); };
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(Image1, 0, Qt::AlignHCenter);
    frameLayout->addWidget(Image2, 0, Qt::AlignHCenter);
    frameLayout->addWidget(Label1, 0, Qt::AlignHCenter);
    frameLayout->addWidget(Label2, 0, Qt::AlignHCenter);
    frameLayout->addWidget(Image3, 0, Qt::AlignHCenter);
    Button1 = new QPushButton(QStringLiteral("Okay"), this);
    Button1->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addWidget(Button1, 0, Qt::AlignHCenter);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    // Centred on the screen.
    if (const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen())
        CentreIn(*this, screen->geometry());
    QDialog::showEvent(event);
}

void TAboutBox::Image3Click()
{
    if (!m_memoryWindow)
        return;
    // Both ways are expected to return only when the memory window is closed, so the mouse press
    // that led here stays in progress until then.
    RunModal ? RunModal(*m_memoryWindow) : m_memoryWindow->exec();
}

} // namespace planora
