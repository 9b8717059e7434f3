/*
 * Offers a list of names and leaves the index of the chosen one in SelectedItem. One of the two
 * load methods must fill the list before the dialog is shown, because showing it resets the choice
 * and preselects the first row. "Okay" or a double click stores the current row, while cancelling
 * leaves -1.
 */
#include "dialogs/SelectDlg.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

namespace {
constexpr int DesignWidth = 220;
constexpr int DesignHeight = 180;
} // namespace

TSelectDlg::TSelectDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Objekt auswählen..."));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    m_list = new QListWidget(this);
    m_ok = new QPushButton(QStringLiteral("Okay"), this);
    m_cancel = new QPushButton(QStringLiteral("Abbrechen"), this);
    m_ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(DesignWidth, DesignHeight);
    KeepTitleVisible(*this);
    connect(m_ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OkClick(); });
}

void TSelectDlg::FillList(const QStringList& names)
{
    m_list->clear();
    m_list->addItems(names);
}

void TSelectDlg::LoadObjList(int mx, int my, const QStringList& names)
{
    // The caption is set on each load, since the same dialog may have shown macros before.
    setWindowTitle(QStringLiteral("Objekt auswählen..."));
    FillList(names);
    PlaceOnScreen(*this, QPoint(mx, my));
}

// Unlike LoadObjList, this does not move the window.
void TSelectDlg::LoadMakList(const QStringList& names)
{
    setWindowTitle(QStringLiteral("Makro auswählen..."));
    FillList(names);
}

void TSelectDlg::showEvent(QShowEvent* event)
{
    SelectedItem = -1;
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    QDialog::showEvent(event);
}

void TSelectDlg::OkClick()
{
    // An empty list has no current row, so "Okay" gives -1 here just as cancelling does.
    SelectedItem = m_list->currentRow();
    accept();
}

} // namespace planora
