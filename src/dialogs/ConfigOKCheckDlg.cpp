/*
 * Lets the author edit a condition, the kinds of its variables, a hint and two links, and closes
 * with acceptance only after checking them. The first show fills the fields from the drawing. When
 * the focus leaves the condition, its text is scanned again and the table of variables is rebuilt,
 * keeping the kinds already chosen. OK takes the plain text of the condition and the table rows,
 * has them validated, then checks the links, and puts the focus on whatever was refused. Vars
 * holds the last scanned lines, while the rows on screen hold the current choices.
 */
#include "dialogs/ConfigOKCheckDlg.h"

#include "dialogs/TermForm.h"
#include "dialogs/ToolWindowTexts.h"
#include "constructions/GCheckControl.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"
#include "support/ToolWindowRules.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int ClientWidth = 527;
constexpr int ClientHeight = 379;
constexpr int KeyColumnWidth = 55;
constexpr int TypeColumnWidth = 147;
// These two codes only tell OKBtnClick which link field gets the focus; 0 means that both links
// passed.
constexpr int CodeSuccessLink = 11;
constexpr int CodeFailLink = 12;

} // namespace

// Keeps a reference to the drawing, which must therefore outlive the dialog. The fields stay empty
// until the first show, so the caller can construct the dialog without anything being read from
// the drawing yet.
TConfigOKCheckDlg::TConfigOKCheckDlg(QWidget* owner, TGeoObjListe& drawing, const QString& fileName)
    : QDialog(owner), FDrawing(drawing), FActFile(fileName)
{
    setWindowTitle(ToolWinText(TW_CheckCaption));
    // The order counts: the first entry is the kind given to a variable that has none yet.
    // ShowVars and ScanVariables call TypList.first(), so the list must not be empty when they
    // run.
    for (TToolWinText t : {TW_TypePoint, TW_TypeSegment, TW_TypeLine, TW_TypeCircle, TW_TypeConic})
        TypList << ToolWinText(t);
    CreateWidgets();
    resize(ClientWidth, ClientHeight);
}

void TConfigOKCheckDlg::CreateWidgets()
{
    auto* outer = new QVBoxLayout(this);
    auto* panel = new QFrame(this);
    panel->setFrameShape(QFrame::StyledPanel);
    auto* grid = new QGridLayout(panel);
    QFont bold = font();
    bold.setBold(true);
    auto label = [&](TToolWinText id, bool isBold) {
        auto* l = new QLabel(ToolWinText(id), panel);
        if (isBold)
            l->setFont(bold);
        return l;
    };
    grid->addWidget(label(TW_CheckCondition, true), 0, 0, 1, 2);
    Ed_Term = new TTermEdit(panel, true);
    Ed_Term->setFixedHeight(26);
    // The edit's loss of focus is watched through eventFilter, which starts the scan of the
    // variables.
    Ed_Term->installEventFilter(this);
    grid->addWidget(Ed_Term, 1, 0, 1, 2);
    grid->addWidget(label(TW_CheckVarTypes, false), 2, 0);
    VLEditor = new QTableWidget(0, 2, panel);
    VLEditor->setHorizontalHeaderLabels({ToolWinText(TW_CheckVariable), ToolWinText(TW_CheckType)});
    VLEditor->verticalHeader()->hide();
    VLEditor->setColumnWidth(0, KeyColumnWidth);
    VLEditor->setColumnWidth(1, TypeColumnWidth);
    // Both columns and 24 pixels more: 55 + 147 + 24 = 226.
    VLEditor->setFixedWidth(KeyColumnWidth + TypeColumnWidth + 24);
    grid->addWidget(VLEditor, 3, 0, 3, 1);
    grid->addWidget(label(TW_CheckHint, false), 2, 1);
    Ed_Hint = new QLineEdit(panel);
    grid->addWidget(Ed_Hint, 3, 1);
    auto* links = new QGridLayout;
    links->addWidget(label(TW_CheckLinks, true), 0, 0, 1, 2);
    links->addWidget(label(TW_CheckOnSuccess, false), 1, 0);
    Ed_LinkSuccess = new QLineEdit(panel);
    links->addWidget(Ed_LinkSuccess, 1, 1);
    links->addWidget(label(TW_CheckOnFailure, false), 2, 0);
    Ed_LinkFail = new QLineEdit(panel);
    links->addWidget(Ed_LinkFail, 2, 1);
    grid->addLayout(links, 4, 1);
    // The table spans grid rows 3 to 5, and only row 5 stretches. Extra height thus goes below the
    // links instead of pulling the fields on the right apart.
    grid->setRowStretch(5, 1);
    outer->addWidget(panel, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    OKBtn = new QPushButton(ToolWinText(TW_ButtonOK), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(ToolWinText(TW_ButtonCancel), this);
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
}

void TConfigOKCheckDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first show fills the fields; hiding and showing the dialog again must not overwrite
    // what the author has typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

bool TConfigOKCheckDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only a move to another field of the dialog leaves the condition: the warning's own box and
    // another window taking the focus do not, or each box would ask for the next.
    if (watched == Ed_Term && event->type() == QEvent::FocusOut && isVisible() && !m_inTermExit) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Ed_TermExit();
    }
    return QDialog::eventFilter(watched, event);
}

void TConfigOKCheckDlg::FormShow()
{
    // An existing check object supplies condition, hint and variable lines. Without one, or with a
    // control of another type, the rows come from scanning whatever the condition edit holds.
    if (const auto* check = dynamic_cast<const TGCheckControl*>(FDrawing.CheckControl())) {
        Ed_Term->WriteHTMLTextAsString(check->GetHTMLString());
        Ed_Hint->setText(check->VHint());
        const QStringList lines = check->VarLines();
        if (!lines.isEmpty()) {
            Vars = lines;
            ShowVars();
        }
    } else {
        ScanVariables(Condition());
    }
    // The links belong to the drawing and not to the check object, so they are filled in either
    // case.
    Ed_LinkSuccess->setText(FDrawing.LinkForward);
    Ed_LinkFail->setText(FDrawing.LinkBack);
}

void TConfigOKCheckDlg::ShowVars()
{
    // Going through zero rows drops the old items and combo boxes before new ones are made.
    VLEditor->setRowCount(0);
    VLEditor->setRowCount(int(Vars.size()));
    for (int row = 0; row < Vars.size(); ++row) {
        const QString& line = Vars[row];
        // A line "@1=X" splits at index 2 into the key "@1" and the kind "X". Without "=" the
        // index is -1, left() then returns the whole line as the key, and the kind counts as
        // empty.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        auto* key = new QTableWidgetItem(line.left(eq));
        key->setFlags(key->flags() & ~Qt::ItemIsEditable);
        VLEditor->setItem(row, 0, key);
        auto* chooser = new QComboBox(VLEditor);
        chooser->addItems(TypList);
        const QString type = eq >= 0 ? line.mid(eq + 1) : QString();
        if (!type.isEmpty() && !TypList.contains(type))
            chooser->addItem(type);   // a kind from a file is kept as it is
        // A combo box that is not editable can only select an entry it has, which is why an
        // unknown kind had to be added first.
        chooser->setCurrentText(type.isEmpty() ? TypList.first() : type);
        VLEditor->setCellWidget(row, 1, chooser);
    }
}

QStringList TConfigOKCheckDlg::VariableLines() const
{
    QStringList lines;
    for (int row = 0; row < VLEditor->rowCount(); ++row) {
        const QTableWidgetItem* key = VLEditor->item(row, 0);
        const auto* chooser = qobject_cast<QComboBox*>(VLEditor->cellWidget(row, 1));
        if (key)
            lines << key->text() + QLatin1Char('=') + (chooser ? chooser->currentText() : QString());
    }
    return lines;
}

bool TConfigOKCheckDlg::ScanVariables(const QString& text)
{
    // The kinds chosen in the rows so far are the ones kept.
    const QStringList chosen = VariableLines();
    QStringList lines;
    // Rows on screen win over Vars, which serves only while the table is empty. The result is
    // taken over and shown even when the scan reports an invalid variable.
    const bool ok = ScanCheckVariables(text, chosen.isEmpty() ? Vars : chosen, TypList.first(), lines);
    Vars = lines;
    ShowVars();
    return ok;
}

void TConfigOKCheckDlg::Ed_TermExit()
{
    if (m_inTermExit || ScanVariables(Condition()))
        return;
    // Blocks the event filter while the warning is open and the focus is put back, so that this
    // does not start another scan and another warning.
    m_inTermExit = true;
    Ui().MessageDlg(ToolWinText(TW_CheckInvalidVars), MsgDlgType::Warning, MbOK);
    Ed_Term->setFocus();
    m_inTermExit = false;
}

// Tags are stripped before entities are unescaped: an "&lt;" turned into "<" too early could be
// taken for the start of a tag and cost part of the condition.
QString TConfigOKCheckDlg::Condition() const
{
    // Formatting goes, single blanks stay: with every blank deleted, "A and B" would become
    // "AandB", which no condition parser can split into its words.
    return UnescapeXMLText(StripHTMLTags(SymbolRunsToUnicode(Ed_Term->GetHTMLTextLine(0)))).simplified();
}
QString TConfigOKCheckDlg::HintText() const { return Ed_Hint->text(); }
QString TConfigOKCheckDlg::LinkSuccess() const { return Ed_LinkSuccess->text(); }
QString TConfigOKCheckDlg::LinkFail() const { return Ed_LinkFail->text(); }

void TConfigOKCheckDlg::OKBtnClick()
{
    const QString condition = Condition();
    // An empty condition is accepted after a Yes, without looking at variables or links; any other
    // answer leaves the dialog open.
    if (condition.isEmpty()) {
        if (Ui().MessageDlg(ToolWinText(TW_CheckEmptyCondition), MsgDlgType::Information, MbYesNo) ==
            ModalResult::Yes)
            accept();
        return;
    }
    int code = 0;
    QString message;
    if (!TGCheckControl::CheckValidationCondition(&FDrawing, condition, VariableLines().join(QStringLiteral("\r\n")),
                                                  code, message)) {
        Ui().MessageDlg(message, MsgDlgType::Warning, MbOK);
        Ed_Term->setFocus();
        // A negative code carries the position of the error, cut to the line length: -7 in a line
        // of 5 characters puts the caret at 5. Otherwise no position is known and the whole line
        // is selected.
        if (code < 0) {
            Ed_Term->RevokeActSelection();
            Ed_Term->WriteActCursorPos(QPoint(std::min(-code, Ed_Term->Core().LineLength(0)), 0));
        } else {
            Ed_Term->WriteActCursorPos(QPoint(0, 0));
            Ed_Term->SelectActualLine();
        }
        Ed_Term->viewport()->update();
        return;
    }
    if (!CheckLinks(code)) {
        (code == CodeSuccessLink ? Ed_LinkSuccess : Ed_LinkFail)->setFocus();
        return;
    }
    accept();
}

bool TConfigOKCheckDlg::CheckLink(QLineEdit& edit)
{
    const QString text = edit.text();
    if (text.isEmpty())
        return true;
    // The link is resolved with the help of the drawing's own file name. The question shows the
    // resolved path as well as the text as typed.
    const QString path = ResolveCheckLink(FActFile, text);
    if (QFileInfo(path).isFile())
        return true;
    return Ui().MessageDlg(Format(ToolWinText(TW_CheckMissingLink), {path, text}), MsgDlgType::Information,
                           MbYesNo) == ModalResult::Yes;
}

bool TConfigOKCheckDlg::CheckLinks(int& code)
{
    code = 0;
    // The second link is looked at only if the first one passed, so a refusal is not followed by
    // another question. With an empty success link and a missing failure file that the author
    // declines, the code is 12.
    if (!CheckLink(*Ed_LinkSuccess))
        code = CodeSuccessLink;
    else if (!CheckLink(*Ed_LinkFail))
        code = CodeFailLink;
    return code == 0;
}

} // namespace planora
