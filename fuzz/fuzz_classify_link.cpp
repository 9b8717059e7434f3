// fuzz-entry: ClassifyLink
// Classifies arbitrary link addresses (the rest) of a drawing at an arbitrary path (the first
// line). A construction file always lies in the drawing's own folder and carries a construction
// file's extension; a web page is an http or https address; a refused link names no target.
#include "FuzzEntries.h"
#include "model/LinkPolicy.h"

#include <QDir>
#include <QFileInfo>
#include <cstdlib>

namespace planora::fuzz {

int ClassifyLink(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype cut = text.indexOf(u'\n');
    const QString current = cut < 0 ? QString() : text.left(cut);
    const QString address = cut < 0 ? text : text.mid(cut + 1);
    const TLinkDecision d = ClassifyLinkAddress(address, current);
    switch (d.Kind) {
    case TLinkKind::Refused:
        if (!d.Target.isEmpty())
            std::abort();
        break;
    case TLinkKind::WebPage: {
        const QString lower = d.Target.left(8).toLower();
        if (!lower.startsWith(QLatin1String("http://")) && !lower.startsWith(QLatin1String("https://")))
            std::abort();
        break;
    }
    case TLinkKind::Construction: {
        const QFileInfo target(d.Target);
        const QString folder = QDir::cleanPath(QFileInfo(current).absoluteDir().absolutePath());
        const QString suffix = target.suffix().toLower();
        if (current.isEmpty() || QDir::cleanPath(target.absolutePath()) != folder ||
            (suffix != QLatin1String("geo") && suffix != QLatin1String("geox")))
            std::abort();
        break;
    }
    }
    return 0;
}

} // namespace planora::fuzz
