/*
 * Builds small widgets and sets fonts, colours and window flags for several dialogs, keeping no
 * state of its own. Widgets made here belong to the parent passed in.
 */
#include "dialogs/DialogLook.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace planora {

QHBoxLayout* ButtonRow(std::initializer_list<QWidget*> widgets, bool centred)
{
    // The row has no parent yet; adding it to a layout gives it one.
    auto* row = new QHBoxLayout;
    // This stretch alone pushes the widgets right; a second one behind them centres them.
    row->addStretch(1);
    for (QWidget* w : widgets)
        row->addWidget(w);
    if (centred)
        row->addStretch(1);
    return row;
}

QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QFrame* HLine(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

void MakeBlueHeadline(QLabel& label, bool larger)
{
    QPalette p = label.palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    label.setPalette(p);
    QFont f = label.font();
    if (larger)
        f.setPointSizeF(f.pointSizeF() * 1.25);
    f.setBold(true);
    label.setFont(f);
    label.setWordWrap(true);
}

void MakeBold(QWidget& widget)
{
    QFont f = widget.font();
    f.setBold(true);
    widget.setFont(f);
}

void MakeAssistantWindow(QWidget& window)
{
    // Qt hides a visible window when its flags change, so call this before showing it.
    window.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
}

} // namespace planora
