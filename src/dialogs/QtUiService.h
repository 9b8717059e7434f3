#pragma once
// The Qt Widgets implementation of UiService for the editor and the viewer: message boxes with
// German buttons and help, file and colour dialogs, the beep, the hourglass and the HTML help
// beside the program.
#include "platform/UiService.h"

#include <QPointer>
#include <QWidget>

namespace planora {

class QtUiService : public UiService {
public:
    // parent: the window the dialogs are modal to (may be null). helpFolder: the folder of the
    // HTML help, one page "<context>.html" per help context and "index.html"; empty means the
    // folder "help" beside the program.
    explicit QtUiService(QWidget* parent = nullptr, QString helpFolder = {});

    void SetParentWindow(QWidget* parent) { m_parent = parent; }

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

    // The page shown for a help context: "<context>.html", else "index.html" of the help folder;
    // empty when neither exists.
    [[nodiscard]] QString HelpPagePath(int helpContext) const;

private:
    QPointer<QWidget> m_parent;
    QString m_helpFolder;
    int m_busyDepth = 0;

    bool RunFileDialog(FileDialogRequest& request, bool save);
};

} // namespace planora
