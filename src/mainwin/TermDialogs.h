#pragma once
// The editor's term dialogs (value, coordinate, term-edit and length dialogs), created once and
// kept for the window's lifetime, and the window's side of their protocol: the open dialog
// (ActiveTermWin) that takes object clicks into its term, the dialogs that commands open before
// their inputs are picked, and the results that arrive as window messages.
#include "platform/HostMessages.h"

namespace planora {

class THauptfenster;
class TGeoObj;

class TTermDialogs {
public:
    explicit TTermDialogs(THauptfenster& window);
    ~TTermDialogs();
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
    // false when cmd opens none.
    bool StartCommand(int cmd);
    // A dialog's result arriving as a window message; true when it was one.
    bool HandleMessage(unsigned msg, MsgParam wParam, MsgParam lParam);

private:
    THauptfenster& m_window;
};

} // namespace planora
