/*
 * Shows and changes the users' rights, the place of the per-user INI and the two lists of menu
 * configurations. The constructor calls Build, which creates and connects the widgets, and then
 * Refill, which fills them from Settings() and the TMyIniFile of the host. Rights stay in the
 * check boxes until SaveRightsClick stores them, while the list actions write through TMyIniFile
 * at once and then call Refill. The lists show names; m_privKeys and m_globKeys hold the keys
 * behind the rows, and each Refill must renew both together.
 */
#include "dialogs/NetOptionsDlg.h"

#include "dialogs/EditMenuConfigWin.h"
#include "dialogs/MyIniFile.h"
#include "dialogs/OptionsDlg.h"
#include "dialogs/OptionsTexts.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

namespace {

// The values index m_ui.Rights, so RightVariables and the texts in Build must keep this order.
enum Right { EditOptions, SaveOptions, ChooseMenu, EditMenues };

// Gives pointers into the settings, so Refill and SaveRightsClick read and write through the same
// table.
std::array<bool*, 4> RightVariables()
{
    GlobalSettings& set = Settings();
    return {&set.CanEditOptions, &set.CanSaveOptions, &set.CanChooseMenu, &set.CanEditMenues};
}

QPushButton* AddButton(QWidget* owner, QBoxLayout* into, TOptionsText text)
{
    auto* button = new QPushButton(OptionsText(text), owner);
    into->addWidget(button);
    return button;
}

} // namespace

TNetOptionsDlg::TNetOptionsDlg(TOptionsHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterOptionsTexts();
    setWindowTitle(OptionsText(OT_NetCaption));
    Build();
    Refill();
}

void TNetOptionsDlg::Build()
{
    auto* layout = new QVBoxLayout(this);
    auto* rights = new QGroupBox(OptionsText(OT_RightsGroup), this);
    auto* rightsLayout = new QVBoxLayout(rights);
    rightsLayout->addWidget(new QLabel(OptionsText(OT_UsersMay), rights));
    const TOptionsText texts[] = {OT_RightEditOptions, OT_RightSaveOptions, OT_RightChooseMenu, OT_RightEditMenues};
    for (int i = 0; i < 4; ++i) {
        m_ui.Rights[i] = new QCheckBox(OptionsText(texts[i]), rights);
        rightsLayout->addWidget(m_ui.Rights[i]);
        // The clicked signal comes from the user and not from setChecked, so RightsChanged can
        // change boxes without calling itself again.
        connect(m_ui.Rights[i], &QCheckBox::clicked, this, [this, i] { RightsChanged(i); });
    }
    auto* place = new QGroupBox(OptionsText(OT_PlaceGroup), rights);
    auto* placeLayout = new QVBoxLayout(place);
    m_ui.Place = new QButtonGroup(place);
    for (TOptionsText text : {OT_PlaceProfile, OT_PlaceExeDir}) {
        auto* radio = new QRadioButton(OptionsText(text), place);
        // The size is taken before the button joins, giving id 0 to the user's folder and 1 to the
        // program's. Refill and SaveRightsClick depend on these ids.
        m_ui.Place->addButton(radio, m_ui.Place->buttons().size());
        placeLayout->addWidget(radio);
    }
    rightsLayout->addWidget(place);
    m_ui.SaveRights = AddButton(rights, rightsLayout, OT_SaveRights);
    layout->addWidget(rights);

    auto* mgmt = new QGroupBox(OptionsText(OT_MgmtGroup), this);
    auto* grid = new QGridLayout(mgmt);
    grid->addWidget(new QLabel(OptionsText(OT_PrivateList), mgmt), 0, 0);
    grid->addWidget(new QLabel(OptionsText(OT_GlobalList), mgmt), 0, 2);
    m_ui.PrivateList = new QListWidget(mgmt);
    m_ui.GlobalList = new QListWidget(mgmt);
    grid->addWidget(m_ui.PrivateList, 1, 0);
    grid->addWidget(m_ui.GlobalList, 1, 2);
    auto* middle = new QVBoxLayout;
    // AddButton wants a text from the table; the arrow replaces it at once.
    m_ui.ToGlobal = AddButton(mgmt, middle, OT_New);
    m_ui.ToGlobal->setText(QStringLiteral("=>"));
    m_ui.ToGlobal->setToolTip(OptionsText(OT_ToGlobalHint));
    m_ui.ToPrivate = AddButton(mgmt, middle, OT_New);
    m_ui.ToPrivate->setText(QStringLiteral("<="));
    m_ui.ToPrivate->setToolTip(OptionsText(OT_ToPrivateHint));
    middle->addStretch(1);
    grid->addLayout(middle, 1, 1);
    auto* privButtons = new QHBoxLayout;
    m_ui.New = AddButton(mgmt, privButtons, OT_New);
    m_ui.Edit = AddButton(mgmt, privButtons, OT_Edit);
    m_ui.Delete = AddButton(mgmt, privButtons, OT_Delete);
    grid->addLayout(privButtons, 2, 0);
    auto* globButtons = new QHBoxLayout;
    m_ui.AsStandard = AddButton(mgmt, globButtons, OT_AsStandard);
    grid->addLayout(globButtons, 2, 2);
    layout->addWidget(mgmt, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    QPushButton* close = AddButton(this, bottom, OT_Close);
    layout->addLayout(bottom);

    // Setting a row in code does not emit itemClicked, so ListClicked can clear the other list
    // without being called for it.
    connect(m_ui.PrivateList, &QListWidget::itemClicked, this, [this] { ListClicked(m_ui.PrivateList); });
    connect(m_ui.GlobalList, &QListWidget::itemClicked, this, [this] { ListClicked(m_ui.GlobalList); });
    connect(m_ui.SaveRights, &QPushButton::clicked, this, [this] { SaveRightsClick(); });
    connect(m_ui.AsStandard, &QPushButton::clicked, this, [this] { AsStandardClick(); });
    connect(m_ui.ToGlobal, &QPushButton::clicked, this, [this] { ToGlobalClick(); });
    connect(m_ui.ToPrivate, &QPushButton::clicked, this, [this] { ToPrivateClick(); });
    connect(m_ui.New, &QPushButton::clicked, this, [this] { NewClick(); });
    connect(m_ui.Edit, &QPushButton::clicked, this, [this] { EditClick(); });
    connect(m_ui.Delete, &QPushButton::clicked, this, [this] { DeleteClick(); });
    // Closing stores nothing: rights are saved by their own button, and list changes are already
    // written.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void TNetOptionsDlg::Refill()
{
    const auto vars = RightVariables();
    for (int i = 0; i < 4; ++i)
        m_ui.Rights[i]->setChecked(*vars[i]);
    // The calls to setChecked above emit no clicked signal, so the dependent boxes are brought in
    // line here; -1 stands for no particular box.
    RightsChanged(-1);
    if (QAbstractButton* b = m_ui.Place->button(Settings().UserOptFileInExeDir ? 1 : 0))
        b->setChecked(true);

    TMyIniFile& ini = m_host.OptionsIniFile();
    StandardMenuIndex = ini.LoadStandardMenuIndex();
    // Without a per-user file the call fails but still empties the keys, which leaves the private
    // list empty.
    ini.LoadMenuConfigKeys(true, m_privKeys);
    ini.LoadMenuConfigKeys(false, m_globKeys);
    m_ui.PrivateList->clear();
    for (const QString& key : m_privKeys)
        m_ui.PrivateList->addItem(ini.LoadMenuConfigName(key));
    m_ui.GlobalList->clear();
    // This entry has no key and takes row 0, so m_globKeys[i] stands in row i + 1.
    m_ui.GlobalList->addItem(OptionsText(OT_StandardEntry));
    for (const QString& key : m_globKeys)
        m_ui.GlobalList->addItem(ini.LoadMenuConfigName(key));
    // The standard configuration is stored by its key number: its entry is found by key.
    if (StandardMenuIndex == 0)
        m_ui.GlobalList->setCurrentRow(0);
    // With the number 7 and the keys P02 and P07 row 2 is marked. A number without a key, or -1
    // for an INI that is not writable, marks none.
    for (int i = 0; i < m_globKeys.size(); ++i)
        if (StandardMenuIndex > 0 && ProfileNumFromKey(m_globKeys[i]) == StandardMenuIndex)
            m_ui.GlobalList->setCurrentRow(i + 1);
    // No list is the sender, so both move buttons stay off until the user clicks a row; the others
    // follow the rows just set.
    ListClicked(nullptr);
}

void TNetOptionsDlg::ListClicked(QListWidget* sender)
{
    m_ui.ToGlobal->setEnabled(false);
    m_ui.ToPrivate->setEnabled(false);
    if (sender == m_ui.PrivateList && m_ui.PrivateList->currentRow() >= 0) {
        m_ui.ToGlobal->setEnabled(true);
        // At most one list keeps a current row after a click, so the buttons below act on an
        // unambiguous choice.
        m_ui.GlobalList->setCurrentRow(-1);
    } else if (sender == m_ui.GlobalList && m_ui.GlobalList->currentRow() >= 0) {
        // Row 0 is the standard entry, which has no key to move.
        m_ui.ToPrivate->setEnabled(m_ui.GlobalList->currentRow() > 0);
        m_ui.PrivateList->setCurrentRow(-1);
    }
    const int global = m_ui.GlobalList->currentRow();
    const int globalNum = global > 0 ? ProfileNumFromKey(m_globKeys.value(global - 1)) : 0;
    // Off for the configuration that is the standard already: with 7 stored, the row of P07 gives
    // 7 and turns it off, while row 0 gives 0 and leaves it on.
    m_ui.AsStandard->setEnabled(global >= 0 && globalNum != StandardMenuIndex);
    const bool privat = m_ui.PrivateList->currentRow() >= 0;
    m_ui.Edit->setEnabled(privat);
    m_ui.Delete->setEnabled(privat);
}

void TNetOptionsDlg::RightsChanged(int which)
{
    auto& r = m_ui.Rights;
    // Without the right to edit options the other three make no sense here: they are cleared and
    // locked. With it all three are unlocked, and the part below may lock EditMenues again.
    if (which == EditOptions || which < 0) {
        const bool on = r[EditOptions]->isChecked();
        for (int i : {SaveOptions, ChooseMenu, EditMenues}) {
            if (!on)
                r[i]->setChecked(false);
            r[i]->setEnabled(on);
        }
        if (!on)
            return;
    }
    // Editing menus needs both saving and choosing. Clearing one of them also clears EditMenues,
    // and ticking it again unlocks the box but does not bring its tick back.
    const bool both = r[SaveOptions]->isChecked() && r[ChooseMenu]->isChecked();
    if (!both)
        r[EditMenues]->setChecked(false);
    r[EditMenues]->setEnabled(both);
}

void TNetOptionsDlg::SaveRightsClick()
{
    // Locked boxes are stored too; RightsChanged has cleared them, so they give false.
    const auto vars = RightVariables();
    for (int i = 0; i < 4; ++i)
        *vars[i] = m_ui.Rights[i]->isChecked();
    Settings().UserOptFileInExeDir = m_ui.Place->checkedId() == 1;
    if (m_host.OptionsIniFile().SaveNetOptions())
        Ui().ShowInfo(OptionsText(OT_WrittenToIni));
    else
        Ui().ShowError(OptionsText(OT_NetNotSaved));
}

void TNetOptionsDlg::AsStandardClick()
{
    const int row = m_ui.GlobalList->currentRow();
    if (row < 0)
        return;
    // The configuration's number, not its place in the list: places shift when keys move.
    const int number = row == 0 ? 0 : ProfileNumFromKey(m_globKeys.value(row - 1));
    if (m_host.OptionsIniFile().SaveStandardMenuIndex(number))
        Ui().ShowInfo(OptionsText(OT_WrittenToIni));
    else
        Ui().ShowError(OptionsText(OT_StandardNotEntered));
    // Reads the stored number again, so that AsStandard goes off for the new standard.
    Refill();
}

QString TNetOptionsDlg::SelectedPrivateKey() const
{
    // Without a current row the index is -1, for which value gives an empty key; callers test for
    // that or pass it on to ShiftMenuConfig, which refuses it.
    return m_privKeys.value(m_ui.PrivateList->currentRow());
}

void TNetOptionsDlg::ToGlobalClick()
{
    TMyIniFile& ini = m_host.OptionsIniFile();
    // Asked beforehand to give a full list its own message, as the move itself reports a bare
    // false.
    if (ini.GetNewKeyStr(false).isEmpty())
        Ui().ShowError(OptionsText(OT_GlobalListFull));
    else if (!ini.ShiftToGlobalMenuList(SelectedPrivateKey()))
        Ui().ShowError(OptionsText(OT_NotToGlobal));
    Refill();
}

void TNetOptionsDlg::ToPrivateClick()
{
    const int row = m_ui.GlobalList->currentRow();
    if (row <= 0)
        return;
    if (!m_host.OptionsIniFile().ShiftToPrivatMenuList(m_globKeys.value(row - 1)))
        Ui().ShowError(OptionsText(OT_NotToPrivate));
    Refill();
}

bool TNetOptionsDlg::RunEditor(const QString& key)
{
    TEditMenuConfigWin editor(m_host.OptionsIniFile(), this);
    editor.LoadCfgData(key);
    // Only an accepted editor gives true, so NewClick and EditClick leave the lists alone after a
    // cancel.
    return m_host.RunModal(editor) == QDialog::Accepted;
}

void TNetOptionsDlg::NewClick()
{
    const QString key = m_host.OptionsIniFile().GetNewKeyStr(true);
    // Private keys have no upper limit, so an empty key can only mean that there is no per-user
    // file.
    if (key.isEmpty()) {
        Ui().ShowError(OptionsText(OT_NoPrivateFile));
        return;
    }
    if (RunEditor(key))
        Refill();
}

void TNetOptionsDlg::EditClick()
{
    const QString key = SelectedPrivateKey();
    if (!key.isEmpty() && RunEditor(key))
        Refill();
}

void TNetOptionsDlg::DeleteClick()
{
    const QString key = SelectedPrivateKey();
    // The key comes from the per-user INI, where KillMenuConfig looks first, so a global
    // configuration of the same key is not touched.
    if (!key.isEmpty() && !m_host.OptionsIniFile().KillMenuConfig(key))
        Ui().ShowError(OptionsText(OT_MenuCfgNotDeleted));
    Refill();
}

} // namespace planora
