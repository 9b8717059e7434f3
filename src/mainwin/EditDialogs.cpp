/*
 * Runs the range, point-step and text dialogs on objects of the window's current drawing. They all
 * go through Run, so a RunModal that is set replaces each of them. EditRange and EditTextBox keep
 * the object's number and look it up again afterwards, because the object may be gone once the
 * dialog closes. CreateTextWin has to come before EditTextBox and TextBoxClick, which both use the
 * text editor.
 */
#include "mainwin/EditDialogs.h"

#include "dialogs/QuantPtWin.h"
#include "dialogs/RangeEditWin.h"
#include "dialogs/TextWin.h"
#include "mainwin/CommandExecutor.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/Hauptfenster.h"
#include "model/GComment.h"
#include "model/GNumber.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"

namespace planora {

namespace {

constexpr int HintEditing = 49;

} // namespace

TEditDialogs::TEditDialogs(THauptfenster& window) : m_window(window)
{
    m_rangeEditWin = std::make_unique<TRangeEditWin>(&window);
    m_quantPtWin = std::make_unique<TQuantPtWin>(&window);
    m_quantPtWin->OnHelp = [this] { m_window.ShowHelpOfCurrent(); };
}

void TEditDialogs::CreateTextWin()
{
    if (!m_textWin)
        m_textWin = std::make_unique<TTextWin>(&m_window);
}

// Defined here, where the dialog classes are complete; the header only declares them, and
// unique_ptr needs the full type to delete.
TEditDialogs::~TEditDialogs() = default;

int TEditDialogs::Run(QDialog& dialog) { return RunModal ? RunModal(dialog) : dialog.exec(); }

void TEditDialogs::EditRange(TGeoObj& GO)
{
    if (!GO.IsA<TGNumberObj>()) {
        Ui().ShowError(ExecutorText(EX_WrongObjectType));
        return;
    }
    TGeoObjListe* D = m_window.Drawing();
    const int num = GO.GeoNum();
    m_rangeEditWin->SetEZO(&GO, &m_window.PaintBox1());
    const int result = Run(*m_rangeEditWin);
    TGeoObj* obj = D ? D->GetValidObj(num) : nullptr;
    // Descendants are recomputed only after an accepted dialog and while the slider still exists;
    // the repaint below follows in either case.
    if (result == QDialog::Accepted && obj) {
        obj->DrawIt();
        D->UpdateAllDescendentsOf(obj);
    }
    m_window.RepaintDrawing();
}

void TEditDialogs::PointStep(TGeoObj& GO)
{
    // Only a point the user places freely takes a step: one without parent, or one on a graph.
    const bool free = GO.Parent.IsEmpty() || GO.Parent[0]->IsKindOf("TGFunktion");
    // IsExactly also turns away classes derived from TGPoint.
    if (!GO.IsExactly<TGPoint>() || !free) {
        Ui().ShowError(ExecutorText(EX_WrongObjectType));
        return;
    }
    m_quantPtWin->SetActPoint(&GO);
    Run(*m_quantPtWin);
}

void TEditDialogs::EditTextBox(TGComment& box)
{
    TGeoObjListe* D = m_window.Drawing();
    const int num = box.GeoNum();
    // The box is hidden while its text lies in the editor above it.
    box.WriteShowsAlways(false);
    m_window.RepaintDrawing();
    m_textWin->SetContext(D, &m_window.PaintBox1(), m_window.ActGeoFileName());
    m_textWin->SetActComment(&box);
    m_textWin->WriteExtendedFuncs(box.IsDynamic());
    Run(*m_textWin);
    // An editor left without a comment means the box is to go. It is freed only if its number
    // still finds an object.
    TGeoObj* still = D ? D->GetObj(num) : nullptr;
    if (m_textWin->ActComment())
        m_textWin->ActComment()->WriteShowsAlways(true);
    else if (still)
        D->FreeObject(still);
    m_window.RepaintDrawing();
}

void TEditDialogs::TextBoxClick(int cmd)
{
    TCommandMode& mode = m_window.Mode();
    if (!mode.MayLeaveActCommand(cmd))
        return;
    mode.Reset2DragMode();
    // Any command other than CMD_DYNAMIC_HELP is treated as a plain text box.
    mode.EnterPlainMode(cmd == CMD_DYNAMIC_HELP ? CMD_DYNAMIC_HELP : CMD_TEXTBOX);
    m_window.ShowMyHint(HintEditing);
    m_textWin->SetContext(m_window.Drawing(), &m_window.PaintBox1(), m_window.ActGeoFileName());
    // Without an active comment the editor starts on a new box, not on the one edited last.
    m_textWin->SetActComment(nullptr);
    m_textWin->WriteExtendedFuncs(cmd == CMD_DYNAMIC_HELP);
    Run(*m_textWin);
    m_window.RepaintDrawing();
    mode.Reset2DragMode();
}

} // namespace planora
