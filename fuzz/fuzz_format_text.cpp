// fuzz-link: planora_support
// fuzz-entry: FormatText
// Feeds arbitrary text to the readers of formatted text: the stored HTML subset (parsed, measured
// with the deterministic metrics and written back) and the RTF converter of older drawings.
#include "FuzzEntries.h"
#include "support/FontMetrics.h"
#include "support/FormatText.h"
#include "support/RtfToHtml.h"

#include <QStringList>

namespace planora::fuzz {

int FormatText(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TFakeFontMetrics metrics;
    TFormatText formatted(text.split(QLatin1Char('\n')), TRect{0, 0, 200, 100}, &metrics);
    (void)formatted.GetHTMLText(nullptr);
    (void)formatted.GetWidth();
    (void)formatted.GetHeight();
    (void)formatted.GetCharInPos(TPoint{10, 10});
    TFormatText pasted(QStringList{}, nullptr);
    (void)pasted.InsertHTMLText(TPoint{0, 0}, text);
    (void)RTFToHTML(text);
    return 0;
}

} // namespace planora::fuzz
