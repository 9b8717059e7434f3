/*
 * Asks for a single term and passes it to the command that needs it. Both constructors end in
 * Build, which creates the same controls for the editor and the viewer. On showing, the editor
 * keeps the caption and text set by Prepare, while the viewer derives them from its mode in
 * ViewerPreset. OkClick checks the term, stores it with the host and then notifies the command in
 * the way its mode requires.
 */
#include "dialogs/ValueDlg.h"

#include "dialogs/DialogFonts.h"
#include "dialogs/DialogTexts.h"
#include "mainwin/shared/CommandTable.h"
#include "mainwin/shared/Messages.h"
#include "constructions/GFunktion.h"
#include "dialogs/ViewerTermTexts.h"
#include "model/GeoObjListe.h"
#include "primitives/GTermLine.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"

#include <QFrame>
#include <QVBoxLayout>

namespace planora {

namespace {

constexpr int DefaultHelpContext = 79;
constexpr int HintThreeAnglePoints = 28;
constexpr int HintTwoAnglePoints = 44;
constexpr int HintCentre = 24;

} // namespace

TWertEingabeDlg::TWertEingabeDlg(TTermFormHost& host, QWidget* parent) : TTermForm(host, parent) { Build(); }

TWertEingabeDlg::TWertEingabeDlg(const TViewerTermData& data, QWidget* AOwner) : TTermForm(data, AOwner) { Build(); }

std::unique_ptr<TWertEingabeDlg> TWertEingabeDlg::CreateWithData(HostWindow* ParentHWnd, QWidget* AOwner,
                                                                 TGeoObj* EditedObj, TGeoObjListe* ObjList,
                                                                 QPoint Pos, int Mode)
{
    return std::make_unique<TWertEingabeDlg>(TViewerTermData{ParentHWnd, EditedObj, ObjList, Pos, Mode}, AOwner);
}

void TWertEingabeDlg::Build()
{
    setWindowTitle(DialogText(DT_ValueCaption));
    HelpContext = DefaultHelpContext;
    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Box);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Edit1 = new TTermEdit(Bevel1);
    Edit1->SetDefaultFont(TFont{QStringLiteral("Times New Roman")}, 12);
    Edit1->OnExit = [this] { Edit1->RevokeActSelection(); };
    auto* frameLayout = new QVBoxLayout(Bevel1);
    frameLayout->addWidget(Edit1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Bevel1, 1);
    layout->addLayout(MakeButtonRow(DT_ButtonOkay, [this] { OkClick(); }));
    resize(360, 130);
    // Read after the field and the button row are in the layout, since the minimum size is
    // computed from them.
    setMinimumSize(layout->minimumSize());
}

void TWertEingabeDlg::Prepare(const QString& caption, const QString& text, int helpContext)
{
    setWindowTitle(caption);
    HelpContext = helpContext;
    Edit1->SetPlainText(text);
}

// Fills caption and field from FMode. New objects start with a sample value or an empty field,
// edited ones with their present term. If the object is missing or of another class, the field is
// emptied.
void TWertEingabeDlg::ViewerPreset()
{
    QString text;
    int caption = -1;
    TGeoObj* GO = EditedObj();
    switch (FMode) {
    case CMD_RADIUS_CIRCLE:
        text = QStringLiteral("2");
        caption = DT_RadiusTitle;
        break;
    case CMD_ANGLE_LINE:
        text = QStringLiteral("45°");
        caption = DT_AngleTitle;
        break;
    case CMD_FUNCTION_GRAPH:
        caption = VT_FunctionTitle;
        break;
    case CMD_TERM_OBJECT:
        caption = VT_TermTitle;
        break;
    case CMD_EDIT_RADIUS:
        if (auto* k = dynamic_cast<TGXCircle*>(GO))
            text = k->RTerm().Source();
        caption = DT_RadiusTitle;
        break;
    case CMD_EDIT_ANGLE:
        if (auto* g = dynamic_cast<TGXLine*>(GO))
            text = g->WTerm().Source();
        caption = DT_AngleTitle;
        break;
    case CMD_EDIT_FUNCTION:
        // The class test guards the static_cast, and the null test must come before it.
        if (GO && GO->IsKindOf("TGFunktion"))
            text = HTMLToPlainName(static_cast<TGFunktion*>(GO)->GetHTMLString());
        caption = VT_FunctionTitle;
        break;
    default:
        break;
    }
    // The two text tables are told apart by number: ids from VT_FunctionTitle (24280) upwards go
    // to ViewerTermText, so the DT_ captions used here must stay below it. With -1 the title from
    // Build remains.
    if (caption >= 0)
        setWindowTitle(caption >= VT_FunctionTitle ? ViewerTermText(caption) : DialogText(TDialogText(caption)));
    Edit1->SetPlainText(text);
}

void TWertEingabeDlg::FormShow()
{
    if (IsViewer()) {
        PlaceAtFPos();
        ViewerPreset();
        Edit1->SetDefaultFont(TFontOf(DefStartFont()), 12);
        Edit1->SelectActualLine();
        Edit1->setFocus();
        return;
    }
    SetLinksToMainWindow();
    InsertTempParams();
    PrepareField(*Edit1);
    Edit1->SelectActualLine();
    Edit1->setFocus();
}

void TWertEingabeDlg::OkClick()
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    // With no drawing or an invalid term the dialog stays open and nothing is stored or sent.
    if (!drawing || !ValidTermIn(*Edit1, *drawing))
        return;
    // Stored before the command is notified, so that a receiver running at once finds the new
    // term.
    m_host.SetLastValueWStr(0, GetWideTextFrom(*Edit1));
    const int mode = m_host.Modus();
    switch (mode) {
    case CMD_ANGLE_RAY:
    case CMD_ANGLE_LINE:
        // A plain angle needs a third point that tells on which side it opens.
        if (UnsignedConstantIn(*Edit1))
            RestoreOldParams(3, HintThreeAnglePoints);
        else
            RestoreOldParams(2, HintTwoAnglePoints);
        break;
    case CMD_RADIUS_CIRCLE:
        RestoreOldParams(1, HintCentre);
        break;
    case CMD_INSERT_SEGMENT:
    case CMD_FUNCTION_GRAPH:
    case CMD_RIEMANN_SUM:
        SendResult(MSG_GEO_COMMAND, mode, 0);
        break;
    case CMD_TERM_OBJECT:
        // The last argument tells the receiver whether the term is constant (0) or not (1).
        SendResult(MSG_GEO_COMMAND, mode, ConstantIn(*Edit1) ? 0 : 1);
        break;
    case CMD_EDIT_RADIUS:
    case CMD_EDIT_ANGLE:
    case CMD_EDIT_FUNCTION:
    case CMD_EDIT_RIEMANN_COUNT:
    case CMD_EDIT_X_COORD:
        SendResult(MSG_OBJ_COMMAND, mode, OC_RESULT_READY);
        break;
    default:
        break;
    }
    // Unlike accept(), hiding and setting the result does not emit the accepted and finished
    // signals.
    hide();
    setResult(QDialog::Accepted);
}

} // namespace planora
