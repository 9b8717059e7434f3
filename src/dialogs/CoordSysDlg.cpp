/*
 * Shows the state of the coordinate system in check boxes, radio groups and edits, and writes it
 * back on "Okay". FormShow loads the widgets from the origin, the two axes and the global settings
 * each time the dialog is shown. The click handlers change only widgets, keeping the chain origin,
 * axes, grid consistent. OkayClick is the one place that changes the drawing: it first has
 * ReadScales check the numbers, then writes origin and axes, and rescales last.
 */
#include "dialogs/CoordSysDlg.h"

#include "dialogs/DialogTitle.h"
#include "dialogs/ScreenPlacement.h"
#include "dialogs/SmallDialogTexts.h"
#include "figures/CoordSys.h"
#include "model/GeoObjListe.h"
#include "model/ObjCast.h"
#include "platform/NumberText.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace planora {

namespace {

// The index is the id of the spacing button and the value is the size of the grid type. FormShow
// searches the table for the type and OkayClick indexes it by button id: id 2 (" weit") gives type
// 5. The entries must stay in the order of the buttons.
constexpr int SpacingTypes[] = {1, 2, 5};

// The axis at its place behind the origin (1 for x, 2 for y); null when a drawing file put
// another object there.
TGAxis* AxisAt(TGeoObjListe& drawing, int index)
{
    // The index test covers short drawings: with two objects, index 2 gives null instead of
    // reading past the end.
    return index < drawing.Count() ? AsA<TGAxis>(drawing.Items(index)) : nullptr;
}
constexpr int ScaleDecimals = 4;

// Builds a titled box with one radio button per item and hands the button group back through the
// reference. Ids count from 0 in item order, and callers use them as values, so reordering the
// items changes what is stored. The box owns the layout, the group and the buttons.
QGroupBox* RadioGroup(QWidget* parent, const QString& title, std::initializer_list<const char16_t*> items,
                      QButtonGroup*& group, bool columns)
{
    auto* box = new QGroupBox(title, parent);
    QBoxLayout* layout = columns ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : new QVBoxLayout(box);
    group = new QButtonGroup(box);
    int id = 0;
    for (const char16_t* item : items) {
        auto* button = new QRadioButton(QString::fromUtf16(item), box);
        group->addButton(button, id++);
        layout->addWidget(button);
    }
    return box;
}

QString ScaleText(double v) { return FloatToStrTrim(v, ScaleDecimals); }

} // namespace

TCoordDlg::TCoordDlg(QWidget* parent) : QDialog(parent)
{
    RegisterSmallDialogTexts();
    setWindowTitle(QStringLiteral("Koordinatensystem ändern"));
    setProperty("helpContext", HelpContext);   // F1
    auto* form = new QGroupBox(QStringLiteral(" Form "), this);
    CB_OriginVisible = new QCheckBox(QStringLiteral("Ursprung sichtbar"), form);
    CB_CoordSysVisible = new QCheckBox(QStringLiteral("Koordinatenachsen sichtbar"), form);
    CB_ScaleAxis = new QCheckBox(QStringLiteral("Zahlen an den Achsen zeigen"), form);
    CB_MarkGridPoints = new QCheckBox(QStringLiteral("Gitter zeichnen"), form);
    GridSpacing = RadioGroup(form, QStringLiteral(" Abstand der Markierungen "), {u" eng", u" mittel", u" weit"},
                             GridSpacingItems, true);
    GridMarks = RadioGroup(form, QStringLiteral(" Art der Markierungen "), {u"Kreuze", u"Linien", u"Punktiert"},
                           GridMarksItems, false);
    auto* formLayout = new QGridLayout(form);
    formLayout->addWidget(CB_OriginVisible, 0, 0);
    formLayout->addWidget(CB_CoordSysVisible, 1, 0);
    formLayout->addWidget(CB_ScaleAxis, 2, 0);
    formLayout->addWidget(CB_MarkGridPoints, 3, 0);
    formLayout->addWidget(GridSpacing, 4, 0);
    formLayout->addWidget(GridMarks, 0, 1, 5, 1);

    auto* names = new QGroupBox(QStringLiteral(" Achsen-Bezeichnungen "), this);
    auto* namesLayout = new QFormLayout(names);
    Ed_xName = new QLineEdit(names);
    Ed_yName = new QLineEdit(names);
    namesLayout->addRow(QStringLiteral("x-Achse : "), Ed_xName);
    namesLayout->addRow(QStringLiteral("y-Achse : "), Ed_yName);

    auto* scales = new QGroupBox(QStringLiteral(" Achsen-Skalierung "), this);
    RB_Isotrop = new QRadioButton(QStringLiteral("gleiche Einheit auf beiden Achsen "), scales);
    RB_Anisotrop = new QRadioButton(QStringLiteral("verschiedene Einheiten auf den Achsen "), scales);
    Ed_Unit = new QLineEdit(scales);
    Ed_UnitX = new QLineEdit(scales);
    Ed_UnitY = new QLineEdit(scales);
    Btn_Reset = new QPushButton(QStringLiteral("Skalierung auf Standardwerte zurücksetzen "), scales);
    auto* scalesLayout = new QFormLayout(scales);
    scalesLayout->addRow(RB_Isotrop);
    scalesLayout->addRow(QStringLiteral("Pixel pro Einheit :"), Ed_Unit);
    scalesLayout->addRow(RB_Anisotrop);
    scalesLayout->addRow(QStringLiteral("Pixel pro x-Einheit :"), Ed_UnitX);
    scalesLayout->addRow(QStringLiteral("Pixel pro y-Einheit :"), Ed_UnitY);
    scalesLayout->addRow(Btn_Reset);

    Okay = new QPushButton(QStringLiteral("Okay"), this);
    Abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    Okay->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Okay);
    buttons->addWidget(Abbrechen);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(form);
    layout->addWidget(names);
    layout->addWidget(scales);
    layout->addLayout(buttons);
    KeepTitleVisible(*this);

    // The clicked signal comes from the user's clicks and not from setChecked(). So the handlers
    // can set other boxes without calling each other in circles, but each must call its follow-up
    // step itself.
    connect(CB_OriginVisible, &QCheckBox::clicked, this, [this] { OriginVisibleClick(); });
    connect(CB_CoordSysVisible, &QCheckBox::clicked, this, [this] { CoordSysVisibleClick(); });
    connect(CB_MarkGridPoints, &QCheckBox::clicked, this, [this] { EnableGridGroups(); });
    connect(RB_Isotrop, &QRadioButton::clicked, this, [this] { SelectIsotrop(true); });
    connect(RB_Anisotrop, &QRadioButton::clicked, this, [this] { SelectIsotrop(false); });
    connect(Btn_Reset, &QPushButton::clicked, this, [this] { Btn_ResetClick(); });
    connect(Okay, &QPushButton::clicked, this, [this] { OkayClick(); });
    connect(Abbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Needs at least three objects, the origin and the two axes, and a TGOrigin in first place;
// otherwise the result is null.
TGOrigin* TCoordDlg::OriginOf(TGeoObjListe* drawing)
{
    return drawing && drawing->Count() >= 3 ? AsA<TGOrigin>(drawing->Items(0)) : nullptr;
}

// Loading happens before the base class handles the event, so input left from a cancelled session
// is replaced by the drawing's values.
void TCoordDlg::showEvent(QShowEvent* event)
{
    FormShow();
    CentreOnOwner(*this);
    QDialog::showEvent(event);
}

void TCoordDlg::FormShow()
{
    TGOrigin* origin = OriginOf(m_drawing);
    if (origin == nullptr)
        return;
    CB_OriginVisible->setChecked(origin->IsVisible());
    CB_CoordSysVisible->setChecked(origin->ShowAxis());
    // The axes box depends on the origin box, which therefore has to be set first; a coordinate
    // system in the drawing's CoSysInVisGroup state keeps it disabled.
    CB_CoordSysVisible->setEnabled(!m_drawing->CoSysInVisGroup() && CB_OriginVisible->isChecked());
    CB_MarkGridPoints->setChecked(origin->CSType() != 0);
    CB_ScaleAxis->setChecked(!origin->AxisNoNumbers());
    CB_MarkGridPoints->setEnabled(CB_CoordSysVisible->isChecked());
    CB_ScaleAxis->setEnabled(CB_CoordSysVisible->isChecked());
    // The sign of the type is dropped, so -2 selects button 1 (" mittel"). Type 0 matches no entry
    // and leaves the buttons as they were.
    const int type = std::abs(origin->CSType());
    for (int i = 0; i < 3; ++i)
        if (type == SpacingTypes[i])
            GridSpacingItems->button(i)->setChecked(true);
    // button() returns null for an id the group does not have, so an unknown grid type selects
    // nothing.
    if (QAbstractButton* marks = GridMarksItems->button(origin->GridType()))
        marks->setChecked(true);
    EnableGridGroups();
    for (int i = 1; i <= 2; ++i) {
        const TGAxis* axis = AxisAt(*m_drawing, i);
        QLineEdit* name = i == 1 ? Ed_xName : Ed_yName;
        // Without an axis at this place the name edit is emptied and disabled, and OkayClick skips
        // that axis as well.
        name->setText(axis ? axis->caption : QString());
        name->setEnabled(axis != nullptr);
    }
    const GlobalSettings& set = Settings();
    Ed_Unit->setText(ScaleText(set.PixPerCmX));
    Ed_UnitX->setText(ScaleText(set.PixPerCmX));
    Ed_UnitY->setText(ScaleText(set.PixPerCmY));
    // Scales that differ by at most 1e-6 count as equal, since exact comparison of doubles would
    // be too strict: 40 and 40.0000005 select one common unit, 40 and 50 select two.
    SelectIsotrop(std::abs(set.PixPerCmX - set.PixPerCmY) <= 1e-6);
}

// The axes follow the origin: hiding it unchecks and disables their box, showing it checks the box
// again.
void TCoordDlg::OriginVisibleClick()
{
    CB_CoordSysVisible->setEnabled(CB_OriginVisible->isChecked() && !(m_drawing && m_drawing->CoSysInVisGroup()));
    CB_CoordSysVisible->setChecked(CB_OriginVisible->isChecked());
    // Called directly because setChecked() above sends no clicked signal; it brings the number and
    // grid controls into line.
    CoordSysVisibleClick();
}

void TCoordDlg::CoordSysVisibleClick()
{
    // Visible axes need a visible origin, so checking the axes checks the origin too. Unchecking
    // them leaves the origin alone.
    if (CB_CoordSysVisible->isChecked())
        CB_OriginVisible->setChecked(true);
    CB_MarkGridPoints->setEnabled(CB_CoordSysVisible->isChecked());
    CB_ScaleAxis->setEnabled(CB_CoordSysVisible->isChecked());
    EnableGridGroups();
}

void TCoordDlg::EnableGridGroups()
{
    // The grid box can be checked while it is disabled, so its state alone is not enough; the axes
    // must be visible as well.
    const bool on = CB_CoordSysVisible->isChecked() && CB_MarkGridPoints->isChecked();
    GridSpacing->setEnabled(on);
    GridMarks->setEnabled(on);
}

// Sets both radio buttons explicitly and enables only the edits that ReadScales will read for this
// choice.
void TCoordDlg::SelectIsotrop(bool isotrop)
{
    RB_Isotrop->setChecked(isotrop);
    RB_Anisotrop->setChecked(!isotrop);
    Ed_Unit->setEnabled(isotrop);
    Ed_UnitX->setEnabled(!isotrop);
    Ed_UnitY->setEnabled(!isotrop);
}

// Puts the screen's x value into all three edits, so both axes get the same scale. Nothing reaches
// the drawing until "Okay".
void TCoordDlg::Btn_ResetClick()
{
    const QString text = ScaleText(Settings().ScreenPixPerCmX);
    Ed_Unit->setText(text);
    Ed_UnitX->setText(text);
    Ed_UnitY->setText(text);
    SelectIsotrop(true);
}

// The results may be used only when this returns true, since x can already be written when y
// fails. With equal units only Ed_Unit counts: "40" gives 40 for both axes, whatever the other two
// edits hold.
bool TCoordDlg::ReadScales(double& x, double& y) const
{
    const auto usable = [](const QLineEdit* edit, double& v) {
        // A scale must be a finite number above zero, so "0", "-5" and text that is no number are
        // all refused.
        return TryStrToFloat(edit->text(), v) && std::isfinite(v) && v > 0.0;
    };
    if (RB_Isotrop->isChecked()) {
        if (!usable(Ed_Unit, x))
            return false;
        y = x;
        return true;
    }
    return usable(Ed_UnitX, x) && usable(Ed_UnitY, y);
}

void TCoordDlg::OkayClick()
{
    // Every input is read before anything changes: a refused scale leaves the drawing as it was.
    double ppcmX = 0.0, ppcmY = 0.0;
    TGOrigin* origin = OriginOf(m_drawing);
    // A missing origin gives the same warning as a bad scale. The dialog stays open, so the input
    // can be corrected.
    if (origin == nullptr || !ReadScales(ppcmX, ppcmY)) {
        Ui().ShowWarning(SmallDialogText(SD_WrongInput));
        return;
    }
    origin->WriteShowsAlways(CB_OriginVisible->isChecked());
    if (CB_MarkGridPoints->isChecked()) {
        const int spacing = GridSpacingItems->checkedId();
        // checkedId() is -1 when no button is chosen. The spacing then becomes type 0, which
        // FormShow reads as no grid, and the mark type below falls back to 0.
        origin->SetCSType(spacing >= 0 ? SpacingTypes[spacing] : 0);
        origin->SetGridType(std::max(0, GridMarksItems->checkedId()));
    } else {
        // Only the spacing type is reset; the grid type keeps its value for the next time the grid
        // is turned on.
        origin->SetCSType(0);
    }
    origin->SetAxisNoNumbers(!CB_ScaleAxis->isChecked());
    for (int i = 1; i <= 2; ++i) {
        TGAxis* axis = AxisAt(*m_drawing, i);
        if (axis == nullptr)
            continue;
        axis->caption = (i == 1 ? Ed_xName : Ed_yName)->text();
        axis->WriteShowsAlways(CB_CoordSysVisible->isChecked());
    }
    m_drawing->RescaleCoordSys(ppcmX, ppcmY);
    m_drawing->IsDirty = true;
    if (RefreshSetsquareButtons)
        RefreshSetsquareButtons();
    accept();
}

} // namespace planora
