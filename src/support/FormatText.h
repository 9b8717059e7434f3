#pragma once
// Formatted text: a TFormatText is a list of lines (TLine), each a list of characters
// (TCharacter) with their own format (TFormatFont). It is stored as a small HTML subset
// (FormatTextHtml.cpp), measured and wrapped against a font-metrics provider and painted on a
// TCanvas (FormatTextLayout.cpp). A text without metrics provider is only parsed and written: its
// characters have size 0 and every line is one row EmptyRowHeight pixels high.
//
// Text positions are TPoint values: x = character index in the line (the count means behind the
// last character), y = line index.
#include "platform/Canvas.h"
#include "platform/Color.h"
#include "platform/Rect.h"
#include "support/FontMetrics.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace planora {

enum TFontPosition : std::uint8_t { fpNormal = 0, fpSup = 1, fpSub = 2 };

// Which parts of a format an operation copies.
enum TFontChange : std::uint8_t {
    fcBold = 1,
    fcItalic = 2,
    fcUnderline = 4,
    fcPosition = 8,
    fcSize = 16,
    fcName = 32,
    fcTag = 64,
    fcColor = 128,
};
using TFontChanges = std::uint8_t;

inline constexpr char32_t RuleCharacter = 175;  // the horizontal rule, alone in its line
inline constexpr int EmptyRowHeight = 12;
inline constexpr int NoCanvasWrapWidth = 32000;
inline constexpr TColor LinkColor = clBlue;

struct TSelection {
    TPoint Start;  // first selected character
    TPoint Ende;   // behind the last selected character
};

// Complaints about malformed stored text, collected during one parse and reported once.
struct TParseLog {
    int Count = 0;
    void Complain() { ++Count; }
};

class TFormatFontStack;

// Where a painting puts a text: each position p of the layout lands on Origin + p x Scale, and each
// glyph is drawn in a font Scale times as large. An output so draws the rows the screen laid out,
// broken at the same characters, only scaled. The default paints the text where it was laid out.
struct TTextPlacement {
    TPoint Origin;
    double Scale = 1.0;
    [[nodiscard]] int X(int x) const;
    [[nodiscard]] int Y(int y) const;
    [[nodiscard]] TPoint Map(TPoint p) const { return {X(p.x), Y(p.y)}; }
    // Edge by edge, so that cells that meet in the layout meet in the painting.
    [[nodiscard]] TRect Map(const TRect& r) const { return {X(r.Left), Y(r.Top), X(r.Right), Y(r.Bottom)}; }
};

// The format of one character.
class TFormatFont {
public:
    TFontPosition Position = fpNormal;
    unsigned Style = 0;  // TFontStyle bits; bold, italic and underline are used
    int Size = 12;       // points
    QString Name = QStringLiteral("Arial");
    TColor Color = clBlack;
    int Tag = 0;          // 0: no link; k: entry k - 1 of the owning text's link list
    int Translation = 0;  // downward shift of a subscript in pixels, set while measuring

    // A copy of f with its colour made plain RGB; the default format for nullptr.
    [[nodiscard]] static TFormatFont CopyOf(const TFormatFont* f);
    // Name, size, style and colour (made RGB) of a canvas font; the default format for nullptr.
    [[nodiscard]] static TFormatFont FromFont(const TFont* f);
    // Every field but Translation; nullptr gives the default format.
    void Assign(const TFormatFont* f);
    // Name, size, style and colour of a canvas font (colour as it is); Arial 12 for nullptr.
    void Assign(const TFont* f);

    [[nodiscard]] bool IsBold() const { return Style & fsBold; }
    [[nodiscard]] bool IsItalic() const { return Style & fsItalic; }
    [[nodiscard]] bool IsUnderlined() const { return Style & fsUnderline; }
    void SetStyleBit(unsigned bit, bool on) { Style = on ? (Style | bit) : (Style & ~bit); }

    // Applies one tag of inserted HTML text (without "<" and ">"): "/..." pops the stack into this
    // format; "FONT ..." pushes and takes the face (and the size when sizing is allowed); "B", "I",
    // "U", "SUP", "SUB" push and switch on. False for any other tag (nothing changes).
    bool AdjustFontData(const QString& tagText, TFormatFontStack& fs, bool SizingAllowed);

    // The value of attribute name in a tag text ("" when it does not occur).
    [[nodiscard]] static QString GetAttributeValue(const QString& tagText, const QString& name);

    friend bool operator==(const TFormatFont&, const TFormatFont&) = default;
};

// Saved formats; the top is the last one pushed.
class TFormatFontStack {
public:
    void push(const TFormatFont& f) { m_list.push_back(f); }
    // Copies the top into f (unless f is nullptr) and removes it; nothing when empty.
    void pop(TFormatFont* f);
    [[nodiscard]] bool IsEmpty() const { return m_list.empty(); }
    [[nodiscard]] int Count() const { return static_cast<int>(m_list.size()); }
    [[nodiscard]] TFormatFont& Top() { return m_list.back(); }

private:
    std::vector<TFormatFont> m_list;
};

// One character (one Unicode code point) with its format and measurements.
class TCharacter {
public:
    TCharacter(char32_t c, const TFormatFont& f);
    TCharacter(char32_t c, const TFormatFont& f, TFontMetricsProvider* canvas);

    [[nodiscard]] char32_t Code() const { return FUnicode; }
    [[nodiscard]] QString Character() const;
    [[nodiscard]] const TFormatFont& Font() const { return FFont; }
    [[nodiscard]] int Width() const { return FWidth; }
    [[nodiscard]] int Height() const { return FHeight; }
    [[nodiscard]] int Bottom() const { return FBottom; }  // ascent
    [[nodiscard]] const TGlyphMetrics& ABC() const { return FABCSize; }
    [[nodiscard]] double DisplayFactor() const { return FDisplayFactor; }
    [[nodiscard]] TFontMetricsProvider* Canvas() const { return FCanvas; }
    [[nodiscard]] bool IsBlank() const { return FUnicode == U' '; }
    [[nodiscard]] bool IsRule() const { return FUnicode == RuleCharacter; }

    // Copies the parts of f named by changes, then re-measures.
    void ChangeFont(const TFormatFont& f, TFontChanges changes);
    void SetCanvas(TFontMetricsProvider* canvas);
    void SetDisplayFactor(double f);
    void Measure();

    // The font key of the glyph as measured and painted (reduced size for sup and sub, the
    // Symbol face replaced), at scale times its size, and the code point drawn for this character.
    [[nodiscard]] TFontKey GlyphKey(double scale = 1.0) const;
    [[nodiscard]] char32_t DisplayCode() const;

    // Painting at a baseline point into a cell (FormatTextLayout.cpp).
    void PaintAt(TCanvas& canvas, TPoint baseline, const TRect& cell, bool inverted) const;
    void PaintOverhangAt(TCanvas& canvas, TPoint baseline, const TRect& cell, bool inverted) const;
    // Without background: the glyph once, clipped to reach (its cell and the neighbours' cells it
    // reaches into) where it would leave it; the underline along its own cell. Baseline, cell and
    // reach are the layout's, placed by place.
    void PaintTransparentAt(TCanvas& canvas, TPoint baseline, const TRect& cell, const TRect& reach,
                            TColor col, const TTextPlacement& place = {}) const;

    // The pieces of painting, for text drawn in runs: the top-left point of the glyph's text,
    // whether its ink, placed by place, stays inside clip (of the painting), the canvas font for
    // it at a scale, its underline, and the colour it takes on a drawing of colour col.
    [[nodiscard]] TPoint TextTop(TPoint baseline) const;
    [[nodiscard]] bool FitsIn(TPoint baseline, const TRect& clip, const TTextPlacement& place = {}) const;
    void ApplyGlyphFont(TCanvas& canvas, TColor color, double scale = 1.0) const;
    void DrawUnderline(TCanvas& canvas, TPoint baseline, const TRect& cell, TColor color,
                       const TTextPlacement& place = {}) const;
    [[nodiscard]] TColor TransparentColour(TColor col) const;

private:
    [[nodiscard]] int FontSize(double scale = 1.0) const;  // the scaled size before sup and sub reduce it
    void DrawGlyph(TCanvas& canvas, TPoint baseline, const TRect& cell, TColor color, bool underline,
                   const TTextPlacement& place = {}) const;

    TFontMetricsProvider* FCanvas = nullptr;
    char32_t FUnicode = 0;
    double FDisplayFactor = 1.0;
    TFormatFont FFont;
    int FWidth = 0;
    int FHeight = 0;
    int FBottom = 0;
    int FFontAscent = 0;   // the font's, also for a blank (which has no height of its own)
    int FFontHeight = 0;
    TGlyphMetrics FABCSize;
};

struct TRowInfo {
    int first = 0;
    int last = 0;
    int height = 0;
    int width = 0;
    int bottom = 0;  // largest ascent: row top to baseline
};

// One line of text: ended by a line break or by the end of the text.
class TLine {
public:
    TLine();
    // Parses one stored line with the shared stack and link list; no canvas, wrap width 32000.
    TLine(const QString& s, TFormatFontStack& fontList, QStringList& linkList, TParseLog& log);
    TLine(const QString& s, TFormatFontStack& fontList, QStringList& linkList, TParseLog& log,
          int maxWidth, TFontMetricsProvider* canvas);

    void Insert(int index, std::unique_ptr<TCharacter> c);
    // Removes and returns the characters from index on.
    std::vector<std::unique_ptr<TCharacter>> TakeFrom(int index);
    void Append(std::vector<std::unique_ptr<TCharacter>> chars);
    bool Delete(int index);
    // Selection relative to this line (y = 0 is this line).
    void ChangeFont(const TSelection& sel, const TFormatFont& f, TFontChanges changes);

    [[nodiscard]] TCharacter* GetCharacter(int nr) const;
    [[nodiscard]] int Characters() const { return static_cast<int>(FCharacters.size()); }
    [[nodiscard]] const TFormatFont* GetCharFont(int nr) const;
    [[nodiscard]] QString Text() const;

    // --- layout (FormatTextLayout.cpp) ---
    [[nodiscard]] TFontMetricsProvider* Canvas() const { return FCanvas; }
    void SetCanvas(TFontMetricsProvider* canvas);
    void SetMaxWidth(int w);
    [[nodiscard]] int MaxWidth() const { return FMaxWidth; }
    void SetDisplayFactor(double f);
    void AdjustRowInfos();
    [[nodiscard]] int LeftOverhang(int k, int first) const;
    [[nodiscard]] int RightOverhang(int k, int last) const;
    [[nodiscard]] int Width() const;
    [[nodiscard]] int Height() const;
    [[nodiscard]] const std::vector<TRowInfo>& Rows() const { return FRowInfos; }
    [[nodiscard]] int GetCharBottom(int nr) const;
    [[nodiscard]] int GetCharInPos(TPoint p) const;
    [[nodiscard]] TRect GetCharPosition(int nr) const;
    void Paint(TCanvas& canvas, TPoint topLeft, const TRect& clipRect, const TSelection& sel) const;
    void PaintTransparent(TCanvas& canvas, TPoint topLeft, const TRect& clipRect, TColor col,
                          const TTextPlacement& place = {}) const;

    // --- stored form (FormatTextHtml.cpp) ---
    void ParseHTML(const QString& s, TFormatFontStack& fontList, QStringList& linkList,
                   TParseLog& log);

private:
    [[nodiscard]] int CellWidth(int k, const TRowInfo& row) const;
    [[nodiscard]] int RowOf(int nr) const;
    template <class Painter>
    void WalkCells(TPoint topLeft, const TRect& clipRect, Painter&& p) const;

    int FMaxWidth = NoCanvasWrapWidth;
    TFontMetricsProvider* FCanvas = nullptr;
    std::vector<std::unique_ptr<TCharacter>> FCharacters;
    std::vector<TRowInfo> FRowInfos;
};

class TFormatText {
public:
    // A text without canvas, client rectangle (0, 0, 100, 100), base format f (nullptr: default).
    explicit TFormatText(const QStringList& lines, const TFormatFont* f = nullptr);
    // Bound to a metrics provider and a client rectangle, measured and wrapped at its width.
    TFormatText(const QStringList& lines, const TRect& clientRect, TFontMetricsProvider* canvas,
                const TFormatFont* baseFont = nullptr);
    TFormatText(const TFormatText&) = delete;
    TFormatText& operator=(const TFormatText&) = delete;

    // --- stored form (FormatTextHtml.cpp) ---
    // Replaces every line by the parsed text; returns the number of complaints about malformed
    // text (also kept in ParseComplaints) so the caller can report them once.
    int SetHTMLText(const QStringList& lines);
    int SetHTMLText(const QStringList& lines, const TFormatFont* defaultFont);
    [[nodiscard]] const QStringList& GetHTMLText(const TFormatFont* defaultFont);
    [[nodiscard]] int ParseComplaints() const { return FParseComplaints; }
    // Shows "Der HTML-Text ist nicht korrekt!" once when the last parse complained.
    void ReportParseComplaints() const;

    // --- model ---
    [[nodiscard]] const QStringList& GetText();
    [[nodiscard]] TLine* GetLine(int i) const;
    [[nodiscard]] int Lines() const { return static_cast<int>(Zeilen.size()); }
    [[nodiscard]] int CharactersInLine(int i) const;
    [[nodiscard]] TCharacter* GetCharacter(TPoint pos) const;
    [[nodiscard]] const TFormatFont* GetCharFont(TPoint pos) const;
    [[nodiscard]] QString GetLinkAddress(int linkTag) const;
    [[nodiscard]] bool IsEmpty() const;
    [[nodiscard]] const QStringList& LinkList() const { return FLinkList; }
    // The edit control sets and adds link addresses (tag k names entry k - 1).
    [[nodiscard]] QStringList& EditLinkList() { return FLinkList; }
    [[nodiscard]] const TFormatFont& BaseFont() const { return FBaseFont; }

    // --- editing ---
    void Insert(TPoint pos, std::unique_ptr<TCharacter> c);
    void Insert(TPoint pos, char32_t c, const TFormatFont& f);
    TPoint InsertPlainText(TPoint ipos, const QString& ustr);
    TPoint InsertHTMLText(TPoint ipos, const QString& fstr);
    void Delete(TPoint pos);
    void Separate(TPoint pos);
    void Merge(int i);
    void ChangeFont(const TSelection& sel, const TFormatFont& newFont, TFontChanges change);

    // --- layout and painting (FormatTextLayout.cpp) ---
    [[nodiscard]] TFontMetricsProvider* Canvas() const { return FCanvas; }
    void SetCanvas(TFontMetricsProvider* canvas);
    [[nodiscard]] const TRect& ClientRect() const { return FClientRect; }
    void SetClientRect(const TRect& r);
    void SetClientTop(int v);
    void SetClientLeft(int v);
    void SetClientRight(int v);
    [[nodiscard]] int GetWidth() const;
    [[nodiscard]] int GetHeight() const;
    [[nodiscard]] TPoint GetSize() const { return {GetWidth(), GetHeight()}; }
    void SetDisplayFactor(double f);
    [[nodiscard]] double DisplayFactor() const { return FDisplayFactor; }
    // The largest factor at which the text fits its client rectangle (bisection between 0.1 and
    // 100). The result is remembered until the text, its canvas or its client size change.
    [[nodiscard]] double NewDisplayFactor();
    void Paint(TCanvas& canvas, const TSelection& sel, const TRect& clipRect, bool fitToClientRect);
    void Paint(TCanvas& canvas, bool fitToClientRect);
    void Paint(TCanvas& canvas, const TRect& clipRect, bool fitToClientRect);
    void PaintTransparent(TCanvas& canvas, const TRect& clipRect, TColor col, bool fitToClientRect);
    // The text as it is laid out now, without background and without fitting, placed by place;
    // clipRect is the layout's. The display factor stays.
    void PaintTransparent(TCanvas& canvas, const TRect& clipRect, TColor col, const TTextPlacement& place);
    [[nodiscard]] TPoint GetCharInPos(TPoint p) const;
    [[nodiscard]] TRect GetCharPosition(TPoint pos) const;
    // Whole-text measuring passes so far (every display-factor change is one).
    [[nodiscard]] int MeasurePasses() const { return FMeasurePasses; }

private:
    void Init(const QStringList& lines, const TFormatFont* baseFont);
    [[nodiscard]] std::unique_ptr<TLine> NewLine() const;
    void SplitAtRules();  // of the last line, while it is being read
    void Changed() { FFitValid = false; }

    TRect FClientRect{0, 0, 100, 100};
    TFontMetricsProvider* FCanvas = nullptr;
    TFormatFont FBaseFont;
    QStringList FLinkList;
    QStringList FPlainText;
    QStringList FHTMLText;
    std::vector<std::unique_ptr<TLine>> Zeilen;
    int FParseComplaints = 0;
    double FDisplayFactor = 1.0;
    int FMeasurePasses = 0;
    bool FFitValid = false;
    double FFitFactor = 1.0;
};

// Reads HTML-subset text code point by code point. Finding the end of an entity or a tag costs
// linear time over a whole text however malformed it is (texts come from files).
class THtmlScanner {
public:
    explicit THtmlScanner(const QString& s) : m_text(s.toStdU32String()) {}
    [[nodiscard]] qsizetype Size() const { return static_cast<qsizetype>(m_text.size()); }
    [[nodiscard]] char32_t At(qsizetype i) const { return m_text[size_t(i)]; }
    [[nodiscard]] QString Mid(qsizetype from, qsizetype len) const;
    // The ";" that ends a name of at most maxName characters behind the "&" at amp; -1 if none.
    [[nodiscard]] qsizetype EntityEnd(qsizetype amp, qsizetype maxName) const;
    // The first ">" behind position lt; -1 if none.
    [[nodiscard]] qsizetype TagEnd(qsizetype lt) const { return Next(m_gt, U'>', lt + 1); }
    // The first "<" from position from on; -1 if none.
    [[nodiscard]] qsizetype NextTagStart(qsizetype from) const { return Next(m_lt, U'<', from); }

private:
    // The last search for one character: from Start on, the first one stands at Found.
    struct Search {
        qsizetype Start = -1;
        qsizetype Found = -1;
    };
    qsizetype Next(Search& cache, char32_t c, qsizetype from) const;

    std::u32string m_text;
    mutable Search m_gt;
    mutable Search m_lt;
};

// Longest entity name of the entity table.
inline constexpr qsizetype MaxEntityName = 5;

// The text s (a one-line stored text) with every character set to size; only the first entry
// of the written form is returned.
[[nodiscard]] QString SetHTMLFontSize(const QString& s, int size);

// The character of a named entity ("amp", "lt", "auml", ...), nullopt for an unknown name. The
// umlaut names are compared exactly (Auml is not auml), the others without regard to case.
[[nodiscard]] std::optional<char32_t> EntityCharCode(const QString& name);

// Resource strings of formatted text (ids 61600..61609): registered by RegisterFormatTextStrings,
// which the support library's start-up calls (it may be called more than once).
inline constexpr int HtmlTextIncorrectId = 61600;  // "Der HTML-Text ist nicht korrekt!"
void RegisterFormatTextStrings();

} // namespace planora
