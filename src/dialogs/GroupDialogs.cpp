/*
 * Fills an object group's name and visibility rule from one window and its members from another.
 * The first window is bound with InitWith, loads the rule in FormShow and checks the entries in
 * ApplyToGroup before it lets go of the group. Adding objects passes the group, and for a new one
 * its ownership, to the second window through InitData. There the choice lives as marks on the
 * drawing's objects until OK turns them into members. Each way out hides the window before it
 * sends its message, when the group pointers have been settled.
 */
#include "dialogs/GroupDialogs.h"

#include "dialogs/DialogLook.h"
#include "dialogs/AssistTexts.h"
#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "math/BoolTerm.h"
#include "model/GeoGroup.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int HintAfterCondition = 80;

TGeoGroupList* GroupListOf(TGeoObjListe* drawing)
{
    return drawing ? dynamic_cast<TGeoGroupList*>(drawing->GroupList.get()) : nullptr;
}

// Compares addresses, so two groups of the same name stay apart. Without a list or a group the
// loop never starts and the answer is -1, the same as for a new group that is not in the list yet.
int IndexInList(const TGeoGroupList* groups, const TGeoGroup* group)
{
    for (int i = 0; groups && group && i < groups->Count(); ++i)
        if (groups->Items(i) == group)
            return i;
    return -1;
}

} // namespace

// --- the group window ---

TEditGroupWin::TEditGroupWin(TTermFormHost& host, QWidget* parent) : TTermForm(host, parent)
{
    RegisterAssistTexts();
    MakeAssistantWindow(*this);
    setWindowTitle(AssistText(AT_NewGroup));
    HelpContext = CMD_EDIT_GROUP;
    auto* nameBox = new QGroupBox(AssistText(AT_GroupName), this);
    Edit1 = new QLineEdit(nameBox);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    (new QVBoxLayout(nameBox))->addWidget(Edit1);

    auto* visBox = new QGroupBox(AssistText(AT_Visibility), this);
    RB_static = new QRadioButton(AssistText(AT_Static), visBox);
    RB_dynamic = new QRadioButton(AssistText(AT_Dynamic), visBox);
    // Qt makes radio buttons with the same parent exclude each other. The inner box gives visible
    // and invisible a parent of their own; directly in visBox they would form one set of four with
    // static and dynamic.
    RG_visible = new QGroupBox(visBox);
    RG_visible0 = new QRadioButton(AssistText(AT_Visible), RG_visible);
    RG_visible1 = new QRadioButton(AssistText(AT_Invisible), RG_visible);
    RG_visible0->setChecked(true);
    auto* columns = new QHBoxLayout(RG_visible);
    columns->addWidget(RG_visible0);
    columns->addWidget(RG_visible1);
    FormatEdit1 = new TTermEdit(visBox, true);
    FormatEdit1->setObjectName(QStringLiteral("FormatEdit1"));
    FormatEdit1->setMinimumWidth(300);
    auto* visLayout = new QGridLayout(visBox);
    visLayout->addWidget(RB_static, 0, 0);
    visLayout->addWidget(RG_visible, 0, 1);
    visLayout->addWidget(RB_dynamic, 1, 0);
    visLayout->addWidget(FormatEdit1, 1, 1);
    visLayout->setColumnStretch(1, 1);
    for (QRadioButton* rb : {RB_static, RB_dynamic})
        connect(rb, &QRadioButton::toggled, this, [this] { VisTypeClick(); });
    FormatEdit1->OnEnter = [this] { InsertTempParams(); };
    FormatEdit1->OnExit = [this] {
        FormatEdit1->RevokeActSelection();
        RestoreOldParams(0, HintAfterCondition);
    };

    BtnAddObjs = NamedButton(AssistText(AT_AddObjects), "BtnAddObjs", this);
    BtnAddObjs->setDefault(true);
    BtnClose = NamedButton(AssistText(AT_Close), "BtnClose", this);
    BtnCancel = NamedButton(DialogText(DT_ButtonCancel), "BtnCancel", this);
    connect(BtnAddObjs, &QPushButton::clicked, this, [this] { BtnAddObjsClick(); });
    connect(BtnClose, &QPushButton::clicked, this, [this] { BtnCloseClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameBox);
    layout->addWidget(visBox);
    layout->addLayout(ButtonRow({BtnAddObjs, BtnClose, BtnCancel}, false));
}

TEditGroupWin::~TEditGroupWin() = default;

void TEditGroupWin::InitWith(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup& iGroup)
{
    m_newGroup.reset();
    Bind(iHandle, iDrawing, &iGroup);
}

void TEditGroupWin::InitWith(HostWindow* iHandle, TGeoObjListe* iDrawing, std::unique_ptr<TGeoGroup> iNewGroup)
{
    m_newGroup = std::move(iNewGroup);
    Bind(iHandle, iDrawing, m_newGroup.get());
}

// Having members is what makes a group count as existing: with none, even a group from the list
// gets the title and the empty name field of a new one.
void TEditGroupWin::Bind(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup* iGroup)
{
    FParentWinHandle = iHandle;
    FDrawing = iDrawing;
    FActGroup = iGroup;
    if (FActGroup && FActGroup->MemberCount() > 0) {
        setWindowTitle(Format(AssistText(AT_EditGroup), {FActGroup->comment()}));
        Edit1->setText(FActGroup->comment());
    } else {
        setWindowTitle(AssistText(AT_NewGroup));
        Edit1->clear();
    }
    SetLinksToMainWindow();
}

void TEditGroupWin::FormShow()
{
    SetLinksToMainWindow();
    const bool isStatic = !FActGroup || FActGroup->IsStatic();
    // A group without members cannot be closed here; the ways on are adding objects or cancelling.
    BtnClose->setEnabled(FActGroup && FActGroup->MemberCount() > 0);
    (isStatic ? RB_static : RB_dynamic)->setChecked(true);
    VisTypeClick();
    FormatEdit1->ClearText();
    PrepareField(*FormatEdit1);
    if (isStatic) {
        (FActGroup && FActGroup->IsVisible() ? RG_visible0 : RG_visible1)->setChecked(true);
    } else if (!FActGroup->condition().isEmpty()) {
        // The field takes HTML, so the condition is escaped; otherwise a less-than sign in it
        // could be read as the start of a tag. ApplyToGroup goes the other way with
        // HTMLToPlainName.
        FormatEdit1->WriteHTMLTextAsString(EscapeXMLText(FActGroup->condition()));
    }
    if (Edit1->text().isEmpty())
        Edit1->setFocus();
}

void TEditGroupWin::VisTypeClick()
{
    RG_visible->setEnabled(RB_static->isChecked());
    FormatEdit1->setEnabled(RB_dynamic->isChecked());
}

// What the parser leaves unread comes back in rest, hence the copy of text. Leftover blanks pass,
// but any other leftover refuses the condition although its beginning compiled. FDrawing must be
// set, which ApplyToGroup checks first.
bool TEditGroupWin::CompilesWhole(const QString& text) const
{
    // A probe: what its d( ) and w( ) insert goes again, the group's own condition makes it anew.
    const HiddenMeasurementScope probe(&FDrawing->Terms());
    // Declared after probe and therefore destroyed before it, so the tree is gone when the probe's
    // destructor runs.
    TBoolBaum condition(&FDrawing->Terms(), Rad);
    QString rest = text;
    return condition.BuildTreeAndReturn(rest) && rest.trimmed().isEmpty();
}

bool TEditGroupWin::ApplyToGroup()
{
    if (!FActGroup)
        return false;
    if (Edit1->text().isEmpty()) {
        Ui().MessageDlg(AssistText(AT_NeedName), MsgDlgType::Custom, MbOK);
        return false;
    }
    FActGroup->SetComment(Edit1->text());
    FActGroup->SetIsStatic(RB_static->isChecked());
    FActGroup->SetIsVisible(RG_visible0->isChecked());
    if (FActGroup->IsStatic() || FormatEdit1->IsEmpty())
        return true;
    const QString text = HTMLToPlainName(FormatEdit1->GetHTMLTextLine(0));
    if (FDrawing && CompilesWhole(text)) {
        FActGroup->SetCondition(text);
        return true;
    }
    Ui().MessageDlg(AssistText(AT_BadCondition), MsgDlgType::Custom, MbOK);
    return false;
}

void TEditGroupWin::Send(MsgParam code) { SendHostMessage(FParentWinHandle, MSG_GROUP_DIALOG, code, 0); }

// An existing group travels as the plain pointer with an empty m_newGroup. A new one travels as
// both, and FActGroup stays valid because moving a unique_ptr does not move the object.
void TEditGroupWin::BtnAddObjsClick()
{
    if (!ApplyToGroup())
        return;
    hide();
    if (m_memberWin)
        m_memberWin->InitData(FParentWinHandle, FDrawing, FActGroup, std::move(m_newGroup));
    m_newGroup.reset();
    FActGroup = nullptr;
    Send(GD_ADD_MEMBERS);
}

// Unlike the other two buttons it keeps FActGroup, so ActGroup() still names the edited group when
// GD_CLOSE is sent.
void TEditGroupWin::BtnCloseClick()
{
    if (!ApplyToGroup())
        return;
    if (FDrawing) {
        FDrawing->EraseGroupMarks();
        FDrawing->HideHiddenObjects();
        // The changed rule takes effect now, not at the next update of the drawing.
        if (TGeoGroupList* groups = GroupListOf(FDrawing))
            groups->UpdateConditions();
        FDrawing->UpdateGroupVisibility();
        FDrawing->IsDirty = true;
    }
    hide();
    Send(GD_CLOSE);
}

// A group from the list survives the reset, as m_newGroup is empty then. A new group is freed, and
// FActGroup is cleared so that it does not point at freed memory.
void TEditGroupWin::BtnCancelClick()
{
    hide();
    m_newGroup.reset();
    FActGroup = nullptr;
    if (FDrawing)
        FDrawing->EraseGroupMarks();
    Send(GD_CANCEL);
}

// --- the member window ---

TAddMemberWin::TAddMemberWin(TTermFormHost& host, QWidget* parent) : QDialog(parent), m_host(host)
{
    RegisterAssistTexts();
    RegisterDialogTexts();
    MakeAssistantWindow(*this);
    setModal(false);
    setWindowTitle(AssistText(AT_MembersCaption));
    auto* text = new QLabel(AssistText(AT_MembersText1) + Quoted(AT_MembersOkay) + AssistText(AT_MembersText2), this);
    text->setWordWrap(true);
    BtnSelectAll = NamedButton(AssistText(AT_SelectAll), "BtnSelectAll", this);
    BtnUnselectAll = NamedButton(AssistText(AT_UnselectAll), "BtnUnselectAll", this);
    BtnOkay = NamedButton(DialogText(DT_ButtonOkay), "BtnOkay", this);
    BtnOkay->setDefault(true);
    BtnCancel = NamedButton(DialogText(DT_ButtonCancel), "BtnCancel", this);
    connect(BtnSelectAll, &QPushButton::clicked, this, [this] { BtnSelectAllClick(); });
    connect(BtnUnselectAll, &QPushButton::clicked, this, [this] { BtnUnselectAllClick(); });
    connect(BtnOkay, &QPushButton::clicked, this, [this] { BtnOkayClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, [this] { BtnCancelClick(); });
    auto* marks = new QHBoxLayout;
    marks->addWidget(BtnSelectAll);
    marks->addWidget(BtnUnselectAll);
    marks->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(marks);
    layout->addLayout(ButtonRow({BtnOkay, BtnCancel}, false));
    setMinimumWidth(480);
}

TAddMemberWin::~TAddMemberWin() = default;

// A given newGroup takes precedence over iGroup, and taking it frees a new group still held from
// an earlier binding. Call this before the window is shown, as showEvent works on FGroup.
void TAddMemberWin::InitData(HostWindow* iHandle, TGeoObjListe* iDrawing, TGeoGroup* iGroup,
                             std::unique_ptr<TGeoGroup> newGroup)
{
    FParentWinHandle = iHandle;
    FDrawing = iDrawing;
    m_newGroup = std::move(newGroup);
    FGroup = m_newGroup ? m_newGroup.get() : iGroup;
}

TGeoGroupList* TAddMemberWin::Groups() const { return GroupListOf(FDrawing); }

// A spontaneous event comes from the window system, for instance on restoring a minimised window.
// ShowMembers is left out then, so it does not run again in the middle of the user's choice.
void TAddMemberWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (FGroup && !event->spontaneous()) {
        FGroup->ShowMembers();
        m_host.RepaintDrawing();
    }
}

void TAddMemberWin::BtnSelectAllClick()
{
    if (FGroup)
        FGroup->MarkAllObjects();
    m_host.RepaintDrawing();
}

void TAddMemberWin::BtnUnselectAllClick()
{
    if (FGroup)
        FGroup->RevokeAllMarks();
    m_host.RepaintDrawing();
}

// Looks at indexes up to LastValidObjIndex inclusive, but not past the list: with
// LastValidObjIndex 4 it checks 0 to 4 of ten objects, and 0 to 2 of three. No drawing gives 0.
int TAddMemberWin::MarkedCount() const
{
    int n = 0;
    for (int i = 0; FDrawing && i <= FDrawing->LastValidObjIndex && i < FDrawing->Count(); ++i)
        n += FDrawing->Items(i)->IsGrouped() ? 1 : 0;
    return n;
}

void TAddMemberWin::BtnOkayClick()
{
    if (!FGroup)
        return;
    TGeoGroupList* groups = Groups();
    // OK with nothing marked means deleting the group. No leaves the window open with everything
    // as it was. Yes removes a listed group from the list, while a new one, for which IndexInList
    // gives -1, is freed by the reset below.
    if (MarkedCount() == 0) {
        const QString question = Format(AssistText(AT_DeleteEmptyGroup), {FGroup->comment()});
        if (Ui().MessageDlg(question, MsgDlgType::Confirmation, MbYesNo) != ModalResult::Yes)
            return;
        hide();
        if (const int at = IndexInList(groups, FGroup); at >= 0)
            groups->Delete(at);
        m_newGroup.reset();
        FGroup = nullptr;
        Finish(2);
        return;
    }
    hide();
    // A list that refuses the new group (all ids taken) has freed it.
    if (m_newGroup && (!groups || !groups->Add(std::move(m_newGroup))))
        FGroup = nullptr;
    // Comes after Add, so a refused group is not touched, and before Finish, which erases the
    // marks that the choice consists of.
    if (FGroup)
        FGroup->RegisterAllGroupMembers();
    Finish(FGroup ? 1 : 2);
}

// reject() leads here as well, so Escape and the window's close button drop the choice like
// Cancel.
void TAddMemberWin::BtnCancelClick()
{
    hide();
    m_newGroup.reset();
    FGroup = nullptr;
    Finish(2);
}

// Callers settle FGroup and m_newGroup before this call, because the message goes out at its end.
void TAddMemberWin::Finish(MsgParam result)
{
    if (FDrawing) {
        FDrawing->EraseGroupMarks();
        FDrawing->HideHiddenObjects();
    }
    m_host.RepaintDrawing();
    SendHostMessage(FParentWinHandle, MSG_GEO_COMMAND, CMD_GROUP_MEMBERS, result);
}

} // namespace planora
