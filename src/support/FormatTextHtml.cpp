// The stored form of formatted text: an HTML subset with fonts, bold, italic, underline,
// superscript, subscript, links, line breaks and rules. Reader (TLine::ParseHTML,
// TFormatText::SetHTMLText) and writer (TFormatText::GetHTMLText) agree with each other and with
// the texts of existing drawing files.
#include "support/FormatText.h"

#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/UiService.h"

#include <QLatin1StringView>

namespace planora {

namespace {

// A shorter name counts as malformed: "lt" has two letters and passes, while "&x;" is a complaint.
constexpr qsizetype kMinEntityName = 2;

// Applies the tag text t (between "<" and ">") to the stack whose top is the current format.
void ApplyStoredTag(const QString& t, TFormatFontStack& fonts, QStringList& links, TParseLog& log)
{
    // This reference points into the stack's vector, which a push may reallocate and a pop
    // shrinks. Each branch that pushes or pops must finish without using it again.
    TFormatFont& cur = fonts.Top();
    // Shared by "</a>" and "</font>": it drops whichever level is innermost, without checking
    // which tag opened it. The base format at the bottom is kept, so Top() stays valid for the
    // characters that follow.
    const auto popToOuter = [&] {
        if (fonts.Count() <= 1)
            log.Complain();
        else
            fonts.pop(nullptr);
    };
    if (!t.isEmpty() && (t[0] == u'a' || t[0] == u'A')) {
        const QString href = TFormatFont::GetAttributeValue(t, QStringLiteral("href"));
        if (href.isEmpty()) {
            log.Complain();
            return;
        }
        TFormatFont link = cur;
        // Taken before the address is appended, so the first link gets tag 1 and its address lands
        // in entry 0. A repeated address gets an entry of its own.
        link.Tag = static_cast<int>(links.size()) + 1;
        link.SetStyleBit(fsUnderline, true);
        link.Color = LinkColor;
        links.append(href);
        fonts.push(link);
        return;
    }
    if (t.size() >= 2 && t[0] == u'/' && (t[1] == u'a' || t[1] == u'A')) {
        popToOuter();
        return;
    }
    const QString key = t.toUpper();
    struct StyleTag {
        const char* name;
        unsigned bit;
        bool on;
    };
    static constexpr StyleTag kStyles[] = {
        {"B", fsBold, true},       {"I", fsItalic, true},       {"U", fsUnderline, true},
        {"/B", fsBold, false},     {"/I", fsItalic, false},     {"/U", fsUnderline, false},
    };
    // Closing a style clears its bit instead of restoring an earlier state, so "<b><b>x</b>y"
    // leaves y not bold.
    for (const StyleTag& s : kStyles) {
        if (key == QLatin1StringView(s.name)) {
            cur.SetStyleBit(s.bit, s.on);
            return;
        }
    }
    if (key == u"SUP" || key == u"SUB") {
        cur.Position = key == u"SUP" ? fpSup : fpSub;
        return;
    }
    if (key == u"/SUP" || key == u"/SUB") {
        cur.Position = fpNormal;
        return;
    }
    if (key.startsWith(u"/FONT")) {
        popToOuter();
        return;
    }
    if (key.startsWith(u"FONT")) {
        // Starts from the current format, so an attribute that is absent, or a size that is no
        // number or below 1, keeps the outer value.
        TFormatFont f = cur;
        const QString attrs = t.mid(5).trimmed();
        int size = 0;
        if (TryStrToInt(TFormatFont::GetAttributeValue(attrs, QStringLiteral("SIZE")), size) &&
            size >= 1)
            f.Size = size;
        // The face keeps its letter case, so that a text written back names the same face.
        const QString face = TFormatFont::GetAttributeValue(attrs, QStringLiteral("FACE"));
        if (!face.isEmpty())
            f.Name = face;
        // Pushed even when neither attribute was usable, so that the matching "</font>" has a
        // level to pop.
        fonts.push(f);
    }
}

// Writes characters as the stored form; one instance per GetHTMLText call.
class THtmlWriter {
public:
    THtmlWriter(const TFormatFont& base, const QStringList& links) : m_base(base), m_links(links)
    {
        m_base.Style = 0;
        m_base.Position = fpNormal;
    }

    void Write(const TCharacter& c, QString& out);
    void AddEntry(QString entry);
    void EndLine() { m_entries.last() += QLatin1StringView("<br>"); }
    QStringList Finish();

private:
    static QString TagOf(TFontPosition p) { return p == fpSup ? QStringLiteral("sup") : QStringLiteral("sub"); }
    void Open(const QString& tag, QString& out);
    void Close(const QString& tag, QString& out);
    void CloseAll(QString& out);
    void SwitchFont(const TFormatFont& f, bool fontChanges, QString& out);

    // Only face and size are compared with this format. Colour is not written at all, and styles
    // are measured against none.
    TFormatFont m_base;
    const QStringList& m_links;
    bool m_fontOpen = false;
    TFormatFont m_open;
    int m_tag = 0;
    unsigned m_style = 0;
    TFontPosition m_pos = fpNormal;
    QStringList m_pending;  // open style and position tags, innermost last
    QStringList m_entries;
};

void THtmlWriter::Open(const QString& tag, QString& out)
{
    out += u'<' + tag + u'>';
    m_pending.append(tag);
}

// The reader's tags should nest, so the tags inside the closed one are closed first and opened
// again after it. With i, u, b open, closing u writes "</b></u><b>" and leaves i, b.
void THtmlWriter::Close(const QString& tag, QString& out)
{
    const qsizetype k = m_pending.lastIndexOf(tag);
    if (k < 0)
        return;
    for (qsizetype j = m_pending.size() - 1; j >= k; --j)
        out += QLatin1StringView("</") + m_pending[j] + u'>';
    m_pending.removeAt(k);
    for (qsizetype j = k; j < m_pending.size(); ++j)
        out += u'<' + m_pending[j] + u'>';
}

void THtmlWriter::CloseAll(QString& out)
{
    for (qsizetype j = m_pending.size() - 1; j >= 0; --j)
        out += QLatin1StringView("</") + m_pending[j] + u'>';
    m_pending.clear();
}

// Font and link levels are pushes and pops of one stack for the reader, so a link is always
// closed before its font level and opened again inside the new one. A change of the link alone
// keeps the font level.
void THtmlWriter::SwitchFont(const TFormatFont& f, bool fontChanges, QString& out)
{
    // Styles belong to the reader's top level and would be lost when it is popped. They are all
    // closed here, and m_style and m_pos are reset so that Write opens the needed ones again in
    // the new level.
    CloseAll(out);
    if (m_tag != 0)
        out += QLatin1StringView("</a>");
    m_style = 0;
    m_pos = fpNormal;
    if (fontChanges) {
        if (m_fontOpen)
            out += QLatin1StringView("</font>");
        m_fontOpen = false;
        // A return to the base face and size needs only the "</font>" above. From linked bold size
        // 14 to plain base text the output is "</b></a></font>".
        if (f.Name != m_base.Name || f.Size != m_base.Size) {
            out += QLatin1StringView("<font");
            if (f.Name != m_base.Name)
                out += QLatin1StringView(" face=\"") + f.Name + u'"';
            if (f.Size != m_base.Size)
                out += QLatin1StringView(" size=") + QString::number(f.Size);
            out += u'>';
            m_fontOpen = true;
            m_open = f;
        }
    }
    m_tag = f.Tag;
    if (m_tag != 0) {
        // A tag beyond the list gives an empty address instead of an access past its end.
        const QString address = m_tag <= m_links.size() ? m_links[m_tag - 1] : QString();
        out += QLatin1StringView("<a href=\"") + address + QLatin1StringView("\">");
    }
}

void THtmlWriter::Write(const TCharacter& c, QString& out)
{
    const TFormatFont& f = c.Font();
    // With a font level open, its format is the reference, so a run of equal characters writes its
    // font tag once.
    const TFormatFont& ref = m_fontOpen ? m_open : m_base;
    const bool fontChanges = f.Name != ref.Name || f.Size != ref.Size;
    // Must come before the style steps below, because it clears the style state they compare with.
    if (fontChanges || f.Tag != m_tag)
        SwitchFont(f, fontChanges, out);
    if (f.Position != m_pos && m_pos != fpNormal)
        Close(TagOf(m_pos), out);
    struct StyleTag {
        unsigned bit;
        const char* tag;
    };
    // The reverse of the opening order, with the position tag closed before and opened after the
    // styles. The innermost tag thus usually goes first and Close has little to reopen: dropping
    // bold from bold italic writes just "</b>".
    static constexpr StyleTag kCloseOrder[] = {{fsBold, "b"}, {fsUnderline, "u"}, {fsItalic, "i"}};
    static constexpr StyleTag kOpenOrder[] = {{fsItalic, "i"}, {fsUnderline, "u"}, {fsBold, "b"}};
    for (const StyleTag& s : kCloseOrder)
        if ((m_style & s.bit) && !(f.Style & s.bit))
            Close(QString::fromLatin1(s.tag), out);
    for (const StyleTag& s : kOpenOrder)
        if (!(m_style & s.bit) && (f.Style & s.bit))
            Open(QString::fromLatin1(s.tag), out);
    if (f.Position != m_pos && f.Position != fpNormal)
        Open(TagOf(f.Position), out);
    m_style = f.Style & (fsBold | fsItalic | fsUnderline);
    m_pos = f.Position;
    // Escaping these characters means a "<" from the text itself never appears in an entry, which
    // AddEntry relies on to recognise closing tags.
    switch (c.Code()) {
    case U'<': out += QLatin1StringView("&lt;"); break;
    case U'>': out += QLatin1StringView("&gt;"); break;
    case U'&': out += QLatin1StringView("&amp;"); break;
    case U'"': out += QLatin1StringView("&quot;"); break;
    case RuleCharacter: out += QLatin1StringView("<hr>"); break;
    default: out += c.Character();
    }
}

// Closing tags at the start of an entry belong to the entry before (in front of its "<br>").
void THtmlWriter::AddEntry(QString entry)
{
    qsizetype cut = 0;
    while (entry.mid(cut, 2) == u"</") {
        const qsizetype gt = entry.indexOf(u'>', cut);
        if (gt < 0)
            break;
        cut = gt + 1;
    }
    if (cut > 0 && !m_entries.isEmpty()) {
        QString& prev = m_entries.last();
        const QString closing = entry.left(cut);
        if (prev.endsWith(QLatin1StringView("<br>")))
            prev.insert(prev.size() - 4, closing);
        else
            prev += closing;
        entry.remove(0, cut);
    }
    m_entries.append(entry);
}

// Needs at least one entry. The break behind the last line is dropped, since breaks only separate
// lines, and the tags still open are closed behind the last text.
QStringList THtmlWriter::Finish()
{
    QString& last = m_entries.last();
    if (last.endsWith(QLatin1StringView("<br>")))
        last.chop(4);
    CloseAll(last);
    if (m_fontOpen) {
        if (m_tag != 0)
            last += QLatin1StringView("</a>");
        last += QLatin1StringView("</font>");
    }
    return m_entries;
}

} // namespace

// Appends to FCharacters only; measuring and wrapping are not done here. The stack and link list
// are the caller's and carry formats and link numbers on to the next line. The stack must hold at
// least the base format.
void TLine::ParseHTML(const QString& s, TFormatFontStack& fontList, QStringList& linkList,
                      TParseLog& log)
{
    const THtmlScanner u(s);
    for (qsizetype i = 0; i < u.Size(); ++i) {
        const char32_t c = u.At(i);
        if (c == U'&') {
            const qsizetype semi = u.EntityEnd(i, MaxEntityName);
            const qsizetype len = semi - i - 1;
            // Only the "&" is dropped and reading goes on behind it, so "a&b" without a semicolon
            // gives "ab" and one complaint.
            if (semi < 0 || len < kMinEntityName) {
                log.Complain();
                continue;
            }
            // A well-formed entity with an unknown name is skipped whole, without a character and
            // without a complaint.
            if (const auto code = EntityCharCode(u.Mid(i + 1, len)))
                FCharacters.push_back(std::make_unique<TCharacter>(*code, fontList.Top()));
            i = semi;
        } else if (c == U'<') {
            const qsizetype gt = u.TagEnd(i);
            // As with the ampersand, only the "<" is lost: "a<b" gives "ab" and one complaint.
            if (gt < 0) {
                log.Complain();
                continue;
            }
            const QString tag = u.Mid(i + 1, gt - i - 1);
            if (tag.compare(QLatin1StringView("HR"), Qt::CaseInsensitive) == 0)
                FCharacters.push_back(std::make_unique<TCharacter>(RuleCharacter, fontList.Top()));
            else
                ApplyStoredTag(tag, fontList, linkList, log);
            i = gt;
        } else {
            FCharacters.push_back(std::make_unique<TCharacter>(c, fontList.Top()));
        }
    }
}

int TFormatText::SetHTMLText(const QStringList& lines) { return SetHTMLText(lines, &FBaseFont); }

int TFormatText::SetHTMLText(const QStringList& lines, const TFormatFont* defaultFont)
{
    // Entries are joined before splitting, so their borders mean nothing and only "<br>" ends a
    // line: "Hello ", "world<br>", "x" gives the two lines "Hello world" and "x". An empty list
    // still gives one empty line.
    QStringList pieces = lines.join(QString()).split(QLatin1StringView("<BR>"), Qt::KeepEmptyParts,
                                                     Qt::CaseInsensitive);
    // A text that ends with a line break has no empty line behind it.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast();
    TFormatFontStack fonts;
    // One stack serves all pieces, so a font or style left open before a break continues in the
    // next line.
    fonts.push(TFormatFont::CopyOf(defaultFont));
    TParseLog log;
    // Link tags are numbered by the length of this list, so it must be empty before the first
    // piece is parsed.
    FLinkList.clear();
    Zeilen.clear();
    for (const QString& piece : pieces) {
        if (FCanvas)
            Zeilen.push_back(std::make_unique<TLine>(piece, fonts, FLinkList, log,
                                                     FClientRect.Width(), FCanvas));
        else
            Zeilen.push_back(std::make_unique<TLine>(piece, fonts, FLinkList, log));
        if (FDisplayFactor != 1.0)
            Zeilen.back()->SetDisplayFactor(FDisplayFactor);
        SplitAtRules();
    }
    FParseComplaints = log.Count;
    Changed();
    return log.Count;
}

// A stored line may hold a rule between its words ("A<hr>B"); every layout and the editor take a
// rule for a line of its own, so the text before it and the text behind it become lines of their
// own, as a rule inserted by editing does.
void TFormatText::SplitAtRules()
{
    TLine& line = *Zeilen.back();
    bool inlineRule = false;
    // A rule that is the only character already has its own line and is left alone.
    for (int k = 0; k < line.Characters() && !inlineRule; ++k)
        inlineRule = line.GetCharacter(k)->IsRule() && line.Characters() > 1;
    if (!inlineRule)
        return;
    std::vector<std::unique_ptr<TCharacter>> chars = line.TakeFrom(0);
    // From here on the reference line is dangling; its characters were moved out beforehand.
    Zeilen.pop_back();
    std::vector<std::unique_ptr<TCharacter>> part;
    const auto close = [&] {
        auto next = NewLine();
        next->SetDisplayFactor(FDisplayFactor);
        next->Append(std::move(part));
        Zeilen.push_back(std::move(next));
        part.clear();
    };
    // Text gathered so far is closed before a rule, and the rule is closed right after it.
    // "A<hr>B" becomes three lines, "A<hr>" two, and "<hr><hr>" two, with no empty lines between.
    for (auto& c : chars) {
        const bool rule = c->IsRule();
        if (rule && !part.empty())
            close();
        part.push_back(std::move(c));
        if (rule)
            close();
    }
    if (!part.empty())
        close();
}

void TFormatText::ReportParseComplaints() const
{
    if (FParseComplaints == 0)
        return;
    // Registered before the lookup, so the message does not depend on start-up having done it;
    // repeated calls are allowed.
    RegisterFormatTextStrings();
    Ui().ShowError(ResStr(HtmlTextIncorrectId));
}

// The result refers to FHTMLText and is overwritten by the next call. Pass the default format the
// text will be read with, because only differences from its face and size are written.
const QStringList& TFormatText::GetHTMLText(const TFormatFont* defaultFont)
{
    THtmlWriter writer(TFormatFont::CopyOf(defaultFont), FLinkList);
    for (const auto& line : Zeilen) {
        const auto& rows = line->Rows();
        // With a metrics provider each wrapped row becomes an entry, so the entries follow the
        // current layout. An empty line takes the other path, where last is -1, and gives one
        // empty entry.
        const bool perRow = FCanvas && line->Characters() > 0;
        const int rowCount = perRow ? static_cast<int>(rows.size()) : 1;
        for (int r = 0; r < rowCount; ++r) {
            const int first = perRow ? rows[r].first : 0;
            const int last = perRow ? rows[r].last : line->Characters() - 1;
            QString entry;
            for (int k = first; k <= last; ++k)
                writer.Write(*line->GetCharacter(k), entry);
            writer.AddEntry(entry);
        }
        // Once per line, not per row: a line wrapped into two rows has "<br>" behind the second
        // only, and reading joins the rows again.
        writer.EndLine();
    }
    FHTMLText = writer.Finish();
    return FHTMLText;
}

// Read and written against the same Arial 12, so "Hi" at size 20 gives "<font size=20>Hi</font>",
// while size 12 needs no font tag.
QString SetHTMLFontSize(const QString& s, int size)
{
    const TFormatFont arial12;
    TFormatText text(QStringList{s}, &arial12);
    TFormatFont sized;
    sized.Size = size;
    // The selection ends at the start of the line behind the last one, which covers the whole
    // text. Only the size is copied, so faces, styles and links stay.
    text.ChangeFont(TSelection{{0, 0}, {0, text.Lines()}}, sized, fcSize);
    return text.GetHTMLText(&arial12).value(0);
}

} // namespace planora
