#pragma once
// What the HTML export dialogs and commands need of the main window: its selection rectangle, the
// drawing area, its window state, the drawing with its file name and changed flag, and saving.
// The window implements it; the dialogs never see the window itself.
#include "platform/Rect.h"

#include <QString>

namespace planora {

class TGeoObjListe;

class THtmlExportHost {
public:
    virtual ~THtmlExportHost() = default;

    [[nodiscard]] virtual bool HasSelectionRect() const = 0;
    [[nodiscard]] virtual TRect SelectionRect() const = 0;
    [[nodiscard]] virtual TRect DrawingAreaRect() const = 0;      // client rectangle of the drawing area
    [[nodiscard]] virtual bool IsWindowNormal() const = 0;        // neither maximised nor minimised
    [[nodiscard]] virtual TGeoObjListe& ExportDrawing() = 0;
    [[nodiscard]] virtual QString DrawingFileName() const = 0;
    [[nodiscard]] virtual bool DrawingChanged() const = 0;
    virtual void SetDrawingChanged() = 0;
    // The default file name text of an unsaved drawing ("KEINNAME").
    [[nodiscard]] virtual QString NoNameText() const = 0;

    // Moves the drawing so that the selection's upper-left corner becomes the window's.
    virtual void MoveSelectionToUpperLeft() = 0;
    // Saves the drawing file beside the page (applet: checked for the applet); the file result code.
    virtual int SaveDrawingFile(const QString& path, bool forApplet) = 0;
    // A drawing that could not be saved beside its page is reported with the file result code.
    virtual void ReportSaveFailure(int code, const QString& path) = 0;
    // A saved path becomes the current file (recent files, caption, title).
    virtual void MakeCurrentFile(const QString& path) = 0;
    virtual void ShowStatusText(const QString& text) = 0;
};

} // namespace planora
