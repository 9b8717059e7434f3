/*
 * Tabulates function graphs over an x-range and shows the values as a grid in a tool window.
 * RefreshTable is the centre: it reads the three range fields, checks them against a limit on
 * values, evaluates the checked graphs and hands the finished columns to the model in one step.
 * Edits, check marks, the menu and clicks in the grid lead there; activating the window goes
 * through UpdateData, which first matches the list to the host's current drawing. m_filling
 * silences the list's change signals while code fills it, and m_refreshing keeps a refresh from
 * starting inside another.
 */
#include "dialogs/FunkTableWin.h"

#include "dialogs/ScreenPlacement.h"
#include "dialogs/ToolWindowTexts.h"
#include "constructions/GFunktion.h"
#include "math/TermTree.h"
#include "model/GeoObjListe.h"
#include "platform/NumberText.h"
#include "platform/ScopedChange.h"
#include "platform/Settings.h"
#include "platform/UiService.h"
#include "support/GlobVars.h"
#include "support/TextHelpers.h"
#include "support/ToolWindowRules.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace planora {

namespace {

constexpr int ClientWidth = 306;
constexpr int ClientHeight = 372;
constexpr int MinWidth = 314;
constexpr int MinHeight = 300;
constexpr int PanelHeight = 110;
constexpr int RowHeight = 18;
// Each list item carries its graph's object number under this role; lookups go by it and not by
// the name shown.
constexpr int NumberRole = Qt::UserRole;

QString CellNumber(double v) { return QStringLiteral(" ") + FloatToStrTrim(v, Settings().LengthDecimals); }

} // namespace

// ===================================================================== pure parts

int MaxValueRowsFor(int graphs)
{
    // Integer division: 4 graphs may have 250000 rows each, 3 graphs 333333. No graph counts as
    // one.
    return MaxValueTableValues / std::max(1, graphs);
}

// Example: 0 to 10 by 0.5 gives 20 steps, so 21 value rows and gridRows 22 with the header. The
// step count is rounded, so the last row can miss xmax: 0 to 1 by 0.6 gives 1.67, rounded to 2,
// and ends at x = 1.2. On refusal gridRows stays 1.
TRangeVerdict CheckValueRange(double xmin, double xmax, double dx, int& gridRows, int graphs)
{
    gridRows = 1;
    // Written as !(dx > 0.0), so zero and negative steps are both refused.
    if (!std::isfinite(dx) || !(dx > 0.0))
        return TRangeVerdict::BadStep;
    // Kept as a double until it has passed the limit, because converting a huge quotient to int
    // would be undefined.
    const double steps = std::round((xmax - xmin) / dx);
    // NaN arises from limits that are not numbers or are infinite on the same side, and is
    // reported as a bad step; an infinite or too large count is reported as too many rows.
    if (!std::isfinite(steps) || steps + 1.0 > MaxValueRowsFor(graphs))
        return std::isnan(steps) ? TRangeVerdict::BadStep : TRangeVerdict::TooManyRows;
    // A range running backwards is accepted and leaves just the header row.
    gridRows = steps < 0.0 ? 1 : int(steps) + 2;
    return TRangeVerdict::Ok;
}

// ===================================================================== model

void TFunkTableModel::SetTable(double xmin, double dx, int gridRows, QStringList headers,
                               std::vector<std::vector<double>> values)
{
    // Row and column counts can both change here, so the views are told to drop everything they
    // know and ask again.
    beginResetModel();
    m_xmin = xmin;
    m_dx = dx;
    m_rows = std::max(1, gridRows);
    m_headers = std::move(headers);
    m_values = std::move(values);
    endResetModel();
}

int TFunkTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : m_rows; }

int TFunkTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 1 + int(m_headers.size());
}

QVariant TFunkTableModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    return CellText(index.row(), index.column());
}

QString TFunkTableModel::CellText(int row, int col) const
{
    // col may equal the number of headers, because column 0 is the x column and graph c sits in
    // column c + 1.
    if (row < 0 || row >= m_rows || col < 0 || col > int(m_headers.size()))
        return {};
    if (row == 0)
        return col == 0 ? QStringLiteral(" x") : m_headers[col - 1];
    if (col == 0)
        return CellNumber(XOfRow(row));
    // Relies on SetTable having received one value column for each header; only the length of the
    // column is checked below.
    const std::vector<double>& column = m_values[std::size_t(col - 1)];
    const std::size_t r = std::size_t(row - 1);
    // A column that is too short, a NaN and an infinite value all show the same NoValue text.
    if (r >= column.size() || !std::isfinite(column[r]))
        return QString::fromUtf16(NoValue);
    return CellNumber(column[r]);
}

// Built from CellText, so the copy holds the header row and exactly the texts of the grid, with
// their leading blanks and the set number of decimals.
QString TFunkTableModel::AsText() const
{
    QString text;
    const int cols = columnCount();
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (c > 0)
                text += QLatin1Char('\t');
            text += CellText(r, c);
        }
        text += QStringLiteral("\r\n");
    }
    return text;
}

// ===================================================================== window

TFunkTableWin::TFunkTableWin(QWidget* owner, TFunkTableHost& host)
    : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      m_host(host)
{
    // Closing hides the window without deleting it; closeEvent then tells the host.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(ToolWinText(TW_TableCaption));
    // Must come before the sizing below, since resizeEvent uses the model and the grid made here.
    CreateWidgets();
    resize(ClientWidth, ClientHeight);
    // FormCreate: both groups must fit side by side.
    const int needed = layout()->minimumSize().width();
    setMinimumSize(std::max(MinWidth, needed), MinHeight);
    if (width() < minimumWidth())
        resize(minimumWidth(), height());
}

void TFunkTableWin::CreateWidgets()
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setFixedHeight(PanelHeight);
    auto* panelLayout = new QHBoxLayout(panel);
    // Only the group captions are bold: their contents get the plain font explicitly.
    QFont bold = font();
    bold.setBold(true);
    QFont plain = font();
    plain.setBold(false);

    GroupBox2 = new QGroupBox(ToolWinText(TW_TableFunctions), panel);
    GroupBox2->setFont(bold);
    FunkLB = new QListWidget(GroupBox2);
    FunkLB->setFont(plain);
    (new QVBoxLayout(GroupBox2))->addWidget(FunkLB);

    GroupBox1 = new QGroupBox(ToolWinText(TW_TableRange), panel);
    GroupBox1->setFont(bold);
    auto* grid = new QGridLayout(GroupBox1);
    const TToolWinText labels[] = {TW_TableXMin, TW_TableXMax, TW_TableDx};
    // Runs parallel to labels, so the index pairs each caption with its field; the extra pointer
    // level lets the loop assign the members.
    QLineEdit** edits[] = {&Edit1, &Edit2, &Edit3};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(ToolWinText(labels[i]), GroupBox1);
        label->setFont(plain);
        *edits[i] = new QLineEdit(GroupBox1);
        (*edits[i])->setFont(plain);
        grid->addWidget(label, i, 0);
        grid->addWidget(*edits[i], i, 1);
        connect(*edits[i], &QLineEdit::editingFinished, this, [this] { RefreshTable(); });
    }
    panelLayout->addWidget(GroupBox2, 1);
    panelLayout->addWidget(GroupBox1, 1);
    layout->addWidget(panel);

    // A view does not own its model, so the window becomes the parent and deletes it.
    m_model = new TFunkTableModel;
    m_model->setParent(this);
    FTab = new QTableView(this);
    FTab->setModel(m_model);
    // Both headers are hidden because the captions and the x values are ordinary cells of the
    // model, in row 0 and column 0.
    FTab->horizontalHeader()->hide();
    // The columns share the grid's width equally, also while the window is laid out.
    FTab->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    FTab->verticalHeader()->hide();
    FTab->verticalHeader()->setDefaultSectionSize(RowHeight);
    FTab->setShowGrid(true);
    FTab->setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A permanent bar keeps the viewport, and with it the column widths, the same whether or not
    // the rows fit.
    FTab->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FTab->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FTab->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FTab, 1);

    PopupMenu1 = new QMenu(this);
    Menu_Update = PopupMenu1->addAction(ToolWinText(TW_TableUpdate));
    Menu_Kopieren = PopupMenu1->addAction(ToolWinText(TW_TableCopy));
    PopupMenu1->addSeparator();
    Menu_Schliessen = PopupMenu1->addAction(ToolWinText(TW_TableClose));
    connect(Menu_Update, &QAction::triggered, this, [this] { RefreshTable(); });
    connect(Menu_Kopieren, &QAction::triggered, this, [this] { Menu_KopierenClick(); });
    connect(Menu_Schliessen, &QAction::triggered, this, [this] { Menu_SchliessenClick(); });
    // For a scroll area the signal gives the position in the viewport's coordinates, hence the
    // mapping through the viewport.
    connect(FTab, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(FTab->viewport()->mapToGlobal(at)); });
    connect(FTab, &QAbstractItemView::clicked, this, [this] { RefreshTable(); });
    // itemChanged also fires when code sets an item's data, flags or check state, not only on a
    // user's click.
    connect(FunkLB, &QListWidget::itemChanged, this, [this] {
        if (!m_filling)
            RefreshTable();
    });
}

TFunkTableWin* TFunkTableWin::CreateWD(QWidget* owner, TFunkTableHost& host, TGFunktion& iFunktion)
{
    auto* win = new TFunkTableWin(owner, host);
    win->InitWD(iFunktion);
    return win;
}

TFunkTableWin* TFunkTableWin::CreateWXMLD(QWidget* owner, TFunkTableHost& host, TGeoObjListe& iDrawing,
                                          const TValTabData& VTD)
{
    auto* win = new TFunkTableWin(owner, host);
    win->Drawing = &iDrawing;
    // A refused text puts these back.
    win->xmin = Round(iDrawing.xMin());
    win->xmax = Round(iDrawing.xMax());
    // The fields get the saved texts as they are; RefreshTable evaluates them below. If it refuses
    // them, the window is still returned, with its grid unfilled.
    win->Edit1->setText(VTD.xmin);
    win->Edit2->setText(VTD.xmax);
    win->Edit3->setText(VTD.dx);
    win->PlaceAsSaved(VTD.rect);
    const std::vector<int> numbers = ParseMarkedNumbers(VTD.marked);
    const std::set<int> marked(numbers.begin(), numbers.end());
    win->ListGraphs([&marked](const TGFunktion& F) { return marked.count(F.GeoNum()) != 0; });
    win->RefreshTable();
    return win;
}

// Works with the client area up to the last step, which takes off the frame's offset: a client
// corner at (100, 100) with an offset of (8, 31) asks for the window at (92, 69).
void TFunkTableWin::PlaceAsSaved(const TRect& saved)
{
    if (saved.Right <= saved.Left || saved.Bottom <= saved.Top) {
        CentreOnOwner(*this);   // the file gives no place
        return;
    }
    const QWidget* owner = parentWidget();
    // Without an owner's screen the primary one counts, and without any screen an area of 1024 by
    // 768.
    const QScreen* screen = owner && owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect client = FitIntoWorkArea(saved, work, minimumSize());
    resize(client.size());
    // The saved place is the client area's (SavedState): the frame goes around it, on the screen.
    PlaceOnScreen(*this, client.topLeft() - ClientOffsetOf(*this));
}

void TFunkTableWin::InitWD(TGFunktion& iFunktion)
{
    Drawing = iFunktion.ObjList;
    xmin = Round(Drawing->xMin());
    xmax = Round(Drawing->xMax());
    dx = 1.0;
    Edit1->setText(FloatToStr(xmin));
    Edit2->setText(FloatToStr(xmax));
    Edit3->setText(FloatToStr(dx));
    m_filling = true;
    // ListGraphs skips graphs that are already listed, so only an emptied list gives every graph a
    // fresh check mark.
    FunkLB->clear();
    m_filling = false;
    const int chosen = iFunktion.GeoNum();
    ListGraphs([chosen](const TGFunktion& F) { return F.GeoNum() == chosen; });
    RefreshTable();
}

// Can be called again on a filled list: rows already there keep their check marks, and checkedOf
// is asked only about graphs that are added.
template <class CheckedOf>
void TFunkTableWin::ListGraphs(CheckedOf checkedOf)
{
    std::set<int> listed;
    for (int row = 0; row < FunkLB->count(); ++row)
        listed.insert(FunkLB->item(row)->data(NumberRole).toInt());
    m_filling = true;
    // From the first place on: a drawing made without a coordinate system has graphs there.
    for (int i = 0; Drawing && i <= Drawing->LastValidObjIndex; ++i) {
        const auto* F = dynamic_cast<const TGFunktion*>(Drawing->Items(i));
        if (!F || listed.count(F->GeoNum()))
            continue;
        // Giving the list as parent appends the item at once, so the calls below each raise
        // itemChanged; m_filling keeps them from refreshing a half-filled list.
        auto* item = new QListWidgetItem(F->Name(), FunkLB);
        item->setData(NumberRole, F->GeoNum());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(checkedOf(*F) ? Qt::Checked : Qt::Unchecked);
    }
    m_filling = false;
}

TGFunktion* TFunkTableWin::GraphOf(int row) const
{
    // The stored pointer is compared with the host's drawing before it is used, as the drawing may
    // have been replaced. Callers must also expect null when the number no longer belongs to a
    // valid graph.
    if (!Drawing || Drawing != m_host.TableDrawing())
        return nullptr;
    return dynamic_cast<TGFunktion*>(Drawing->GetValidObj(FunkLB->item(row)->data(NumberRole).toInt()));
}

std::vector<int> TFunkTableWin::CheckedNumbers() const
{
    std::vector<int> numbers;
    for (int row = 0; row < FunkLB->count(); ++row)
        if (FunkLB->item(row)->checkState() == Qt::Checked)
            numbers.push_back(FunkLB->item(row)->data(NumberRole).toInt());
    return numbers;
}

bool TFunkTableWin::UpdateData()
{
    m_filling = true;
    if (Drawing && Drawing == m_host.TableDrawing()) {
        // Runs from the end, because taking a row out moves the later ones up and a forward loop
        // would skip one. takeItem gives up ownership, hence the delete.
        for (int row = FunkLB->count() - 1; row >= 0; --row)
            if (!GraphOf(row))
                delete FunkLB->takeItem(row);
    } else {
        // For another drawing the old numbers mean nothing, so the list starts empty. All its
        // graphs are then added unchecked, which leads to the close request below.
        Drawing = m_host.TableDrawing();
        FunkLB->clear();
    }
    m_filling = false;
    ListGraphs([](const TGFunktion&) { return false; });
    if (!CheckedNumbers().empty())
        return RefreshTable();
    // The request is posted and not carried out here: event() still passes the activation on to
    // QWidget after this call, so the window must outlive it.
    m_host.PostCloseValueTable();
    return false;
}

// A text that does not compile is named in the box before the field is overwritten with the last
// valid value. A term that compiles but cannot be calculated returns false without a box, and its
// text stays.
bool TFunkTableWin::ReadRangeEdit(QLineEdit& edit, double lastValid, double& value)
{
    const HiddenMeasurementScope probe(&Drawing->Terms());
    TTBaum term(&Drawing->Terms(), Rad);
    term.BuildTree(edit.text());
    if (term.status != tbOkay) {
        Ui().ShowError(Format(ToolWinText(TW_TableBadTerm), {edit.text()}));
        edit.setText(FloatToStrTrim(lastValid, Settings().LengthDecimals));
        return false;
    }
    term.Calculate(0.0, value);
    return term.status == tbOkay;
}

// New limits and step stay in local variables until all checks have passed, so a refusal leaves
// xmin, xmax, dx and the model as they were.
bool TFunkTableWin::RefreshTable()
{
    if (m_refreshing || !Drawing || Drawing != m_host.TableDrawing())
        return false;
    // An error box can take the focus from a field, whose editingFinished would then call this
    // method again; the flag ends that inner call.
    const TScopedSet refreshing(m_refreshing, true);
    double newMin = 0.0, newMax = 0.0, newDx = 0.0;
    // Stops at the first field refused, so at most one box appears for the three.
    if (!ReadRangeEdit(*Edit1, xmin, newMin) || !ReadRangeEdit(*Edit2, xmax, newMax) ||
        !ReadRangeEdit(*Edit3, dx, newDx))
        return false;
    // The range is checked before anything changes: a step of 0 or one that would ask for
    // millions of rows or values leaves the table as it was.
    const int graphs = int(CheckedNumbers().size());
    int gridRows = 1;
    const TRangeVerdict verdict = CheckValueRange(newMin, newMax, newDx, gridRows, graphs);
    if (verdict != TRangeVerdict::Ok) {
        Ui().ShowError(verdict == TRangeVerdict::BadStep
                           ? ToolWinText(TW_TableBadStep)
                           : Format(ToolWinText(TW_TableTooManyRows), {MaxValueRowsFor(graphs)}));
        // Whichever verdict it was, only the step field is put back; the two limits stay as typed.
        Edit3->setText(FloatToStrTrim(dx, Settings().LengthDecimals));
        return false;
    }
    xmin = newMin;
    xmax = newMax;
    dx = newDx;
    QStringList headers;
    std::vector<std::vector<double>> values;
    // gridRows counts the header, the value columns do not.
    const int valueRows = gridRows - 1;
    // The table's values are one update: past its work they stay empty, and the graph is named.
    const TermWorkScope refresh(&Drawing->Terms());
    for (int row = 0; row < FunkLB->count(); ++row) {
        if (FunkLB->item(row)->checkState() != Qt::Checked)
            continue;
        TGFunktion* F = GraphOf(row);
        headers << QStringLiteral(" ") + FunkLB->item(row)->text() + QStringLiteral("(x)");
        // Filled with NaN, so values that cannot be computed show as NoValue. The column is added
        // even if the graph is gone, which keeps headers and values in step.
        std::vector<double>& column = values.emplace_back(std::size_t(valueRows),
                                                          std::numeric_limits<double>::quiet_NaN());
        const TermWorkScope graph(&Drawing->Terms(), F);
        // x is computed from i and not summed up, so rounding errors do not pile up and it matches
        // XOfRow(i + 1): from -2 by 0.5, i = 3 gives -0.5, as does grid row 4.
        for (int i = 0; F && i < valueRows; ++i) {
            double y = 0.0;
            if (F->GetFunctionValue(xmin + i * dx, y))
                column[std::size_t(i)] = y;
        }
    }
    m_model->SetTable(xmin, dx, gridRows, std::move(headers), std::move(values));
    // The number of columns may have changed with the checked graphs, so the widths are worked out
    // again.
    FormResize();
    m_host.TellCutObjects();
    return true;
}

void TFunkTableWin::FormResize()
{
    const int cols = std::max(1, m_model->columnCount());
    // Example: a viewport 306 wide with 3 columns gives (306 - 2) / 3 = 101. With many columns the
    // size does not fall below 10.
    const int width = std::max(10, (FTab->viewport()->width() - 2) / cols);
    QHeaderView* header = FTab->horizontalHeader();
    header->setDefaultSectionSize(width);
}

void TFunkTableWin::Menu_KopierenClick()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(m_model->AsText());
}

// Saves the fields' texts and not their values, so a typed term comes back as a term in
// CreateWXMLD. Checked graphs become a list of numbers such as "7 12".
TValTabData TFunkTableWin::SavedState() const
{
    TValTabData data;
    data.vis = isVisible();
    data.xmin = Edit1->text();
    data.xmax = Edit2->text();
    data.dx = Edit3->text();
    QStringList marked;
    for (int n : CheckedNumbers())
        marked << QString::number(n);
    data.marked = marked.join(QLatin1Char(' '));
    // geometry() leaves out the window frame, which is why PlaceAsSaved treats the rectangle as
    // the client area. Right and bottom lie one past the last pixel: left 100 and width 306 give
    // 406.
    const QRect g = geometry();
    data.rect = TRect(g.left(), g.top(), g.left() + g.width(), g.top() + g.height());
    return data;
}

bool TFunkTableWin::event(QEvent* event)
{
    // Each activation brings the list and grid up to date, so changes made in the drawing
    // meanwhile show when the user returns.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return QWidget::event(event);
}

void TFunkTableWin::closeEvent(QCloseEvent* event)
{
    // Accepting lets Qt hide the window; the host learns of it through a posted request, after
    // which this handler can still return normally.
    event->accept();
    m_host.PostCloseValueTable();
}

void TFunkTableWin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

} // namespace planora
