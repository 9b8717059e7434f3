/*
 * Creates, places and opens the window's larger dialogs and hands their modal answers back to the
 * commands. Modeless dialogs are shown and left open; modal ones go through RunModal, whose result
 * the caller gets in a simple form. The assistant's pages share AffAssPos, which the first page
 * sets and the later ones read. CreateGroupWindows has to run before a group window is opened or
 * accessed, because those pointers are null until then.
 */
#include "mainwin/DialogOpeners.h"

#include "constructions/GMappings.h"
#include "dialogs/AffAbbClosing.h"
#include "dialogs/AffAbbPages.h"
#include "dialogs/DialogTitle.h"
#include "dialogs/EditMappingDlg.h"
#include "dialogs/GroupDialogs.h"
#include "dialogs/OKBottomDlg.h"
#include "dialogs/RiemannForm.h"
#include "dialogs/ScreenPlacement.h"
#include "mainwin/Hauptfenster.h"
#include "mainwin/TermDialogs.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"

namespace planora {

TDialogOpeners::TDialogOpeners(THauptfenster& window) : TDialogOpeners(window, window.TermDialogs()) {}

TDialogOpeners::TDialogOpeners(THauptfenster& window, TTermFormHost& host) : m_window(window), m_host(host)
{
    RunModal = [](QDialog& dialog) { return dialog.exec(); };
    m_okBottomDlg = std::make_unique<TOKBottomDlg>(&window);
    m_riemannWin = std::make_unique<TRiemannForm>(m_host, &window);
}

// A second call changes nothing. The group window receives only a plain pointer to the member
// window; ownership stays here.
void TDialogOpeners::CreateGroupWindows()
{
    if (m_editGroupWin)
        return;
    m_editGroupWin = std::make_unique<TEditGroupWin>(m_host, &m_window);
    m_addMemberWin = std::make_unique<TAddMemberWin>(m_host, &m_window);
    m_editGroupWin->SetMemberWin(m_addMemberWin.get());
}

// The mapping dialog may have freed itself already; its QPointer is then null and the delete does
// nothing.
TDialogOpeners::~TDialogOpeners()
{
    // The dialogs go while the window's term-dialog host is still there.
    delete m_editMapping.data();
    m_inputPage.reset();
    m_addMemberWin.reset();
    m_editGroupWin.reset();
    m_riemannWin.reset();
}

void TDialogOpeners::CentreOnWindow(QDialog& dialog) const
{
    // The size is settled first, because centring depends on it.
    dialog.adjustSize();
    CentreIn(dialog, m_window.frameGeometry());
}

void TDialogOpeners::ShowModeless(QDialog& dialog)
{
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
}

// --- Riemann sum ---

void TDialogOpeners::OpenRiemannDialog(const QString& count)
{
    m_riemannWin->EditTerm->SetPlainText(count);
    CentreOnWindow(*m_riemannWin);
    ShowModeless(*m_riemannWin);
}

// --- mapping edit dialog ---

bool TDialogOpeners::OpenMappingEditDialog(int mappingNum)
{
    TGeoObjListe* drawing = m_window.Drawing();
    // Ends up null without a drawing, for an unknown number and for an object that is no matrix
    // mapping.
    auto* mapping = drawing ? dynamic_cast<TGMatrixMap*>(drawing->GetValidObj(mappingNum)) : nullptr;
    if (!mapping)
        return false;
    // A dialog still open for another mapping goes first (it frees itself).
    if (m_editMapping) {
        m_editMapping->hide();
        m_editMapping->close();
    }
    // The dialog is on the heap and only watched through a QPointer, since it outlives this call
    // when modeless. CanEdit decides between the two ways of showing it.
    m_editMapping = new TEditMappingDlg(m_host, &m_window, *mapping);
    if (m_editMapping->CanEdit()) {
        ShowModeless(*m_editMapping);
    } else {
        m_editMapping->setModal(true);
        RunModal(*m_editMapping);
    }
    return true;
}

TEditMappingDlg* TDialogOpeners::EditMappingDlg() const { return m_editMapping.data(); }

// --- affine-map assistant ---

void TDialogOpeners::PlaceAtAffAssPos(QDialog& page) const
{
    // A QPoint is null at (0, 0), so until the first page has run, a page keeps its default place.
    if (!AffAssPos.isNull())
        PlaceOnScreen(page, AffAssPos);
}

int TDialogOpeners::RunAffAbbKindPage()
{
    TAffAbb_1_Dlg page(&m_window);
    CentreOnWindow(page);
    const int result = RunModal(page);
    // The place is taken over after a cancel too.
    AffAssPos = page.pos();
    return result == QDialog::Accepted ? page.TagOfCheckedRB() : -1;
}

TAffAbb_2_Dlg* TDialogOpeners::OpenAffAbbInputPage(int tag)
{
    // An unknown tag is refused before the existing input page is touched.
    const TAffAbbKind* kind = AffAbbKindOf(tag);
    if (!kind)
        return nullptr;
    // The new page is built first; the assignment then destroys the previous one, so pointers to
    // that page end here.
    m_inputPage = MakeAffAbbInputPage(tag, m_host, &m_window);
    m_inputPage->InitTexts(AssistText(kind->Name));
    PlaceAtAffAssPos(*m_inputPage);
    ShowModeless(*m_inputPage);
    return m_inputPage.get();
}

int TDialogOpeners::RunClosingPage(QDialog& page)
{
    PlaceAtAffAssPos(page);
    return RunModal(page);
}

bool TDialogOpeners::RunAffAbbSuccessPage(const QString& kindName)
{
    TAffAbb_3_Dlg page(&m_window);
    page.InitTexts(kindName);
    return RunClosingPage(page) == QDialog::Accepted;
}

bool TDialogOpeners::RunAffAbbFailurePage(const QString& kindName)
{
    TAffAbb_3a_Dlg page(&m_window);
    page.InitTexts(kindName);
    return RunClosingPage(page) == QDialog::Accepted;
}

void TDialogOpeners::RunAffAbbExistsPage(const QString& kindName)
{
    TAffAbb_3b_Dlg page(&m_window);
    page.InitTexts(kindName);
    RunClosingPage(page);
}

int TDialogOpeners::RunAskUser1(const QString& pointName, const QString& lineName)
{
    TAskUser1Dlg dialog(&m_window);
    dialog.SetNames(pointName, lineName);
    // The dialog's result code is not used: the answer is the choice read from the dialog
    // afterwards.
    RunClosingPage(dialog);
    return dialog.Selected();
}

// --- groups ---

bool TDialogOpeners::OpenEditGroupWin(TGeoGroup* group)
{
    TGeoObjListe* drawing = m_window.Drawing();
    auto* groups = drawing ? dynamic_cast<TGeoGroupList*>(drawing->GroupList.get()) : nullptr;
    if (!groups)
        return false;
    // An existing group is passed by reference, while a new one is handed over with its ownership.
    // A negative id means that none is free.
    if (group) {
        m_editGroupWin->InitWith(m_host.MainWindowHandle(), drawing, *group);
    } else {
        const int id = groups->GetFreeGroupId();
        if (id < 0)
            return false;
        m_editGroupWin->InitWith(m_host.MainWindowHandle(), drawing,
                                 std::make_unique<TGeoGroup>(drawing, id, groups->ConditionDrawing()));
    }
    CentreOnWindow(*m_editGroupWin);
    ShowModeless(*m_editGroupWin);
    return true;
}

void TDialogOpeners::OpenAddMemberWin() { ShowModeless(*m_addMemberWin); }

} // namespace planora
