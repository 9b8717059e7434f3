/*
 * Asks whether an entry of a list is to be replaced or a new one added, and returns the row or -1.
 * RunTagSelectDlg builds the dialog, runs it modally and reads ChosenIndex, which combines the
 * radio buttons with the current row of the list.
 */
#include "dialogs/TagSelectDlg.h"

#include "dialogs/DialogTitle.h"
#include "files/HtmlPageTexts.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace planora {

namespace {
QLabel* WrappedLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}
} // namespace

TTagSelectDlg::TTagSelectDlg(QWidget* parent, const QStringList& files, int preselected) : QDialog(parent)
{
    setObjectName(QStringLiteral("TagSelectDlg"));
    setWindowTitle(HtmlPageText(HT_TagSelectCaption));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(HtmlPageText(HT_TagSelectGroup), this);
    auto* inner = new QVBoxLayout(group);
    RadioButton1 = new QRadioButton(HtmlPageText(HT_TagReplace), group);
    inner->addWidget(RadioButton1);
    inner->addWidget(WrappedLabel(HtmlPageText(HT_TagReplaceLabel), group));
    ListBox1 = new QListWidget(group);
    ListBox1->addItems(files);
    inner->addWidget(ListBox1);
    RadioButton2 = new QRadioButton(HtmlPageText(HT_TagAdd), group);
    inner->addWidget(RadioButton2);
    inner->addWidget(WrappedLabel(HtmlPageText(HT_TagAddLabel), group));
    layout->addWidget(group);
    BtnOkay = new QPushButton(HtmlPageText(HT_Okay), this);
    BtnOkay->setDefault(true);
    layout->addWidget(BtnOkay, 0, Qt::AlignHCenter);
    KeepTitleVisible(*this);

    // An index outside the list, such as -1 or any index when there are no files, selects nothing,
    // and the dialog then opens with "add" checked.
    if (preselected >= 0 && preselected < files.size())
        ListBox1->setCurrentRow(preselected);
    (ListBox1->currentRow() >= 0 ? RadioButton1 : RadioButton2)->setChecked(true);
    // Only a mouse press reports itemPressed; moving through the list with the keys leaves the
    // radio buttons alone.
    connect(ListBox1, &QListWidget::itemPressed, this, [this] { RadioButton1->setChecked(true); });
    connect(BtnOkay, &QPushButton::clicked, this, &QDialog::accept);
}

int TTagSelectDlg::ChosenIndex() const
{
    return RadioButton1->isChecked() && ListBox1->currentRow() >= 0 ? ListBox1->currentRow() : -1;
}

int RunTagSelectDlg(QWidget* parent, const QStringList& files, int preselected)
{
    TTagSelectDlg dlg(parent, files, preselected);
    // The result of exec isn't used: however the dialog closes, the choice standing at that moment
    // counts.
    dlg.exec();
    return dlg.ChosenIndex();
}

} // namespace planora
