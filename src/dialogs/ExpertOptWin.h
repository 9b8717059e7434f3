#pragma once
// TExpertOptWin: the current drawing's update strategy in drag mode and whether recursive
// functions are allowed. "Änderung übernehmen" is enabled only once something differs.
#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QPushButton;

namespace planora {

class TOptionsHost;

class TExpertOptWin : public QDialog {
public:
    explicit TExpertOptWin(TOptionsHost& host, QWidget* parent = nullptr);

    // "Änderung übernehmen": the changed values are taken (a new strategy is announced); OK.
    void TakeClick();

    [[nodiscard]] QButtonGroup* Strategy() const noexcept { return m_strategy; }
    [[nodiscard]] QCheckBox* Recursion() const noexcept { return m_recursion; }
    [[nodiscard]] QPushButton* TakeButton() const noexcept { return m_take; }

private:
    void Changed();

    TOptionsHost& m_host;
    int ActStrat = 0;
    bool ActRecurs = false;
    QButtonGroup* m_strategy = nullptr;
    QCheckBox* m_recursion = nullptr;
    QPushButton* m_take = nullptr;
};

} // namespace planora
