/*
 * Builds or edits the HTML page that embeds a drawing's viewer, and asks the questions that come
 * before an export. Both public writers go through WriteHtmlPage: it reads the old lines when a
 * tag line is chosen in an existing page, lets ComposeHtmlPage make the new lines in memory, and
 * only then touches the file. The work is done on whole lines and line indices, so each step
 * relies on the positions the earlier steps left. ComposeHtmlPage also writes back into the
 * settings, so the caller's object changes. A failed write leaves as EHtmlPageError.
 */
#include "files/HtmlPage.h"

#include "files/HtmlPageTexts.h"
#include "model/GeoObj.h"
#include "model/GeoObjListe.h"
#include "platform/IniFile.h"
#include "platform/NumberText.h"
#include "platform/SafeFile.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/FileHelpers.h"
#include "support/GlobVars.h"
#include "support/LegacyRecords.h"
#include "support/TextHelpers.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <new>

namespace planora {

namespace {

// A page this program wrote is a few kilobytes; one that large is no such page.
constexpr qint64 kMaxHtmlPageBytes = 16 * 1024 * 1024;

const QString CRLF = QStringLiteral("\r\n");

QString Attr(const QString& value) { return EscapeXMLText(value); }

QString FileNameOf(const QString& path) { return QFileInfo(ToNativePath(path)).fileName(); }

// Closes the tag that HtmlTagLines writes; ComposeHtmlPage deletes an old tag up to and including
// the first line that holds this text, so the two must agree.
QString TagEnd(THtmlPageKind kind)
{
    return kind == THtmlPageKind::Control ? QStringLiteral("</object>") : QStringLiteral("</applet>");
}

QStringList NewPageLines(THtmlPageKind kind, const QString& pagePath, const QString& memo)
{
    QString title;
    GetProgramTitle(title);
    const QString viewer = kind == THtmlPageKind::Control ? QStringLiteral("PlanoraX") : QStringLiteral("PlanoraJ");
    QStringList lines{
        QStringLiteral("<HTML>"),
        QStringLiteral("<HEAD>"),
        QStringLiteral("<TITLE>TARVIK %1: %2 </TITLE>").arg(viewer, Attr(FileNameOf(pagePath))),
        QStringLiteral("<META NAME=\"Generator\" CONTENT=\"%1\">").arg(Attr(title + u' ' + GetProgVersionStr())),
        QStringLiteral("</HEAD>"),
        QStringLiteral("<BODY>"),
    };
    if (!memo.isEmpty())
        lines << TextToHTML(memo) + QStringLiteral("<br>");
    lines << QStringLiteral("<br>") << QStringLiteral("<center>") << QStringLiteral("</center><br>")
          << QStringLiteral("</BODY>") << QStringLiteral("</HTML>");
    return lines;
}

// The result may equal count: a valid place to insert behind the last line, but not an index to
// read from.
int Clamp(int index, int count) { return std::clamp(index, 0, count); }

// Deletes lines first..last as far as they exist.
void RemoveLines(QStringList& lines, int first, int last)
{
    first = Clamp(first, int(lines.size()));
    // With 10 lines, a request for 4 to 20 deletes 4 to 9; in an empty list last becomes -1 and
    // nothing is deleted.
    last = std::min(last, int(lines.size()) - 1);
    if (last >= first)
        lines.remove(first, last - first + 1);
}

void PutAuthorLine(QStringList& lines, const QString& author)
{
    const QString line = QStringLiteral("<META NAME=\"Author\" CONTENT=\"%1\">").arg(Attr(author));
    int at = -1;
    if (FindLineWith(QStringLiteral("NAME=\"Author\""), lines, 0, at)) {
        lines[at] = line;
        return;
    }
    if (FindLineWith(QStringLiteral("<head"), lines, 0, at))
        lines.insert(at + 1, line);
    else
        lines.insert(Clamp(3, int(lines.size())), line);
}

// The page is written in UTF-8 and says so, where a parser looks first: a declaration of another
// encoding is changed, and a page without one gets it behind its head's start.
void DeclareUtf8(QStringList& lines)
{
    // The first group keeps everything up to the encoding's name, an opening quote included, and
    // the second takes the name: "text/html; charset=iso-8859-1" becomes "text/html;
    // charset=utf-8". Lines are tested one at a time, so the tag's start and its charset must
    // share a line.
    static const QRegularExpression declared(QStringLiteral("(<meta\\b[^>]*\\bcharset\\s*=\\s*[\"']?)([^\"'\\s;>/]*)"),
                                             QRegularExpression::CaseInsensitiveOption);
    bool found = false;
    for (QString& line : lines) {
        if (!line.contains(declared))
            continue;
        line.replace(declared, QStringLiteral("\\1utf-8"));
        found = true;
    }
    if (found)
        return;
    int at = -1;
    if (!FindLineWith(QStringLiteral("<head"), lines, 0, at) && !FindLineWith(QStringLiteral("<html"), lines, 0, at))
        at = !lines.isEmpty() && lines[0].trimmed().startsWith(QLatin1String("<!doctype"), Qt::CaseInsensitive) ? 0 : -1;
    lines.insert(at + 1, QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">"));
}

QString MessageFor(THtmlPageText id, const QString& path)
{
    return Format(HtmlPageText(id), {path});
}

// Returns 0 or throws. The file is written only when the whole page exists in memory, so an error
// while reading or composing leaves the old page as it was.
int WriteHtmlPage(THtmlPageKind kind, const QString& path, THtmlPageSettings& settings, bool hasViewerCommands)
{
    try {
        QStringList old;
        // An edit needs both an existing file and a tag line above 0; in any other case a complete
        // new page takes the place of whatever stands at the path.
        const bool edit = QFileInfo::exists(path) && settings.TagStartLine > 0;
        if (edit && !ReadHtmlPageLines(path, old))
            throw EHtmlPageError(MessageFor(HT_NotWritten, path));
        const QStringList lines = ComposeHtmlPage(kind, settings, edit ? &old : nullptr, hasViewerCommands);
        // The page gets CR LF throughout, whatever its line ends were, and one at its end.
        // ReadHtmlPageLines drops the empty piece behind that last break, so repeated edits do not
        // add blank lines there.
        const QByteArray bytes = (lines.join(CRLF) + CRLF).toUtf8();
        // Asked before the write so that the message can add the hint at a read-only file; the
        // write itself can still fail for another reason.
        if (!CanWriteFile(path))
            throw EHtmlPageError(MessageFor(HT_NotWritten, path) + HtmlPageText(HT_MaybeReadOnly));
        if (!WriteFileSafely(path, bytes))
            throw EHtmlPageError(MessageFor(HT_NotWritten, path));
        return 0;
    } catch (const EHtmlPageError&) {
        // This error already carries its own message, which the general handler below must not
        // replace.
        throw;
    } catch (const std::exception&) {
        // Running out of memory, for example, ends here, so that callers deal with one error type.
        throw EHtmlPageError(MessageFor(HT_UnknownWriteError, path));
    }
}

} // namespace

QString TextToHTML(const QString& text)
{
    // A typed break takes the line break behind it along, so that the two do not count twice. Text
    // that has been through here once therefore comes out unchanged a second time.
    static const QRegularExpression breaks(QStringLiteral("<br>(\\r\\n|\\n)?|\\r\\n|\\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    QString s = text;
    s.replace(breaks, QStringLiteral("<br>\r\n"));
    static constexpr std::pair<char16_t, const char*> entities[] = {
        {u'ä', "&auml;"}, {u'ö', "&ouml;"}, {u'ü', "&uuml;"}, {u'ß', "&szlig;"},
        {u'Ä', "&Auml;"}, {u'Ö', "&Ouml;"}, {u'Ü', "&Uuml;"},
    };
    for (const auto& [letter, entity] : entities)
        s.replace(QChar(letter), QLatin1String(entity));
    return s;
}

QString GetAppletLanguageId()
{
    const QString code = Settings().LanguageCode;
    return code.size() < 2 ? QStringLiteral("de") : code.left(2).toLower();
}

// Each attribute has its own line and the closing text stands on the last, so that the tag can
// later be deleted by lines and its parts found again by ScanViewerTags. The drawing is named
// without its folder, so the page expects it beside itself.
QStringList HtmlTagLines(THtmlPageKind kind, const THtmlPageSettings& settings, bool hasViewerCommands)
{
    // The addition widens the viewer in the page, not the stored setting: 500 with tool buttons is
    // written as 550.
    const QString width = QStringLiteral("\twidth=\"%1\"").arg(settings.Width + ViewerCommandsWidth(hasViewerCommands));
    const QString height = QStringLiteral("\theight=\"%1\"").arg(settings.Height);
    const QString file = Attr(FileNameOf(settings.GEOFilePath));
    if (kind == THtmlPageKind::Control)
        return {QStringLiteral("<object "),
                QStringLiteral("\tclassid=\"clsid:%1\"").arg(QString::fromUtf16(ViewerClassId)),
                QStringLiteral("\tcodebase=\"%1#version=3,8,0,0\"").arg(Attr(settings.ViewerPath)),
                width,
                height,
                QStringLiteral(">"),
                QStringLiteral("<param name=\"DataFile\" value=\"%1\">").arg(file),
                QStringLiteral("</object><br>")};
    QString archive = settings.ViewerPath;
    // The archive attribute is a URL, whose folders are separated by "/", so the backslashes of a
    // Windows path are turned here.
    archive.replace(u'\\', u'/');
    return {QStringLiteral("<applet "),
            QStringLiteral("\tcode=\"applet.PlanoraJ\""),
            QStringLiteral("\tarchive=\"%1\"").arg(Attr(archive)),
            width,
            height,
            QStringLiteral(">"),
            QStringLiteral("<param name=\"language_id\" value=\"%1\">").arg(GetAppletLanguageId()),
            QStringLiteral("<param name=\"geofile\" value=\"%1\">").arg(file),
            QStringLiteral("</applet><br>")};
}

// The order of steps matters. Line indices in settings belong to the old page, so the page is
// changed from below upwards: first the tag, then the text above it, last the head lines. Each
// step leaves the lines above its own place where they were, and the next indices still hold.
QStringList ComposeHtmlPage(THtmlPageKind kind, THtmlPageSettings& settings, const QStringList* oldLines,
                            bool hasViewerCommands)
{
    QStringList lines;
    int p = 0;
    if (oldLines != nullptr && settings.TagStartLine > 0) {
        lines = *oldLines;
        p = Clamp(settings.TagStartLine, int(lines.size()));
        int end = -1;
        // Only a replaced tag is deleted; a new tag goes before "</body>" and takes nothing away.
        if (!settings.IsNewTag && FindLineWith(TagEnd(kind), lines, p, end))
            RemoveLines(lines, p, end);
    } else {
        lines = NewPageLines(kind, settings.HTMLFilePath, settings.PreText);
        settings.IsNewTag = false;    // the new page frames its tag itself
        settings.TextFirstLine = 6;
        settings.TextLastLine = settings.PreText.isEmpty() ? 5 : 6;
        p = int(lines.indexOf(QStringLiteral("</center><br>")));
    }
    const int blockLimit = p;    // the text block ends before the tag and its frame
    if (settings.IsNewTag) {
        lines.insert(p++, QStringLiteral("<br>"));
        lines.insert(p++, QStringLiteral("<center>"));
    }
    const QStringList tag = HtmlTagLines(kind, settings, hasViewerCommands);
    for (int i = 0; i < tag.size(); ++i)
        lines.insert(p + i, tag[i]);
    if (settings.IsNewTag)
        lines.insert(p + int(tag.size()), QStringLiteral("</center><br>"));

    // The text block lies above the tag: never let it reach into the tag just written.
    if (settings.TextFirstLine < 1) {
        settings.TextFirstLine = std::max(p - 2, 0);
    } else {
        // A first line behind the tag is drawn back to blockLimit; the deletion then ends one line
        // before it starts and takes nothing.
        settings.TextFirstLine = std::min(settings.TextFirstLine, blockLimit);
        const int last = settings.TextLastLine < settings.TextFirstLine ? settings.TextFirstLine
                                                                        : settings.TextLastLine;
        // In a new page with text, first and last are both 6: the memo entry from NewPageLines
        // goes out, and the loop below puts the text back with one list entry per line.
        RemoveLines(lines, settings.TextFirstLine, std::min(last, blockLimit - 1));
    }
    if (!settings.PreText.isEmpty()) {
        const QStringList text = TextToHTML(settings.PreText).split(CRLF);
        for (int i = 0; i < text.size(); ++i)
            lines.insert(settings.TextFirstLine + i, text[i]);
    }
    // Both this and the author line can insert near the top and shift every index used above, so
    // they have to come last.
    DeclareUtf8(lines);
    if (!settings.AuthorName.isEmpty())
        PutAuthorLine(lines, settings.AuthorName);
    return lines;
}

bool ReadHtmlPageLines(const QString& path, QStringList& lines)
{
    QByteArray bytes;
    if (ReadRegularFile(path, kMaxHtmlPageBytes, bytes) != FileRead::Ok)
        return false;
    const QString text = DecodeUtf8OrWindows1252(bytes);
    // CR LF is tried first, so that it counts as one break and not as two with an empty line
    // between them.
    static const QRegularExpression lineBreak(QStringLiteral("\\r\\n|\\r|\\n"));
    lines = text.split(lineBreak);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return true;
}

int WriteControlHTMLPage(const QString& path, THtmlPageSettings& settings, bool hasViewerCommands)
{
    return WriteHtmlPage(THtmlPageKind::Control, path, settings, hasViewerCommands);
}

int WriteAppletHTMLPage(const QString& targetPath, THtmlPageSettings& settings, bool hasViewerCommands)
{
    return WriteHtmlPage(THtmlPageKind::Applet, targetPath, settings, hasViewerCommands);
}

bool ConfirmSavedForHTMLExport(const QString& fileName, bool changed, const QString& noNameText)
{
    // This test comes before the question about changes: without a saved file there is nothing to
    // ask about.
    if (fileName.toUpper().contains(noNameText.toUpper()) || !QFileInfo::exists(fileName)) {
        Ui().ShowWarning(HtmlPageText(HT_NotSaved));
        return false;
    }
    if (changed)
        return Ui().MessageDlg(HtmlPageText(HT_ChangedSinceSave), MsgDlgType::Confirmation, MbYesNo) ==
               ModalResult::Yes;
    return true;
}

// The marks are shared state of the drawing. They are reset first, so that only the objects found
// here stand out during the question, and again at the end whatever the answer, so a caller cannot
// count on marks it had set before.
bool CheckAppletSupport(TGeoObjListe& drawing)
{
    drawing.ResetAllMarks();
    int count = 0;
    QString list;
    for (int i = 0; i <= drawing.LastValidObjIndex; ++i) {
        TGeoObj* obj = drawing.Items(i);
        if (IsAppletSupported(*obj))
            continue;
        obj->WriteIsMarked(true);
        ++count;
        list += QStringLiteral("     ") + obj->ClassName() + QStringLiteral("  ") + obj->Name() + CRLF;
    }
    bool result = true;
    if (count > 0) {
        const QString text = Format(HtmlPageText(HT_AppletCannotShow),
                                    {QString::number(drawing.LastValidObjIndex), QString::number(count)}) +
                             CRLF + list + u'\n' + HtmlPageText(HT_ExportAnyway);
        result = Ui().MessageDlg(text, MsgDlgType::Warning, MbYesNo) == ModalResult::Yes;
    }
    drawing.ResetAllMarks();
    return result;
}

} // namespace planora
