#include "dialogs/OKBottomDlg.h"

#include "dialogs/AssistTexts.h"
#include "dialogs/DialogTexts.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

TOKBottomDlg::TOKBottomDlg(QWidget* parent) : QDialog(parent)
{
    RegisterAssistTexts();
    RegisterDialogTexts();
    setWindowTitle(AssistText(AT_DialogCaption));
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    m_content = new QVBoxLayout(Bevel1);
    OKBtn = new QPushButton(DialogText(DT_ButtonOK), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(DialogText(DT_ButtonCancel), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    m_buttons = new QHBoxLayout;
    m_buttons->addStretch(1);
    m_buttons->addWidget(OKBtn);
    m_buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bevel1, 1);
    layout->addLayout(m_buttons);
}

} // namespace planora
