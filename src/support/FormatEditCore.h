#pragma once
// The editing core of the formatted-text edit control: caret, selection, typing format, keys,
// clipboard texts, links, scrolling and the caret's blink phase over a TFormatText. It knows no
// widget: the control (dialogs/FormatEdit) feeds it keys, mouse points, its size and timer ticks,
// and answers through TFormatEditHost. Tests and the fuzz target drive it directly.
//
// Coordinates: control pixels (the 1-pixel frame included) for mouse points and cells; text
// positions as in TFormatText (x = character in the line, y = line).
#include "support/FormatText.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace planora {

// What the core asks of its control. Every member may stay empty.
struct TFormatEditHost {
    std::function<QString()> ClipboardText;
    std::function<void(const QString&)> SetClipboardText;
    std::function<void()> Repaint;
    std::function<void(const TRect&)> RepaintRect;       // a part of the control only
    std::function<void()> Changed;                       // the text changed (OnChange)
    std::function<void(const TFormatFont&)> FontChanged;  // the typing format (OnFontChange)
    std::function<void(TPoint maxTopLeft, TPoint topLeft)> ScrollRangesChanged;
};

inline constexpr TSelection NoSelection{{-1, -1}, {-1, -1}};

class TFormatEditCore {
public:
    // Keys of HandleKey besides the platform's key codes (Qt::Key values).
    enum : int { MousePositionKey = -1 };

    TFormatEditCore(TFontMetricsProvider* metrics, const TFormatFont& controlFont, TFormatEditHost host = {});

    // --- flags ---
    bool WordWrap = true;
    bool WantReturns = true;
    bool EditEnabled = true;
    void SetWordWrap(bool on);

    // --- stored text ---
    void WriteText(const QStringList& lines);
    [[nodiscard]] QStringList Text();
    [[nodiscard]] QString ReadHTMLTextAsString();
    void WriteHTMLTextAsString(const QString& s);
    void SetDefaultFont(const TFormatFont& f);
    [[nodiscard]] const TFormatFont& DefaultFont() const { return FControlFont; }
    [[nodiscard]] QStringList PlainText() const;
    [[nodiscard]] QStringList SelPlainText() const;
    [[nodiscard]] QString GetHTMLTextLine(int nr);
    [[nodiscard]] QString GetPlainASCIITextLine(int nr);
    [[nodiscard]] int LineCount();
    [[nodiscard]] int LineLength(int nr) const;
    [[nodiscard]] bool IsEmpty() const { return ShowText.IsEmpty(); }
    [[nodiscard]] TPoint GetTextExtent() const { return ShowText.GetSize(); }
    [[nodiscard]] int Dist2Bottom() const { return FClientSize.y - ShowText.GetHeight(); }
    [[nodiscard]] const TFormatFont* GetCharFont(TPoint pos) const { return ShowText.GetCharFont(pos); }
    void Clear();
    [[nodiscard]] TFormatText& Shown() { return ShowText; }

    // --- caret, selection, typing format ---
    [[nodiscard]] TPoint ActCursorPos() const { return FAktCursorPos; }
    void WriteActCursorPos(TPoint p);
    [[nodiscard]] TSelection ActSelection() const { return SelectedPos; }
    void WriteActSelection(TSelection s);
    [[nodiscard]] bool HasSelection() const;
    void SelectActualLine();
    void RevokeActSelection();
    [[nodiscard]] const TFormatFont& ActFont() const { return FAktFont; }

    // --- style setters ---
    void SetBold(bool b);
    void SetItalic(bool b);
    void SetUnderline(bool b);
    void SetSup(bool b);
    void SetSub(bool b);
    void SetSize(int i);
    void SetFontName(const QString& n);
    void SetFont(const TFormatFont* f);
    void SetTag(int i);
    void ApplyFontChange(TFontChanges changes);

    // --- clipboard and insertion ---
    bool CopyToClipboard();
    void Cut();
    bool InsertFromClipboard();
    void Paste(const QString& fs);
    bool InsertHTMLTextAt(TPoint acp, const QString& newText);

    // --- links ---
    [[nodiscard]] QString GetHTMLLinkAt(TPoint acp);
    bool InsertHTMLLinkAt(TPoint acp, const QString& linktext, const QString& adress);
    [[nodiscard]] int ActLinkIndex() const { return FActLinkIndex; }

    // --- keys and mouse; true when handled ---
    bool HandleKey(int key, bool shift, bool ctrl, TPoint mouse = {});
    // A typed character (from a key press or composed input); characters below 32 are not.
    bool TypeChar(char32_t c);
    void MousePress(TPoint p, bool shift);
    void MouseMove(TPoint p);
    void MouseRelease() { FDragging = false; }

    // --- geometry and scrolling ---
    void Resize(int width, int height);
    [[nodiscard]] TPoint ClientSize() const { return FClientSize; }
    [[nodiscard]] TPoint TopLeft() const { return FTopLeft; }
    [[nodiscard]] TPoint MaxTopLeft() const { return FMaxTopLeft; }
    void UpdateScrollRanges();
    void ScrollTo(TPoint topLeft);
    enum class ScrollStep { LineUp, LineDown, PageUp, PageDown };
    void ScrollVertical(ScrollStep step);
    void ScrollHorizontal(ScrollStep step);

    // --- caret drawing and blinking ---
    void FocusIn();
    void FocusOut();
    void Tick();
    [[nodiscard]] bool Focused() const { return FFocused; }
    [[nodiscard]] int CursorCount() const { return FCursorCount; }
    [[nodiscard]] bool CaretShown() const { return FFocused && FCaretOn; }
    // The two-pixel caret in control pixels, kept inside the client area.
    [[nodiscard]] TRect CaretRect() const;
    // The text (with the selection) painted into the part of area inside the frame.
    void Paint(TCanvas& canvas, const TRect& area);

private:
    void SetGeometry();
    void Notify(const std::function<void()>& f) const { if (f) f(); }
    void NotifyFont() const { if (FHost.FontChanged) FHost.FontChanged(FAktFont); }
    void DeleteSelection();
    void DropSelection() { SelectedPos = NoSelection; }
    void SelectFromAnchor();
    [[nodiscard]] TPoint Clamped(TPoint p) const;
    [[nodiscard]] TPoint ToText(TPoint controlPoint) const;
    [[nodiscard]] TRect CaretCell() const { return ShowText.GetCharPosition(FAktCursorPos); }
    // HandleKey without its repaint.
    bool MoveCaretByKey(int key, bool shift, bool ctrl, TPoint mouse = {});
    // Line y in control pixels across the whole width; to the bottom when the lines below moved.
    [[nodiscard]] TRect LineArea(int y, bool toBottom) const;
    bool MoveKey(int key, bool ctrl);
    bool EditKey(int key);
    bool ClipboardKey(int key, bool ctrl);
    void MoveLeft(bool ctrl);
    void MoveRight(bool ctrl);
    void ScrollCaretIntoView();
    void ReadTypingFormat();
    void AfterEdit();
    void ScrollAxis(ScrollStep step, bool vertical);
    [[nodiscard]] QString SelectedTextOfLine(int y) const;
    [[nodiscard]] int LinkTagAt(TPoint p) const;

    TFormatEditHost FHost;
    TFontMetricsProvider* FMetrics;
    TFormatFont FControlFont;
    QStringList FHTMLText;
    TFormatFont FAktFont;
    TPoint FAktCursorPos{0, 0};
    int FActLinkIndex = 1;
    TSelection SelectedPos = NoSelection;
    TPoint StartSelection{0, 0};
    int FCursorCount = 0;
    bool FCaretOn = false;
    bool FFocused = false;
    bool FDragging = false;
    TPoint FTopLeft{0, 0};
    TPoint FMaxTopLeft{-1, -1};
    TPoint FClientSize{200, 100};
    TFormatText ShowText;
};

} // namespace planora
