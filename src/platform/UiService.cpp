#include "platform/UiService.h"

#include "platform/NumberText.h"
#include "platform/PlatformTexts.h"

#include <QDir>
#include <QFileInfo>

namespace planora {

// ---- file filters ----

std::vector<FileFilterEntry> ParseFileFilter(const QString& filter)
{
    std::vector<FileFilterEntry> entries;
    if (filter.isEmpty())
        return entries;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Parts go in pairs of description and patterns: "A|*.a;*.b|B" splits into three, giving A
    // with *.a and *.b, then B at index 2, which has no partner.
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        FileFilterEntry e;
        e.description = parts[i].trimmed();
        if (i + 1 < parts.size())
            for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts))
                if (!p.trimmed().isEmpty())
                    e.patterns << p.trimmed();
        // Also reached when the pattern part is blank or holds only semicolons, so an entry never
        // leaves here without a pattern.
        if (e.patterns.isEmpty())
            e.patterns << QStringLiteral("*");
        entries.push_back(std::move(e));
    }
    return entries;
}

QStringList FileFilterToQtFilters(const QString& filter)
{
    // Qt reads the patterns from the last parenthesised group, so the description may keep its own.
    QStringList filters;
    // A description "Geo" with the patterns *.geo and *.geox becomes "Geo (*.geo *.geox)"; an
    // empty filter gives an empty list.
    for (const FileFilterEntry& e : ParseFileFilter(filter))
        filters << e.description + QStringLiteral(" (") + e.patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    return filters;
}

// ---- UiService short forms ----

ModalResult UiService::MessageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons, int helpContext)
{
    MessageBoxRequest r;
    r.type = type;
    r.text = text;
    r.buttons = buttons;
    r.helpContext = helpContext;
    return ShowMessage(r);
}

void UiService::ShowInfo(const QString& text, int helpContext)
{
    MessageDlg(text, MsgDlgType::Information, MbOK, helpContext);
}

void UiService::ShowWarning(const QString& text, int helpContext)
{
    MessageDlg(text, MsgDlgType::Warning, MbOK, helpContext);
}

void UiService::ShowError(const QString& text, int helpContext)
{
    MessageDlg(text, MsgDlgType::Error, MbOK, helpContext);
}

// Any answer but Yes counts as a refusal, including the Cancel that ScriptedUiService returns
// after a handled failure.
bool UiService::Confirm(const QString& text, int helpContext)
{
    return MessageDlg(text, MsgDlgType::Confirmation, MbYesNo, helpContext) == ModalResult::Yes;
}

bool MayReplaceFile(const QString& path)
{
    // A folder at this path counts as existing too, so it also leads to the question.
    if (!QFileInfo::exists(path))
        return true;
    MessageBoxRequest ask;
    ask.type = MsgDlgType::Confirmation;
    ask.text = Format(PlatformText(PT_REPLACE_FILE), {QDir::toNativeSeparators(path)});
    ask.buttons = MbYesNo;
    ask.defaultButton = ModalResult::No;
    return Ui().ShowMessage(ask) == ModalResult::Yes;
}

// ---- the process's service ----

namespace {
// Holds the pointer in a function-local static, which is ready on first use even from another
// file's static initialisation. It returns a reference so that the setters below can write to it.
UiService*& currentUi()
{
    static UiService* current = nullptr;
    return current;
}

ScriptedUiService& defaultUi()
{
    // One instance serves the whole process, so its recorded calls and failures add up until
    // Reset.
    static ScriptedUiService strict;
    return strict;
}
} // namespace

UiService& Ui()
{
    // Looked up anew on each call. A reference obtained earlier keeps pointing to the old service,
    // which is why a BusyCursor ends on the same service it began on.
    UiService* ui = currentUi();
    return ui ? *ui : defaultUi();
}

// Only the pointer is kept, so the service must stay alive until another one, or nullptr, is
// installed.
void SetUi(UiService* service) { currentUi() = service; }

bool UiInstalled() { return currentUi() != nullptr; }

// The initialiser saves the old pointer before the body overwrites it; the old one may be null,
// which later restores the default.
UiServiceGuard::UiServiceGuard(UiService& service) : m_previous(currentUi()) { currentUi() = &service; }

// Puts back the saved pointer whatever was installed meanwhile, so nested guards must end in
// reverse order and a SetUi inside the scope is undone.
UiServiceGuard::~UiServiceGuard() { currentUi() = m_previous; }

// ---- ScriptedUiService ----

void ScriptedUiService::ExpectMessage(ModalResult answer)
{
    Answer a(AnswerKind::Message);
    a.result = answer;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectOpenFile(const QString& fileName, int filterIndex)
{
    Answer a(AnswerKind::OpenFile);
    a.fileName = fileName;
    a.filterIndex = filterIndex;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectSaveFile(const QString& fileName, int filterIndex)
{
    Answer a(AnswerKind::SaveFile);
    a.fileName = fileName;
    a.filterIndex = filterIndex;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectFileDialogCancel()
{
    // The kind File matches both dialogs, because FileDialog passes it as the alternative;
    // OpenFile and SaveFile answers each fit their own dialog only.
    Answer a(AnswerKind::File);
    a.confirmed = false;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectColour(std::uint32_t colour)
{
    Answer a(AnswerKind::Colour);
    a.colour = colour;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectColourCancel()
{
    Answer a(AnswerKind::Colour);
    a.confirmed = false;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectPick(int index)
{
    Answer a(AnswerKind::Pick);
    a.index = index;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectPickCancel()
{
    Answer a(AnswerKind::Pick);
    a.confirmed = false;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectPrinterSetup(int printerIndex, bool landscape, const QString& outputFile)
{
    Answer a(AnswerKind::PrinterSetup);
    a.index = printerIndex;
    a.landscape = landscape;
    a.fileName = outputFile;
    m_answers.push_back(a);
}

void ScriptedUiService::ExpectPrinterSetupCancel()
{
    Answer a(AnswerKind::PrinterSetup);
    a.confirmed = false;
    m_answers.push_back(a);
}

// Returns copies in call order, so the result stays valid when further calls are recorded or Reset
// runs.
std::vector<ScriptedUiService::Call> ScriptedUiService::CallsOf(CallKind kind) const
{
    std::vector<Call> calls;
    for (const Call& c : m_calls)
        if (c.kind == kind)
            calls.push_back(c);
    return calls;
}

std::vector<MessageBoxRequest> ScriptedUiService::Messages() const
{
    std::vector<MessageBoxRequest> messages;
    for (const Call& c : m_calls)
        if (c.kind == CallKind::Message)
            messages.push_back(c.message);
    return messages;
}

int ScriptedUiService::BeepCount() const { return static_cast<int>(CallsOf(CallKind::Beep).size()); }

// The failure handler survives; only the answers, the records and the busy depth go.
void ScriptedUiService::Reset()
{
    m_answers.clear();
    m_calls.clear();
    m_failures.clear();
    m_busyDepth = 0;
}

// An empty function brings back the default reaction, the exception.
void ScriptedUiService::SetFailureHandler(std::function<void(const QString&)> handler)
{
    m_onFailure = std::move(handler);
}

// Notes the failure before reacting, so that it stays in the list even if the exception is caught
// on the way. Returns only when a handler is set; callers must then have a fallback result.
void ScriptedUiService::Fail(const QString& description)
{
    m_failures << description;
    if (m_onFailure) {
        m_onFailure(description);
        return;
    }
    throw UnexpectedUiCall(description.toStdString());
}

// Removes the front answer if its kind is one of the two accepted; callers with no alternative
// pass the same kind twice. On a mismatch the answer stays queued: with a Colour answer in front,
// a message box fails, and a colour dialog after it still gets that answer.
bool ScriptedUiService::TakeAnswer(AnswerKind kind, AnswerKind alternative, const QString& what, Answer& out)
{
    if (m_answers.empty() || (m_answers.front().kind != kind && m_answers.front().kind != alternative)) {
        Fail(QStringLiteral("ScriptedUiService: unexpected %1%2").arg(what,
             m_answers.empty() ? QStringLiteral(" (no answer queued)")
                               : QStringLiteral(" (the next queued answer is for another kind of call)")));
        return false;
    }
    out = m_answers.front();
    m_answers.pop_front();
    return true;
}

ModalResult ScriptedUiService::ShowMessage(const MessageBoxRequest& request)
{
    Call call{CallKind::Message};
    call.message = request;
    // Recorded before the answer is taken, so the call is listed even when TakeAnswer throws.
    m_calls.push_back(call);
    Answer a;
    if (!TakeAnswer(AnswerKind::Message, AnswerKind::Message, QStringLiteral("message box \"%1\"").arg(request.text), a))
        return ModalResult::Cancel;
    return a.result;
}

bool ScriptedUiService::FileDialog(CallKind kind, AnswerKind answerKind, FileDialogRequest& request)
{
    Call call(kind);
    call.file = request;
    m_calls.push_back(call);
    Answer a;
    const QString what = QStringLiteral("%1 dialog \"%2\"")
                             .arg(kind == CallKind::OpenFile ? QStringLiteral("open") : QStringLiteral("save"),
                                  request.title);
    // A cancelled or unexpected dialog leaves the request untouched; the recorded call holds a
    // copy from before any change.
    if (!TakeAnswer(answerKind, AnswerKind::File, what, a) || !a.confirmed)
        return false;
    request.fileName = a.fileName;
    if (a.filterIndex > 0)
        request.filterIndex = a.filterIndex;
    return true;
}

bool ScriptedUiService::OpenFileDialog(FileDialogRequest& request)
{
    return FileDialog(CallKind::OpenFile, AnswerKind::OpenFile, request);
}

bool ScriptedUiService::SaveFileDialog(FileDialogRequest& request)
{
    return FileDialog(CallKind::SaveFile, AnswerKind::SaveFile, request);
}

bool ScriptedUiService::ChooseColour(std::uint32_t& colour)
{
    Call call{CallKind::Colour};
    call.colour = colour;
    m_calls.push_back(call);
    Answer a;
    if (!TakeAnswer(AnswerKind::Colour, AnswerKind::Colour, QStringLiteral("colour dialog"), a) || !a.confirmed)
        return false;
    colour = a.colour;
    return true;
}

void ScriptedUiService::Beep() { m_calls.push_back(Call(CallKind::Beep)); }

void ScriptedUiService::BeginBusy()
{
    m_calls.push_back(Call(CallKind::BeginBusy));
    ++m_busyDepth;
}

void ScriptedUiService::EndBusy()
{
    m_calls.push_back(Call(CallKind::EndBusy));
    // The depth stays at 0 here rather than going negative, so a later BeginBusy still makes
    // IsBusy true.
    if (m_busyDepth == 0) {
        // Not thrown: EndBusy runs in destructors (BusyCursor).
        const QString description = QStringLiteral("ScriptedUiService: EndBusy without BeginBusy");
        // Does the work of Fail without its exception, which would end the program if it left a
        // destructor. A handler set here must not throw for the same reason.
        m_failures << description;
        if (m_onFailure)
            m_onFailure(description);
        return;
    }
    --m_busyDepth;
}

void ScriptedUiService::ShowHelp(int helpContext)
{
    Call call{CallKind::Help};
    call.helpContext = helpContext;
    m_calls.push_back(call);
}

int ScriptedUiService::PickFromList(const PickListRequest& request)
{
    Call call{CallKind::Pick};
    call.pick = request;
    m_calls.push_back(call);
    Answer a;
    // An index outside the list counts as a cancel, though the answer is used up: for three
    // entries, ExpectPick(3) gives -1.
    if (!TakeAnswer(AnswerKind::Pick, AnswerKind::Pick, QStringLiteral("picker of %1 entries").arg(request.items.size()), a) ||
        !a.confirmed || a.index < 0 || a.index >= request.items.size())
        return -1;
    return a.index;
}

bool ScriptedUiService::PrinterSetup(PrinterSetupRequest& request)
{
    Call call{CallKind::PrinterSetup};
    call.printer = request;
    m_calls.push_back(call);
    Answer a;
    if (!TakeAnswer(AnswerKind::PrinterSetup, AnswerKind::PrinterSetup, QStringLiteral("printer set-up dialog"), a) ||
        !a.confirmed)
        return false;
    // An index past the list becomes -1, the PDF output: with two printers, 2 gives -1 while 1
    // stays 1.
    request.printerIndex = a.index < request.printers.size() ? a.index : -1;
    request.landscape = a.landscape;
    // An empty name in the answer keeps the output file the caller passed in.
    if (!a.fileName.isEmpty())
        request.outputFile = a.fileName;
    return true;
}

} // namespace planora
