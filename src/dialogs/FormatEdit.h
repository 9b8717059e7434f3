#pragma once
// TFormatEdit: the control in which formatted texts are written. A thin shell around
// TFormatEditCore: it paints the core's text, frame and caret, turns Qt key, input-method, mouse,
// focus, resize and scroll-bar events into core calls and lends the core the clipboard. Arrows and
// characters stay in the control; keys the core leaves alone (and Return without WantReturns) are
// ignored, so the owner and the dialog's default button see each of them once.
#include "model/MeasureTarget.h"
#include "platform/Canvas.h"
#include "support/FontMetrics.h"
#include "support/FormatEditCore.h"

#include <QAbstractScrollArea>
#include <QTimer>
#include <functional>
#include <memory>

namespace planora {

class TFormatEdit : public QAbstractScrollArea, public TMeasureTarget {
public:
    static constexpr int BlinkMs = 350;
    enum class TScrollBars { None, Horizontal, Vertical, Both };

    explicit TFormatEdit(QWidget* parent = nullptr);
    ~TFormatEdit() override;

    [[nodiscard]] TFormatEditCore& Core() { return *m_core; }

    // --- stored text ---
    [[nodiscard]] QStringList Text() { return m_core->Text(); }
    void WriteText(const QStringList& lines) { m_core->WriteText(lines); }
    [[nodiscard]] QString HTMLTextAsString() { return m_core->ReadHTMLTextAsString(); }
    void SetHTMLTextAsString(const QString& s) { m_core->WriteHTMLTextAsString(s); }
    [[nodiscard]] const TFont& DefaultFont() const { return m_defaultFont; }
    void WriteDefaultFont(const TFont& f);
    [[nodiscard]] QStringList PlainText() const { return m_core->PlainText(); }
    [[nodiscard]] QStringList SelPlainText() const { return m_core->SelPlainText(); }

    // --- flags ---
    void SetWantReturns(bool on) { m_core->WantReturns = on; }
    void SetEditEnabled(bool on) { m_core->EditEnabled = on; }
    void SetWordWrap(bool on) { m_core->SetWordWrap(on); }
    void SetScrollBars(TScrollBars bars);

    // --- caret and selection ---
    [[nodiscard]] TPoint ActCursorPos() const { return m_core->ActCursorPos(); }
    void WriteActCursorPos(TPoint p) { m_core->WriteActCursorPos(p); }
    [[nodiscard]] TSelection ActSelection() const { return m_core->ActSelection(); }
    void WriteActSelection(TSelection s);
    void SelectActualLine() { m_core->SelectActualLine(); }
    void RevokeActSelection() { m_core->RevokeActSelection(); }

    // Pastes stored text at the caret (an empty text: the clipboard's text).
    void Paste(const QString& fs) { m_core->Paste(fs); }
    // A clicked object's reference replaces the selection or goes in at the caret, the caret behind it.
    void PasteHTMLAtCaret(const QString& html) override;

    // The text as shown, without the selection, into bmp (text width and height, from pixel (1, 1)).
    void LoadBMPDataInto(QImage& bmp);

    // The blink timer's tick; tests call it instead of waiting.
    void CaretTimerTick() { m_core->Tick(); }
    [[nodiscard]] bool BlinkTimerActive() const { return m_blink.isActive(); }
    // The caret's rectangle in viewport pixels when it is drawn now, else an empty one.
    [[nodiscard]] TRect DrawnCaret() const;

    std::function<void()> OnChange;
    std::function<void(const TFormatFont&)> OnFontChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void ShowScrollRanges(TPoint maxTopLeft, TPoint topLeft);

    TQtFontMetrics m_metrics;
    TFont m_defaultFont;
    std::unique_ptr<TFormatEditCore> m_core;
    QTimer m_blink;
    bool m_settingBars = false;
};

} // namespace planora
