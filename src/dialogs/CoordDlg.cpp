/*
 * Takes the x and y terms of a point in two formula fields, working either for a host window or,
 * when created from viewer data, as a viewer. FormShow prepares the fields for the kind in use,
 * and FieldEntered keeps ActEdit on the field entered last, where object references go. OkClick
 * checks both terms, stores them with the host and then sends the message that matches the host's
 * mode. ViewerCloseQuery makes the same check but only records the result in FValidResult.
 */
#include "dialogs/CoordDlg.h"

#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "model/GeoObjListe.h"
#include "primitives/GTermPoint.h"
#include "support/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace planora {

TKoordEingabeDlg::TKoordEingabeDlg(TTermFormHost& host, QWidget* parent) : TTermForm(host, parent) { Build(); }

TKoordEingabeDlg::TKoordEingabeDlg(const TViewerTermData& data, QWidget* AOwner) : TTermForm(data, AOwner)
{
    Build();
}

std::unique_ptr<TKoordEingabeDlg> TKoordEingabeDlg::CreateWithData(HostWindow* ParentHWnd, QWidget* AOwner,
                                                                   TGeoObj* EditedObj, TGeoObjListe* ObjList,
                                                                   QPoint Pos, int Mode)
{
    return std::make_unique<TKoordEingabeDlg>(TViewerTermData{ParentHWnd, EditedObj, ObjList, Pos, Mode}, AOwner);
}

void TKoordEingabeDlg::Build()
{
    setWindowTitle(DialogText(DT_CoordCaption));
    HelpContext = CMD_COORD_POINT;
    Edit1 = new TTermEdit(this, true);
    Edit2 = new TTermEdit(this, true);
    // ActiveField and AddObj2Term dereference ActEdit without a check, so it has to point to a
    // field from the start.
    ActEdit = Edit1;
    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(DialogText(DT_LabelX), this), 0, 0);
    fields->addWidget(Edit1, 0, 1);
    fields->addWidget(new QLabel(DialogText(DT_LabelY), this), 1, 0);
    fields->addWidget(Edit2, 1, 1);
    for (TTermEdit* field : {Edit1, Edit2}) {
        // The field pointer is captured by value because the loop variable is gone by the time the
        // callback runs.
        field->OnEnter = [this, field] { FieldEntered(*field); };
        field->OnExit = [field] { field->RevokeActSelection(); };
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(MakeButtonRow(DT_ButtonOK, [this] { OkClick(); }));
    resize(360, 120);
}

void TKoordEingabeDlg::SetTerms(const QString& x, const QString& y)
{
    Edit1->SetPlainText(x);
    Edit2->SetPlainText(y);
}

bool TKoordEingabeDlg::ViewerCloseQuery()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    // Without a drawing the terms count as invalid; y is checked only after x has passed.
    FValidResult = drawing && ValidTermIn(*Edit1, *drawing) && ValidTermIn(*Edit2, *drawing);
    if (!FValidResult)
        ActEdit->setFocus();
    return FValidResult;
}

void TKoordEingabeDlg::FormShow()
{
    if (IsViewer()) {
        PlaceAtFPos();
        // Clearing comes first, so an edited object that is no TGXPoint leaves both fields empty.
        Edit1->ClearText();
        Edit2->ClearText();
        auto* point = dynamic_cast<TGXPoint*>(EditedObj());
        if (point) {
            PrepareField(*Edit1);
            PrepareField(*Edit2);
            SetTerms(point->XTerm().Source(), point->YTerm().Source());
        }
        ActEdit = Edit1;
        Edit1->setFocus();
        return;
    }
    SetLinksToMainWindow();
    InsertTempParams();
    PrepareField(*Edit1);
    PrepareField(*Edit2);
    Edit2->RevokeActSelection();
    Edit1->SelectActualLine();
    Edit1->setFocus();
    ActEdit = Edit1;
}

void TKoordEingabeDlg::FieldEntered(TTermEdit& field)
{
    ActEdit = &field;
    if (IsViewer()) {
        field.WriteActCursorPos(QPoint(int(field.LineText(0).size()), 0));
        return;
    }
    field.WriteActCursorPos(QPoint(0, 0));
    field.SelectActualLine();
}

void TKoordEingabeDlg::OkClick()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    // The check comes before hide(), so a refused term leaves the dialog open with its input.
    if (!drawing || !ValidTermIn(*Edit1, *drawing) || !ValidTermIn(*Edit2, *drawing))
        return;
    hide();
    setResult(QDialog::Accepted);
    // Both slots, 0 for x and 1 for y, are filled before the message is sent.
    m_host.SetLastValueWStr(0, HTMLToPlainName(Edit1->GetHTMLTextLine(0)));
    m_host.SetLastValueWStr(1, HTMLToPlainName(Edit2->GetHTMLTextLine(0)));
    const int mode = m_host.Modus();
    if (mode == CMD_COORD_POINT)
        SendResult(MSG_GEO_COMMAND, CMD_COORD_POINT, 0);
    else if (mode == CMD_EDIT_COORDS)
        SendResult(MSG_OBJ_COMMAND, CMD_EDIT_COORDS, OC_RESULT_READY);
}

} // namespace planora
