/*
 * Lets the user check a limited number of viewer commands and turns the choice into a command
 * string. The list holds one item per row of ToolbarDataTable, so a list row is also a table
 * index, both when the incoming string is parsed and when GetCommands builds the new one. Every
 * change of an item leads to CmdListBoxClickCheck, which enforces the limit max_n, with m_applying
 * holding off nested calls.
 */
#include "dialogs/SelectXCmdForm.h"

#include "dialogs/DialogTitle.h"
#include "files/HtmlPageTexts.h"
#include "files/ToolbarData.h"

#include <QBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <array>

namespace planora {

namespace {
constexpr int HelpSelectXCmd = 1218;
}

TSelectXCmdForm::TSelectXCmdForm(QWidget* owner, const QString& cmdStr) : QDialog(owner), CmdStr(cmdStr)
{
    setObjectName(QStringLiteral("SelectXCmdForm"));
    setWindowTitle(HtmlPageText(HT_PickerCaption));
    setProperty("helpContext", HelpSelectXCmd);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(HtmlPageText(HT_PickerLabel), this));
    CmdListBox = new QListWidget(this);
    CmdListBox->setObjectName(QStringLiteral("CmdListBox"));
    // Items run down the first column and on into the second.
    CmdListBox->setFlow(QListView::TopToBottom);
    CmdListBox->setWrapping(true);
    CmdListBox->setResizeMode(QListView::Adjust);
    CmdListBox->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const tTBDataLine& row : ToolbarDataTable) {
        auto* item = new QListWidgetItem(QString::fromUtf16(row.pick_str), CmdListBox);
        // ItemIsSelectable is left out, so a click can change the check mark but never highlights
        // the row.
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(CmdListBox, 1);
    auto* buttons = new QHBoxLayout;
    BtnOkay = new QPushButton(HtmlPageText(HT_Okay), this);
    BtnOkay->setObjectName(QStringLiteral("BtnOkay"));
    BtnOkay->setDefault(true);
    BtnCancel = new QPushButton(HtmlPageText(HT_Cancel), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    BtnDelSel = new QPushButton(HtmlPageText(HT_PickerClear), this);
    BtnDelSel->setObjectName(QStringLiteral("BtnDelSel"));
    buttons->addWidget(BtnOkay);
    buttons->addWidget(BtnCancel);
    buttons->addStretch();
    buttons->addWidget(BtnDelSel);
    layout->addLayout(buttons);
    resize(560, 420);
    KeepTitleVisible(*this);

    // The initial marks are set before itemChanged is connected, so the limit is applied once
    // afterwards and not for each item.
    for (int row : ParseViewerCommands(CmdStr, max_n))
        CmdListBox->item(row)->setCheckState(Qt::Checked);
    CmdListBoxClickCheck();

    connect(CmdListBox, &QListWidget::itemChanged, this, [this] { CmdListBoxClickCheck(); });
    connect(BtnDelSel, &QPushButton::clicked, this, [this] { BtnDelSelClick(); });
    connect(BtnOkay, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads ToolbarDataCount rows without a null test, which relies on the constructor having added an
// item for each table row.
QString TSelectXCmdForm::GetCommands() const
{
    std::array<bool, ToolbarDataCount> checked{};
    for (int row = 0; row < ToolbarDataCount; ++row)
        checked[size_t(row)] = CmdListBox->item(row)->checkState() == Qt::Checked;
    return ViewerCommandString(checked);
}

void TSelectXCmdForm::CmdListBoxClickCheck()
{
    if (m_applying)
        return;    // changing the flags below reports the items as changed again
    m_applying = true;
    int checked = 0;
    for (int row = 0; row < CmdListBox->count(); ++row)
        checked += CmdListBox->item(row)->checkState() == Qt::Checked ? 1 : 0;
    for (int row = 0; row < CmdListBox->count(); ++row) {
        QListWidgetItem* item = CmdListBox->item(row);
        // Checked items stay enabled so that they can be unchecked. With 12 checked and max_n at
        // 12 the rest are disabled; unchecking one leaves 11 and enables them all again.
        const bool enabled = checked < max_n || item->checkState() == Qt::Checked;
        item->setFlags(enabled ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    }
    m_applying = false;
}

void TSelectXCmdForm::BtnDelSelClick()
{
    // Holds off the limit check that each item would trigger. The loop enables the items itself,
    // which is the right state once nothing is checked.
    m_applying = true;
    for (int row = 0; row < CmdListBox->count(); ++row) {
        QListWidgetItem* item = CmdListBox->item(row);
        item->setCheckState(Qt::Unchecked);
        item->setFlags(item->flags() | Qt::ItemIsEnabled);
    }
    m_applying = false;
}

// After a cancel cmdStr keeps its old content, as it is written only once the dialog has been
// accepted.
bool RunSelectXCmdForm(QWidget* owner, QString& cmdStr)
{
    TSelectXCmdForm form(owner, cmdStr);
    if (form.exec() != QDialog::Accepted)
        return false;
    cmdStr = form.GetCommands();
    return true;
}

} // namespace planora
