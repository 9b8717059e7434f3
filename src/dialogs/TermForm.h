#pragma once
// The base of every dialog into which terms are typed (TTermForm), its term field (TTermEdit) and
// what the dialogs need of the main window (TTermFormHost). The dialogs are modeless: while one is
// open it is the window's ActiveTermWin, clicks on drawing objects insert references into its
// active field, and its OK checks every field with ValidTermIn, leaves the texts in the window's
// LastValueWStr and hands the command back by a message (or lets the window collect more clicks).
#include "dialogs/FormatEdit.h"
#include "platform/HostMessages.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <functional>
#include <memory>

namespace planora {

class TCommandTable;
class TGeoObj;
class TGeoObjListe;
class TObjPtrList;
class TTBaum;
class TTermForm;
struct TFont;

// What the term dialogs need of the main window.
class TTermFormHost {
public:
    virtual ~TTermFormHost() = default;
    // The main window's drawing; null when there is none.
    [[nodiscard]] virtual TGeoObjListe* HostDrawing() = 0;
    // The term dialog that waits for object clicks (null for none).
    [[nodiscard]] virtual TTermForm* ActiveTermWin() const = 0;
    virtual void SetActiveTermWin(TTermForm* form) = 0;
    // The current command (0 = drag mode).
    [[nodiscard]] virtual int Modus() const = 0;
    // The object whose context menu started the command; null for none.
    [[nodiscard]] virtual TGeoObj* ActPopupObj() = 0;
    // The input collection of the current command (IL_Line, IL_Row, ExpectedCount, ExpectedType).
    [[nodiscard]] virtual TObjPtrList& Start() = 0;
    [[nodiscard]] virtual const TCommandTable& CommandTable() = 0;
    // The six answer strings (index 0..5); other indexes read empty and are not stored.
    [[nodiscard]] virtual QString LastValueWStr(int index) const = 0;
    virtual void SetLastValueWStr(int index, const QString& text) = 0;
    virtual void ShowMyHint(int hintId) = 0;
    virtual void SetAutoRepeat(bool on) = 0;
    virtual void Reset2DragMode() = 0;
    virtual void RepaintDrawing() = 0;
    // The length (cm) that the length dialog shows and sets.
    [[nodiscard]] virtual double& TPt() = 0;
    // Where the dialogs send their results.
    [[nodiscard]] virtual HostWindow* MainWindowHandle() = 0;
};

// A term field: the formatted-text control with the line and cursor protocol of the term dialogs.
// Its lines are HTML-subset text (typed characters escaped, clicked labels with their Symbol runs),
// which GetWideTextFrom turns into the stored plain term. Return always reaches the dialog.
class TTermEdit : public TFormatEdit {
public:
    // A single-line field neither wraps nor scrolls by bars, and takes pasted line breaks as blanks.
    explicit TTermEdit(QWidget* parent, bool singleLine = false);

    [[nodiscard]] int LineCount();
    // The characters of line nr as shown (Symbol runs as letters; empty outside the text).
    [[nodiscard]] QString LineText(int nr);
    [[nodiscard]] QString GetHTMLTextLine(int nr) { return Core().GetHTMLTextLine(nr); }
    // One line for each piece between "<br>" marks, formats kept.
    void WriteHTMLTextAsString(const QString& html) { SetHTMLTextAsString(html); }
    // The typed characters of text (line breaks between lines), replacing the whole text.
    void SetPlainText(const QString& text);
    void ClearText() { SetHTMLTextAsString(QString()); }
    // X = character index, Y = line.
    [[nodiscard]] QPoint ActCursorPos() const;
    // Moves the cursor (no selection), clamped to existing lines and line lengths.
    void WriteActCursorPos(QPoint pos);
    // Inserts typed characters at the cursor, replacing the selection; the cursor goes behind them.
    void Paste(const QString& text);
    [[nodiscard]] bool IsEmpty() { return Core().IsEmpty(); }
    void SetDefaultFont(const TFont& font, int pointSize);

    // The field gains or loses the focus within its dialog (not when the dialog window itself is
    // activated or deactivated, so that a click into the drawing keeps the selection and cursor).
    std::function<void()> OnEnter;
    std::function<void()> OnExit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_singleLine = false;
};

// What the viewer control hands a term dialog: there is no main window, the dialog is modal and
// the caller reads FValidResult and the field.
struct TViewerTermData {
    HostWindow* ParentHWnd = nullptr;
    TGeoObj* EditedObj = nullptr;
    TGeoObjListe* ObjList = nullptr;
    QPoint Pos;          // the dialog's top-left on the screen (kept on the screen)
    int Mode = 0;        // the command id
};

class TTermForm : public QDialog {
public:
    // The editor's dialog, linked to its main window.
    TTermForm(TTermFormHost& host, QWidget* parent);
    // The viewer's dialog (CreateWithData): no picking into terms, checks in degrees, closed by
    // its close query.
    TTermForm(const TViewerTermData& data, QWidget* AOwner);
    ~TTermForm() override;

    [[nodiscard]] bool IsViewer() const { return m_viewer; }
    // Viewer: true when the dialog closed with accepted terms.
    bool FValidResult = false;
    QPoint FPos;
    int FMode = 0;

    // --- the protocol with the main window ---
    // This dialog becomes ActiveTermWin; in the edit commands the context-menu object becomes
    // the edited object.
    void SetLinksToMainWindow();
    // The input collection picks term objects (row of command 157); the interrupted command's row
    // is remembered once.
    void InsertTempParams();
    // The interrupted command collects ParamCount inputs again (when above 0); HintId >= 0 is shown.
    void RestoreOldParams(int ParamCount, int HintId);

    // --- the checks ---
    // The plain text of every line of the field, concatenated (blanks deleted).
    [[nodiscard]] static QString GetWideTextFrom(TTermEdit& REdit);
    // The shared check; on failure the user was told and the cursor placed.
    bool ValidTermIn(TTermEdit& REdit, TGeoObjListe& Drawing);
    [[nodiscard]] bool ConstantIn(TTermEdit& REdit);
    [[nodiscard]] bool UnsignedConstantIn(TTermEdit& REdit);
    // True when one of 10 evaluations at random x in [xMin, xMax] succeeds.
    [[nodiscard]] static bool YieldsValues(TTBaum& Term, double xMin, double xMax);
    // False when the compiled term names the edited object or one of its descendants and that is
    // refused (the circular-link message) or the recursion question is answered No.
    bool AcceptsLinksOf(const TTBaum& term, TTermEdit& REdit, TGeoObj& edited);
    // Places the cursor of line 0 at position spot (1-based) of the plain text, whose blanks
    // were deleted.
    static void PlaceCursorAtPlainSpot(TTermEdit& REdit, int spot);
    // Selects the part of the field that a term's message at spot of plain (the field's plain
    // text) points at: the name there, else the one character; at the end the cursor stands.
    static void SelectWrongPart(TTermEdit& REdit, const QString& plain, int spot);

    // A picked object is added to the active field's term.
    virtual void AddObj2Term(TGeoObj& GO) = 0;
    // Where position spot (1-based) of the plain text stands in the field (character, line).
    [[nodiscard]] static QPoint FieldPosOfPlainSpot(TTermEdit& REdit, int spot);

    // The field that takes object references.
    [[nodiscard]] virtual TTermEdit& ActiveField() = 0;
    // False for a dialog whose picks are the window's inputs: it has no field to focus.
    [[nodiscard]] virtual bool HasActiveField() { return true; }

    // The object whose term is edited (resolved by number; null when none or gone).
    [[nodiscard]] TGeoObj* EditedObj() const;

    int Old_IL_Line = 0;
    int HelpContext = 0;

protected:
    // The five standard steps: the reference goes in at the cursor, the cursor behind it, and
    // the pick row is armed again.
    void AddObjTo(TTermEdit& field, TGeoObj& GO);
    // Hide, no auto-repeat, element 0 of LastValueWStr emptied, drag mode.
    virtual void CancelClick();
    // The drawing's start font at size 12.
    void PrepareField(TTermEdit& field);
    // Buttons "OK"/"Okay" (default) and "Abbrechen", centred.
    QLayout* MakeButtonRow(int okText, const std::function<void()>& onOk);
    // Sends a result to the main window.
    void SendResult(unsigned msg, MsgParam wParam, MsgParam lParam);
    // The object whose term is edited, when the dialog knows it other than by the context menu.
    void SetEditedObj(const TGeoObj* edited);

    virtual void FormShow() = 0;
    virtual void FormHide();

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Escape cancels; in the editor the window's close button too.
    void reject() override;
    // Viewer: the window's close button asks the close query as "OK" does (with "Abbrechen"
    // focused the dialog closes without a result).
    void closeEvent(QCloseEvent* event) override;
    // Viewer: the close query of "OK": FValidResult := the active field's term passes; the dialog
    // closes when it does, else the field takes the focus again.
    virtual bool ViewerCloseQuery();
    // Viewer: the window at FPos.
    void PlaceAtFPos();

private:
    // The viewer's stand-in for the main window (null in the editor); declared before m_host,
    // which refers to it there.
    std::unique_ptr<TTermFormHost> m_viewerHost;

protected:
    TTermFormHost& m_host;

private:
    bool m_viewer = false;
    int m_editedObjNum = 0;
};

} // namespace planora
