#pragma once
// The window of long work (platform/LongWork.h): what runs, a bar and "Abbrechen". Esc, the
// button and the window's close box do not close it: they stop the work, whose end closes it.
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

namespace planora {

class TProgressWin : public QDialog {
public:
    TProgressWin(const QString& label, QWidget* owner);

    // done of total; a total of 0 or less shows a bar without end.
    void SetProgress(long long done, long long total);
    [[nodiscard]] bool Stopped() const noexcept { return m_stopped; }

    QLabel* Label = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool m_stopped = false;
};

} // namespace planora
