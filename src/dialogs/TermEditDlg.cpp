/*
 * Edits the term and the display options of one term object, either beside the main window or as a
 * modal dialog of the viewer. FormShow loads the object into the widgets. OkClick in the main
 * window and ViewerCloseQuery in the viewer check the term with ValidTermIn and write the input
 * back through ApplyTo; a refused term leaves the object as it was and the dialog open. Hiding
 * runs FormHide, which updates the dependent objects after both OK and Cancel.
 */
#include "dialogs/TermEditDlg.h"

#include "dialogs/DialogTexts.h"
#include "model/GTermObj.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int DefaultHelpContext = 157;

} // namespace

TTermEditDlg::TTermEditDlg(TTermFormHost& host, QWidget* parent) : TTermForm(host, parent) { Build(); }

TTermEditDlg::TTermEditDlg(const TViewerTermData& data, QWidget* AOwner) : TTermForm(data, AOwner) { Build(); }

std::unique_ptr<TTermEditDlg> TTermEditDlg::CreateWithData(HostWindow* ParentHWnd, QWidget* AOwner,
                                                           TGeoObj* EditedObj, TGeoObjListe* ObjList, QPoint Pos,
                                                           int Mode)
{
    return std::make_unique<TTermEditDlg>(TViewerTermData{ParentHWnd, EditedObj, ObjList, Pos, Mode}, AOwner);
}

void TTermEditDlg::Build()
{
    setWindowTitle(DialogText(DT_TermEditCaption));
    HelpContext = DefaultHelpContext;
    EditTerm = new TTermEdit(this);
    auto* termRow = new QHBoxLayout;
    termRow->addWidget(new QLabel(DialogText(DT_LabelTerm), this), 0, Qt::AlignTop);
    termRow->addWidget(EditTerm, 1);

    auto* options = new QGroupBox(DialogText(DT_DisplayOptions), this);
    CB_ShowName = new QCheckBox(DialogText(DT_ShowName), options);
    CB_ShowTerm = new QCheckBox(DialogText(DT_ShowTerm), options);
    CB_ShowComment = new QCheckBox(DialogText(DT_ShowComment), options);
    EditComment = new QLineEdit(options);
    SE_Decimals = new QSpinBox(options);
    SE_Decimals->setRange(OptionRanges.TermDigits.Low, OptionRanges.TermDigits.High);
    SE_Decimals->setToolTip(DialogText(DT_DecimalsRange));
    auto* optionGrid = new QGridLayout(options);
    optionGrid->addWidget(CB_ShowName, 0, 0);
    optionGrid->addWidget(CB_ShowTerm, 1, 0);
    optionGrid->addWidget(CB_ShowComment, 2, 0);
    optionGrid->addWidget(EditComment, 2, 1);
    optionGrid->addWidget(new QLabel(DialogText(DT_DecimalsLabel), options), 3, 0);
    optionGrid->addWidget(SE_Decimals, 3, 1);
    // The handlers hang on clicked, which setChecked doesn't send, so loading the options in
    // FormShow doesn't run them; FormShow sets the enabled states itself.
    connect(CB_ShowComment, &QCheckBox::clicked, this, [this] { ShowCommentClick(); });
    connect(CB_ShowTerm, &QCheckBox::clicked, this, [this] {
        if (IsViewer())
            ViewerEnablings();
    });

    RG_Format = new QGroupBox(DialogText(DT_OutputFormat), this);
    auto* formatLayout = new QVBoxLayout(RG_Format);
    // The place in this array is the format number: SelectedFormat returns the index and FormShow
    // checks a button by it, so the order must not change.
    const TDialogText formatTexts[] = {DT_FormatNormal, DT_FormatDegrees, DT_FormatPi};
    for (int i = 0; i < 3; ++i) {
        m_formats[i] = new QRadioButton(DialogText(formatTexts[i]), RG_Format);
        formatLayout->addWidget(m_formats[i]);
    }

    auto* optionRow = new QHBoxLayout;
    optionRow->addWidget(options, 1);
    optionRow->addWidget(RG_Format);
    // The viewer's build has no output format.
    if (IsViewer())
        RG_Format->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(termRow, 1);
    layout->addLayout(optionRow);
    // The viewer's button row doesn't call this handler; its OK goes through ViewerCloseQuery.
    layout->addLayout(MakeButtonRow(DT_ButtonOkay, [this] { OkClick(); }));
    setMinimumSize(420, 300);
}

TGTermObj* TTermEditDlg::TermObj() const
{
    TGeoObj* edited = EditedObj();
    // The type test makes the cast valid; a null result means there is no term object to load or
    // write.
    return edited && edited->IsA<TGTermObj>() ? static_cast<TGTermObj*>(edited) : nullptr;
}

int TTermEditDlg::SelectedFormat() const
{
    for (int i = 0; i < 3; ++i)
        if (m_formats[i]->isChecked())
            return i;
    // In the viewer no button gets checked, as FormShow leaves the format alone there.
    return tofPlain;
}

void TTermEditDlg::ShowOptionsOf(TGTermObj& T)
{
    setWindowTitle(Format(DialogText(DT_EditTermObject), {T.Name()}));
    CB_ShowTerm->setChecked(T.ShowTerm());
    CB_ShowName->setChecked(T.ShowName());
    // A comment that isn't empty counts as shown; in return ApplyTo stores an empty one when the
    // box is off.
    CB_ShowComment->setChecked(!T.Comment().isEmpty());
    SE_Decimals->setValue(T.DeciDigits());
    EditComment->setText(T.Comment());
}

void TTermEditDlg::ViewerEnablings()
{
    // With the term hidden, name and comment can't be chosen either; the comment field needs both
    // boxes.
    const bool term = CB_ShowTerm->isChecked();
    CB_ShowName->setEnabled(term);
    CB_ShowComment->setEnabled(term);
    EditComment->setEnabled(term && CB_ShowComment->isChecked());
}

void TTermEditDlg::FormShow()
{
    if (IsViewer()) {
        PlaceAtFPos();
        EditTerm->ClearText();
        if (TGTermObj* T = TermObj()) {
            ShowOptionsOf(*T);
            PrepareField(*EditTerm);
            // The viewer edits the term's plain source, the main window its HTML form.
            EditTerm->SetPlainText(T->Term().Source());
        }
        ViewerEnablings();
        EditTerm->setFocus();
        return;
    }
    SetLinksToMainWindow();
    if (TGTermObj* T = TermObj()) {
        ShowOptionsOf(*T);
        const int format = T->OutFormat();
        // A format outside 0 to 2 falls back to tofPlain, which keeps the index within the three
        // buttons.
        m_formats[format >= 0 && format < 3 ? format : tofPlain]->setChecked(true);
        EditTerm->ClearText();
        PrepareField(*EditTerm);
        EditTerm->WriteHTMLTextAsString(T->GetHTMLString());
    } else {
        EditTerm->ClearText();
        PrepareField(*EditTerm);
    }
    EditComment->setEnabled(CB_ShowComment->isChecked());
    EditTerm->SelectActualLine();
    EditTerm->setFocus();
    // Comes last, when the field is ready to take objects picked in the drawing.
    InsertTempParams();
}

void TTermEditDlg::ShowCommentClick()
{
    const bool on = CB_ShowComment->isChecked();
    EditComment->setEnabled(on);
    if (on)
        EditComment->setFocus();
}

void TTermEditDlg::OkClick()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    // ValidTermIn has dealt with its own refusals already; the beep also covers a missing drawing.
    if (!drawing || !ValidTermIn(*EditTerm, *drawing)) {
        Ui().Beep();
        return;
    }
    if (TGTermObj* T = TermObj()) {
        ApplyTo(*T, GetWideTextFrom(*EditTerm));
        T->WriteOutFormat(SelectedFormat());
        // The new term can depend on other objects than the old one, so the list is put in order
        // again.
        drawing->SortObjects();
    }
    // Hiding a visible window runs FormHide at once, so the descendants are updated before the
    // repaint at the end.
    hide();
    setResult(QDialog::Accepted);
    m_host.RepaintDrawing();
}

void TTermEditDlg::ApplyTo(TGTermObj& T, const QString& term)
{
    // The term goes in first and ReDimData runs last, when all options are set.
    T.SetNewTerm(term);
    T.WriteShowName(CB_ShowName->isChecked());
    T.WriteDeciDigits(SE_Decimals->value());
    T.WriteShowTerm(CB_ShowTerm->isChecked());
    T.WriteComment(CB_ShowComment->isChecked() ? EditComment->text() : QString());
    T.ReDimData();
}

bool TTermEditDlg::ViewerCloseQuery()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    FValidResult = drawing && ValidTermIn(*EditTerm, *drawing);
    if (!FValidResult) {
        Ui().Beep();
        return false;
    }
    if (TGTermObj* T = TermObj()) {
        ApplyTo(*T, HTMLToPlainName(EditTerm->GetHTMLTextLine(0)));
        drawing->SortObjects();
    }
    return true;
}

void TTermEditDlg::CancelClick()
{
    hide();
    setResult(QDialog::Rejected);
}

void TTermEditDlg::FormHide()
{
    // The base gives up the place as active term window first, before the command ends.
    TTermForm::FormHide();
    if (TGeoObj* edited = EditedObj())
        if (TGeoObjListe* drawing = m_host.HostDrawing())
            drawing->UpdateAllDescendentsOf(edited);
    if (!IsViewer())
        m_host.Reset2DragMode();
}

} // namespace planora
