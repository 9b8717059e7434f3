#pragma once
// The commands behind the HTML page exports (the control page, the applet page) and the choice of
// the drawing's viewer commands. The window checks first that it may leave its current command and
// afterwards clears its selection and repaints; everything between is here.
#include <QString>
#include <functional>

class QWidget;

namespace planora {

class THtmlExportHost;
class THTMLDataForm;

// Checks the saved state (and for the applet the objects it can show), runs the dialog, writes the
// page and saves the drawing beside it. True when the page was written.
bool RunHtmlPageExport(THtmlExportHost& host, THTMLDataForm& dialog);

// The command picker over the drawing's command string; a changed choice marks the drawing as
// changed, a longer one reminds that the page's viewer window must fit the buttons.
// pick: the picker (default: the modal TSelectXCmdForm).
void RunViewerCommandsChoice(THtmlExportHost& host, QWidget* parent,
                             const std::function<bool(QString& cmdStr)>& pick = {});

} // namespace planora
