/*
 * Lets the user type one length in centimetres and stores it in the host's TPt(). Showing the
 * dialog fills the field from TPt(), and OkClick() writes back only after the text has been read
 * as a finite number, so cancelling leaves the host's value as it was. The dialog keeps just a
 * reference to the host, which must outlive it.
 */
#include "dialogs/LengthDlg.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/TermForm.h"
#include "math/MathBasics.h"
#include "platform/Errors.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <cmath>

namespace planora {

namespace {

constexpr int HelpContextLength = 128;
constexpr double ProposedLength = 3.0;

} // namespace

TKonstEingabeDlg::TKonstEingabeDlg(TTermFormHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterDialogTexts();
    setWindowTitle(DialogText(DT_LengthCaption));
    // Stands until the first showing, when showEvent() puts its own text in.
    Edit1 = new QLineEdit(QStringLiteral("5"), this);
    auto* fieldRow = new QHBoxLayout;
    fieldRow->addWidget(Edit1, 1);
    fieldRow->addWidget(new QLabel(DialogText(DT_Centimetres), this));
    auto* ok = new QPushButton(DialogText(DT_ButtonOK), this);
    auto* cancel = new QPushButton(DialogText(DT_ButtonCancel), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fieldRow);
    layout->addLayout(buttons);
    KeepTitleVisible(*this);
}

void TKonstEingabeDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; refilling the field then would discard what the user has typed.
    if (event->spontaneous())
        return;
    const double length = m_host.TPt();
    // A length of zero (within Eps) or one that is not finite gives way to the proposal: 0 shows
    // 3, while 7.5 stays 7.5.
    Edit1->setText(std::abs(length) < Eps || !std::isfinite(length) ? FloatToStr(ProposedLength) : FloatToStr(length));
    Edit1->selectAll();
    Edit1->setFocus();
}

void TKonstEingabeDlg::OkClick()
{
    double value = 0.0;
    bool valid = true;
    try {
        value = StrToFloatAnySep(Edit1->text().trimmed());
    } catch (const EConvertError&) {
        valid = false;
    }
    // A text such as "1e999" reads as infinity: no length at all.
    if (!valid || !std::isfinite(value)) {
        Ui().ShowError(DialogText(DT_InvalidValue));
        return;
    }
    // Stored before accept(), so code waiting for the dialog's result already finds the new
    // length.
    m_host.TPt() = value;
    accept();
}

void TKonstEingabeDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Ui().ShowHelp(HelpContextLength);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace planora
