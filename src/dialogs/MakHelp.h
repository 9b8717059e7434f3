#pragma once
// The three small windows of macro and locus recording: TMakHelpDlg asks for a new macro's name
// and description, TMakHelpWin shows the description of the running macro, and the floating
// TOkayButton ends the current collecting step. They reach the main window only through
// TMakHelpHost, which the window implements.
#include <QDialog>
#include <QPoint>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace planora {

// What the macro windows need of the main window.
class TMakHelpHost {
public:
    virtual ~TMakHelpHost() = default;
    // The locus recording's state (2: choosing the driving points of several loci).
    [[nodiscard]] virtual int MakLocusRecState() const = 0;
    // Above 0 while a macro is recorded.
    [[nodiscard]] virtual int MakMacroState() const = 0;
    // Ends the choosing of the driving points.
    virtual void MakRecordTraceClick() = 0;
    // Moves macro recording to state.
    virtual void MakSetNewMakroMode(int state) = 0;
    // The window's key handler (key code as in the form's key events, shift state Shift 1,
    // Alt 2, Ctrl 4).
    virtual void MakFormKeyDown(int key, int shiftState) = 0;
    // The name and help text of the macro with the window's current macro index.
    [[nodiscard]] virtual QString MakCurrentMacroName() const = 0;
    [[nodiscard]] virtual QString MakCurrentMacroHelpText() const = 0;
    // The main window's upper-left corner on the screen.
    [[nodiscard]] virtual QPoint MakWindowTopLeft() const = 0;
};

// The inner margin of the memos of both macro windows.
void SetMemoMargin(QPlainTextEdit& memo);

class TMakHelpDlg : public QDialog {
public:
    explicit TMakHelpDlg(QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* Edit1() const noexcept { return m_edit; }
    [[nodiscard]] QPlainTextEdit* Memo1() const noexcept { return m_memo; }
    [[nodiscard]] QPushButton* Okay() const noexcept { return m_okay; }
    [[nodiscard]] QPushButton* Abbrechen() const noexcept { return m_cancel; }

    void OkayClick() { accept(); }
    void AbbrechenClick() { reject(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLineEdit* m_edit = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_okay = nullptr;
    QPushButton* m_cancel = nullptr;
};

class TMakHelpWin : public QDialog {
public:
    TMakHelpWin(TMakHelpHost& host, QWidget* parent = nullptr);

    [[nodiscard]] QPlainTextEdit* Memo1() const noexcept { return m_memo; }
    [[nodiscard]] QPushButton* Okay() const noexcept { return m_okay; }

    static constexpr int HelpContext = 140;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMakHelpHost& m_host;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_okay = nullptr;
};

class TOkayButton : public QDialog {
public:
    TOkayButton(TMakHelpHost& host, QWidget* parent = nullptr);

    [[nodiscard]] QPushButton* OkayBtn() const noexcept { return m_button; }

    void OkayBtnClick();
    // True when the key went to the main window (Esc); other keys act on the button.
    bool OkayBtnKeyDown(int key, int shiftState);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A close while a recording runs leaves the button: it goes with the step it ends.
    void closeEvent(QCloseEvent* event) override;

private:
    TMakHelpHost& m_host;
    QPushButton* m_button = nullptr;
};

} // namespace planora
