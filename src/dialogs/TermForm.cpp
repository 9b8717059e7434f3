/*
 * Provides the term input field and the common base of the dialogs that edit a term. A form talks
 * to its surroundings through a host: the main window, or in the viewer a small object made from
 * the data passed in. Showing it leads to FormShow; then InsertTempParams turns the drawing's
 * input to picking term objects, AddObjTo puts a picked object into the field, and ValidTermIn
 * compiles the text and decides whether it may be used. The edited object is kept as a number and
 * looked up when needed. Button, show and hide handlers run inside Guarded, so an engine error
 * ends in a message.
 */
#include "dialogs/TermForm.h"

#include "dialogs/DialogTexts.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"
#include "mainwin/shared/CommandTable.h"
#include "math/MathBasics.h"
#include "math/TermParser.h"
#include "math/TermTree.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Errors.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "model/ObjPtrList.h"
#include "support/TextHelpers.h"

#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace planora {

namespace {

constexpr int HelpAngleWithoutDegree = 27014;
constexpr int EvaluationTries = 10;

// The commands in which the edited object is the context menu's object.
bool IsEditCommand(int mode)
{
    return mode == CMD_EDIT_RADIUS || mode == CMD_EDIT_ANGLE || mode == CMD_EDIT_COORDS ||
           mode == CMD_EDIT_TERM || mode == CMD_EDIT_FUNCTION || mode == CMD_EDIT_MAPPING;
}

bool IsAngleCommand(int mode) { return mode == CMD_ANGLE_RAY || mode == CMD_EDIT_ANGLE || mode == CMD_ANGLE_LINE; }

// No dialog handler lets an error of the engine escape into the event loop.
void Guarded(const std::function<void()>& action)
{
    // Only PlanoraError is caught; an exception of another type passes through.
    try {
        action();
    } catch (const PlanoraError& error) {
        Ui().ShowError(error.message());
    }
}

// The objects a term names become parents of the edited object for one check, and only those
// that were not parents already, so that undoing the links never removes a link of the drawing.
class TemporaryTermParents {
public:
    TemporaryTermParents(const TTBaum& term, TGeoObj& edited) : m_edited(edited)
    {
        std::vector<TGeoObj*> named;
        term.CollectTermParents(named);
        for (TGeoObj* o : named) {
            if (o == &edited || edited.Parent.Contains(o))
                continue;
            // The call names TGeoObj, so it runs the base version even where the edited object's
            // class overrides it; the destructor undoes it with the matching base version.
            edited.TGeoObj::BecomesChildOf(o);
            m_added.push_back(o);
        }
    }
    // Runs on each way out of the block, also when the check throws.
    ~TemporaryTermParents()
    {
        for (TGeoObj* o : m_added)
            m_edited.TGeoObj::Stops2BeChildOf(o);
    }
    TemporaryTermParents(const TemporaryTermParents&) = delete;
    TemporaryTermParents& operator=(const TemporaryTermParents&) = delete;

private:
    TGeoObj& m_edited;
    std::vector<TGeoObj*> m_added;
};

// The viewer has no main window: its dialogs ask this stand-in, which knows the drawing, the
// mode and the edited object, and takes nothing back.
class TViewerTermHost : public TTermFormHost {
public:
    explicit TViewerTermHost(const TViewerTermData& data)
        : m_drawing(data.ObjList), m_window(data.ParentHWnd), m_mode(data.Mode),
          m_editedNum(data.EditedObj ? data.EditedObj->GeoNum() : 0)
    {
    }
    TGeoObjListe* HostDrawing() override { return m_drawing; }
    TTermForm* ActiveTermWin() const override { return nullptr; }
    void SetActiveTermWin(TTermForm*) override {}
    int Modus() const override { return m_mode; }
    TGeoObj* ActPopupObj() override { return m_drawing && m_editedNum > 0 ? m_drawing->GetObj(m_editedNum) : nullptr; }
    TObjPtrList& Start() override { return m_start; }
    const TCommandTable& CommandTable() override { return m_table; }
    QString LastValueWStr(int) const override { return QString(); }
    void SetLastValueWStr(int, const QString&) override {}
    void ShowMyHint(int) override {}
    void SetAutoRepeat(bool) override {}
    void Reset2DragMode() override {}
    void RepaintDrawing() override {}
    double& TPt() override { return m_tpt; }
    HostWindow* MainWindowHandle() override { return m_window; }

private:
    TGeoObjListe* m_drawing;
    HostWindow* m_window;
    int m_mode;
    int m_editedNum;
    TObjPtrList m_start;
    TCommandTable m_table;
    double m_tpt = 0.0;
};

} // namespace

// --- TTermEdit ---

namespace {

// The order matters: the font tag marks which letters are Symbol codes, so these are converted
// before the tags go, and escapes are resolved last, so that an escaped less-than sign isn't taken
// for a tag.
QString HTMLLineToPlain(const QString& line) { return UnescapeXMLText(StripHTMLTags(SymbolRunsToUnicode(line))); }

bool IsFieldChange(Qt::FocusReason reason)
{
    // Switching to another window, a popup or the menu bar takes the focus only for a while;
    // OnEnter and OnExit are meant for moves between fields.
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
           reason != Qt::MenuBarFocusReason;
}

bool IsPasteKey(const QKeyEvent& event)
{
    return event.matches(QKeySequence::Paste) ||
           (event.key() == Qt::Key_Insert && event.modifiers() == Qt::ShiftModifier);
}

} // namespace

TTermEdit::TTermEdit(QWidget* parent, bool singleLine) : TFormatEdit(parent), m_singleLine(singleLine)
{
    SetWantReturns(false);
    if (singleLine) {
        SetWordWrap(false);
        SetScrollBars(TScrollBars::None);
        setFixedHeight(fontMetrics().height() * 2);
    }
}

// An empty field counts as one line, which gives the loops over the lines a first one and the
// clamp in WriteActCursorPos a valid range.
int TTermEdit::LineCount() { return std::max(Core().LineCount(), 1); }

QString TTermEdit::LineText(int nr) { return HTMLLineToPlain(GetHTMLTextLine(nr)); }

void TTermEdit::SetPlainText(const QString& text)
{
    SetHTMLTextAsString(PlainTextToHTML(text));
}

QPoint TTermEdit::ActCursorPos() const
{
    const TPoint p = TFormatEdit::ActCursorPos();
    return QPoint(p.x, p.y);
}

void TTermEdit::WriteActCursorPos(QPoint pos)
{
    const int line = std::clamp(pos.y(), 0, LineCount() - 1);
    const int column = std::clamp(pos.x(), 0, Core().LineLength(line));
    TFormatEdit::WriteActCursorPos({column, line});
}

void TTermEdit::Paste(const QString& text) { PasteHTMLAtCaret(PlainTextToHTML(text)); }

void TTermEdit::SetDefaultFont(const TFont& font, int pointSize)
{
    TFont f = font;
    f.Size = pointSize;
    WriteDefaultFont(f);
    if (m_singleLine)
        setFixedHeight(QFontMetrics(QFont(f.Name, pointSize)).height() * 2);
}

void TTermEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_singleLine && IsPasteKey(*event)) {
        // A term is one line: pasted line breaks become blanks.
        QString text = QGuiApplication::clipboard()->text();
        // The pair goes first, otherwise one Windows line break would become two blanks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        Paste(text);
        event->accept();
        return;
    }
    TFormatEdit::keyPressEvent(event);
}

void TTermEdit::focusInEvent(QFocusEvent* event)
{
    TFormatEdit::focusInEvent(event);
    if (OnEnter && IsFieldChange(event->reason()))
        OnEnter();
}

void TTermEdit::focusOutEvent(QFocusEvent* event)
{
    TFormatEdit::focusOutEvent(event);
    if (OnExit && IsFieldChange(event->reason()))
        OnExit();
}

// --- TTermForm ---

TTermForm::TTermForm(TTermFormHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterDialogTexts();
    // Not modal, so that objects can still be picked in the drawing.
    setModal(false);
    KeepTitleVisible(*this);
}

// m_host refers to the object m_viewerHost owns, so m_viewerHost has to be declared before m_host
// in the class: members are initialised in the order of their declaration.
TTermForm::TTermForm(const TViewerTermData& data, QWidget* AOwner)
    : QDialog(AOwner), FPos(data.Pos), FMode(data.Mode), m_viewerHost(std::make_unique<TViewerTermHost>(data)),
      m_host(*m_viewerHost), m_viewer(true)
{
    RegisterDialogTexts();
    setModal(true);
    KeepTitleVisible(*this);
    m_editedObjNum = data.EditedObj ? data.EditedObj->GeoNum() : 0;
}

TTermForm::~TTermForm() = default;

bool TTermForm::ViewerCloseQuery()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    FValidResult = drawing && ValidTermIn(ActiveField(), *drawing);
    if (!FValidResult)
        ActiveField().setFocus();
    return FValidResult;
}

void TTermForm::PlaceAtFPos()
{
    // The whole window on the screen: the control may sit anywhere on a page.
    PlaceOnScreen(*this, FPos);
}

void TTermForm::SetLinksToMainWindow()
{
    if (m_viewer)
        return;
    m_host.SetActiveTermWin(this);
    // The object comes from the context menu only in the edit commands; in the others the number
    // is 0, and EditedObj gives null.
    TGeoObj* edited = IsEditCommand(m_host.Modus()) ? m_host.ActPopupObj() : nullptr;
    m_editedObjNum = edited ? edited->GeoNum() : 0;
}

TGeoObj* TTermForm::EditedObj() const
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    return drawing && m_editedObjNum > 0 ? drawing->GetObj(m_editedObjNum) : nullptr;
}

void TTermForm::InsertTempParams()
{
    if (m_viewer)
        return;
    const TCommandTable& table = m_host.CommandTable();
    const int pickRow = table.GetTermPickCmdRow();
    GEO_ASSERT(pickRow >= 0, "TermForm", "No row for picking term objects!");
    TObjPtrList& start = m_host.Start();
    // AddObjTo calls this again after each pick. The line is saved only when it changes; otherwise
    // the second call would store the pick row itself and RestoreOldParams could not return to the
    // command.
    if (start.IL_Line != pickRow) {
        Old_IL_Line = start.IL_Line;
        start.IL_Line = pickRow;
    }
    start.Clear();
    start.IL_Row = 1;
    start.ExpectedCount = 1;
    start.ExpectedType = table.Row(pickRow).Input[0];
}

void TTermForm::RestoreOldParams(int ParamCount, int HintId)
{
    if (m_viewer)
        return;
    // Goes back to the line saved by InsertTempParams, which must have run before. A count of 0
    // leaves the input as it is, and a negative HintId leaves the hint.
    if (ParamCount > 0) {
        TObjPtrList& start = m_host.Start();
        start.Clear();
        start.IL_Line = Old_IL_Line;
        start.IL_Row = 1;
        start.ExpectedType = m_host.CommandTable().Row(Old_IL_Line).Input[0];
        start.ExpectedCount = ParamCount;
    }
    if (HintId >= 0)
        m_host.ShowMyHint(HintId);
}

QString TTermForm::GetWideTextFrom(TTermEdit& REdit)
{
    QString html;
    // The rows are joined without a separator, so a term wrapped over two rows reads as one.
    for (int i = 0; i < REdit.LineCount(); ++i)
        html += REdit.GetHTMLTextLine(i);
    return HTMLToPlainName(html);
}

QPoint TTermForm::FieldPosOfPlainSpot(TTermEdit& REdit, int spot)
{
    // The term's positions count the characters without blanks; the field still shows them, and
    // a long term may run over several rows, which the field's lines hold one after another.
    int seen = 0;
    int at = 0;   // the spot's place among all the characters shown
    const int rows = REdit.LineCount();
    for (int y = 0; y < rows && seen < spot; ++y)
        for (const QChar c : REdit.LineText(y)) {
            // Spot 3 in "a + b" is the b: the blanks raise only at, so seen is 2 and at is 4 when
            // the b is reached. A spot past the last character leaves at behind the whole text.
            if (c != QLatin1Char(' ') && seen++ == spot - 1)
                break;
            ++at;
        }
    for (int y = 0; y < rows; ++y) {
        const int length = REdit.Core().LineLength(y);
        // Turns the running place into row and column: with rows of 10 and 8 characters, 12
        // becomes column 2 of row 1. A next row of length 0 ends the search, and the column is
        // held at the end of the text.
        if (at < length || REdit.Core().LineLength(y + 1) == 0)
            return QPoint(std::min(at, length), y);
        at -= length;
    }
    return QPoint(0, 0);
}

void TTermForm::PlaceCursorAtPlainSpot(TTermEdit& REdit, int spot)
{
    REdit.WriteActCursorPos(FieldPosOfPlainSpot(REdit, spot));
}

void TTermForm::SelectWrongPart(TTermEdit& REdit, const QString& plain, int spot)
{
    // The name that stands there ("Unbekannter Bezeichner !"), else the one character; at the
    // text's end only the cursor.
    const int at = spot - 1;
    // spot counts from 1. In "a+foo*2" spot 3 is the f, and the length grows from 1 to 3.
    int length = at >= 0 && at < plain.size() ? 1 : 0;
    if (length > 0 && IsTermNameChar(plain[at]))
        while (at + length < plain.size() && IsTermNameChar(plain[at + length]))
            ++length;
    const QPoint start = FieldPosOfPlainSpot(REdit, spot);
    if (length == 0)
        return REdit.WriteActCursorPos(start);
    // The end is taken from the last character plus one, not from the character after the name, so
    // blanks or a row change behind the name stay outside.
    const QPoint end = FieldPosOfPlainSpot(REdit, spot + length - 1);
    REdit.WriteActSelection({{start.x(), start.y()}, {end.x() + 1, end.y()}});
}

// Runs the checks one after another and stops at the first that fails. Where it asks the user, any
// answer but Yes refuses the term.
bool TTermForm::ValidTermIn(TTermEdit& REdit, TGeoObjListe& Drawing)
{
    BusyCursor busy;
    const QString text = GetWideTextFrom(REdit);
    const auto refuse = [&REdit, &text](const QString& message, int spot) {
        Ui().ShowError(message);
        REdit.setFocus();
        REdit.RevokeActSelection();
        if (spot > 0)
            SelectWrongPart(REdit, text, spot);
        REdit.viewport()->update();
        return false;
    };
    // The viewer reads angles in degrees and checks only emptiness, the compilation and a link
    // back to the edited object; both compile the plain text, not the field's markup.
    TTBaum term(&Drawing.Terms(), m_viewer ? Deg : Rad);
    if (text.isEmpty()) {
        Ui().ShowError(DialogText(DT_EmptyTerm));
        REdit.SelectActualLine();
        REdit.setFocus();
        return false;
    }
    // A refused term leaves no measurement of its d( ) and w( ) behind.
    HiddenMeasurementScope hidden(&Drawing.Terms());
    // Keep is called only here, so each refusal below lets the scope drop the hidden measurements
    // again.
    const auto accept = [&hidden] {
        hidden.Keep();
        return true;
    };
    term.BuildTree(text);
    // Without a reported place the spot is raised to 1, so the start of the term is marked.
    if (term.status != tbOkay)
        return refuse(term.error_str, std::max(term.error_spot, 1));
    if (TGeoObj* edited = EditedObj(); edited && !AcceptsLinksOf(term, REdit, *edited))
        return false;
    if (m_viewer)
        return accept();
    if (!YieldsValues(term, Drawing.xMin(), Drawing.xMax()))
        return refuse(DialogText(DT_NoValues), 0);
    if (term.is_estimated() &&
        Ui().MessageDlg(DialogText(DT_EstimatedArea), MsgDlgType::Warning, MbYesNo) != ModalResult::Yes)
        return false;
    if (IsAngleCommand(m_host.Modus()) && term.is_const() && !term.containsToken(tkDegree) &&
        Ui().MessageDlg(DialogText(DT_AngleWithoutDegree), MsgDlgType::Confirmation, MbYesNo | MsgDlgBtn::Help,
                        HelpAngleWithoutDegree) != ModalResult::Yes)
        return false;
    return accept();
}

bool TTermForm::AcceptsLinksOf(const TTBaum& term, TTermEdit& REdit, TGeoObj& edited)
{
    int spot = 0;
    bool circular = false;
    if (m_viewer) {
        circular = term.ContainsADescendentOf(&edited, spot);
    } else {
        // The links last only for this block. If B depends on the edited A and the new term names
        // B, the check finds B among the descendants of A.
        TemporaryTermParents links(term, edited);
        circular = term.ContainsADescendentOf(&edited, spot);
    }
    if (!circular)
        return true;
    // Only a graph that calls itself may stand in a cycle, where recursion is allowed.
    if (!m_viewer && Settings().RecursionAllowed && edited.IsKindOf("TGFunktion")) {
        // The first links are gone, so they are set again for a second check with a changed last
        // argument; if this finds a cycle too, the term is refused below.
        TemporaryTermParents links(term, edited);
        if (!term.ContainsADescendentOf(&edited, spot, false))
            return Ui().MessageDlg(DialogText(DT_RecursionQuestion), MsgDlgType::Warning, MbYesNo) == ModalResult::Yes;
    }
    // The cursor gets its place by counting the characters before the spot without blanks: spot 5
    // in "a + b" leaves "a+", so it becomes 3.
    Ui().ShowError(DialogText(DT_CircularLink));
    REdit.setFocus();
    REdit.RevokeActSelection();
    // The position is one in the reprinted source, which has blanks of its own.
    PlaceCursorAtPlainSpot(REdit, int(term.source_str.left(std::max(spot - 1, 0)).remove(QLatin1Char(' ')).size()) + 1);
    REdit.viewport()->update();
    return false;
}

bool TTermForm::ConstantIn(TTermEdit& REdit)
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    const QString text = GetWideTextFrom(REdit);
    if (!drawing || text.isEmpty())
        return false;
    // Keep is never called on this scope, so the trial leaves no hidden measurement behind,
    // whatever the result.
    const HiddenMeasurementScope probe(&drawing->Terms());
    TTBaum term(&drawing->Terms(), m_viewer ? Deg : Rad);
    term.BuildTree(text);
    return term.status == tbOkay && term.is_const();
}

bool TTermForm::UnsignedConstantIn(TTermEdit& REdit)
{
    if (!ConstantIn(REdit))
        return false;
    // The signs are sought in the text, not in the value: 5-2 is refused just like -3.
    const QString plain = GetWideTextFrom(REdit);
    return !plain.contains(QLatin1Char('+')) && !plain.contains(QLatin1Char('-'));
}

bool TTermForm::YieldsValues(TTBaum& Term, double xMin, double xMax)
{
    bool yields = false;
    // One success among the ten is enough. A term defined on half of the range fails at all ten
    // with a chance of about 1 in 1024, if the points are evenly spread.
    for (int i = 0; i < EvaluationTries; ++i) {
        double y = 0.0;
        Term.Calculate(RandomBetween(xMin, xMax), y);
        yields = yields || Term.status == tbOkay;
    }
    return yields;
}

void TTermForm::AddObjTo(TTermEdit& field, TGeoObj& GO)
{
    if (m_viewer) {
        GO.InsertMeasureInto(field);
        return;
    }
    // The cursor moves by the growth of the text: from column 3, with the line growing from 7 to
    // 11 characters, it goes to column 7.
    const QPoint pos = field.ActCursorPos();
    const int before = int(field.LineText(0).size());
    GO.InsertMeasureInto(field);
    const int after = int(field.LineText(0).size());
    field.WriteActCursorPos(QPoint(pos.x() + after - before, pos.y()));
    InsertTempParams();
}

void TTermForm::CancelClick()
{
    hide();
    setResult(QDialog::Rejected);
    m_host.SetAutoRepeat(false);
    m_host.SetLastValueWStr(0, QString());
    m_host.Reset2DragMode();
}

void TTermForm::PrepareField(TTermEdit& field)
{
    if (TGeoObjListe* drawing = m_host.HostDrawing())
        field.SetDefaultFont(drawing->StartFont, 12);
}

QLayout* TTermForm::MakeButtonRow(int okText, const std::function<void()>& onOk)
{
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton(DialogText(TDialogText(okText)), this);
    auto* cancel = new QPushButton(DialogText(DT_ButtonCancel), this);
    ok->setDefault(true);
    ok->setObjectName(QStringLiteral("OkButton"));
    // closeEvent finds the button by this name.
    cancel->setObjectName(QStringLiteral("CancelButton"));
    if (m_viewer) {
        connect(ok, &QPushButton::clicked, this, [this] {
            // An error in the check skips done, so the dialog stays open with the input.
            Guarded([this] {
                if (ViewerCloseQuery())
                    done(QDialog::Accepted);
            });
        });
        connect(cancel, &QPushButton::clicked, this, [this] {
            FValidResult = false;
            done(QDialog::Rejected);
        });
    } else {
        // onOk is copied into the lambda, since the reference parameter is gone when the button is
        // clicked.
        connect(ok, &QPushButton::clicked, this, [onOk] { Guarded(onOk); });
        connect(cancel, &QPushButton::clicked, this, [this] { Guarded([this] { CancelClick(); }); });
    }
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addStretch(1);
    return row;
}

void TTermForm::SendResult(unsigned msg, MsgParam wParam, MsgParam lParam)
{
    SendHostMessage(m_host.MainWindowHandle(), msg, wParam, lParam);
}

void TTermForm::SetEditedObj(const TGeoObj* edited) { m_editedObjNum = edited ? edited->GeoNum() : 0; }

void TTermForm::FormHide()
{
    // Another term window may have registered itself meanwhile; its entry must stay.
    if (m_host.ActiveTermWin() == this)
        m_host.SetActiveTermWin(nullptr);
}

void TTermForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous events come from the window system, for example on restoring a minimised window.
    // Running FormShow then would overwrite the text being edited.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

void TTermForm::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    if (!event->spontaneous())
        Guarded([this] { FormHide(); });
}

void TTermForm::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Ui().ShowHelp(HelpContext);
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTermForm::closeEvent(QCloseEvent* event)
{
    if (!m_viewer) {
        QDialog::closeEvent(event);
        return;
    }
    // In the viewer the title bar's close button counts as OK, unless the Cancel button has the
    // focus. valid stays false when the check throws, so the window then remains open.
    const auto* cancel = findChild<QPushButton*>(QStringLiteral("CancelButton"));
    const bool cancelled = cancel && cancel->hasFocus();
    bool valid = false;
    if (!cancelled)
        Guarded([this, &valid] { valid = ViewerCloseQuery(); });
    if (!cancelled && !valid) {
        event->ignore();
        return;
    }
    FValidResult = valid;
    event->accept();
    done(valid ? QDialog::Accepted : QDialog::Rejected);
}

void TTermForm::reject()
{
    if (m_viewer) {
        FValidResult = false;
        QDialog::reject();
        return;
    }
    Guarded([this] { CancelClick(); });
}

} // namespace planora
