/*
 * Lets the options dialog act on the main window through the host interface, while the same object
 * holds the window by reference and owns the dialog.
 */
#pragma once
// The main window as the options dialog sees it (TOptionsHost), and the dialog it keeps.
#include "dialogs/OptionsDlg.h"

#include <memory>

namespace planora {

class THauptfenster;

class TOptionsWiring : public TOptionsHost {
public:
    explicit TOptionsWiring(THauptfenster& window);
    ~TOptionsWiring() override;

    // Dereferences without a check, so m_dialog must be set whenever this is called.
    [[nodiscard]] TOptionsDlg& Dialog() noexcept { return *m_dialog; }

    TMyIniFile& OptionsIniFile() override;
    void DisableCommand(int cmd) override;
    void EnableAllCommands() override;
    void ApplyFatCursors(bool fat) override;
    void SetDrawingStartFont(const QFont& font) override;
    void SetNewLocLineStatus(int status) override;
    int DrawingDragStrategy() override;
    void SetDrawingDragStrategy(int strategy) override;
    QPixmap StylePictureOf(StylePicture kind, int index) override;
    int RunModal(QDialog& dialog) override;

private:
    // Not owned: the window must outlive this object.
    THauptfenster& m_window;
    std::unique_ptr<TOptionsDlg> m_dialog;
};

} // namespace planora
