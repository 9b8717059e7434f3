#pragma once
// Writing a drawing's HTML page: a page that embeds the viewer control (an "object" element) or the
// applet viewer (an "applet" element). A writer builds a new page or edits an existing one line by
// line: it replaces the chosen tag or adds one before the end of the body, and puts the user's text
// above it. The export dialogs fill THtmlPageSettings; the writers never ask the user anything.
// Attribute values are escaped, so that a quote or "<" in a file name cannot break the page; the
// text above the viewer is the user's own HTML and goes in as typed.
#include "platform/Errors.h"

#include <QString>
#include <QStringList>

namespace planora {

class TGeoObjListe;

enum class THtmlPageKind { Control, Applet };

struct THtmlPageSettings {
    int TagStartLine = -1;       // first line of the tag to replace, or the line a new tag goes before
    bool IsNewTag = false;
    int TextFirstLine = 0;       // the text block above the tag
    int TextLastLine = -1;
    QString GEOFilePath;         // the construction file written with the page
    QString HTMLFilePath;        // the page
    QString PreText;             // text above the viewer
    QString ViewerPath;          // codebase of the control, archive of the applet
    int Width = 500;
    int Height = 350;
    QString AuthorName;
};

// A page that could not be loaded or written; message is German and names the page.
class EHtmlPageError : public PlanoraError {
public:
    using PlanoraError::PlanoraError;
};

// What the writer adds to the drawing's width so that the tool-button column fits.
[[nodiscard]] inline int ViewerCommandsWidth(bool hasViewerCommands) { return hasViewerCommands ? 50 : 0; }

// "<br>" in any case (with or without a following line break) and every line break alone become
// "<br>" + CR LF; then the German umlauts and "ß" become entities.
[[nodiscard]] QString TextToHTML(const QString& text);
// The first two letters of the language code in lower case; "de" for a shorter code.
[[nodiscard]] QString GetAppletLanguageId();

// The lines of the tag alone (without frame).
[[nodiscard]] QStringList HtmlTagLines(THtmlPageKind kind, const THtmlPageSettings& settings, bool hasViewerCommands);
// The page's new lines from its old ones (null: a new page); updates the text-block fields of
// settings as the writing steps do. Out-of-range line indices are clamped, never trusted.
[[nodiscard]] QStringList ComposeHtmlPage(THtmlPageKind kind, THtmlPageSettings& settings, const QStringList* oldLines,
                                          bool hasViewerCommands);

// Page lines read as UTF-8, else as Windows-1252; false when the file cannot be read.
[[nodiscard]] bool ReadHtmlPageLines(const QString& path, QStringList& lines);

// Write the page to settings.HTMLFilePath (the control page) or to targetPath (the applet page);
// 0 on success, EHtmlPageError on failure.
int WriteControlHTMLPage(const QString& path, THtmlPageSettings& settings, bool hasViewerCommands);
int WriteAppletHTMLPage(const QString& targetPath, THtmlPageSettings& settings, bool hasViewerCommands);

// Before an export: false after a warning when the drawing has never been saved (its upper-case
// name contains noNameText) or its file is missing; a changed drawing needs a Yes.
[[nodiscard]] bool ConfirmSavedForHTMLExport(const QString& fileName, bool changed, const QString& noNameText);
// True when the applet can show every object or the user exports anyway; the objects it cannot show
// are marked while the question is asked.
[[nodiscard]] bool CheckAppletSupport(TGeoObjListe& drawing);

} // namespace planora
