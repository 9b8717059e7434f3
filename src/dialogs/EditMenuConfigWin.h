#pragma once
// TEditMenuConfigWin ("Menükonfiguration bearbeiten"): the name and the disabled commands of one
// private menu configuration, the commands as a checkable list in three columns.
#include <QDialog>
#include <QString>

#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace planora {

class TMyIniFile;

class TEditMenuConfigWin : public QDialog {
public:
    explicit TEditMenuConfigWin(TMyIniFile& ini, QWidget* parent = nullptr);

    // Prepares the editor for key: its name and checked commands, or a proposed name.
    void LoadCfgData(const QString& newKey);
    // "Speichern": writes the configuration into the per-user INI and closes with OK; an empty
    // name or a failed write is reported and the editor stays open.
    void SaveClick();

    [[nodiscard]] const QString& Key() const noexcept { return m_key; }
    [[nodiscard]] QLineEdit* NameEdit() const noexcept { return m_name; }
    // Parallel to MenuCfgCommandCodes().
    [[nodiscard]] const std::vector<QCheckBox*>& Items() const noexcept { return m_items; }
    [[nodiscard]] QPushButton* SaveButton() const noexcept { return m_save; }

private:
    [[nodiscard]] QString CheckedData() const;

    TMyIniFile& m_ini;
    QString m_key;
    QLineEdit* m_name = nullptr;
    std::vector<QCheckBox*> m_items;
    QPushButton* m_save = nullptr;
};

} // namespace planora
