/*
 * Lays out the matrix equation as a grid of labels and six term fields, keeps track of the active
 * field and checks and delivers the terms. AllValid() compiles each text against the host's
 * drawing and stops at the first fault; HandOver() copies the texts to the host without checking
 * them, so it belongs after a successful AllValid(). Labels and fields are children of the form.
 * Leaving a field calls OnExit, except while AllValid() itself is moving the focus.
 */
#include "dialogs/MatrixTermFields.h"

#include "dialogs/AssistTexts.h"
#include "math/TermTree.h"
#include "model/GeoObjListe.h"
#include "platform/UiService.h"
#include "support/TextHelpers.h"

#include <QGridLayout>
#include <QLabel>

namespace planora {

namespace {

// The brackets and variables of the equation, by grid column; the rows are those of x and y.
struct EquationLabel {
    const char* text;
    int row, column, rowSpan;
};
// Grid columns 3, 4 and 8 are left free here for the term fields; a new label must not take them.
constexpr EquationLabel equationLabels[] = {
    {"(", 0, 0, 2},  {"x'", 0, 1, 1}, {"y'", 1, 1, 1}, {")=(", 0, 2, 2}, {" )(", 0, 5, 2},
    {"x", 0, 6, 1},  {"y", 1, 6, 1},  {")+(", 0, 7, 2}, {")", 0, 9, 2},
};

// Labels spanning both rows are the brackets and grow to match: a 10 point font becomes 22 points.
// Single-row labels keep their size.
QLabel* BigLabel(const QString& text, QWidget* parent, int rowSpan)
{
    auto* label = new QLabel(text, parent);
    QFont f = label->font();
    if (rowSpan > 1)
        f.setPointSizeF(f.pointSizeF() * 2.2);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

TMatrixTermFields::TMatrixTermFields(TTermForm& form, TTermFormHost& host) : m_form(form), m_host(host)
{
    RegisterAssistTexts();
    // Created without a parent: it gets its owner when the user of Layout() adds it to a widget or
    // another layout.
    m_layout = new QGridLayout;
    for (const EquationLabel& l : equationLabels)
        m_layout->addWidget(BigLabel(QString::fromUtf8(l.text), &form, l.rowSpan), l.row, l.column, l.rowSpan, 1);
    // Addresses of the members, so that the loop can fill them; At() reads these members and may
    // be called only afterwards.
    TTermEdit** fields[] = {&FormatEdit1, &FormatEdit2, &FormatEdit3, &FormatEdit4, &FormatEdit5, &FormatEdit6};
    for (int i = 0; i < 6; ++i) {
        auto* field = new TTermEdit(&form, true);
        field->setObjectName(QStringLiteral("FormatEdit%1").arg(i + 1));
        field->setMinimumWidth(90);
        field->setMaximumWidth(160);
        *fields[i] = field;
        field->OnEnter = [this, field] { Enter(*field); };
        field->OnExit = [this, field] {
            field->RevokeActSelection();
            if (!m_checking && OnExit)
                OnExit();
        };
    }
    // Column c of the matrix stands in grid column 3 + c; the translation in column 8.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            m_layout->addWidget(&At(c, r), r, c < 2 ? 3 + c : 8);
}

// The column comes first: At(1, 0) is FormatEdit3, the entry a21, in grid column 4. The indices
// must lie in 0..2 and 0..1.
TTermEdit& TMatrixTermFields::At(int c, int r) const
{
    TTermEdit* byEntry[3][2] = {{FormatEdit1, FormatEdit2}, {FormatEdit3, FormatEdit4}, {FormatEdit5, FormatEdit6}};
    return *byEntry[c][r];
}

void TMatrixTermFields::Enter(TTermEdit& field)
{
    ActEdit = &field;
    field.SelectActualLine();
    field.WriteActCursorPos(QPoint(int(field.LineText(0).size()), 0));
    field.SelectActualLine();
}

// Decides which fault is reported first: with a12 and a21 both wrong, the user is led to a21.
// HandOver() uses a different order.
std::array<TTermEdit*, 6> TMatrixTermFields::CheckOrder() const
{
    return {FormatEdit1, FormatEdit3, FormatEdit4, FormatEdit2, FormatEdit5, FormatEdit6};
}

QString TMatrixTermFields::PlainLine(TTermEdit& field) { return HTMLToPlainName(field.GetHTMLTextLine(0)); }

bool TMatrixTermFields::AllValid(TGeoObj* edited)
{
    TGeoObjListe* drawing = m_host.HostDrawing();
    if (!drawing)
        return false;
    // Moving the focus to the faulty field must not start another check.
    m_checking = true;
    // Every return after m_checking is set has to go through done(), or OnExit would stay
    // silenced.
    const auto done = [this](bool result) {
        m_checking = false;
        return result;
    };
    for (TTermEdit* field : CheckOrder()) {
        const QString text = PlainLine(*field);
        int spot = 0;
        // An empty field counts as a fault without being compiled; spot then stays 0 and no part
        // is marked.
        bool ok = !text.isEmpty();
        // Declared before the term, so it is destroyed after it; both are made anew for each
        // field.
        const HiddenMeasurementScope probe(&drawing->Terms());
        TTBaum term(&drawing->Terms(), Rad);
        if (ok) {
            term.BuildTree(text);
            ok = term.status == tbOkay;
            spot = term.error_spot;
        }
        if (!ok) {
            field->setFocus();
            Enter(*field);
            // Enter() has selected the whole line; that selection is removed so that just the
            // faulty part gets marked.
            field->RevokeActSelection();
            if (spot > 0)
                TTermForm::SelectWrongPart(*field, text, spot);
            Ui().ShowWarning(AssistText(AT_SyntaxError));
            return done(false);
        }
        // Needs the compiled term, hence its place after the syntax check; a null edited skips it.
        if (edited && !m_form.AcceptsLinksOf(term, *field, *edited)) {
            ActEdit = field;
            return done(false);
        }
    }
    return done(true);
}

void TMatrixTermFields::HandOver()
{
    TTermEdit* order[] = {FormatEdit1, FormatEdit2, FormatEdit3, FormatEdit4, FormatEdit5, FormatEdit6};
    for (int i = 0; i < 6; ++i)
        m_host.SetLastValueWStr(i, PlainLine(*order[i]));
}

void TMatrixTermFields::SetEnabled(bool on)
{
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            At(c, r).setEnabled(on);
}

} // namespace planora
