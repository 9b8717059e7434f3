#pragma once
// The window's side of the Riemann-sum dialog, the mapping edit dialog, the affine-map assistant
// and the group windows: they are created at their place (the Riemann dialog and the plain
// OK/Cancel form with the openers, the two group windows once later in the window's start-up
// order, the others when they are opened) and opened by the commands through the openers here. The dialogs reach the window through its term-dialog host;
// their results arrive as window messages.
#include "dialogs/TermForm.h"

#include <QPoint>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QDialog;

namespace planora {

class THauptfenster;
class TAddMemberWin;
class TAffAbb_2_Dlg;
class TEditGroupWin;
class TEditMappingDlg;
class TGeoGroup;
class TOKBottomDlg;
class TRiemannForm;

class TDialogOpeners {
public:
    // The dialogs reach the window through host (the window's term-dialog host by default).
    explicit TDialogOpeners(THauptfenster& window);
    TDialogOpeners(THauptfenster& window, TTermFormHost& host);
    ~TDialogOpeners();
    // The group window and its member window (once); the group commands need them.
    void CreateGroupWindows();
    TDialogOpeners(const TDialogOpeners&) = delete;
    TDialogOpeners& operator=(const TDialogOpeners&) = delete;

    // Runs a modal dialog and answers its result (tests may replace it).
    std::function<int(QDialog&)> RunModal;

    // --- Riemann sum ---
    // RiemannWin shown modeless with its count field at count.
    void OpenRiemannDialog(const QString& count);
    [[nodiscard]] TRiemannForm& RiemannWin() const { return *m_riemannWin; }

    // --- mapping edit dialog ---
    // The matrix of the mapping with that number: a type-19 affinity modeless as the window's term
    // dialog, any other modally. False when there is no such matrix mapping.
    bool OpenMappingEditDialog(int mappingNum);
    // The open dialog; null once it has closed (it frees itself).
    [[nodiscard]] TEditMappingDlg* EditMappingDlg() const;

    // --- affine-map assistant ---
    [[nodiscard]] TOKBottomDlg& OKBottomDlg() const { return *m_okBottomDlg; }
    // The first page, modal: the Tag of the chosen kind, -1 when cancelled. Its place becomes the
    // assistant's place.
    int RunAffAbbKindPage();
    // The input page of the kind with that Tag, its texts patched and shown modeless at the
    // assistant's place; the page stays the window's term dialog until it is closed.
    TAffAbb_2_Dlg* OpenAffAbbInputPage(int tag);
    [[nodiscard]] TAffAbb_2_Dlg* AffAbbInputPage() const { return m_inputPage.get(); }
    // The closing pages with the input page's kind name: success answers whether the new mapping is
    // to be applied at once (the box was ticked).
    bool RunAffAbbSuccessPage(const QString& kindName);
    // The failure page: true when it was confirmed (the invalid mapping is kept all the same).
    bool RunAffAbbFailurePage(const QString& kindName);
    void RunAffAbbExistsPage(const QString& kindName);
    // The question about an axial affinity's image point: 0 keep it, 1 a new bound point, 2 abandon.
    int RunAskUser1(const QString& pointName, const QString& lineName);
    QPoint AffAssPos;

    // --- groups ---
    // The group window for a group of the drawing's list, or for a new group (null) with the next
    // free id; false when all ids are taken.
    bool OpenEditGroupWin(TGeoGroup* group);
    // The member window for the group the group window handed on.
    void OpenAddMemberWin();
    [[nodiscard]] TEditGroupWin& EditGroupWin() const { return *m_editGroupWin; }
    [[nodiscard]] TAddMemberWin& AddMemberWin() const { return *m_addMemberWin; }

private:
    void ShowModeless(QDialog& dialog);
    void CentreOnWindow(QDialog& dialog) const;
    // Places a page of the assistant at its place.
    void PlaceAtAffAssPos(QDialog& page) const;
    int RunClosingPage(QDialog& page);

    THauptfenster& m_window;
    TTermFormHost& m_host;
    std::unique_ptr<TOKBottomDlg> m_okBottomDlg;
    std::unique_ptr<TRiemannForm> m_riemannWin;
    std::unique_ptr<TEditGroupWin> m_editGroupWin;
    std::unique_ptr<TAddMemberWin> m_addMemberWin;
    std::unique_ptr<TAffAbb_2_Dlg> m_inputPage;
    QPointer<TEditMappingDlg> m_editMapping;
};

} // namespace planora
