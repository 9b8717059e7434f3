#pragma once
// The two windows that edit an object group: TEditGroupWin takes the group's name and its
// visibility rule (static with a start value, or a condition whose objects are clicked into it),
// TAddMemberWin collects the members, which the user clicks in the drawing (they carry the group
// mark meanwhile). Both are modeless and report to the main window by message. A new group belongs
// to the windows until the member window's OK adds it to the drawing's list.
#include "dialogs/TermForm.h"

#include <memory>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace planora {

class TGeoGroup;
class TGeoGroupList;
class TAddMemberWin;

class TEditGroupWin : public TTermForm {
public:
    TEditGroupWin(TTermFormHost& host, QWidget* parent);
    ~TEditGroupWin() override;

    // Binds the window to a group of the drawing's list.
    void InitWith(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup& iGroup);
    // Binds the window to a new group, which it keeps until it is handed on or cancelled.
    void InitWith(HostWindow* iHandle, TGeoObjListe* iDrawing, std::unique_ptr<TGeoGroup> iNewGroup);
    // Where "Objekte hinzufügen / entfernen" hands the group on.
    void SetMemberWin(TAddMemberWin* window) { m_memberWin = window; }

    void AddObj2Term(TGeoObj& GO) override { AddObjTo(*FormatEdit1, GO); }
    [[nodiscard]] TTermEdit& ActiveField() override { return *FormatEdit1; }
    [[nodiscard]] TGeoGroup* ActGroup() const { return FActGroup; }

    void VisTypeClick();
    void BtnAddObjsClick();
    void BtnCloseClick();
    void BtnCancelClick();

    QLineEdit* Edit1 = nullptr;
    QRadioButton* RB_static = nullptr;
    QRadioButton* RB_dynamic = nullptr;
    QRadioButton* RG_visible0 = nullptr;   // "sichtbar"
    QRadioButton* RG_visible1 = nullptr;   // "unsichtbar"
    QWidget* RG_visible = nullptr;
    TTermEdit* FormatEdit1 = nullptr;
    QPushButton* BtnAddObjs = nullptr;
    QPushButton* BtnClose = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void FormShow() override;
    void CancelClick() override { BtnCancelClick(); }

private:
    void Bind(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup* iGroup);
    bool ApplyToGroup();
    // Whether text is a condition as a whole, compiled without leaving anything in the drawing.
    [[nodiscard]] bool CompilesWhole(const QString& text) const;
    void Send(MsgParam code);

    HostWindow* FParentWinHandle = nullptr;
    TGeoObjListe* FDrawing = nullptr;
    TGeoGroup* FActGroup = nullptr;
    std::unique_ptr<TGeoGroup> m_newGroup;
    TAddMemberWin* m_memberWin = nullptr;
};

class TAddMemberWin : public QDialog {
public:
    TAddMemberWin(TTermFormHost& host, QWidget* parent);
    ~TAddMemberWin() override;

    // Binds the window to the group; a new one (newGroup set) it keeps until OK adds it.
    void InitData(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup* iGroup,
                  std::unique_ptr<TGeoGroup> newGroup = nullptr);
    [[nodiscard]] TGeoGroup* Group() const { return FGroup; }

    void BtnOkayClick();
    void BtnCancelClick();
    void BtnSelectAllClick();
    void BtnUnselectAllClick();

    QPushButton* BtnSelectAll = nullptr;
    QPushButton* BtnUnselectAll = nullptr;
    QPushButton* BtnOkay = nullptr;
    QPushButton* BtnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override { BtnCancelClick(); }

private:
    // Marks erased, objects shown for the moment hidden again, the drawing repainted, the result sent.
    void Finish(MsgParam result);
    [[nodiscard]] TGeoGroupList* Groups() const;
    [[nodiscard]] int MarkedCount() const;

    TTermFormHost& m_host;
    HostWindow* FParentWinHandle = nullptr;
    TGeoObjListe* FDrawing = nullptr;
    TGeoGroup* FGroup = nullptr;
    std::unique_ptr<TGeoGroup> m_newGroup;
};

} // namespace planora
