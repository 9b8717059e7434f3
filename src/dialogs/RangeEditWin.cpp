/*
 * Lets the user edit the lower bound, value, upper bound and step of one slider and writes them
 * back together. Showing the dialog runs FormShow, which loads the edits and remembers for each
 * one both the exact number and the text shown; Number returns the exact one until that text
 * changes. When an edit loses the focus, the event filter calls EditExit, which rounds to the step
 * in m_q and moves the other numbers along. OkClick runs that rule for the focused edit, rounds
 * and orders the numbers once more and stores them. The slider is kept as a drawing plus object
 * number, so EZO looks it up again at each use.
 */
#include "dialogs/RangeEditWin.h"

#include "dialogs/FormatControls.h"
#include "dialogs/NumEdit.h"
#include "dialogs/ScreenPlacement.h"
#include "math/MathBasics.h"
#include "model/GNumber.h"
#include "model/GeoConstants.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/ResourceStrings.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

namespace planora {

namespace {

enum : int {
    TxtCaption = 24200,
    TxtEditCaption,
    TxtLower,
    TxtValue,
    TxtUpper,
    TxtStepGroup,
    TxtStepCheck,
    TxtOkay,
    TxtCancel,
};

constexpr ResourceText rangeTexts[] = {
    {TxtCaption, u"Zahlobjekt editieren"},
    {TxtEditCaption, u"Zahlobjekt %s editieren"},
    {TxtLower, u"Untere Grenze :"},
    {TxtValue, u"Aktueller Wert :"},
    {TxtUpper, u"Obere Grenze :"},
    {TxtStepGroup, u" Schrittweite ... "},
    {TxtStepCheck, u"... auf Mindestgröße setzen :"},
    {TxtOkay, u"Okay"},
    {TxtCancel, u"Abbrechen"},
};

constexpr int OffsetX = 35;
constexpr int OffsetY = 20;
constexpr double LeastStep = 1e-8;
constexpr int StepDigits = 4;

void RegisterTexts()
{
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(rangeTexts);
    registered = true;
}


// Significant digits of the bounds: 3, or more for a step of 1E-4 and below (or 1E4 and above).
int BoundDigits(double q)
{
    if (q <= 0)
        return 3;
    const int r = ClampedRound(std::log10(q));
    return std::abs(r) >= 4 ? std::abs(r) : 3;
}

} // namespace

TRangeEditWin::TRangeEditWin(QWidget* parent) : QDialog(parent)
{
    RegisterTexts();
    setWindowTitle(ResStr(TxtCaption));
    FloatEdit1 = new TFloatEdit(this, QStringLiteral("-2"));
    FloatEdit2 = new TFloatEdit(this);
    FloatEdit3 = new TFloatEdit(this, QStringLiteral("5"));
    FloatEdit4 = new TFloatEdit(this);
    FloatEdit1->setObjectName(QStringLiteral("FloatEdit1"));
    FloatEdit2->setObjectName(QStringLiteral("FloatEdit2"));
    FloatEdit3->setObjectName(QStringLiteral("FloatEdit3"));
    FloatEdit4->setObjectName(QStringLiteral("FloatEdit4"));
    auto* numbers = new QFormLayout;
    numbers->addRow(ResStr(TxtLower), FloatEdit1);
    numbers->addRow(ResStr(TxtValue), FloatEdit2);
    numbers->addRow(ResStr(TxtUpper), FloatEdit3);

    auto* group = new QGroupBox(ResStr(TxtStepGroup), this);
    CheckBox1 = new QCheckBox(ResStr(TxtStepCheck), group);
    auto* stepRow = new QHBoxLayout(group);
    stepRow->addWidget(CheckBox1);
    stepRow->addWidget(FloatEdit4);
    connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBoxClick(); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(numbers);
    layout->addWidget(group);
    layout->addLayout(OkCancelRow(*this, ResStr(TxtOkay), ResStr(TxtCancel), [this] { OkClick(); }));
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (TFloatEdit* e : {FloatEdit1, FloatEdit2, FloatEdit3, FloatEdit4})
        e->installEventFilter(this);
}

// The caller owns the dialog and must release it before AOwner goes, because a Qt parent deletes
// its children. The numbers are not read here but when the dialog is shown.
std::unique_ptr<TRangeEditWin> TRangeEditWin::CreateWithData(QWidget* AOwner, TGeoObj* NumberObj)
{
    auto win = std::make_unique<TRangeEditWin>(AOwner);
    win->m_viewer = true;
    win->SetEZO(NumberObj, AOwner);
    return win;
}

// A null or non-slider obj clears both the list and the number, after which EZO returns null,
// FormShow loads nothing and OkClick stores nothing.
void TRangeEditWin::SetEZO(TGeoObj* obj, QWidget* drawingArea)
{
    const bool slider = obj && obj->IsA<TGNumberObj>();
    m_drawing = slider ? obj->ObjList : nullptr;
    m_objNum = slider ? obj->GeoNum() : 0;
    m_drawingArea = drawingArea;
}

// Searching by number on each call avoids holding a pointer to the slider itself. The list pointer
// is a plain one, so the drawing must outlive its use here.
TGNumberObj* TRangeEditWin::EZO() const
{
    TGeoObj* obj = m_drawing && m_objNum > 0 ? m_drawing->GetValidObj(m_objNum) : nullptr;
    return obj && obj->IsA<TGNumberObj>() ? static_cast<TGNumberObj*>(obj) : nullptr;
}

void TRangeEditWin::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_closing = false;
    FormShow();
}

void TRangeEditWin::FormShow()
{
    TGNumberObj* Z = EZO();
    if (!Z)
        return;
    setWindowTitle(Format(ResStr(TxtEditCaption), {Z->Name()}));
    if (m_drawingArea) {
        const TPoint wp = Z->WinPos();
        PlaceOnScreen(*this, m_drawingArea->mapToGlobal(QPoint(wp.x + OffsetX, wp.y + OffsetY)));
    }
    m_q = Z->GetValue(gvQuant);
    const int d = BoundDigits(m_q);
    for (auto [edit, which, digits] : {std::tuple{FloatEdit1, gvMin, d}, std::tuple{FloatEdit2, gvValue, d + 1},
                                       std::tuple{FloatEdit3, gvMax, d}}) {
        // Only the text is built from the rounded number. The exact one goes to Show, so an
        // untouched edit later hands back the slider's own value.
        const double exact = Z->GetValue(which);
        // A number on the step's grid shows every digit it was typed with.
        Show(edit, exact, TGNumber::ValueText(RoundToMultiple(exact, m_q), digits, m_q));
    }
    Show(FloatEdit4, m_q, FloatToStrF(m_q, FloatFormat::General, StepDigits, 0));
    // The state shown is the slider's: setting it here is no click.
    const bool stepped = FloatEdit4->Value() >= Eps;
    {
        // Without the blocker, toggled would run CheckBoxClick, which puts a step of at least
        // DefNumberQuant over the one just shown and may shift the bounds through EditExit.
        const QSignalBlocker block(CheckBox1);
        CheckBox1->setChecked(stepped);
    }
    if (!stepped)
        Show(FloatEdit4, 0.0, QStringLiteral("0"));
    FloatEdit4->setEnabled(stepped);
    // Opened again, the dialog starts at its first field, whichever had the focus last time.
    FloatEdit1->setFocus();
    FloatEdit1->selectAll();
}

// Unchecking sends 0 through EditExit, so m_q drops to LeastStep and the other edits are hardly
// rounded any more; OkClick then stores a step of 0 because the box is clear.
void TRangeEditWin::CheckBoxClick()
{
    const bool on = CheckBox1->isChecked();
    FloatEdit4->setEnabled(on);
    if (on) {
        const TGNumberObj* Z = EZO();
        FloatEdit4->SetValue(std::max(Z ? Z->Quant() : 0.0, DefNumberQuant));
    } else {
        FloatEdit4->SetValue(0);
    }
    EditExit(FloatEdit4);
}

bool TRangeEditWin::eventFilter(QObject* watched, QEvent* event)
{
    // The cast relies on the constructor installing this filter on the four TFloatEdits only.
    // m_closing keeps the focus change caused by closing after "Okay" from running the rules
    // again.
    if (event->type() == QEvent::FocusOut && !m_closing)
        EditExit(static_cast<TFloatEdit*>(watched));
    return QDialog::eventFilter(watched, event);
}

void TRangeEditWin::Show(TFloatEdit* edit, double exact, const QString& text)
{
    const int i = edit == FloatEdit1 ? 0 : edit == FloatEdit2 ? 1 : edit == FloatEdit3 ? 2 : 3;
    m_exact[i] = exact;
    m_shown[i] = text;
    edit->setText(text);
}

// The comparison is by text alone, so typing the shown text back in also brings back the exact
// number. The index order must match the one in Show.
double TRangeEditWin::Number(TFloatEdit* edit)
{
    const int i = edit == FloatEdit1 ? 0 : edit == FloatEdit2 ? 1 : edit == FloatEdit3 ? 2 : 3;
    return edit->text() == m_shown[i] ? m_exact[i] : edit->Value();
}

// A number already on a multiple of the step keeps its text.
void TRangeEditWin::RoundEdit(TFloatEdit* edit)
{
    const double x = Number(edit);
    const double rounded = RoundToMultiple(x, m_q);
    if (rounded != x)
        edit->SetValue(rounded);
}

// The edit just left wins and the others give way to it. It is rounded before the three numbers
// are read, so that its neighbours follow the rounded number and not the typed one.
void TRangeEditWin::EditExit(TFloatEdit* edit)
{
    if (edit != FloatEdit4)
        RoundEdit(edit);
    const double lower = Number(FloatEdit1);
    const double value = Number(FloatEdit2);
    const double upper = Number(FloatEdit3);
    if (edit == FloatEdit1) {
        if (value < lower)
            FloatEdit2->SetValue(lower);
        // The bounds must stay at least one step apart. With step 1, value 5 and upper bound 10, a
        // lower bound of 12 lifts the value to 12 and the upper bound to 12 + 10 = 22, whereas 9
        // would leave the upper bound alone.
        if (lower > upper - m_q)
            FloatEdit3->SetValue(lower + 10 * m_q);
    } else if (edit == FloatEdit2) {
        if (lower > value)
            FloatEdit1->SetValue(value);
        if (upper < value)
            FloatEdit3->SetValue(value);
    } else if (edit == FloatEdit3) {
        if (value > upper)
            FloatEdit2->SetValue(upper);
        if (upper < lower + m_q)
            FloatEdit1->SetValue(upper - 10 * m_q);
    } else {
        const double step = Number(FloatEdit4);
        // The sign is dropped and zero replaced, so m_q stays positive: -0.5 becomes 0.5 and 0
        // becomes 1E-8, and the edit is rewritten to match.
        m_q = std::max(std::fabs(step), LeastStep);
        if (m_q != step)
            FloatEdit4->SetValue(m_q);
        const double span = upper - lower;
        // A range shorter than ten steps is laid out anew around the value. For 0 to 10 with value
        // 6 and step 2, the span 10 is below 20, so the bounds become -4 and 16. Equal bounds are
        // left as they are.
        if (span > 0 && span < 10 * m_q) {
            FloatEdit1->SetValue(value - 5 * m_q);
            FloatEdit3->SetValue(value + 5 * m_q);
        }
        RoundEdit(FloatEdit1);
        RoundEdit(FloatEdit2);
        RoundEdit(FloatEdit3);
    }
}

void TRangeEditWin::OkClick()
{
    // Enter reaches the default button while an edit still has the focus: its rule comes first.
    for (TFloatEdit* e : {FloatEdit1, FloatEdit2, FloatEdit3, FloatEdit4})
        if (focusWidget() == e)
            EditExit(e);
    // Set before accept, since hiding the dialog takes the focus from the edit and the filter
    // would otherwise change the fields once more.
    m_closing = true;
    const double q = CheckBox1->isChecked() ? Number(FloatEdit4) : 0.0;
    double lower = RoundToMultiple(Number(FloatEdit1), q);
    double upper = RoundToMultiple(Number(FloatEdit3), q);
    // std::clamp below has undefined behaviour when its lower limit exceeds the upper one, so this
    // must come first. Bounds of 7 and 3 become 7 and 7, and the value then becomes 7 too.
    if (lower > upper)
        upper = lower;
    const double value = std::clamp(RoundToMultiple(Number(FloatEdit2), q), lower, upper);
    if (TGNumberObj* Z = EZO()) {
        Z->SetAllValues(lower, value, upper, q);
        if (Z->ObjList)
            Z->ObjList->IsDirty = true;
    }
    accept();
}

} // namespace planora
