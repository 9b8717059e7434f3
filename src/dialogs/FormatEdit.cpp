/*
 * Joins a Qt scroll area to the editing core that holds the text. The constructor gives the core
 * callbacks for clipboard, repainting and notices; Qt events then go in as core calls, and results
 * come back through those callbacks. Scroll positions travel both ways, so m_settingBars marks the
 * moments when the bars follow the core and must not answer it. The caret is laid over the
 * finished text in paintEvent, while a timer that runs only with the focus ticks the core.
 */
#include "dialogs/FormatEdit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

namespace planora {

TFormatEdit::TFormatEdit(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAutoFillBackground(false);
    SetScrollBars(TScrollBars::Vertical);
    m_defaultFont.Name = font().family();
    // pointSize() is -1 for a font sized in pixels; 10 then stands in.
    m_defaultFont.Size = font().pointSize() > 0 ? font().pointSize() : 10;
    // The callbacks capture this, which holds because the control owns the core. OnChange and
    // OnFontChange are tested at each call, so an owner may set them at any time after
    // construction.
    TFormatEditHost host;
    host.ClipboardText = [] { return QGuiApplication::clipboard()->text(); };
    host.SetClipboardText = [](const QString& s) { QGuiApplication::clipboard()->setText(s); };
    host.Repaint = [this] { viewport()->update(); };
    host.RepaintRect = [this](const TRect& r) { viewport()->update(QRect(r.Left, r.Top, r.Width(), r.Height())); };
    host.Changed = [this] { if (OnChange) OnChange(); };
    host.FontChanged = [this](const TFormatFont& f) { if (OnFontChange) OnFontChange(f); };
    host.ScrollRangesChanged = [this](TPoint m, TPoint t) { ShowScrollRanges(m, t); };
    // The core gets a pointer to m_metrics, which is declared before m_core and therefore
    // destroyed after it. Keep that member order.
    m_core = std::make_unique<TFormatEditCore>(&m_metrics, TFormatFont::FromFont(&m_defaultFont), std::move(host));
    m_core->Resize(viewport()->width(), viewport()->height());
    m_blink.setInterval(BlinkMs);
    connect(&m_blink, &QTimer::timeout, this, [this] { CaretTimerTick(); });
}

TFormatEdit::~TFormatEdit() = default;

void TFormatEdit::WriteDefaultFont(const TFont& f)
{
    if (f == m_defaultFont)
        return;
    m_defaultFont = f;
    m_core->SetDefaultFont(TFormatFont::FromFont(&f));
}

void TFormatEdit::PasteHTMLAtCaret(const QString& html)
{
    // The selection goes the way the Delete key would take it. The caret is read only afterwards,
    // since the deletion can move it.
    if (m_core->HasSelection())
        m_core->HandleKey(Qt::Key_Delete, false, false);
    m_core->InsertHTMLTextAt(m_core->ActCursorPos(), html);
}

void TFormatEdit::SetScrollBars(TScrollBars bars)
{
    // Bars are fixed on or off, not shown as needed, so the viewport's size does not depend on the
    // length of the text.
    const bool h = bars == TScrollBars::Horizontal || bars == TScrollBars::Both;
    const bool v = bars == TScrollBars::Vertical || bars == TScrollBars::Both;
    setHorizontalScrollBarPolicy(h ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(v ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}

void TFormatEdit::WriteActSelection(TSelection s)
{
    m_core->WriteActSelection(s);
    if (!(s.Start == s.Ende))
        setFocus();
}

void TFormatEdit::ShowScrollRanges(TPoint maxTopLeft, TPoint topLeft)
{
    // setRange and setValue can call scrollContentsBy at once. Without the flag, moving the first
    // bar would send the core back a position whose other half is still the old one.
    m_settingBars = true;
    // Ranges come before values, because a bar clamps its value to the range it has at that
    // moment.
    horizontalScrollBar()->setRange(0, std::max(0, maxTopLeft.x));
    verticalScrollBar()->setRange(0, std::max(0, maxTopLeft.y));
    verticalScrollBar()->setPageStep(std::max(1, viewport()->height() / 3));
    horizontalScrollBar()->setValue(topLeft.x);
    verticalScrollBar()->setValue(topLeft.y);
    m_settingBars = false;
}

void TFormatEdit::scrollContentsBy(int, int)
{
    // The deltas are unused: the core gets the absolute position from both bars.
    if (!m_settingBars)
        m_core->ScrollTo({horizontalScrollBar()->value(), verticalScrollBar()->value()});
}

TRect TFormatEdit::DrawnCaret() const
{
    return m_core->CaretShown() && hasFocus() ? m_core->CaretRect() : TRect{};
}

void TFormatEdit::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const int w = viewport()->width();
    const int h = viewport()->height();
    painter.fillRect(QRect(0, 0, w, h), palette().color(QPalette::Base));
    {
        // QRect::right() is left + width - 1, so the edges passed to the core are computed from
        // width and height and lie one pixel past the area. The block ends the canvas before the
        // painter is used directly again.
        TPainterCanvas canvas(painter, TRect{0, 0, w, h});
        const QRect a = event->rect();
        m_core->Paint(canvas, TRect{a.left(), a.top(), a.left() + a.width(), a.top() + a.height()});
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(0, 0, 0, h - 1);
    painter.setPen(palette().color(QPalette::Midlight));
    painter.drawLine(0, h - 1, w - 1, h - 1);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    const TRect c = DrawnCaret();
    if (c.Height() > 0) {
        // Drawn by XOR with white, as the caret of a system edit control.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        // The background is refilled on each paint, so the caret is inverted once per paint and
        // needs no second XOR to remove it.
        painter.fillRect(QRect(c.Left, c.Top, c.Width(), c.Height()), Qt::white);
    }
}

void TFormatEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    m_core->Resize(viewport()->width(), viewport()->height());
}

void TFormatEdit::keyPressEvent(QKeyEvent* event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_core->WantReturns)
        return event->ignore();  // the dialog's default button
    const QString text = event->text();
    // Control characters such as Backspace (0x08) and Delete (0x7F) also arrive as text; they fall
    // through to HandleKey.
    if (!ctrl && !text.isEmpty() && text[0] >= u' ' && text[0] != QChar(0x7F)) {
        // UTF-32 joins surrogate pairs, so a character outside the basic plane is typed once, not
        // as two halves.
        for (char32_t c : text.toStdU32String())
            m_core->TypeChar(c);
        return event->accept();
    }
    if (m_core->HandleKey(key, shift, ctrl))
        event->accept();
    else
        event->ignore();
}

void TFormatEdit::inputMethodEvent(QInputMethodEvent* event)
{
    for (char32_t c : event->commitString().toStdU32String())
        m_core->TypeChar(c);
    event->accept();
}

void TFormatEdit::mousePressEvent(QMouseEvent* event)
{
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    if (event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_core->MousePress({p.x(), p.y()}, event->modifiers() & Qt::ShiftModifier);
    }
}

void TFormatEdit::mouseMoveEvent(QMouseEvent* event)
{
    // For a move event button() is always NoButton; the held buttons are in buttons().
    if (event->buttons() & Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        m_core->MouseMove({p.x(), p.y()});
    }
}

void TFormatEdit::mouseReleaseEvent(QMouseEvent*) { m_core->MouseRelease(); }

void TFormatEdit::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    m_blink.start();
    m_core->FocusIn();
}

void TFormatEdit::focusOutEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusOutEvent(event);
    m_blink.stop();
    m_core->FocusOut();
}

// Grabbing the viewport runs paintEvent, so the selection is revoked first and put back
// afterwards. The grab starts at (1, 1) to leave out the frame line, and the size is at least one
// pixel for an empty text.
void TFormatEdit::LoadBMPDataInto(QImage& bmp)
{
    const TSelection kept = m_core->ActSelection();
    const TPoint caret = m_core->ActCursorPos();
    m_core->RevokeActSelection();
    const TPoint size = m_core->GetTextExtent();
    bmp = viewport()->grab(QRect(1, 1, std::max(1, size.x), std::max(1, size.y))).toImage();
    // A negative Start.y or two equal ends count as no selection. The caret is written last, so it
    // ends where it was whatever restoring the selection did to it.
    if (kept.Start.y >= 0 && !(kept.Start == kept.Ende))
        m_core->WriteActSelection(kept);
    m_core->WriteActCursorPos(caret);
}

} // namespace planora
