// fuzz-link: planora_support
// fuzz-entry: FormatEdit
// Drives the editing core of the formatted-text edit control: the input's first part (up to a
// zero byte) is the clipboard's text, every further byte an operation (keys with modifiers, typed
// characters, pastes, selections, links, style changes, mouse points). After each one the caret
// and the selection must lie inside the text.
#include "FuzzEntries.h"
#include "platform/UiService.h"
#include "support/FontMetrics.h"
#include "support/FormatEditCore.h"

#include <QtCore/qnamespace.h>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace planora;

namespace {

// One input byte modulo the 18 entries picks a key, so byte 18 is Key_Left again. Reordering or
// adding entries changes what stored inputs do.
constexpr int kKeys[] = {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Home, Qt::Key_End,
                         Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Return,
                         Qt::Key_Shift, Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Insert, Qt::Key_F1};

// The column may equal the line's length, since a caret can stand behind the last character. The
// row is tested first, so CharactersInLine is only asked about an existing line.
bool Inside(const TFormatText& t, TPoint p)
{
    return p.y >= 0 && p.y < t.Lines() && p.x >= 0 && p.x <= t.CharactersInLine(p.y);
}

class Input {
public:
    Input(const std::uint8_t* d, std::size_t n) : m_d(d), m_n(n) {}
    [[nodiscard]] bool More() const { return m_i < m_n; }
    // Gives 0 once the input is used up, so an operation whose operands are cut off still runs.
    // More() is asked only between operations.
    int Byte() { return m_i < m_n ? m_d[m_i++] : 0; }

private:
    const std::uint8_t* m_d;
    std::size_t m_n;
    std::size_t m_i = 0;
};

} // namespace

namespace planora::fuzz {

int FormatEdit(const std::uint8_t* data, std::size_t size)
{
    std::size_t split = 0;
    while (split < size && data[split] != 0)
        ++split;
    const QString clip = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(split));
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    TFakeFontMetrics metrics;
    QString clipboard = clip;
    TFormatEditHost host;
    // Both callbacks share this local by reference: what the core stores here is what it gets back
    // later, while clip keeps the input's original text.
    host.ClipboardText = [&] { return clipboard; };
    host.SetClipboardText = [&](const QString& s) { clipboard = s; };
    TFormatEditCore core(&metrics, TFormatFont{}, host);
    core.Resize(120, 60);
    core.WriteText({QStringLiteral("ab cd"), QStringLiteral("<b>ef</b> <a href=\"x\">gh</a>")});
    // Skips the zero byte. Without one, split equals size and min() stops the start at the end:
    // for 5 bytes, offset 5 and length 0, so no operation runs.
    Input in(data + std::min(size, split + 1), size - std::min(size, split + 1));
    while (in.More()) {
        const int op = in.Byte();
        // The same byte selects the operation and carries its flags in bits 16 and 32: 50 gives
        // case 0 with both set.
        switch (op % 10) {
        case 0: core.HandleKey(kKeys[in.Byte() % std::size(kKeys)], op & 16, op & 32); break;
        case 1: core.TypeChar(static_cast<char32_t>(in.Byte() + 32)); break;
        case 2: core.InsertFromClipboard(); break;
        case 3: core.Paste(op & 16 ? QString() : clip); break;
        // Braces evaluate left to right, fixing the byte order. The end column runs from -1 to 6,
        // so positions outside the text are tried too.
        case 4: core.WriteActSelection({{in.Byte() % 8, in.Byte() % 4}, {in.Byte() % 8 - 1, in.Byte() % 4}}); break;
        case 5: (void)core.GetHTMLLinkAt({in.Byte() % 8 - 1, in.Byte() % 4}); break;
        case 6: core.InsertHTMLLinkAt({in.Byte() % 8, in.Byte() % 4}, clip.left(8), QStringLiteral("y")); break;
        case 7: core.SetBold(op & 16); core.SetSize(in.Byte() % 30); break;
        case 8: core.MousePress({in.Byte(), in.Byte() % 80}, op & 16); core.MouseMove({in.Byte(), in.Byte()}); break;
        default: core.SetWordWrap(op & 16); core.Resize(in.Byte() + 2, in.Byte() + 2); break;
        }
        const TFormatText& t = core.Shown();
        if (!Inside(t, core.ActCursorPos()))
            std::abort();
        const TSelection s = core.ActSelection();
        if (core.HasSelection() && (!Inside(t, s.Start) || !Inside(t, s.Ende)))
            std::abort();
    }
    (void)core.Text();
    return 0;
}

} // namespace planora::fuzz
