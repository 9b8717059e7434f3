/*
 * Builds a form with a framed area above an OK and a Cancel button, which are wired straight to
 * accept and reject. Derived forms add their widgets to the frame's layout and can extend the
 * button row; both exist once this constructor has run.
 */
#include "dialogs/OKBottomDlg.h"

#include "dialogs/AssistTexts.h"
#include "dialogs/DialogLook.h"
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
    OKBtn = NamedButton(DialogText(DT_ButtonOK), "OKBtn", this);
    OKBtn->setDefault(true);
    CancelBtn = NamedButton(DialogText(DT_ButtonCancel), "CancelBtn", this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    m_buttons = ButtonRow({OKBtn, CancelBtn}, false);
    auto* layout = new QVBoxLayout(this);
    // The stretch of 1 gives the bevel the spare height when the form grows.
    layout->addWidget(Bevel1, 1);
    layout->addLayout(m_buttons);
}

} // namespace planora
