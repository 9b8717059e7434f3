/*
 * Shows the info texts of a drawing's objects line by line and makes the object of a chosen line
 * blink. GetTextFromDrawing builds the lines and, in step with them, the list of object numbers
 * that leads from a caret line back to its object. Double clicks and wheel steps post a message to
 * the window itself, and its handler reads the caret and starts the blinking. Hiding the window
 * stops the blinking, hides the temporarily shown objects again and lets go of the drawing.
 */
#include "dialogs/ConstrTextWin.h"

#include "dialogs/FormatEdit.h"
#include "dialogs/ToolWindowTexts.h"
#include "mainwin/shared/Messages.h"
#include "model/GComment.h"
#include "model/GTextObj.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "support/FormatText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

namespace planora {

namespace {

constexpr int LineFontSize = 12;
constexpr int HelpContext = 92;


TFont EditFont()
{
    TFont f;
    f.Name = QStringLiteral("Times New Roman");
    f.Size = 11;   // 15 pixels at 96 dpi
    return f;
}

// The info text at one font size. The line size is the stored default size, which the text keeps
// nowhere, so the edit shows it at its own size; a text that names no size is shown so already, and
// parsing each such text into a formatted text and back would cost about as much as the edit's own
// parse of the whole text.
QString SizedInfoText(const QString& info)
{
    // The search is deliberately coarse: "size" occurring as an ordinary word only means taking
    // the slower way below.
    if (LineFontSize == TFormatFont().Size && !info.contains(QLatin1String("size"), Qt::CaseInsensitive))
        return info;
    return SetHTMLFontSize(info, LineFontSize);
}

// The setting decides which kind is left out: TGTextObj objects when NoNamesInConstrText is set,
// TGComment objects otherwise.
bool SkippedInText(const TGeoObj& GO)
{
    return Settings().NoNamesInConstrText ? GO.IsKindOf("TGTextObj") : GO.IsKindOf("TGComment");
}

} // namespace

TConstrTextWin::TConstrTextWin(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_self(std::make_unique<QtHostWindow>(*this))
{
    setWindowTitle(ToolWinText(TW_ConstrTextCaption));
    setProperty("helpContext", HelpContext);
    setMinimumSize(400, 300);
    FormatEdit1 = new TFormatEdit(this);
    FormatEdit1->WriteDefaultFont(EditFont());
    FormatEdit1->SetEditEnabled(false);
    FormatEdit1->SetWordWrap(false);
    FormatEdit1->SetScrollBars(TFormatEdit::TScrollBars::Both);
    // Two filters are needed: mouse presses arrive at the viewport, keys at the edit itself.
    FormatEdit1->viewport()->installEventFilter(this);
    FormatEdit1->installEventFilter(this);
    FormatEdit1->setGeometry(rect());
}

TConstrTextWin::~TConstrTextWin() = default;

void TConstrTextWin::GetTextFromDrawing(TGeoObjListe& drawing)
{
    m_drawing = &drawing;
    m_lines.clear();
    m_objNums.clear();
    // Starts behind the objects of the coordinate system; the last valid index is included.
    for (int i = drawing.CoSysCount(); i <= drawing.LastValidObjIndex; ++i) {
        const TGeoObj* GO = drawing.Items(i);
        if (SkippedInText(*GO))
            continue;
        const QString info = GO->GetInfo();
        if (info.isEmpty())
            continue;
        const QString text = SizedInfoText(info);
        QString line;
        // Double braces mark an object without valid data, parentheses one that is hidden or shown
        // only for the moment, and a plain line one that is normally visible.
        if (!GO->DataValid())
            line = QStringLiteral("    {{ ") + text + QStringLiteral(" }} <br>");
        else if (GO->IsVisible() && !GO->ShowsOnlyNow())
            line = QStringLiteral("   ") + text + QStringLiteral(" <br>");
        else
            line = QStringLiteral("    ( ") + text + QStringLiteral(" ) <br>");
        m_lines << line;
        m_objNums.push_back(GO->GeoNum());
    }
    FormatEdit1->WriteText(m_lines);
    m_ready = true;
    m_goNum = 0;
    // Comes after the loop, so that what it makes visible cannot affect the choice of parentheses
    // above. FormHide undoes it.
    drawing.MakeHiddenObjectsTempVisible();
}

// The object is looked up anew by its number on each use. The result is null without a drawing or
// a selection (number 0), and callers also allow for a number that is no longer valid.
TGeoObj* TConstrTextWin::GO() const { return m_drawing && m_goNum ? m_drawing->GetValidObj(m_goNum) : nullptr; }

MsgResult TConstrTextWin::HandleHostMessage(unsigned msg, MsgParam, MsgParam)
{
    if (msg == MSG_CONSTR_TEXT_SELECT)
        WMSelectLine();
    return 0;
}

// The selection is posted because the event filter sees a double click before the edit does; by
// the time the message arrives, the edit has been able to place its caret.
void TConstrTextWin::PostSelect() { m_self->post(MSG_CONSTR_TEXT_SELECT, 0, 0); }

void TConstrTextWin::WMSelectLine()
{
    // A message may still arrive after the window was hidden; it then does nothing.
    if (!m_ready || !m_drawing)
        return;
    const int line = FormatEdit1->ActCursorPos().y;
    if (line < 0 || line >= int(m_objNums.size()))
        return;
    m_goNum = m_objNums[std::size_t(line)];
    TGeoObj* obj = GO();
    if (!obj)
        return;
    // For an object that always shows, the line is selected from column 1 to its end; for others
    // only the caret is placed there.
    if (obj->ShowsAlways())
        FormatEdit1->WriteActSelection({TPoint(1, line), TPoint(FormatEdit1->Core().LineLength(line), line)});
    else {
        FormatEdit1->RevokeActSelection();
        FormatEdit1->WriteActCursorPos(TPoint(1, line));
    }
    FormatEdit1->viewport()->update();
    FormatEdit1->setFocus();
    obj->InitBlinking(true);
}

void TConstrTextWin::StopBlinking()
{
    TGeoObj* obj = GO();
    if (!obj || !obj->IsBlinking())
        return;
    obj->WriteIsBlinking(false);
    TGeoObj* label = nullptr;
    if (obj->HasNameObj(label) && label)
        label->WriteIsBlinking(false);
    if (m_drawing && !m_drawing->IsBlinkOn)
        m_drawing->Repaint();
}

void TConstrTextWin::FormHide()
{
    if (!m_ready)
        return;
    // Must come first, as it still needs the drawing and the object number that are cleared below.
    StopBlinking();
    m_ready = false;
    if (m_drawing) {
        m_drawing->HideHiddenObjects();
        if (OnRedraw)
            OnRedraw();
    }
    // The window outlives the drawing it showed: nothing of it is kept.
    m_goNum = 0;
    m_drawing = nullptr;
}

void TConstrTextWin::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    FormHide();
}

void TConstrTextWin::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormatEdit1->setGeometry(rect());
    FormatEdit1->viewport()->update();
}

void TConstrTextWin::FormatEdit1MouseDown(Qt::MouseButton button, bool doubleClick)
{
    StopBlinking();
    if (m_drawing)
        m_drawing->EndBlinkingMode();
    if (button == Qt::RightButton)
        FormatEdit1->RevokeActSelection();
    else if (button == Qt::LeftButton && doubleClick)
        PostSelect();
}

bool TConstrTextWin::FormatEdit1KeyDown(int key)
{
    // Escape is consumed here, as QDialog would otherwise close on it. Insert is kept from the
    // edit as well.
    if (key == Qt::Key_Escape) {
        FormatEdit1->RevokeActSelection();
        FormatEdit1->viewport()->update();
        StopBlinking();
        return true;
    }
    return key == Qt::Key_Insert;
}

void TConstrTextWin::WheelStep(bool up)
{
    StopBlinking();
    const TPoint caret = FormatEdit1->ActCursorPos();
    const int last = int(m_objNums.size()) - 1;
    if (up) {
        if (caret.y <= 0) {
            FormatEdit1->WriteActCursorPos(TPoint(0, 0));
            return;
        }
        FormatEdit1->WriteActCursorPos(TPoint(1, caret.y - 1));
    } else {
        if (caret.y >= last)
            return;
        FormatEdit1->WriteActCursorPos(TPoint(1, caret.y + 1));
    }
    PostSelect();
}

void TConstrTextWin::wheelEvent(QWheelEvent* event)
{
    const int dy = event->angleDelta().y();
    // One event moves one line, whatever the size of its delta; purely horizontal turning moves
    // none.
    if (dy != 0)
        WheelStep(dy > 0);
    event->accept();
}

bool TConstrTextWin::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (watched == FormatEdit1->viewport()) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            FormatEdit1MouseDown(mouse->button(), event->type() == QEvent::MouseButtonDblClick);
        }
        break;
    case QEvent::KeyPress:
        if (watched == FormatEdit1 && FormatEdit1KeyDown(static_cast<QKeyEvent*>(event)->key()))
            return true;
        break;
    case QEvent::Wheel:
        // Consumed so that the wheel steps through the objects instead of scrolling the edit.
        // Mouse presses, by contrast, are passed on.
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace planora
