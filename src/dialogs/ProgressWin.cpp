#include "dialogs/ProgressWin.h"

#include "platform/PlatformTexts.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace planora {

namespace {
// The bar's steps: a count of millions does not fit its int range.
constexpr int BarSteps = 1000;
}

TProgressWin::TProgressWin(const QString& label, QWidget* owner) : QDialog(owner)
{
    setWindowTitle(QGuiApplication::applicationDisplayName());
    setWindowModality(Qt::ApplicationModal);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    Label = new QLabel(label, this);
    Bar = new QProgressBar(this);
    Bar->setRange(0, BarSteps);
    Bar->setValue(0);
    Bar->setMinimumWidth(320);
    CancelBtn = new QPushButton(PlatformText(PT_BUTTON_CANCEL), this);
    CancelBtn->setDefault(true);
    connect(CancelBtn, &QPushButton::clicked, this, [this] { m_stopped = true; });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CancelBtn);
    buttons->addStretch(1);
    layout->addWidget(Label);
    layout->addWidget(Bar);
    layout->addLayout(buttons);
    setFixedSize(sizeHint());
}

void TProgressWin::SetProgress(long long done, long long total)
{
    if (total <= 0) {
        Bar->setRange(0, 0);
        return;
    }
    Bar->setRange(0, BarSteps);
    const long long part = std::clamp(done, 0LL, total) * BarSteps / total;
    Bar->setValue(int(part));
}

void TProgressWin::reject() { m_stopped = true; }

void TProgressWin::closeEvent(QCloseEvent* event)
{
    m_stopped = true;
    event->ignore();
}

} // namespace planora
