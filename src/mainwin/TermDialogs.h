#pragma once
// The editor's term dialogs (value, coordinate, term-edit and length dialogs), created once and
// kept for the window's lifetime, and the window's side of their protocol: the open dialog
// (ActiveTermWin) that takes object clicks into its term, the dialogs that commands open before
// their inputs are picked, and the results that arrive as window messages.
#include "dialogs/TermForm.h"
#include "mainwin/shared/ToolButtonTable.h"
#include "platform/HostMessages.h"

#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace planora {

class THauptfenster;
class TGeoObj;
class TKonstEingabeDlg;
class TKoordEingabeDlg;
class TTermEditDlg;
class TWertEingabeDlg;

class TTermDialogs : public TTermFormHost {
public:
    explicit TTermDialogs(THauptfenster& window);
    ~TTermDialogs() override;
    TTermDialogs(const TTermDialogs&) = delete;
    TTermDialogs& operator=(const TTermDialogs&) = delete;

    // A term dialog is open and waits for object clicks (ActiveTermWin set).
    [[nodiscard]] bool TermDialogWaiting() const;
    // The object is added to the open dialog's term (AddObj2Term).
    void AddObjToTerm(TGeoObj& obj);
    void Focus();
    // The open dialog is hidden and forgotten.
    void CloseActiveTermWin();
    // Opens the dialog that cmd starts with (the value is asked before the inputs are picked);
    // false when cmd opens none. sender is the tool button that started it (None for a menu).
    bool StartCommand(int cmd, TSpBtn sender = TSpBtn::None);
    // A dialog's result or a context command that opens a dialog, arriving as a window message;
    // true when it was one.
    bool HandleMessage(unsigned msg, MsgParam wParam, MsgParam lParam);

    [[nodiscard]] TWertEingabeDlg& WertEingabe() const { return *m_wertEingabe; }
    [[nodiscard]] TKoordEingabeDlg& KoordEingabe() const { return *m_koordEingabe; }
    [[nodiscard]] TTermEditDlg& TermEdit() const { return *m_termEdit; }
    [[nodiscard]] TKonstEingabeDlg& KonstEingabe() const { return *m_konstEingabe; }
    // Runs the length dialog modally and answers whether it closed with OK (tests may replace it).
    std::function<bool(TKonstEingabeDlg&)> RunLengthDialog;

    // --- TTermFormHost ---
    [[nodiscard]] TGeoObjListe* HostDrawing() override;
    [[nodiscard]] TTermForm* ActiveTermWin() const override { return m_active.data(); }
    void SetActiveTermWin(TTermForm* form) override { m_active = form; }
    [[nodiscard]] int Modus() const override;
    [[nodiscard]] TGeoObj* ActPopupObj() override;
    [[nodiscard]] TObjPtrList& Start() override;
    [[nodiscard]] const TCommandTable& CommandTable() override;
    [[nodiscard]] QString LastValueWStr(int index) const override;
    void SetLastValueWStr(int index, const QString& text) override;
    void ShowMyHint(int hintId) override;
    void SetAutoRepeat(bool on) override;
    void Reset2DragMode() override;
    void RepaintDrawing() override;
    [[nodiscard]] double& TPt() override;
    [[nodiscard]] HostWindow* MainWindowHandle() override;

private:
    void OpenValueDialog(int cmd, TSpBtn sender, int hintId, const QString& caption, const QString& text);
    void ShowModeless(TTermForm& dialog);
    void StartFixedSegment(TSpBtn sender);
    // Results and context commands.
    void CreateCoordPoint();
    bool EditCoordsCommand(MsgParam lParam);
    // The radius of a circle with a term radius (65) or the angle of a line at an angle (66).
    bool EditTermValueCommand(int cmd, MsgParam lParam);
    bool EditSegmentLengthCommand();
    bool EditTermCommand();
    void EnableDialogCommands();

    THauptfenster& m_window;
    // A dialog that frees itself on closing is forgotten with it.
    QPointer<TTermForm> m_active;
    // Elements 1 to 5 of LastValueWStr (element 0 is the executor's, which the commands read).
    std::array<QString, 5> m_moreValues;
    bool m_closing = false;
    std::unique_ptr<TWertEingabeDlg> m_wertEingabe;
    std::unique_ptr<TKoordEingabeDlg> m_koordEingabe;
    std::unique_ptr<TTermEditDlg> m_termEdit;
    std::unique_ptr<TKonstEingabeDlg> m_konstEingabe;
};

} // namespace planora
