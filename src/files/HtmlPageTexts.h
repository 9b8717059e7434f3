#pragma once
// German texts of the HTML page writers, the export dialogs and the command picker.
#include <QString>

namespace planora {

enum THtmlPageText : int {
    HT_NotSaved = 64788,
    HT_ChangedSinceSave = 64789,
    HT_UnknownWriteError = 64817,
    HT_NotWritten = 64826,
    HT_MaybeReadOnly = 64827,
    HT_AppletCannotShow = 64885,
    HT_ExportAnyway = 64886,
    HT_LargeViewer = 64919,
    HT_TooManyCommands = 64979,

    HT_PageWithoutEnd = 25000,    // the page has neither "</body>" nor "</html>"
    HT_WritingFile,               // status text while the page is written
    HT_ViewerWindowTooSmall,      // after choosing more viewer commands
    HT_XCaption,
    HT_JCaption,
    HT_TargetLabel,
    HT_Browse,
    HT_XViewerLabel,
    HT_JViewerLabel,
    HT_ViewerPathMode,
    HT_ViewerPathInternet,
    HT_ViewerPathLocal,
    HT_ResetViewerPath,
    HT_ResetViewerPathHint,
    HT_XPreTextLabel,
    HT_JPreTextLabel,
    HT_ViewerDimensions,
    HT_WidthLabel,
    HT_HeightLabel,
    HT_AuthorLabel,
    HT_ViewerCmds,
    HT_ViewerCmdsHint,
    HT_Save,
    HT_Cancel,
    HT_SaveHtmlTitle,
    HT_HtmlFilter,
    HT_XFindViewerTitle,
    HT_JFindViewerTitle,
    HT_XViewerFilter,
    HT_JViewerFilter,
    HT_TagSelectCaption,
    HT_TagSelectGroup,
    HT_TagReplace,
    HT_TagReplaceLabel,
    HT_TagAdd,
    HT_TagAddLabel,
    HT_Okay,
    HT_PickerCaption,
    HT_PickerLabel,
    HT_PickerClear,
};

// Registers the texts (idempotent).
void RegisterHtmlPageTexts();
[[nodiscard]] QString HtmlPageText(THtmlPageText id);

} // namespace planora
