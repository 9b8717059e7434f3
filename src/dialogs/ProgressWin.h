#pragma once
// The window of long work (platform/LongWork.h): what runs, a bar and "Abbrechen". Esc, the
// button and the window's close box do not close it: they stop the work, whose end closes it.
// While it is shown no other window of the program takes input (what the user types or clicks
// there is dropped); a request to close another window (its close box, the window manager's close)
// stops the work too, and that window is closed once the work has ended.
#include <QDialog>
#include <QPointer>
#include <QWindow>

#include <vector>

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
    // The windows whose close was asked while the work ran, to be closed after it.
    [[nodiscard]] const std::vector<QPointer<QWindow>>& CloseRequests() const noexcept { return m_closeRequests; }

    QLabel* Label = nullptr;
    QProgressBar* Bar = nullptr;
    QPushButton* CancelBtn = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_stopped = false;
    std::vector<QPointer<QWindow>> m_closeRequests;
    // Whether watched is this window or a part of it (its native window, a button).
    [[nodiscard]] bool IsOwn(const QObject* watched) const;
};

} // namespace planora
