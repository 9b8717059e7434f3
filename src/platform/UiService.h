#pragma once
// Everything the engine asks of the user goes through UiService: message boxes, file and colour
// dialogs, the error beep, the hourglass and the help. The programs install the Qt implementation
// (dialogs/QtUiService); tests install ScriptedUiService with the answers queued in advance.
// Ui() is the stand-in of the platform's global dialog functions.
#include <QFlags>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace planora {

// The help context of the help's contents page (the menu item "Inhaltsverzeichnis").
inline constexpr int HelpContentsContext = 1220;

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };

enum class MsgDlgBtn : unsigned {
    Yes = 0x001,
    No = 0x002,
    OK = 0x004,
    Cancel = 0x008,
    Abort = 0x010,
    Retry = 0x020,
    Ignore = 0x040,
    All = 0x080,
    NoToAll = 0x100,
    YesToAll = 0x200,
    Help = 0x400,
};
Q_DECLARE_FLAGS(MsgDlgButtons, MsgDlgBtn)
Q_DECLARE_OPERATORS_FOR_FLAGS(MsgDlgButtons)

inline constexpr MsgDlgButtons MbOK{MsgDlgBtn::OK};
inline constexpr MsgDlgButtons MbOKCancel = MsgDlgBtn::OK | MsgDlgBtn::Cancel;
inline constexpr MsgDlgButtons MbYesNo = MsgDlgBtn::Yes | MsgDlgBtn::No;
inline constexpr MsgDlgButtons MbYesNoCancel = MsgDlgBtn::Yes | MsgDlgBtn::No | MsgDlgBtn::Cancel;

// The answer of a modal box or dialog; the numbers are fixed, as dialogs also end with them as
// QDialog result codes (done(int(ModalResult::Yes))).
enum class ModalResult {
    None = 0, OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7,
    All = 8, NoToAll = 9, YesToAll = 10,
};

struct MessageBoxRequest {
    MsgDlgType type = MsgDlgType::Information;
    QString text;                  // German, with its "\r\n" line breaks
    QString caption;               // empty: the program's title
    MsgDlgButtons buttons = MbOK;
    int helpContext = 0;           // 0: no help button action
    ModalResult defaultButton = ModalResult::None;  // None: the first button
};

enum class FileDialogOption : unsigned {
    // The command asks before it replaces a file (MayReplaceFile), on the name it writes: the
    // dialog itself never asks, as that name may still get its extension after the dialog.
    OverwritePrompt = 0x01,
    HideReadOnly = 0x02,
    PathMustExist = 0x04,
    FileMustExist = 0x08,
    EnableSizing = 0x10,
    // An open dialog where several existing files may be chosen; fileName holds them one a line.
    AllowMultiSelect = 0x20,
};
Q_DECLARE_FLAGS(FileDialogOptions, FileDialogOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(FileDialogOptions)

// A file dialog as the caller keeps it between uses (title, filter, folder, last name). On a
// confirmed dialog fileName and filterIndex hold the choice.
struct FileDialogRequest {
    QString title;
    QString filter;            // "Geo-Dateien (*.geo, *.geox)|*.geo;*.geox|InterGeo-Dateien (*.i2g)|*.i2g"
    int filterIndex = 1;       // 1-based, as in the filter text
    QString initialDir;
    QString fileName;
    QString defaultExt;        // without dot, appended when the chosen name has none
    FileDialogOptions options;
    int helpContext = 0;
};

// The picker of objects under the mouse (or of macros): its caption, the entries in order and the
// screen point its upper-left corner goes to (the window is kept on the desktop).
enum class PickListKind { Objects, Macros };
struct PickListRequest {
    PickListKind kind = PickListKind::Objects;   // gives the caption
    QStringList items;
    QPoint position;           // screen coordinates
};

// The printer set-up dialog: the printers to choose from, the chosen one (index, -1 for output to a
// PDF file) and the page orientation; on a confirmed dialog printerIndex and landscape hold the choice.
struct PrinterSetupRequest {
    QStringList printers;
    int printerIndex = -1;
    bool landscape = false;
    // The file a PDF output goes to: in, the current one; out, the one chosen (index -1).
    QString outputFile;
};

// One entry of a "description|patterns|..." filter text.
struct FileFilterEntry {
    QString description;       // "Geo-Dateien (*.geo, *.geox)"
    QStringList patterns;      // {"*.geo", "*.geox"}
    bool operator==(const FileFilterEntry&) const = default;
};
// Splits a filter text; an odd last description gets the pattern "*".
[[nodiscard]] std::vector<FileFilterEntry> ParseFileFilter(const QString& filter);
// The filter as Qt's name filters ("Geo-Dateien (*.geo, *.geox) (*.geo *.geox)").
[[nodiscard]] QStringList FileFilterToQtFilters(const QString& filter);

class UiService {
public:
    virtual ~UiService() = default;

    virtual ModalResult ShowMessage(const MessageBoxRequest& request) = 0;
    // True when the user confirmed; request.fileName and request.filterIndex then hold the choice.
    virtual bool OpenFileDialog(FileDialogRequest& request) = 0;
    virtual bool SaveFileDialog(FileDialogRequest& request) = 0;
    // colour is 0x00BBGGRR in and out; unchanged when the user cancels.
    virtual bool ChooseColour(std::uint32_t& colour) = 0;
    virtual void Beep() = 0;
    // Hourglass: nested BeginBusy/EndBusy pairs; prefer BusyCursor.
    virtual void BeginBusy() = 0;
    virtual void EndBusy() = 0;
    [[nodiscard]] virtual bool IsBusy() const = 0;
    // Opens the help page of a help context.
    virtual void ShowHelp(int helpContext) = 0;
    // The picker: the index of the chosen entry, or -1 when it was cancelled.
    virtual int PickFromList(const PickListRequest& request) = 0;
    // The printer set-up dialog; true when the user confirmed.
    virtual bool PrinterSetup(PrinterSetupRequest& request) = 0;

    // Short forms of ShowMessage.
    ModalResult MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons,
                           int helpContext = 0);
    void ShowInfo(const QString& text, int helpContext = 0);
    void ShowWarning(const QString& text, int helpContext = 0);
    void ShowError(const QString& text, int helpContext = 0);
    // A confirmation with Yes and No; true for Yes.
    [[nodiscard]] bool Confirm(const QString& text, int helpContext = 0);
};

// Whether a file may be written at path: true when nothing is there, else the user's answer to
// the question whether the existing file is to be replaced (Yes, No; No is the default). Every
// save and export asks here, on the name it will write, before it writes anything.
[[nodiscard]] bool MayReplaceFile(const QString& path);

// The process's UiService. Until SetUi installs one, a strict ScriptedUiService answers (with no
// queued answers, so any box fails loudly).
[[nodiscard]] UiService& Ui();
// Installs service (not owned; nullptr restores the default).
void SetUi(UiService* service);
// Whether a service was installed (SetUi or a guard), so a library can keep its host's service.
[[nodiscard]] bool UiInstalled();

// Installs a service for one scope and restores the previous one.
class UiServiceGuard {
public:
    explicit UiServiceGuard(UiService& service);
    ~UiServiceGuard();
    UiServiceGuard(const UiServiceGuard&) = delete;
    UiServiceGuard& operator=(const UiServiceGuard&) = delete;

private:
    UiService* m_previous;
};

// Hourglass for one scope.
class BusyCursor {
public:
    explicit BusyCursor(UiService& ui = Ui()) : m_ui(ui) { m_ui.BeginBusy(); }
    ~BusyCursor() { m_ui.EndBusy(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    UiService& m_ui;
};

// Thrown by ScriptedUiService for a call the test did not expect. Deliberately not a
// PlanoraError, so that the catch-alls of event handlers do not swallow it into another box.
class UnexpectedUiCall : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Test double: answers are queued in advance and used in order; every call is recorded. A call
// that needs an answer when none of its kind is next in the queue fails loudly: the failure
// handler runs (default: throw UnexpectedUiCall). Beep, hourglass and help need no answer.
class ScriptedUiService : public UiService {
public:
    enum class CallKind { Message, OpenFile, SaveFile, Colour, Beep, BeginBusy, EndBusy, Help, Pick, PrinterSetup };
    struct Call {
        explicit Call(CallKind k) : kind(k) {}
        CallKind kind;
        MessageBoxRequest message;     // Message
        FileDialogRequest file;        // OpenFile, SaveFile (as passed in)
        std::uint32_t colour = 0;      // Colour (as passed in)
        int helpContext = 0;           // Help
        PickListRequest pick;          // Pick
        PrinterSetupRequest printer;   // PrinterSetup (as passed in)
    };

    // Queue answers.
    void ExpectMessage(ModalResult answer);
    // Confirms the next file dialog with this name (and filter index; 0 keeps the request's).
    void ExpectOpenFile(const QString& fileName, int filterIndex = 0);
    void ExpectSaveFile(const QString& fileName, int filterIndex = 0);
    void ExpectFileDialogCancel();     // the next open or save dialog is cancelled
    void ExpectColour(std::uint32_t colour);
    void ExpectColourCancel();
    // The next picker chooses the entry index (0-based), or is cancelled.
    void ExpectPick(int index);
    void ExpectPickCancel();
    // The next printer set-up dialog chooses this printer and orientation, or is cancelled.
    void ExpectPrinterSetup(int printerIndex, bool landscape, const QString& outputFile = {});
    void ExpectPrinterSetupCancel();

    [[nodiscard]] const std::vector<Call>& Calls() const noexcept { return m_calls; }
    [[nodiscard]] std::vector<Call> CallsOf(CallKind kind) const;
    [[nodiscard]] std::vector<MessageBoxRequest> Messages() const;
    [[nodiscard]] int BeepCount() const;
    // Answers still queued (a test usually expects none at its end).
    [[nodiscard]] int PendingAnswers() const noexcept { return static_cast<int>(m_answers.size()); }
    // Descriptions of the unexpected calls so far (also those a catch-all swallowed).
    [[nodiscard]] const QStringList& Failures() const noexcept { return m_failures; }
    void Reset();
    // Replaces the failure reaction (e.g. with ADD_FAILURE in a test); it gets the description.
    // When it returns, the call answers Cancel / false.
    void SetFailureHandler(std::function<void(const QString&)> handler);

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

private:
    enum class AnswerKind { Message, File, OpenFile, SaveFile, Colour, Pick, PrinterSetup };
    struct Answer {
        explicit Answer(AnswerKind k = AnswerKind::Message) : kind(k) {}
        AnswerKind kind;
        bool confirmed = true;
        ModalResult result = ModalResult::None;
        QString fileName;
        int filterIndex = 0;
        std::uint32_t colour = 0;
        int index = -1;
        bool landscape = false;
    };
    std::deque<Answer> m_answers;
    std::vector<Call> m_calls;
    int m_busyDepth = 0;
    std::function<void(const QString&)> m_onFailure;
    QStringList m_failures;

    bool TakeAnswer(AnswerKind kind, AnswerKind alternative, const QString& what, Answer& out);
    bool FileDialog(CallKind kind, AnswerKind answerKind, FileDialogRequest& request);
    void Fail(const QString& description);
};

} // namespace planora
