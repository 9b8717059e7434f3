// The main window's side of its tool windows: the value table (context command 277, code 278,
// its state in saved and loaded drawings), the construction text (92), the animation parameters
// (212) and the configuration of the correctness check (1351).
#include "dialogs/AniParamsWin.h"
#include "dialogs/ConfigOKCheckDlg.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/FunkTableWin.h"
#include "dialogs/ToolWindowTexts.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "constructions/GCheckControl.h"
#include "constructions/GFunktion.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"

#include <QDialog>

namespace planora {

namespace {

constexpr int HintAniParams = 74;

// The table reaches the window through this.
class TWindowTableHost : public TFunkTableHost {
public:
    TWindowTableHost(std::function<TGeoObjListe*()> drawing, HostWindow* host, std::function<void()> tell)
        : m_drawing(std::move(drawing)), m_host(host), m_tell(std::move(tell))
    {
    }
    TGeoObjListe* TableDrawing() override { return m_drawing(); }
    void PostCloseValueTable() override { PostHostMessage(m_host, MSG_GEO_COMMAND, CMD_CLOSE_VALUE_TABLE, 0); }
    void TellCutObjects() override { m_tell(); }

private:
    std::function<TGeoObjListe*()> m_drawing;
    HostWindow* m_host;
    std::function<void()> m_tell;
};

} // namespace

// --- value table ---

void THauptfenster::ValueTableCommand(TGeoObj& GO)
{
    auto* F = dynamic_cast<TGFunktion*>(&GO);
    if (F) {
        if (!m_funkTableHost)
            m_funkTableHost = std::make_unique<TWindowTableHost>([this] { return m_drawing.get(); }, m_host.get(),
                                                                 [this] { TellCutObjects(); });
        if (m_funkTabelle)
            m_funkTabelle->InitWD(*F);
        else
            m_funkTabelle = TFunkTableWin::CreateWD(this, *m_funkTableHost, *F);
        m_funkTabelle->show();
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::DropValueTable()
{
    if (!m_funkTabelle)
        return;
    // The table may be the sender of what brought us here: it goes once the event is over.
    TFunkTableWin* table = m_funkTabelle;
    m_funkTabelle = nullptr;
    table->hide();
    table->deleteLater();
}

void THauptfenster::CloseValueTable()
{
    m_mode.EnterPlainMode(CMD_CLOSE_VALUE_TABLE);
    DropValueTable();
    m_mode.Reset2DragMode();
}

void THauptfenster::UpdateValueTable()
{
    if (m_funkTabelle)
        m_funkTabelle->UpdateData();
}

void THauptfenster::RestoreValueTable(const TValTabData* data)
{
    DropValueTable();
    if (!data || !m_drawing)
        return;
    if (!m_funkTableHost)
        m_funkTableHost = std::make_unique<TWindowTableHost>([this] { return m_drawing.get(); }, m_host.get(),
                                                                 [this] { TellCutObjects(); });
    m_funkTabelle = TFunkTableWin::CreateWXMLD(this, *m_funkTableHost, *m_drawing, *data);
    if (data->vis)
        m_funkTabelle->show();
}

std::unique_ptr<TValTabData> THauptfenster::ValueTableState() const
{
    if (!m_funkTabelle)
        return nullptr;
    return std::make_unique<TValTabData>(m_funkTabelle->SavedState());
}

// --- the modal tool windows ---

void THauptfenster::ToolWindowCommand(int cmd)
{
    switch (cmd) {
    case CMD_CONSTRUCTION_TEXT:
        KonstruktionsText1Click();
        return;
    case CMD_ANI_OPTIONS:
        SB_AniOptionsClick();
        return;
    case CMD_CONFIGURE_CHECK:
        CorrectnessCheckClick();
        return;
    default:
        return;
    }
}

TConstrTextWin& THauptfenster::ConstrTextWin() { return *m_constrTextWin; }

TAniParamsWin& THauptfenster::AniParamsWin() { return *m_aniParamsWin; }

void THauptfenster::KonstruktionsText1Click()
{
    if (!m_mode.MayLeaveActCommand(CMD_CONSTRUCTION_TEXT) || !m_drawing)
        return;
    DiscardSelRect();
    m_mode.Reset2DragMode();
    TConstrTextWin& win = ConstrTextWin();
    {
        BusyCursor busy;
        win.GetTextFromDrawing(*m_drawing);
    }
    StartObjBlinking();
    RunToolDialog ? RunToolDialog(win) : win.exec();
    // A test's run may leave it open; the objects shown for the moment go away in any case.
    win.hide();
    win.FormHide();
    ResetTimer();
}

void THauptfenster::SB_AniOptionsClick()
{
    if (m_drawing && m_drawing->AnimationPossible()) {
        m_mode.Start.Clear();
        ShowMyHint(HintAniParams);
        TAniParamsWin& win = AniParamsWin();
        win.ObjList = m_drawing.get();
        RunToolDialog ? RunToolDialog(win) : win.exec();
        win.hide();
        RefreshAnimationButtons();
        RepaintDrawing();
        // The choice is made: the prompt to choose the source gives way to the drag mode's, which
        // the reset below leaves alone when the window is in drag mode already.
        ShowMyHint(0);
    } else {
        Ui().ShowError(ToolWinText(TW_AniNotPossible));
    }
    m_mode.Reset2DragMode();
}

void THauptfenster::CorrectnessCheckClick()
{
    if (!m_drawing)
        return;
    TConfigOKCheckDlg dialog(this, *m_drawing, m_actGeoFileName);
    const int result = RunToolDialog ? RunToolDialog(dialog) : dialog.exec();
    if (result != QDialog::Accepted)
        return;
    m_drawing->DeleteCorrectnessCheck();
    const QString condition = dialog.Condition();
    if (condition.isEmpty()) {
        m_drawing->LinkBack.clear();
        m_drawing->LinkForward.clear();
    } else {
        m_drawing->InsertObject(NewGeoObj<TGCheckControl>(m_drawing.get(), condition,
                                                          dialog.VariableLines().join(QStringLiteral("\r\n")),
                                                          dialog.HintText()));
        m_drawing->LinkBack = dialog.LinkFail();
        m_drawing->LinkForward = dialog.LinkSuccess();
    }
    m_drawing->IsDirty = true;
    RefreshCheckButtons();
}

} // namespace planora
