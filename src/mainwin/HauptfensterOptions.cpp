// The options dialog in the main window: its creation with the window's dialogs, the settings
// command and the window services the dialog uses.
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/Icons.h"
#include "mainwin/OptionsWiring.h"
#include "model/GeoObjListe.h"
#include "platform/Canvas.h"
#include "platform/Settings.h"

#include <QAction>

namespace planora {

namespace {
// The number addresses the settings item in the menu and is also the command handed to the mode
// when the window is asked to leave the current one.
constexpr int kSettingsCommand = 20;
} // namespace

TOptionsWiring::TOptionsWiring(THauptfenster& window)
    : m_window(window), m_dialog(std::make_unique<TOptionsDlg>(*this, &window))
{
}

TOptionsWiring::~TOptionsWiring() = default;

TMyIniFile& TOptionsWiring::OptionsIniFile()
{
    return *m_window.IniFile();
}

void TOptionsWiring::DisableCommand(int cmd)
{
    m_window.DisableCommand(cmd);
}

void TOptionsWiring::EnableAllCommands()
{
    m_window.EnableAllCommands();
}

void TOptionsWiring::ApplyFatCursors(bool fat)
{
    m_window.ApplyFatCursors(fat);
}

void TOptionsWiring::SetDrawingStartFont(const QFont& font)
{
    if (TGeoObjListe* drawing = m_window.Drawing()) {
        drawing->StartFont.Name = font.family();
        drawing->StartFont.Size = font.pointSize();
        // Bold and italic become flag bits, so a bold italic font gives fsBold | fsItalic and a
        // plain one 0. Other attributes of the QFont, such as underline, are not carried over.
        drawing->StartFont.Style = (font.bold() ? unsigned(fsBold) : 0u) | (font.italic() ? unsigned(fsItalic) : 0u);
    }
}

void TOptionsWiring::SetNewLocLineStatus(int status)
{
    if (TGeoObjListe* drawing = m_window.Drawing())
        drawing->WriteNewLocLineStatus(status);
}

int TOptionsWiring::DrawingDragStrategy()
{
    const TGeoObjListe* drawing = m_window.Drawing();
    // Without a drawing the dialog reads strategy 0, and the setter below drops its value.
    return drawing ? drawing->DragStrategy : 0;
}

void TOptionsWiring::SetDrawingDragStrategy(int strategy)
{
    if (TGeoObjListe* drawing = m_window.Drawing())
        drawing->DragStrategy = strategy;
}

QPixmap TOptionsWiring::StylePictureOf(StylePicture kind, int index)
{
    // Whatever is not PointShape is drawn as a line style, so a further StylePicture value would
    // need its own case here.
    return StyleGlyph(kind == StylePicture::PointShape ? TStyleGlyph::PointShape : TStyleGlyph::LineStyle, index);
}

int TOptionsWiring::RunModal(QDialog& dialog)
{
    // A set RunModalDialog takes the place of exec() and its return value counts as the dialog's
    // result.
    return m_window.RunModalDialog ? m_window.RunModalDialog(dialog) : dialog.exec();
}

void THauptfenster::CreateOptionsDialog()
{
    m_options = std::make_unique<TOptionsWiring>(*this);
}

TOptionsDlg& THauptfenster::OptionsDlg()
{
    return m_options->Dialog();
}

void THauptfenster::RefreshSettingsItem()
{
    const GlobalSettings& set = Settings();
    if (QAction* item = m_menu.ActionOf(kSettingsCommand))
        item->setEnabled(set.CanEditOptions || set.GlobalIniWritable);
}

void THauptfenster::SettingsCommand()
{
    // The question comes first, so a refusal leaves the mode and the settings untouched.
    if (!m_mode.MayLeaveActCommand(kSettingsCommand))
        return;
    m_mode.Reset2DragMode();
    const bool ok = OptionsDlg().Execute();
    // This runs after a cancelled dialog too, and without a drawing; only the unit changes below
    // depend on both.
    RefreshSettingsItem();
    if (!ok || !m_drawing)
        return;
    const GlobalSettings& set = Settings();
    // The default units also take effect in the open drawing. They must be set before
    // UpdateAllObjects, and the repaint comes last so that it shows the updated objects.
    m_drawing->LengthUnit = set.DefLengthUnit;
    m_drawing->AreaUnit = set.DefAreaUnit;
    m_drawing->AngleUnit = set.DefAngleUnit;
    m_drawing->UpdateAllObjects();
    RepaintDrawing();
}

} // namespace planora
