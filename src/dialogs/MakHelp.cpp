/*
 * Builds the windows that accompany macro and locus recording. The description dialog just closes
 * with accept or reject and leaves the typed texts in its fields for the caller to read. The help
 * window fetches the macro's name and text from the host whenever it is shown, so one instance can
 * serve changing macros. The floating button is not modal: a click moves the host's recording on,
 * and an event filter passes Esc to the host's key handler. Recording state lives in the host
 * alone and is asked for anew at each use.
 */
#include "dialogs/MakHelp.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"

#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QVBoxLayout>

namespace planora {

namespace {
constexpr int MemoMargin = 5;

// Packs Qt's modifier flags into the bit sum that MakFormKeyDown() takes: Shift with Ctrl gives 1
// | 4 = 5. Other modifiers, such as the keypad flag, are dropped.
int ShiftOfModifiers(Qt::KeyboardModifiers m)
{
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::AltModifier ? 2 : 0) | (m & Qt::ControlModifier ? 4 : 0);
}

QPlainTextEdit* NewMemo(QWidget* parent)
{
    auto* memo = new QPlainTextEdit(parent);
    SetMemoMargin(*memo);
    return memo;
}
} // namespace

void SetMemoMargin(QPlainTextEdit& memo)
{
    // The margin belongs to the memo's document, not to the memo: setPlainText() keeps it, but
    // after setDocument() it has to be set again.
    memo.document()->setDocumentMargin(MemoMargin);
}

// --- TMakHelpDlg ---

TMakHelpDlg::TMakHelpDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Makro-Beschreibung"));
    // CustomizeWindowHint switches off the default title bar decoration, so just the hints listed
    // here apply.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    m_edit = new QLineEdit(this);
    m_memo = NewMemo(this);
    m_okay = new QPushButton(QStringLiteral("Okay"), this);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Name :"), this), 0, 0);
    grid->addWidget(m_edit, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Hilfetext :"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(m_memo, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okay);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addLayout(buttons);
    resize(384, 210);
    KeepTitleVisible(*this);
    connect(m_okay, &QPushButton::clicked, this, [this] { OkayClick(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
}

void TMakHelpDlg::showEvent(QShowEvent* event)
{
    CentreOnOwner(*this);   // on the main form
    // The proposed name is selected in the field that takes the focus: what the user types
    // replaces it.
    m_edit->setFocus();
    m_edit->selectAll();
    QDialog::showEvent(event);
}

// --- TMakHelpWin ---

TMakHelpWin::TMakHelpWin(TMakHelpHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    // Without the close button hint the title bar offers no way out; the window is left by its
    // button or by Esc.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_memo = NewMemo(this);
    m_memo->setReadOnly(true);
    m_okay = new QPushButton(QStringLiteral("Schließen"), this);
    m_okay->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_memo, 1);
    layout->addWidget(m_okay, 0, Qt::AlignHCenter);
    resize(313, 200);
    KeepTitleVisible(*this);
    connect(m_okay, &QPushButton::clicked, this, &QDialog::accept);
}

void TMakHelpWin::showEvent(QShowEvent* event)
{
    // The offset is counted from the main window's corner: with that at (100, 50) the position
    // asked for is (160, 170).
    PlaceOnScreen(*this, m_host.MakWindowTopLeft() + QPoint(60, 120));
    setWindowTitle(QStringLiteral("Hilfe zum Makro \"%1\"").arg(m_host.MakCurrentMacroName()));
    m_memo->setPlainText(m_host.MakCurrentMacroHelpText());
    // With the focus on the button instead of the read-only memo, the space bar closes the window
    // at once.
    m_okay->setFocus();
    QDialog::showEvent(event);
}

// --- TOkayButton ---

TOkayButton::TOkayButton(TMakHelpHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    setWindowTitle(QStringLiteral("Fertig ?"));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    // The main window must go on taking input while the button floats above it, since the objects
    // are collected there.
    setModal(false);
    m_button = new QPushButton(QStringLiteral("Okay, fertig !"), this);
    QFont bold = m_button->font();
    bold.setBold(true);
    m_button->setFont(bold);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_button);
    resize(219, 48);
    // Both objects are filtered because a key press goes first to the widget with the focus. Esc
    // caught at the button is consumed there and does not reach the dialog a second time.
    m_button->installEventFilter(this);
    installEventFilter(this);
    connect(m_button, &QPushButton::clicked, this, [this] { OkayBtnClick(); });
}

void TOkayButton::OkayBtnClick()
{
    // One click can do both steps: it ends the choosing of driving points in locus state 2, then
    // advances a running macro recording, for example from state 1 to 2. With the macro state at 0
    // the second step is skipped.
    if (m_host.MakLocusRecState() == 2)
        m_host.MakRecordTraceClick();
    // The host's state is read again: ending the locus choosing may have changed it.
    if (const int state = m_host.MakMacroState(); state > 0)
        m_host.MakSetNewMakroMode(state + 1);
}

bool TOkayButton::OkayBtnKeyDown(int key, int shiftState)
{
    if (key != Qt::Key_Escape)
        return false;
    m_host.MakFormKeyDown(key, shiftState);
    return true;
}

void TOkayButton::closeEvent(QCloseEvent* event)
{
    // Closed from its title bar the recording could go neither on nor to its end: while one runs
    // the button goes only with its step (the main window hides it).
    if (m_host.MakMacroState() > 0 || m_host.MakLocusRecState() != 0) {
        // An ignored close event leaves the window open; any locus state other than 0 is enough
        // for that, not just state 2.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

bool TOkayButton::eventFilter(QObject* watched, QEvent* event)
{
    // Esc would otherwise close this window (the dialog's own Esc) instead of cancelling the command.
    if (event->type() == QEvent::KeyPress) {
        // The cast relies on the type test above: a KeyPress event is a QKeyEvent.
        auto* key = static_cast<QKeyEvent*>(event);
        if (OkayBtnKeyDown(key->key(), ShiftOfModifiers(key->modifiers())))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace planora
