#pragma once
// The Qt Widgets implementation of UiService for the editor and the viewer: message boxes with
// German buttons and help, file and colour dialogs, the beep, the hourglass and the HTML help
// that ships with the program, shown in the help window; and the progress window of long work.
#include "platform/LongWork.h"
#include "platform/UiService.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace planora {

class THelpKeyFilter;
class THelpWindow;
class TProgressWin;
class TSelectDlg;

// Long work shows its window once it has run this long, and then lets the window's events run
// about this often.
inline constexpr int ProgressWindowDelayMs = 1000;
inline constexpr int ProgressEventsEveryMs = 40;

// The folder of the help that ships with the program: "help" beside it, or, installed, in
// ../share/planora/help.
[[nodiscard]] QString ShippedHelpFolder(const QString& programDir);

class QtUiService : public UiService, public TProgressService {
public:
    // parent: the window the dialogs are modal to (may be null). helpFolder: the folder of the
    // HTML help, one page "<context>.html" per help context and the contents "index.html"; empty
    // means the shipped help (ShippedHelpFolder of the program's folder).
    explicit QtUiService(QWidget* parent = nullptr, QString helpFolder = {});
    ~QtUiService() override;

    void SetParentWindow(QWidget* parent) { m_parent = parent; }
    // The picker the window keeps; without one each pick makes its own.
    void SetSelectDialog(TSelectDlg* dialog);

    ModalResult ShowMessage(const MessageBoxRequest& request) override;
    bool OpenFileDialog(FileDialogRequest& request) override;
    bool SaveFileDialog(FileDialogRequest& request) override;
    bool ChooseColour(std::uint32_t& colour) override;
    void Beep() override;
    void BeginBusy() override;
    void EndBusy() override;
    [[nodiscard]] bool IsBusy() const override { return m_busyDepth > 0; }
    void ShowHelp(int helpContext) override;
    int PickFromList(const PickListRequest& request) override;
    bool PrinterSetup(PrinterSetupRequest& request) override;
    void BeginProgress(const QString& label) override;
    [[nodiscard]] bool ProgressStep(long long done, long long total) override;
    void EndProgress() override;
    // The progress window while it is shown, else null.
    [[nodiscard]] TProgressWin* ProgressWindow() const;

    // The page shown for a help context: "<context>.html", else "index.html" of the help folder;
    // empty when neither exists.
    [[nodiscard]] QString HelpPagePath(int helpContext) const;
    // The help window once a page has been shown, else null.
    [[nodiscard]] THelpWindow* HelpWindow() const;

private:
    // The window a box opens over and gives the keyboard back to: the active one, else the parent.
    [[nodiscard]] QWidget* OwnerWindow() const;

    QPointer<QWidget> m_parent;
    QPointer<TSelectDlg> m_selectDlg;
    QString m_helpFolder;
    int m_busyDepth = 0;
    // A window of the parent's, so that it goes with it; the service frees one without a parent.
    QPointer<THelpWindow> m_helpWindow;
    // F1 in a window that names its help context (the "helpContext" property) shows that topic.
    std::unique_ptr<THelpKeyFilter> m_helpKeys;
    // Every window of the program as wide as its title (DialogTitle.h).
    std::unique_ptr<QObject> m_titleKeeper;

    // The running long work: its label, its clock and the window once it is shown.
    QString m_progressLabel;
    QElapsedTimer m_progressClock;
    qint64 m_progressEventsAt = 0;
    QPointer<TProgressWin> m_progressWin;
    bool m_progressCursor = false;

    bool RunFileDialog(FileDialogRequest& request, bool save);
};

} // namespace planora
