#include "model/LinkPolicy.h"

#include "model/TextObjTexts.h"
#include "platform/ResourceStrings.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace planora {

namespace {

bool HasControlChar(const QString& s)
{
    for (QChar c : s)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    return false;
}

bool StartsWithNoCase(const QString& s, const char* prefix)
{
    return s.startsWith(QLatin1String(prefix), Qt::CaseInsensitive);
}

TLinkDecision WebPage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https"))
        return {};
    return {TLinkKind::WebPage, url.toString(QUrl::FullyEncoded)};
}

// A bare file name with a construction-file extension, resolved in the current drawing's folder.
TLinkDecision ConstructionBeside(const QString& address, const QString& currentFile)
{
    if (currentFile.isEmpty())
        return {};
    QString name = address;
    name.replace(u'\\', u'/');
    if (name.contains(u'/') || name.contains(u':') || name.startsWith(u'.'))
        return {};
    const QString suffix = QFileInfo(name).suffix().toLower();
    if (suffix != u"geo" && suffix != u"geox")
        return {};
    const QString path = QFileInfo(currentFile).absoluteDir().filePath(name);
    const QFileInfo target(path);
    // A link that only looks local must not lead elsewhere through a symbolic link.
    if (target.isSymLink() || (target.exists() && !target.isFile()))
        return {};
    return {TLinkKind::Construction, QDir::cleanPath(target.absoluteFilePath())};
}

} // namespace

TLinkDecision ClassifyLinkAddress(const QString& address, const QString& currentFile)
{
    const QString a = address.trimmed();
    if (a.isEmpty() || HasControlChar(a))
        return {};
    if (StartsWithNoCase(a, "http://") || StartsWithNoCase(a, "https://"))
        return WebPage(a);
    return ConstructionBeside(a, currentFile);
}

bool OpenLink(const QString& address, const QString& currentFile, const TLinkHost& host)
{
    const TLinkDecision d = ClassifyLinkAddress(address, currentFile);
    if (d.Kind == TLinkKind::Refused || !host.Confirm || !host.Open)
        return false;
    RegisterTextObjTexts();
    QString question = ResStr(d.Kind == TLinkKind::WebPage ? RS_LinkAskWebPage : RS_LinkAskConstruction);
    question.replace(QStringLiteral("%s"), d.Target);
    if (!host.Confirm(question))
        return false;
    host.Open(d);
    return true;
}

} // namespace planora
