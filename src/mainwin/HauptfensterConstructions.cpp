// The main window's part of the construction commands: the starts of the regular polygon, the
// number object and the locus and envelope recordings, arming and abandoning a recording, the
// free fill style the fill command proposes, the dialog answers the families read, and the
// dialog openers of their commands.
#include "dialogs/ValueDlg.h"
#include "mainwin/ConstructionCommands.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"

#include "constructions/GLocLine.h"
#include "constructions/GPolygon.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "constructions/GMappings.h"
#include "mainwin/ToolPages.h"
#include "mainwin/shared/Messages.h"
#include "support/TextHelpers.h"

#include <QMenu>
#include <QToolButton>

namespace planora {

namespace {

// Range and starting value of a new number object: it begins at 1 and can run from -3 to 5.
constexpr double NumberMin = -3.0;
constexpr double NumberValue = 1.0;
constexpr double NumberMax = 5.0;

} // namespace

void THauptfenster::RunConstructionCommand(int cmd, TSpBtn sender, bool alt)
{
    switch (cmd) {
    case CMD_REGULAR_POLYGON: {
        // Asked before the dialog opens, so that the user does not enter a number for a command
        // that may not start.
        if (!m_mode.MayLeaveActCommand(cmd))
            return;
        ShowMyHint(HintVertexCount);
        TWertEingabeDlg& dialog = m_termDialogs->WertEingabe();
        dialog.Prepare(ConstructionText(CT_VertexCountCaption), QStringLiteral("5"), CMD_REGULAR_POLYGON);
        const bool ok = RunVertexCountDialog ? RunVertexCountDialog(dialog) : dialog.exec() == QDialog::Accepted;
        if (!ok) {
            m_mode.Reset2DragMode();
            return;
        }
        // The count comes from the executor, not from the dialog object, so the answer must have
        // been stored there by the time the dialog closes.
        const int n = RegularVertexCount(m_executor.LastValueWStr);
        // The mode starts only with a count inside the limits. Anything else brings the error
        // message and drag mode; the dialog does not open a second time.
        if (n >= TGRegPoly::MinVCount && n <= TGRegPoly::MaxVCount) {
            m_mode.SetNewModus(cmd, sender, true, true);
            return;
        }
        Ui().ShowError(ConstructionText(CT_BadVertexCount));
        m_mode.Reset2DragMode();
        return;
    }
    case CMD_NUMBER_OBJECT: {
        // The number object needs no picking: the mode is entered, the object inserted and the
        // mode left again within this one call.
        if (!m_mode.SetNewModus(cmd, sender, true, true) || !m_drawing)
            return;
        auto number = std::make_unique<TGNumberObj>();
        number->Init(m_drawing.get(), 0, NumberMin, NumberValue, NumberMax, true);
        int code = 0;
        // The place right behind the last valid object keeps the new one in the valid part of the
        // list, ahead of objects that were undone.
        m_drawing->InsertObject(std::move(number), code, m_drawing->LastValidObjIndex + 1);
        // A number can serve as the source of an animation, so the tab and its buttons may have to
        // appear now.
        RefreshAnimationButtons();
        RepaintDrawing();
        m_mode.Reset2DragMode();
        return;
    }
    case CMD_LOCUS:
    case CMD_ENVELOPE: {
        if (!m_mode.SetNewModus(cmd, sender, true, true))
            return;
        m_mode.SetAutoRepeat(false);
        m_mode.LocusAltStart = alt || ExecAltHeld();
        // Notes where the list ended before the recording, with 0 standing in when there is no
        // drawing.
        m_mode.LastLVOIndex = m_drawing ? m_drawing->LastValidObjIndex : 0;
        // LocusRecState is 2 while generators are still being collected, which only a locus
        // started with Shift does, and 1 for a direct start. ExecArmRecording later sets it to 3.
        if (cmd == CMD_LOCUS && ShiftHeld()) {
            if (ShowOkayButton)
                ShowOkayButton(ConstructionText(CT_CollectGenerators));
            Settings().LocusRecState = 2;
        } else {
            Settings().LocusRecState = 1;
        }
        return;
    }
    case CMD_DEFINE_AFFINE_MAP:
        StartAffineAssistant();
        return;
    default:
        return;
    }
}

void THauptfenster::ExecArmRecording(int cmd)
{
    Settings().LocusRecState = 3;
    if (HideOkayButton)
        HideOkayButton();
    ResetTimer();
    ShowMyHint(HintDragBasePoint);
    m_mode.ArmRecording(cmd);
}

void THauptfenster::RecordTraceClick() { ExecArmRecording(CMD_LOCUS); }
void THauptfenster::RecordEnvelopClick() { ExecArmRecording(CMD_ENVELOPE); }

void THauptfenster::ExecCollectNextGenerator()
{
    if (ShowOkayButton)
        ShowOkayButton(ConstructionText(CT_CollectGenerators));
    m_mode.SetNewModus(CMD_LOCUS, TSpBtn::None, true, false);
}

// A recording abandoned before it moved anything leaves no locus behind.
void THauptfenster::AbandonLocusRecording()
{
    if (m_drawing) {
        // Works backwards through the end of the list and stops at the first object that is not a
        // locus line or has three or more points. If the last three have 5, 2 and 0 points, the
        // two short ones go. The loop relies on FreeObject lowering LastValidObjIndex.
        while (m_drawing->LastValidObjIndex >= 0) {
            TGeoObj* last = m_drawing->Items(m_drawing->LastValidObjIndex);
            if (!last->IsA<TGLocLine>() || static_cast<TGLocLine*>(last)->points.Count() >= 3)
                break;
            m_drawing->FreeObject(last);
        }
    }
    if (HideOkayButton)
        HideOkayButton();
    SetButtonDown(TSpBtn::SB_MakeTrace, false);
    RepaintDrawing();
}

void THauptfenster::ExecSetCurrentFill(std::uint32_t colour, int pattern)
{
    m_style.FillColour = colour;
    m_style.FillPattern = pattern;
    UpdateStyleButtons();
}

QString THauptfenster::ExecValueText(int index) const
{
    // Before the dialogs exist the answer is an empty text, so callers need no check of their own.
    return m_termDialogs ? m_termDialogs->LastValueWStr(index) : QString();
}

void THauptfenster::ExecOpenRiemannDialog(const QString& count)
{
    if (OpenRiemannDialog) {
        OpenRiemannDialog(count);
        return;
    }
    // Without the dialog the command cannot get its count: it ends at once.
    m_executor.ReportNotAvailable();
    m_mode.Reset2DragMode();
}

// --- mapping menus ---

void THauptfenster::SetUpMappingMenus()
{
    // Created once and owned by the window. Its entries are rebuilt by RefreshMappingMenus, also
    // each time the mapping menu of the menu bar is about to open.
    m_mappingsMenu = new QMenu(this);
    if (QMenu* mapping = m_menu.Menu(TMenuKey::Abbilden))
        connect(mapping, &QMenu::aboutToShow, this, [this] { RefreshMappingMenus(); });
}

QMenu* THauptfenster::MappingsMenu() const { return m_mappingsMenu.data(); }

void THauptfenster::RefreshMappingMenus()
{
    QMenu* with = m_menu.Menu(TMenuKey::AbbildenMit);
    QMenu* matrix = m_menu.Menu(TMenuKey::Matrix);
    // All entries are removed first, otherwise each refresh would add the mappings again. Without
    // a drawing the loop below does not run, so the menus stay empty and disabled.
    for (QMenu* menu : {m_mappingsMenu.data(), with, matrix})
        if (menu)
            menu->clear();
    bool any = false, anyMatrix = false;
    for (int i = 0; m_drawing && i <= m_drawing->LastValidObjIndex; ++i) {
        TGeoObj* GO = m_drawing->Items(i);
        if (!GO->IsA<TGTransformation>())
            continue;
        // The entries keep the object's number and not its address, so a menu that outlives the
        // object holds no dangling pointer.
        const int num = GO->GeoNum();
        QString caption = StripHTMLTags(GO->GetInfo());
        if (caption.isEmpty())
            caption = GO->ReadName();
        for (QMenu* menu : {m_mappingsMenu.data(), with})
            if (menu)
                menu->addAction(caption, this, [this, num] { AbbildungaufObjAnwenden1Click(num); })->setData(num);
        any = true;
        // A matrix mapping is listed twice: above for being applied and here for being edited.
        // Other mappings can only be applied.
        if (GO->IsA<TGMatrixMap>() && matrix) {
            matrix->addAction(caption, this, [this, num] { AbbildungEditieren1Click(num); })->setData(num);
            anyMatrix = true;
        }
    }
    if (with)
        with->setEnabled(any);
    if (matrix)
        matrix->setEnabled(anyMatrix);
    m_toolPages->SetButtonShown(TSpBtn::SB_MapObj, any);
    m_toolPages->SetButtonEnabled(TSpBtn::SB_MapObj, any);
}

void THauptfenster::PopupMappingsMenu()
{
    // Rebuilt right before it opens, so that the menu matches the drawing; with no mapping it does
    // not open at all.
    RefreshMappingMenus();
    const QToolButton* b = m_toolPages->Button(TSpBtn::SB_MapObj);
    if (m_mappingsMenu && b && !m_mappingsMenu->isEmpty())
        m_mappingsMenu->popup(b->mapToGlobal(QPoint(0, b->height())));
    // popup returns at once, so the button is released while the menu is still open.
    m_toolPages->SetButtonDown(TSpBtn::SB_MapObj, false);
}

void THauptfenster::AbbildungaufObjAnwenden1Click(int mappingNum)
{
    m_mode.LastMappingNum = mappingNum;
    m_mode.SetNewModus(CMD_APPLY_MAPPING, TSpBtn::SB_MapObj, true, true);
}

void THauptfenster::AbbildungEditieren1Click(int mappingNum)
{
    // The number is stored before the mode change, so it is in place once the command starts, and
    // it stays stored if the change is refused.
    m_mode.LastMappingNum = mappingNum;
    if (!m_mode.SetNewModus(CMD_EDIT_MAPPING, TSpBtn::None, true, true))
        return;
    if (OpenMappingEditDialog) {
        OpenMappingEditDialog(mappingNum);
        return;
    }
    m_executor.ReportNotAvailable();
    m_mode.Reset2DragMode();
}

// --- dialog results ---

bool THauptfenster::HandleConstructionMessage(MsgParam wParam, MsgParam lParam)
{
    // The result tells the caller whether the message was dealt with here; false leaves it to
    // others.
    switch (wParam) {
    case NC_MAPPINGS_CHANGED:
        RefreshMappingMenus();
        return true;
    case CMD_ADJUST_NUMBER:
        m_mode.EnterPlainMode(CMD_ADJUST_NUMBER);
        // lParam carries the object number. If it names no valid object, 0 is stored instead of a
        // stale number.
        m_mode.LastSelectedObjNum = m_drawing && m_drawing->GetValidObj(int(lParam)) ? int(lParam) : 0;
        return true;
    case CMD_DEFINE_AFFINE_MAP:
        ContinueAffineAssistant();
        return true;
    case CMD_EDIT_MAPPING:
    case CMD_RIEMANN_SUM:
        m_termDialogs->SetActiveTermWin(nullptr);
        // A positive lParam lets the command run with the dialog's answers; zero or less, or a
        // missing drawing, ends it in drag mode.
        if (lParam > 0 && m_drawing) {
            m_mode.EnterPlainMode(int(wParam));
            m_executor.ExecuteCommand();
        } else {
            m_mode.Reset2DragMode();
        }
        return true;
    default:
        return false;
    }
}

} // namespace planora
