/*
 * Holds the model half of formatted text: it turns tags and entities into characters that carry
 * their own format, and edits the lines made of them. Marked-up text runs through THtmlScanner;
 * AdjustFontData changes a running TFormatFont and keeps the earlier ones on a TFormatFontStack,
 * and the running font is copied into the characters that follow. Lines own their characters and
 * TFormatText owns the lines. Its editing methods look up the line, let TLine do the work and then
 * call Changed(), so an edit made directly on a TLine misses that call.
 */
#include "support/FormatText.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"

#include <algorithm>
#include <array>

namespace planora {

namespace {

// The entities both readers of formatted text know (the stored-form reader and the insertion of
// HTML text), one table for both.
struct Entity {
    // Spelled without the "&" and ";", as EntityCharCode receives it.
    const char* name;
    char32_t code;
    // The umlauts need this because only case tells "auml" from "Auml"; a folded comparison would
    // return the first table entry for both. "&LT;" and "&lt;" mean the same.
    bool exactCase;
};
constexpr std::array<Entity, 12> kEntities{{
    {"lt", U'<', false},
    {"gt", U'>', false},
    {"amp", U'&', false},
    {"apos", U'\'', false},
    {"quot", U'"', false},
    {"auml", U'\u00E4', true},
    {"ouml", U'\u00F6', true},
    {"uuml", U'\u00FC', true},
    {"Auml", U'\u00C4', true},
    {"Ouml", U'\u00D6', true},
    {"Uuml", U'\u00DC', true},
    {"szlig", U'\u00DF', true},
}};

constexpr ResourceText kFormatTextStrings[] = {
    {HtmlTextIncorrectId, u"Der HTML-Text ist nicht korrekt!"},
};

} // namespace

// Can be called repeatedly: an entry that already exists under the id is kept, and the default
// text is registered only when there is none.
void RegisterFormatTextStrings()
{
    if (!ResourceStrings::Has(HtmlTextIncorrectId))
        ResourceStrings::RegisterDefaults(kFormatTextStrings);
}

std::optional<char32_t> EntityCharCode(const QString& name)
{
    for (const Entity& e : kEntities) {
        const QLatin1StringView n(e.name);
        if (name.compare(n, e.exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0)
            return e.code;
    }
    return std::nullopt;
}

// Positions count whole code points, not QChars, because the scanner holds UTF-32. from must lie
// within 0 to Size(), since substr throws beyond that; a len that is too long is cut at the end.
QString THtmlScanner::Mid(qsizetype from, qsizetype len) const
{
    return QString::fromStdU32String(m_text.substr(size_t(from), size_t(len)));
}

qsizetype THtmlScanner::EntityEnd(qsizetype amp, qsizetype maxName) const
{
    // The extra 2 covers the "&" and the ";" itself. With amp 0 and maxName 6, positions 1 to 7
    // are searched, so a six-letter name ending in ";" at 7 is still found. The limit keeps a text
    // full of lone "&" from being scanned to its end again and again.
    const qsizetype end = std::min(Size(), amp + maxName + 2);
    for (qsizetype j = amp + 1; j < end; ++j)
        if (m_text[size_t(j)] == U';')
            return j;
    return -1;
}

// For "a<b<c", a search from 0 stores Start 0 and Found 1; from 1 is answered from the cache, from
// 2 searches again and finds 3. A stored -1 holds for later starts too. The cache doesn't record
// c, so one cache must serve one character only.
qsizetype THtmlScanner::Next(Search& cache, char32_t c, qsizetype from) const
{
    // Searches that fail, or that start between the last start and its hit, repeat nothing.
    if (cache.Start < 0 || from < cache.Start || (cache.Found >= 0 && from > cache.Found)) {
        const size_t j = m_text.find(c, size_t(from));
        cache.Found = j == std::u32string::npos ? -1 : qsizetype(j);
        cache.Start = from;
    }
    return cache.Found;
}

// ---------------------------------------------------------------------------------------------
// TFormatFont

TFormatFont TFormatFont::CopyOf(const TFormatFont* f)
{
    TFormatFont r;
    if (f) {
        // Takes Translation along as well, unlike the Assign methods, which keep the target's own.
        r = *f;
        r.Color = ColorToRGB(f->Color);
    }
    return r;
}

TFormatFont TFormatFont::FromFont(const TFont* f)
{
    TFormatFont r;
    if (f) {
        r.Assign(f);
        r.Color = ColorToRGB(f->Color);
    }
    return r;
}

void TFormatFont::Assign(const TFormatFont* f)
{
    // Saved because the whole-object assignment below would overwrite it. A null f therefore
    // resets everything except Translation.
    const int translation = Translation;
    *this = f ? *f : TFormatFont();
    Translation = translation;
}

// Resets first, so that fields a TFont doesn't supply here, such as Position and Tag, end up at
// their defaults instead of keeping old values.
void TFormatFont::Assign(const TFont* f)
{
    const int translation = Translation;
    *this = TFormatFont();
    Translation = translation;
    if (!f)
        return;
    Name = f->Name;
    Size = f->Size;
    Style = f->Style;
    Color = f->Color;
}

// Returns the text after the first match of name, in any case. From FONT FACE="Times New Roman"
// SIZE=12, FACE gives the full name because quotes protect the spaces, and SIZE gives 12. A
// missing attribute and an empty value both come back as an empty string.
QString TFormatFont::GetAttributeValue(const QString& tagText, const QString& name)
{
    const qsizetype at = tagText.indexOf(name, 0, Qt::CaseInsensitive);
    if (at < 0 || name.isEmpty())
        return {};
    qsizetype i = at + name.size();
    while (i < tagText.size() && (tagText[i] == u' ' || tagText[i] == u'='))
        ++i;
    if (i < tagText.size() && tagText[i] == u'"') {
        const qsizetype end = tagText.indexOf(u'"', i + 1);
        // Without a closing quote, the rest of the tag is the value.
        return end < 0 ? tagText.mid(i + 1) : tagText.mid(i + 1, end - i - 1);
    }
    qsizetype end = i;
    while (end < tagText.size() && tagText[end] != u' ' && tagText[end] != u'>')
        ++end;
    return tagText.mid(i, end - i);
}

// Applies one tag to this font. True means the tag was understood and is used up; false leaves
// font and stack untouched, so the caller can treat the tag as text.
bool TFormatFont::AdjustFontData(const QString& tagText, TFormatFontStack& fs, bool SizingAllowed)
{
    QString t = tagText;
    while (!t.isEmpty() && (t.front() == u' ' || t.front() == u'<'))
        t.remove(0, 1);
    // A closing tag isn't matched by name: it restores the font saved by the latest opening tag.
    // After "<b><i>x</b>", the italic is undone and the bold stays. With an empty stack the font
    // stays as it is, yet the tag still counts as understood.
    if (t.startsWith(u'/')) {
        fs.pop(this);
        return true;
    }
    if (t.startsWith(QLatin1StringView("FONT"), Qt::CaseInsensitive)) {
        // Pushed even if no attribute turns out usable, so that the closing tag finds an entry of
        // its own.
        fs.push(*this);
        const QString face = GetAttributeValue(t, QStringLiteral("FACE"));
        if (!face.isEmpty())
            Name = face;
        int size = 0;
        // A size that is no number or is below 1 leaves the current size in place.
        if (SizingAllowed && TryStrToInt(GetAttributeValue(t, QStringLiteral("SIZE")), size) &&
            size >= 1)
            Size = size;
        return true;
    }
    // A tag that merely contains "FONT" somewhere else is an unknown tag like any other.
    const QString key = t.remove(u' ').toUpper();
    // Stays 0 for SUP and SUB. Styles add up, so "<b><i>" gives both, while a position replaces
    // the one before it.
    unsigned bit = 0;
    TFontPosition pos = fpNormal;
    if (key == u"B")
        bit = fsBold;
    else if (key == u"U")
        bit = fsUnderline;
    else if (key == u"I")
        bit = fsItalic;
    else if (key == u"SUP")
        pos = fpSup;
    else if (key == u"SUB")
        pos = fpSub;
    else
        return false;
    // Comes only after the tag is recognised; pushing for an unknown tag would make a later
    // closing tag restore the wrong font.
    fs.push(*this);
    if (bit)
        SetStyleBit(bit, true);
    else
        Position = pos;
    return true;
}

void TFormatFontStack::pop(TFormatFont* f)
{
    if (m_list.empty())
        return;
    // A null f just drops the entry.
    if (f)
        *f = m_list.back();
    m_list.pop_back();
}

// ---------------------------------------------------------------------------------------------
// TCharacter (measuring and painting are in FormatTextLayout.cpp)

TCharacter::TCharacter(char32_t c, const TFormatFont& f) : FUnicode(c), FFont(f) {}

TCharacter::TCharacter(char32_t c, const TFormatFont& f, TFontMetricsProvider* canvas)
    : FCanvas(canvas), FUnicode(c), FFont(f)
{
    Measure();
}

// A code point above U+FFFF becomes two QChars, so the length of a line's Text() can exceed its
// Characters(), and the indexes of the two must not be mixed.
QString TCharacter::Character() const { return QString::fromUcs4(&FUnicode, 1); }

// Copies only the flagged properties. Bold, italic and underline are set bit by bit, so making a
// mixed selection bold keeps the italics within it. The new font can change the extent, hence the
// Measure() at the end.
void TCharacter::ChangeFont(const TFormatFont& f, TFontChanges changes)
{
    if (changes & fcBold)
        FFont.SetStyleBit(fsBold, f.IsBold());
    if (changes & fcItalic)
        FFont.SetStyleBit(fsItalic, f.IsItalic());
    if (changes & fcUnderline)
        FFont.SetStyleBit(fsUnderline, f.IsUnderlined());
    if (changes & fcPosition)
        FFont.Position = f.Position;
    if (changes & fcSize)
        FFont.Size = f.Size;
    if (changes & fcName)
        FFont.Name = f.Name;
    if (changes & fcTag)
        FFont.Tag = f.Tag;
    if (changes & fcColor)
        FFont.Color = f.Color;
    Measure();
}

// ---------------------------------------------------------------------------------------------
// TLine (model part)

TLine::TLine() { AdjustRowInfos(); }

TLine::TLine(const QString& s, TFormatFontStack& fontList, QStringList& linkList, TParseLog& log)
{
    ParseHTML(s, fontList, linkList, log);
    AdjustRowInfos();
}

TLine::TLine(const QString& s, TFormatFontStack& fontList, QStringList& linkList, TParseLog& log,
             int maxWidth, TFontMetricsProvider* canvas)
    : FMaxWidth(maxWidth), FCanvas(canvas)
{
    ParseHTML(s, fontList, linkList, log);
    for (auto& c : FCharacters)
        c->SetCanvas(canvas);
    AdjustRowInfos();
}

// Takes ownership. An index out of range is clamped to the front or the end, whereas Delete
// refuses it. As in the other methods that change FCharacters, AdjustRowInfos() comes last, so
// that the rows match the new contents.
void TLine::Insert(int index, std::unique_ptr<TCharacter> c)
{
    if (!c)
        return;
    index = std::clamp(index, 0, Characters());
    FCharacters.insert(FCharacters.begin() + index, std::move(c));
    AdjustRowInfos();
}

// Cuts the line at index and hands the tail to the caller. Index 0 empties the line; an index at
// or past the end returns nothing.
std::vector<std::unique_ptr<TCharacter>> TLine::TakeFrom(int index)
{
    index = std::clamp(index, 0, Characters());
    std::vector<std::unique_ptr<TCharacter>> rest;
    rest.reserve(FCharacters.size() - index);
    for (auto it = FCharacters.begin() + index; it != FCharacters.end(); ++it)
        rest.push_back(std::move(*it));
    // The moves above left null pointers behind; they must be gone before AdjustRowInfos() or
    // anything else walks the characters.
    FCharacters.erase(FCharacters.begin() + index, FCharacters.end());
    AdjustRowInfos();
    return rest;
}

void TLine::Append(std::vector<std::unique_ptr<TCharacter>> chars)
{
    for (auto& c : chars) {
        if (c->Canvas() != FCanvas)
            c->SetCanvas(FCanvas);
        FCharacters.push_back(std::move(c));
    }
    AdjustRowInfos();
}

bool TLine::Delete(int index)
{
    if (index < 0 || index >= Characters())
        return false;
    FCharacters.erase(FCharacters.begin() + index);
    AdjustRowInfos();
    return true;
}

// Expects y relative to this line, which is 0: a negative Start.y means the selection began above,
// a positive Ende.y that it goes on below. Ende.x itself is not included.
void TLine::ChangeFont(const TSelection& sel, const TFormatFont& f, TFontChanges changes)
{
    if (sel.Start.y > 0 || sel.Ende.y < 0)
        return;
    const int from = sel.Start.y < 0 ? 0 : std::max(0, sel.Start.x);
    const int to = sel.Ende.y > 0 ? Characters() : std::min(Characters(), sel.Ende.x);
    for (int i = from; i < to; ++i)
        FCharacters[i]->ChangeFont(f, changes);
    AdjustRowInfos();
}

TCharacter* TLine::GetCharacter(int nr) const
{
    return nr >= 0 && nr < Characters() ? FCharacters[nr].get() : nullptr;
}

const TFormatFont* TLine::GetCharFont(int nr) const
{
    if (nr >= 0 && nr < Characters())
        return &FCharacters[nr]->Font();
    // The position behind the last character reports that character's font, so text added at the
    // end continues its format. An empty line has none and gives null, and callers need a
    // fallback.
    if (nr == Characters() && nr > 0)
        return &FCharacters.back()->Font();
    return nullptr;
}

QString TLine::Text() const
{
    QString s;
    for (const auto& c : FCharacters)
        s += c->Character();
    return s;
}

// ---------------------------------------------------------------------------------------------
// TFormatText (model and editing)

TFormatText::TFormatText(const QStringList& lines, const TFormatFont* f)
{
    Init(lines, f);
}

TFormatText::TFormatText(const QStringList& lines, const TRect& clientRect,
                         TFontMetricsProvider* canvas, const TFormatFont* baseFont)
    : FClientRect(clientRect), FCanvas(canvas)
{
    Init(lines, baseFont);
}

void TFormatText::Init(const QStringList& lines, const TFormatFont* baseFont)
{
    FBaseFont = TFormatFont::CopyOf(baseFont);
    SetHTMLText(lines);
}

std::unique_ptr<TLine> TFormatText::NewLine() const
{
    auto line = std::make_unique<TLine>();
    if (FCanvas) {
        line->SetMaxWidth(FClientRect.Width());
        line->SetCanvas(FCanvas);
    }
    return line;
}

// Rebuilds the list on each call and returns a reference to the member, so a later call changes
// what an earlier caller still refers to.
const QStringList& TFormatText::GetText()
{
    FPlainText.clear();
    for (const auto& line : Zeilen)
        FPlainText.append(line->Text());
    return FPlainText;
}

TLine* TFormatText::GetLine(int i) const
{
    return i >= 0 && i < Lines() ? Zeilen[i].get() : nullptr;
}

int TFormatText::CharactersInLine(int i) const
{
    const TLine* line = GetLine(i);
    return line ? line->Characters() : 0;
}

TCharacter* TFormatText::GetCharacter(TPoint pos) const
{
    const TLine* line = GetLine(pos.y);
    return line ? line->GetCharacter(pos.x) : nullptr;
}

const TFormatFont* TFormatText::GetCharFont(TPoint pos) const
{
    const TLine* line = GetLine(pos.y);
    return line ? line->GetCharFont(pos.x) : nullptr;
}

QString TFormatText::GetLinkAddress(int linkTag) const
{
    // Link tags count from 1: tag 1 is FLinkList[0], and 0 or a tag past the list gives an empty
    // string.
    return linkTag >= 1 && linkTag <= FLinkList.size() ? FLinkList[linkTag - 1] : QString();
}

bool TFormatText::IsEmpty() const
{
    // Blank lines don't count as content, so several empty lines are still an empty text.
    return std::all_of(Zeilen.begin(), Zeilen.end(),
                       [](const auto& line) { return line->Characters() == 0; });
}

void TFormatText::Insert(TPoint pos, std::unique_ptr<TCharacter> c)
{
    TLine* line = GetLine(pos.y);
    if (!line || !c)
        return;
    // The character must share the text's canvas and display factor before it joins the line,
    // because the line adjusts its rows as soon as it is inserted.
    if (c->Canvas() != FCanvas)
        c->SetCanvas(FCanvas);
    if (c->DisplayFactor() != FDisplayFactor)
        c->SetDisplayFactor(FDisplayFactor);
    line->Insert(pos.x, std::move(c));
    Changed();
}

void TFormatText::Insert(TPoint pos, char32_t c, const TFormatFont& f)
{
    if (GetLine(pos.y))
        Insert(pos, std::make_unique<TCharacter>(c, f, FCanvas));
}

TPoint TFormatText::InsertPlainText(TPoint ipos, const QString& ustr)
{
    if (!GetLine(ipos.y))
        return ipos;
    // One format serves the whole string: that of the character at ipos, at the line's end that of
    // the last one, and on an empty line the base font. No line is split here.
    const TFormatFont f = TFormatFont::CopyOf(GetCharFont(ipos) ? GetCharFont(ipos) : &FBaseFont);
    for (char32_t c : ustr.toStdU32String()) {
        Insert(ipos, c, f);
        ++ipos.x;
    }
    return ipos;
}

// Returns the position behind the inserted text. "a<b>b</b>&lt;<br>c" put into an empty line at
// (0,0) gives a plain "a", a bold "b" and "<", then "c" on the next line, and returns (1,1). Tags
// left open affect only the inserted text, since cur and stack are local.
TPoint TFormatText::InsertHTMLText(TPoint ipos, const QString& fstr)
{
    if (!GetLine(ipos.y))
        return ipos;
    TFormatFont cur = TFormatFont::CopyOf(GetCharFont(ipos) ? GetCharFont(ipos) : &FBaseFont);
    TFormatFontStack stack;
    const THtmlScanner s(fstr);
    const auto insertChar = [&](char32_t c) {
        Insert(ipos, c, cur);
        ++ipos.x;
    };
    const auto newLine = [&] {
        Separate(ipos);
        ipos = {0, ipos.y + 1};
    };
    for (qsizetype i = 0; i < s.Size(); ++i) {
        const char32_t c = s.At(i);
        if (c == U'&') {
            const qsizetype semi = s.EntityEnd(i, MaxEntityName);
            // The comparison rules out both -1 and the empty name in "&;". For an unknown name
            // only the "&" is inserted here and the loop goes on behind it, so "&foo;" appears as
            // written.
            const auto code = semi > i + 1 ? EntityCharCode(s.Mid(i + 1, semi - i - 1)) : std::nullopt;
            if (code) {
                insertChar(*code);
                i = semi;
            } else {
                insertChar(c);
            }
            continue;
        }
        if (c == U'<') {
            const qsizetype close = s.TagEnd(i);
            const qsizetype nextStart = s.NextTagStart(i + 1);
            // A tag holds no "<": the first of "<<b>" is a character.
            if (close < 0 || (nextStart >= 0 && nextStart < close)) {
                insertChar(c);
                continue;
            }
            const QString tag = s.Mid(i + 1, close - i - 1);
            const QString key = tag.trimmed().toUpper();
            if (key == u"BR") {
                newLine();
            } else if (key == u"HR") {
                // The rule character gets a line to itself. "ab<hr>c" at the start of an empty
                // line yields "ab", the rule and "c" on three lines; at x 0 the first break is
                // left out.
                if (ipos.x > 0)
                    newLine();
                insertChar(RuleCharacter);
                newLine();
            } else if (!cur.AdjustFontData(tag, stack, false)) {
                // Unknown tags stay visible as text: the "<" goes in and the rest is read as
                // ordinary characters. The false passed above makes SIZE ignored, so inserted text
                // keeps the size found at ipos.
                insertChar(c);
                continue;
            }
            i = close;
            continue;
        }
        insertChar(c);
    }
    return ipos;
}

void TFormatText::Delete(TPoint pos)
{
    TLine* line = GetLine(pos.y);
    if (line && line->Delete(pos.x))
        Changed();
}

void TFormatText::Separate(TPoint pos)
{
    TLine* line = GetLine(pos.y);
    if (!line)
        return;
    // NewLine() gives the line its canvas first, so Append finds the moved characters already
    // matching. At x 0 the whole content moves down and an empty line stays; at the end the new
    // line is empty.
    auto next = NewLine();
    next->SetDisplayFactor(FDisplayFactor);
    next->Append(line->TakeFrom(pos.x));
    Zeilen.insert(Zeilen.begin() + pos.y + 1, std::move(next));
    Changed();
}

void TFormatText::Merge(int i)
{
    TLine* line = GetLine(i);
    TLine* next = GetLine(i + 1);
    if (!line || !next)
        return;
    // The characters must move over before the erase, which destroys the line they came from. For
    // the last line there is no next one, and nothing happens.
    line->Append(next->TakeFrom(0));
    Zeilen.erase(Zeilen.begin() + i + 1);
    Changed();
}

void TFormatText::ChangeFont(const TSelection& sel, const TFormatFont& newFont, TFontChanges change)
{
    for (int i = 0; i < Lines(); ++i) {
        TSelection shifted = sel;
        shifted.Start.y -= i;
        shifted.Ende.y -= i;
        Zeilen[i]->ChangeFont(shifted, newFont, change);
    }
    Changed();
}

} // namespace planora
