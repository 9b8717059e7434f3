#pragma once
// TNetOptionsDlg ("Netzwerk-Einstellungen"): the administrator's dialog for the user rights, the
// place of the per-user INI and the private and global menu configurations. Its lists are
// rebuilt from the INI files after every action.
#include <QDialog>
#include <QStringList>

#include <array>

class QButtonGroup;
class QCheckBox;
class QListWidget;
class QPushButton;

namespace planora {

class TOptionsHost;

class TNetOptionsDlg : public QDialog {
public:
    explicit TNetOptionsDlg(TOptionsHost& host, QWidget* parent = nullptr);

    // Rights, placement, the standard configuration and both lists from the files.
    void Refill();

    void SaveRightsClick();
    void AsStandardClick();
    void ToGlobalClick();
    void ToPrivateClick();
    void NewClick();
    void EditClick();
    void DeleteClick();

    struct Controls {
        // CanEditOptions, CanSaveOptions, CanChooseMenu, CanEditMenues
        std::array<QCheckBox*, 4> Rights{};
        QButtonGroup* Place = nullptr;
        QPushButton* SaveRights = nullptr;
        QListWidget* PrivateList = nullptr;
        QListWidget* GlobalList = nullptr;
        QPushButton* ToGlobal = nullptr;
        QPushButton* ToPrivate = nullptr;
        QPushButton* New = nullptr;
        QPushButton* Edit = nullptr;
        QPushButton* Delete = nullptr;
        QPushButton* AsStandard = nullptr;
    };
    [[nodiscard]] const Controls& Widgets() const noexcept { return m_ui; }
    [[nodiscard]] const QStringList& PrivKeyList() const noexcept { return m_privKeys; }
    [[nodiscard]] const QStringList& GlobKeyList() const noexcept { return m_globKeys; }

private:
    void Build();
    void ListClicked(QListWidget* sender);
    void RightsChanged(int which);
    // Runs the configuration editor for key; true on OK.
    bool RunEditor(const QString& key);
    [[nodiscard]] QString SelectedPrivateKey() const;

    TOptionsHost& m_host;
    Controls m_ui;
    QStringList m_privKeys;
    QStringList m_globKeys;
    int StandardMenuIndex = 0;
};

} // namespace planora
