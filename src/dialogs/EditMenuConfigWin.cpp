/*
 * Edits one menu configuration, stored in the INI under a key, as a name and a row of check boxes.
 * LoadCfgData() has to come first: it sets the key that SaveClick() writes to and fills the
 * controls. The boxes stand in the order of MenuCfgCommandCodes(), and loading and saving both
 * pair box and command by index. The stored data is the codes of the checked commands, each
 * followed by a blank.
 */
#include "dialogs/EditMenuConfigWin.h"

#include "dialogs/MyIniFile.h"
#include "dialogs/OptionsTexts.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

namespace {
constexpr int kColumns = 3;
constexpr int kHelpContext = 1231;
} // namespace

TEditMenuConfigWin::TEditMenuConfigWin(TMyIniFile& ini, QWidget* parent) : QDialog(parent), m_ini(ini)
{
    RegisterOptionsTexts();
    setWindowTitle(OptionsText(OT_EditorCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(OptionsText(OT_CfgName), this));
    m_name = new QLineEdit(this);
    layout->addWidget(m_name);
    auto* box = new QGroupBox(OptionsText(OT_DisabledList), this);
    auto* grid = new QGridLayout(box);
    const auto commands = MenuCfgCommandCodes();
    // Rounded up: 20 commands in 3 columns give (20 + 2) / 3 = 7 rows.
    const int rows = int((commands.size() + kColumns - 1) / kColumns);
    for (std::size_t i = 0; i < commands.size(); ++i) {
        auto* item = new QCheckBox(QString::fromUtf16(commands[i].Text), box);
        // Fills column by column: with 7 rows, item 8 lands in row 1 of column 1. Without commands
        // rows is 0, but the loop then never divides by it.
        grid->addWidget(item, int(i) % rows, int(i) / rows);
        m_items.push_back(item);
    }
    layout->addWidget(box, 1);
    auto* buttons = new QHBoxLayout;
    m_save = new QPushButton(OptionsText(OT_Save), this);
    m_save->setDefault(true);
    auto* help = new QPushButton(OptionsText(OT_Help), this);
    auto* cancel = new QPushButton(OptionsText(OT_Cancel), this);
    buttons->addStretch(1);
    for (QPushButton* b : {m_save, help, cancel})
        buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(m_save, &QPushButton::clicked, this, [this] { SaveClick(); });
    connect(help, &QPushButton::clicked, this, [] { Ui().ShowHelp(kHelpContext); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TEditMenuConfigWin::LoadCfgData(const QString& newKey)
{
    m_key = newKey;
    const QString name = m_ini.LoadMenuConfigName(m_key);
    // Cleared before the early return below, so a new configuration starts with nothing checked.
    for (QCheckBox* item : m_items)
        item->setChecked(false);
    // An empty name means that nothing is stored under this key; the proposed name is built from
    // the key.
    if (name.isEmpty()) {
        m_name->setText(OptionsText(OT_NewCfgName).replace(QStringLiteral("%s"), m_key));
        return;
    }
    m_name->setText(name);
    // The added blank closes the last code as well. Searching for code plus blank keeps "12" from
    // being found in "123 ".
    const QString data = m_ini.LoadMenuConfigData(m_key) + QLatin1Char(' ');
    const auto commands = MenuCfgCommandCodes();
    for (std::size_t i = 0; i < commands.size(); ++i)
        m_items[i]->setChecked(data.contains(QString::fromUtf16(commands[i].Code) + QLatin1Char(' ')));
}

// Writes the codes in table order, in the form LoadCfgData() searches; with nothing checked the
// text is empty.
QString TEditMenuConfigWin::CheckedData() const
{
    QString data;
    const auto commands = MenuCfgCommandCodes();
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (m_items[i]->isChecked())
            data += QString::fromUtf16(commands[i].Code) + QLatin1Char(' ');
    return data;
}

void TEditMenuConfigWin::SaveClick()
{
    // A name of blanks alone counts as empty. It must not be stored, since LoadCfgData() takes an
    // empty name for a missing configuration.
    const QString name = m_name->text().trimmed();
    if (name.isEmpty()) {
        Ui().ShowWarning(OptionsText(OT_NoName));
        return;
    }
    // One write replaces name and data; a failure leaves the old configuration as it was.
    if (!m_ini.ReplaceMenuConfig(m_key, name, CheckedData(), true)) {
        Ui().ShowError(OptionsText(OT_CfgNotSaved));
        return;
    }
    accept();
}

} // namespace planora
