/*
 * Shows the six terms of a matrix mapping and, for one mapping type, lets the user change them.
 * The dialog keeps the object's number and looks the mapping up anew for each use. FormShow()
 * fills the fields and settles the mode; leaving a field updates OK. Each button sends a result, 1
 * for new terms and 0 for none, and then ends the dialog through Finish().
 */
#include "dialogs/EditMappingDlg.h"

#include "constructions/GAffinMapping.h"
#include "constructions/GMappings.h"
#include "dialogs/AssistTexts.h"
#include "dialogs/DialogLook.h"
#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoObjListe.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace planora {

TEditMappingDlg::TEditMappingDlg(TTermFormHost& host, QWidget* parent, TGMatrixMap& iActMapping)
    : TTermForm(host, parent), Fields(*this, host), m_mappingNum(iActMapping.GeoNum()),
      m_canEdit(iActMapping.MapType() == MapAffinityTerms)
{
    RegisterAssistTexts();
    setAttribute(Qt::WA_DeleteOnClose);
    // Naming the title hint alone leaves the close button out of the title bar, so the dialog is
    // left by its own buttons or by Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // A first caption only; FormShow() replaces it with the one for the mode.
    setWindowTitle(AssistText(AT_MappingCaption));
    HelpContext = CMD_EDIT_MAPPING;
    InfoLbl = new QLabel(this);
    InfoLbl->setWordWrap(true);
    QFrame* bevel = HLine(this);
    Okay_Btn = NamedButton(DialogText(DT_ButtonOkay), "OkButton", this);
    Okay_Btn->setDefault(true);
    Cancel_Btn = NamedButton(DialogText(DT_ButtonCancel), "CancelButton", this);
    connect(Okay_Btn, &QPushButton::clicked, this, [this] { Okay_BtnClick(); });
    connect(Cancel_Btn, &QPushButton::clicked, this, [this] { Cancel_BtnClick(); });
    Fields.OnExit = [this] { MyEditExit(); };
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(InfoLbl);
    layout->addLayout(Fields.Layout());
    layout->addWidget(bevel);
    // Without a cancel button the stretches of the row centre OK.
    layout->addLayout(ButtonRow({Okay_Btn, Cancel_Btn}, true));
}

// Null when there is no drawing, when the number no longer names a valid object, or when that
// object is not a matrix mapping.
TGMatrixMap* TEditMappingDlg::ActMapping() const
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    return drawing ? dynamic_cast<TGMatrixMap*>(drawing->GetValidObj(m_mappingNum)) : nullptr;
}

void TEditMappingDlg::FormShow()
{
    SetLinksToMainWindow();
    TGMatrixMap* mapping = ActMapping();
    SetEditedObj(mapping);
    // Three columns by two rows make the six terms; without a mapping the fields are emptied.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r) {
            TTermEdit& field = Fields.At(c, r);
            PrepareField(field);
            field.SetPlainText(mapping ? mapping->GetMatrixStr(c, r) : QString());
        }
    Fields.SetEnabled(m_canEdit);
    Cancel_Btn->setVisible(m_canEdit);
    if (m_canEdit) {
        setWindowTitle(AssistText(AT_MappingEditCaption));
        InfoLbl->setText(AssistText(AT_MappingEditInfo));
        Fields.FormatEdit1->setFocus();
        Fields.Enter(*Fields.FormatEdit1);
        InsertTempParams();
    } else {
        setWindowTitle(AssistText(AT_MappingViewCaption));
        InfoLbl->setText(AssistText(AT_MappingViewInfo));
        // Nothing is active in the read-only mode: with ActEdit null, HasActiveField() is false
        // and ActiveField() falls back to the first field.
        m_host.SetActiveTermWin(nullptr);
        Fields.ActEdit = nullptr;
        Okay_Btn->setFocus();
    }
}

void TEditMappingDlg::MyEditExit() { Okay_Btn->setEnabled(Fields.AllValid(ActMapping())); }

void TEditMappingDlg::AddObj2Term(TGeoObj& GO)
{
    if (!m_canEdit || !Fields.ActEdit)
        return;
    AddObjTo(*Fields.ActEdit, GO);
    GO.WriteIsBlinking(false);
}

void TEditMappingDlg::Okay_BtnClick()
{
    if (m_canEdit) {
        // The button's state dates from the last time a field was left, so the terms are checked
        // again here.
        if (!Fields.AllValid(ActMapping()))
            return;
        // The terms must be in the host before the result announces them.
        Fields.HandOver();
        SendResult(MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 1);
    } else {
        // Empties the six answers, 0 to 5, so that no terms of an earlier dialog remain in them.
        for (int i = 0; i < 6; ++i)
            m_host.SetLastValueWStr(i, QString());
        SendResult(MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 0);
    }
    Finish();
}

void TEditMappingDlg::Cancel_BtnClick()
{
    SendResult(MSG_GEO_COMMAND, CMD_EDIT_MAPPING, 0);
    Finish();
}

void TEditMappingDlg::FormHide()
{
    TTermForm::FormHide();
    // Deferred to the event loop, because a handler of this object may still be running when it is
    // hidden.
    deleteLater();
}

void TEditMappingDlg::Finish()
{
    // Hidden first: closing a visible dialog would cancel it once more.
    hide();
    close();
}

} // namespace planora
