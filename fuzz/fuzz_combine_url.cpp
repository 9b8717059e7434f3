// fuzz-link: planora_support
// fuzz-entry: CombineURL
// Joins arbitrary links onto arbitrary bases: the first line is the base, the rest the link. The
// join ends, and its result is empty or starts with the base up to its root.
#include "FuzzEntries.h"
#include "support/URLRoutines.h"

#include <cstdlib>

namespace planora::fuzz {

int CombineURL(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = text.indexOf(u'\n');
    const QString base = cut < 0 ? text : text.left(cut);
    const QString rel = cut < 0 ? QString() : text.mid(cut + 1);
    const QString joined = planora::CombineURL(base, rel);
    const int root = URLRootSlash(base);
    if (!joined.isEmpty() && root >= 0 && !joined.startsWith(base.left(root + 1)))
        std::abort();
    (void)ExtractURLPath(joined);
    (void)ExtractURLName(joined);
    return 0;
}

} // namespace planora::fuzz
