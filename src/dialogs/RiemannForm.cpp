/*
 * Asks for the number of sub-intervals and the kind of a Riemann sum and reports the answer to the
 * main window. FormShow links the form to that window and prepares the term field, into which
 * AddObj2Term puts objects while the form is open. OK checks the term against the host's drawing,
 * leaves two answers with the host and then sends the command result; Cancel sends only the
 * result. Both merely hide the form, so it can be shown again.
 */
#include "dialogs/RiemannForm.h"

#include "dialogs/AssistTexts.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

namespace {

QLabel* RightLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

TRiemannForm::TRiemannForm(TTermFormHost& host, QWidget* parent) : TTermForm(host, parent)
{
    RegisterAssistTexts();
    // CustomizeWindowHint switches off the default title bar controls and only the title is asked
    // for again, so the form has no close button of its own.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(AssistText(AT_RiemannCaption));
    HelpContext = CMD_RIEMANN_SUM;
    QFrame* bevel = HLine(this);
    EditTerm = new TTermEdit(this, true);
    EditTerm->setMinimumWidth(220);
    EditTerm->OnExit = [this] { EditTerm->RevokeActSelection(); };
    // The radio buttons share this box as parent, which makes them exclude each other; checking
    // one is enough to clear the other.
    auto* kinds = new QGroupBox(this);
    Upper = new QRadioButton(AssistText(AT_UpperSum), kinds);
    Lower = new QRadioButton(AssistText(AT_LowerSum), kinds);
    auto* kindLayout = new QVBoxLayout(kinds);
    kindLayout->addWidget(Upper);
    kindLayout->addWidget(Lower);
    Lower->setChecked(true);
    auto* grid = new QGridLayout;
    grid->addWidget(RightLabel(AssistText(AT_RiemannCount), this), 0, 0);
    grid->addWidget(EditTerm, 0, 1);
    grid->addWidget(RightLabel(AssistText(AT_RiemannKind), this), 1, 0);
    grid->addWidget(kinds, 1, 1);
    QPushButton* ok = NamedButton(DialogText(DT_ButtonOkay), "OkButton", this);
    ok->setDefault(true);
    QPushButton* cancel = NamedButton(DialogText(DT_ButtonCancel), "CancelButton", this);
    MakeBold(*ok);
    MakeBold(*cancel);
    connect(ok, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Button2Click(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(bevel);
    layout->addLayout(grid);
    layout->addLayout(ButtonRow({ok, cancel}, true));
}

int TRiemannForm::ItemIndex() const { return Upper->isChecked() ? 0 : Lower->isChecked() ? 1 : -1; }

// Any index other than 0, -1 included, selects the lower sum.
void TRiemannForm::SetItemIndex(int index) { (index == 0 ? Upper : Lower)->setChecked(true); }

void TRiemannForm::FormShow()
{
    SetLinksToMainWindow();
    HelpContext = CMD_RIEMANN_SUM;
    PrepareField(*EditTerm);
    // The proposed count is selected: what the user types replaces it.
    EditTerm->SelectActualLine();
    EditTerm->setFocus();
    InsertTempParams();
}

// An invalid term or a missing drawing only beeps and leaves the form open for correction. The
// null test stands first because ValidTermIn gets the drawing by reference.
void TRiemannForm::Button1Click()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    if (!drawing || !ValidTermIn(*EditTerm, *drawing)) {
        Ui().Beep();
        return;
    }
    // Both answers are stored before the result is sent, so that whoever handles the message finds
    // them in place.
    m_host.SetLastValueWStr(0, HTMLToPlainName(EditTerm->GetHTMLTextLine(0)));
    m_host.SetLastValueWStr(1, ItemIndex() != 0 ? QStringLiteral("1") : QStringLiteral("0"));
    SendResult(MSG_GEO_COMMAND, CMD_RIEMANN_SUM, 1);
    hide();
}

void TRiemannForm::Button2Click()
{
    SendResult(MSG_GEO_COMMAND, CMD_RIEMANN_SUM, 0);
    hide();
}

} // namespace planora
