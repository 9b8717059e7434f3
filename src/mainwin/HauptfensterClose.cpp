// How the main window closes: the save question, the offer to export new macros, storing the
// user's settings, and the release of what the window owns.
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/DebugLog.h"

#include <QApplication>
#include <QCloseEvent>

namespace planora {

void THauptfenster::Ende1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_EXIT))
        return;
    if (m_mode.Modus() != CMD_DRAG_MODE && m_mode.Modus() != CMD_EXIT)
        m_mode.Reset2DragMode();
    close();
}

bool THauptfenster::FormCloseQuery()
{
    if (m_drawing && m_drawing->AnimationRunning) {
        // Drag mode stops the loop after its step; the close runs in full once it has ended, so
        // that nothing the loop still uses is freed under it.
        m_mode.EnterPlainMode(0);
        m_closeAfterAnimation = true;
        return false;
    }
    if (!m_terminateRequested && !m_mode.QuerySaveChanges())
        return false;
    OfferMacroExportsOnClose();
    return true;
}

void THauptfenster::AnimationLoopEnded()
{
    if (!m_closeAfterAnimation)
        return;
    m_closeAfterAnimation = false;
    close();
}

void THauptfenster::closeEvent(QCloseEvent* event)
{
    if (m_closed) {
        event->accept();
        return;
    }
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    FormClose();
    event->accept();
    CloseOtherWindows();
}

// Every window the program opened goes with the main window (the help, a value table, a tool
// window), also one that has no owner: none keeps the program running.
void THauptfenster::CloseOtherWindows()
{
    for (QWidget* other : QApplication::topLevelWidgets())
        if (other != this && other->isVisible())
            other->close();
}

void THauptfenster::FormClose()
{
    DebugLog("-");
    setAcceptDrops(false);
    const GlobalSettings& set = Settings();
    if (m_iniFile && (set.CanSaveOptions || set.GlobalIniWritable)) {
        m_iniFile->SaveOptions(QStringLiteral("USER"));
        m_iniFile->SaveUserCols();
        m_iniFile->SaveLRUList(*m_lruList);
    }
    DebugLog("Releasing child forms.....");
    m_iniFile.reset();
    DebugLog("All child forms successfully released");
    if (m_timer)
        m_timer->stop();
    m_paintBox->OnPaint = nullptr;
    m_paintBox->OnResize = nullptr;
    m_paintBox->OnMouseDown = m_paintBox->OnMouseMove = m_paintBox->OnMouseUp = nullptr;
    m_paintBox->SetDrawing(nullptr);
    if (m_timer)
        m_timer->Reset(nullptr);
    m_drawing.reset();
    m_closed = true;
    DebugLog("MainWin successfully released");
}

} // namespace planora
