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

// Opens a viewer link on its page's own site at once; asks before any other (the question shows
// the target).
bool AskAndOpen(const TLinkDecision& d, const TLinkHost& host)
{
    if (d.Kind == TLinkKind::Refused || !host.Open)
        return false;
    if (d.OwnSite) {
        host.Open(d);
        return true;
    }
    if (!host.Confirm)
        return false;
    RegisterTextObjTexts();
    QString question = ResStr(d.Kind == TLinkKind::WebPage ? RS_LinkAskWebPage : RS_LinkAskConstruction);
    question.replace(QStringLiteral("%s"), d.Target);
    if (!host.Confirm(question))
        return false;
    host.Open(d);
    return true;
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
    return AskAndOpen(ClassifyLinkAddress(address, currentFile), host);
}

TLinkDecision ClassifyViewerLink(const QString& address, const QString& pageUrl)
{
    const QString a = address.trimmed();
    if (a.isEmpty() || HasControlChar(a) || pageUrl.isEmpty())
        return {};
    const QUrl page(pageUrl);
    const QUrl url(a, QUrl::StrictMode);
    if (!url.isValid())
        return {};
    const bool filePage = page.scheme().compare(u"file", Qt::CaseInsensitive) == 0;
    if (url.scheme().compare(u"file", Qt::CaseInsensitive) == 0) {
        // A web page never leads to a local file.
        const QString suffix = QFileInfo(url.path()).suffix().toLower();
        if (!filePage || !url.host().isEmpty() || (suffix != u"html" && suffix != u"htm"))
            return {};
        // A file page's site is the local pages, as the host loads them: a course in sibling
        // folders (../teil2/aufgabe3.geo) is one site.
        return {TLinkKind::WebPage, url.toString(QUrl::FullyEncoded), true};
    }
    TLinkDecision d = WebPage(a);
    const auto port = [](const QUrl& u) { return u.port(u.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80); };
    d.OwnSite = d.Kind == TLinkKind::WebPage && !filePage &&
                url.scheme().compare(page.scheme(), Qt::CaseInsensitive) == 0 &&
                url.host().compare(page.host(), Qt::CaseInsensitive) == 0 && port(url) == port(page);
    return d;
}

bool OpenViewerLink(const QString& address, const QString& pageUrl, const TLinkHost& host)
{
    return AskAndOpen(ClassifyViewerLink(address, pageUrl), host);
}

} // namespace planora
