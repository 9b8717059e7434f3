/*
 * Edits the drag step of one point in a modal-style form: a choice of two radio buttons and a
 * number field. The caller names the point with SetActPoint, showing the dialog loads its step
 * through FormShow, and the click handlers keep buttons and field in agreement. Only OkClick
 * writes to the point, so leaving by cancel changes nothing. The point is kept as a drawing and an
 * object number and looked up again at each use.
 */
#include "dialogs/QuantPtWin.h"

#include "dialogs/NumEdit.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "primitives/GPoint.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace planora {

namespace {

// The ids count up from the first, so TxtCancel is 24227; an id inserted in the middle shifts
// those after it.
enum : int {
    TxtCaption = 24220,
    TxtGroup,
    TxtSmooth,
    TxtStepped,
    TxtStepLabel,
    TxtOkay,
    TxtHelp,
    TxtCancel,
};

constexpr ResourceText quantTexts[] = {
    {TxtCaption, u"Schrittweite für den Zugmodus"},
    {TxtGroup, u"  Dieser Punkt soll sich beim Verziehen....  "},
    {TxtSmooth, u" ....möglichst kontinuierlich über den Bildschirm bewegen"},
    {TxtStepped, u" ....in Schritten der folgenden Größe bewegen:"},
    {TxtStepLabel, u"Schrittweite : "},
    {TxtOkay, u"Okay"},
    {TxtHelp, u"Hilfe"},
    {TxtCancel, u"Abbrechen"},
};

constexpr int HelpContextPointStep = 239;
constexpr double LeastPointStep = DefNumberQuant;

// Has to run before the first ResStr of these ids; the static flag keeps later dialogs from
// registering the table again.
void RegisterTexts()
{
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(quantTexts);
    registered = true;
}

} // namespace

TQuantPtWin::TQuantPtWin(QWidget* parent) : QDialog(parent)
{
    RegisterTexts();
    setWindowTitle(ResStr(TxtCaption));
    // THelpKeyFilter reads this property on F1 and calls ShowHelp directly, without going through
    // OnHelp.
    setProperty("helpContext", HelpContextPointStep);
    auto* group = new QGroupBox(ResStr(TxtGroup), this);
    RB_Smooth = new QRadioButton(ResStr(TxtSmooth), group);
    RB_Stepped = new QRadioButton(ResStr(TxtStepped), group);
    FE_Quant = new TFloatEdit(group);
    auto* stepRow = new QHBoxLayout;
    stepRow->addSpacing(20);
    stepRow->addWidget(new QLabel(ResStr(TxtStepLabel), group));
    stepRow->addWidget(FE_Quant, 1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(RB_Smooth);
    groupLayout->addWidget(RB_Stepped);
    groupLayout->addLayout(stepRow);
    // clicked comes from the user and not from setChecked, so the handlers can set the buttons
    // without calling each other.
    connect(RB_Smooth, &QRadioButton::clicked, this, [this] { SmoothClick(); });
    connect(RB_Stepped, &QRadioButton::clicked, this, [this] { SteppedClick(); });

    auto* ok = new QPushButton(ResStr(TxtOkay), this);
    auto* help = new QPushButton(ResStr(TxtHelp), this);
    auto* cancel = new QPushButton(ResStr(TxtCancel), this);
    ok->setObjectName(QStringLiteral("OkButton"));
    help->setObjectName(QStringLiteral("HelpButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    ok->setDefault(true);
    // Otherwise the help button would become the default while it has the focus, and Enter would
    // open the help.
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(help, &QPushButton::clicked, this, [this] {
        if (OnHelp)
            OnHelp();
        else
            Ui().ShowHelp(HelpContextPointStep);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);
    buttons->addWidget(cancel);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Null or an object that is not a point clears the target: ActPoint then gives null and the step
// reads as 0.
void TQuantPtWin::SetActPoint(TGeoObj* point)
{
    const bool isPoint = point && point->IsA<TGPoint>();
    m_drawing = isPoint ? point->ObjList : nullptr;
    m_objNum = isPoint ? point->GeoNum() : 0;
}

// Gives null when the number no longer finds a valid object or finds one of another kind, so
// callers must check.
TGPoint* TQuantPtWin::ActPoint() const
{
    TGeoObj* obj = m_drawing && m_objNum > 0 ? m_drawing->GetValidObj(m_objNum) : nullptr;
    return obj && obj->IsA<TGPoint>() ? static_cast<TGPoint*>(obj) : nullptr;
}

double TQuantPtWin::PointQuant() const
{
    const TGPoint* P = ActPoint();
    return P ? P->Quant() : 0.0;
}

// Reloads on every show, so a dialog used again does not keep the choice of the last point.
void TQuantPtWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TQuantPtWin::FormShow()
{
    const double quant = PointQuant();
    const bool stepped = quant > 0;
    RB_Stepped->setChecked(stepped);
    RB_Smooth->setChecked(!stepped);
    FE_Quant->setEnabled(stepped);
    if (stepped) {
        FE_Quant->SetValue(quant);
        FE_Quant->setFocus();
    } else {
        RB_Smooth->setFocus();
    }
    FE_Quant->setToolTip(QStringLiteral(" >= ") + FloatToStrF(LeastPointStep, FloatFormat::General, 4, 0) +
                         QStringLiteral(" "));
}

void TQuantPtWin::SmoothClick()
{
    // Both buttons share a parent and exclude each other anyway; the explicit call also serves a
    // direct call of this method.
    RB_Stepped->setChecked(!RB_Smooth->isChecked());
    if (RB_Smooth->isChecked()) {
        FE_Quant->setEnabled(false);
        return;
    }
    // A step at or below the least one leaves the field's present value.
    if (PointQuant() > LeastPointStep)
        FE_Quant->SetValue(PointQuant());
    FE_Quant->setEnabled(true);
    FE_Quant->setFocus();
}

void TQuantPtWin::SteppedClick()
{
    RB_Smooth->setChecked(!RB_Stepped->isChecked());
    if (RB_Stepped->isChecked()) {
        if (PointQuant() > LeastPointStep)
            FE_Quant->SetValue(PointQuant());
        FE_Quant->setEnabled(true);
        FE_Quant->setFocus();
        return;
    }
    FE_Quant->setEnabled(false);
    FE_Quant->SetValue(0);
}

void TQuantPtWin::OkClick()
{
    double step = 0.0;
    if (RB_Stepped->isChecked()) {
        const double typed = FE_Quant->Value();
        // A typed 0 becomes LeastPointStep, since a stored 0 would mean smooth.
        step = typed > LeastPointStep ? typed : LeastPointStep;
    }
    // If the point is gone, nothing is written and the dialog still closes as accepted.
    if (TGPoint* P = ActPoint()) {
        P->SetQuant(step);
        // The drawing counts as changed even when the step is the same as before.
        if (P->ObjList)
            P->ObjList->IsDirty = true;
    }
    accept();
}

} // namespace planora
