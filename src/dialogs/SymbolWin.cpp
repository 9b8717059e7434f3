/*
 * Shows a grid of Symbol-font signs and pastes the double-clicked one into a target as an HTML
 * run. Two parallel tables drive it: one holds the font codes that are pasted, the other the
 * Unicode letters shown for them, so both must keep the same order. The constructor fills the grid
 * once. After that a press stores the cell in LCCx and LCCy, and the double click that follows
 * reads the code back from there and hands it to m_paste.
 */
#include "dialogs/SymbolWin.h"

#include "dialogs/FormatEdit.h"
#include "dialogs/ScreenPlacement.h"
#include "platform/ResourceStrings.h"
#include "support/TextHelpers.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace planora {

namespace {

enum : int { TxtCaption = 24270 };

constexpr ResourceText symbolTexts[] = {
    {TxtCaption, u" Sonderzeichen einfügen"},
};

constexpr int CellWidth = 20;
constexpr int CellHeight = 22;
constexpr int SymbolPixelHeight = 16;

// Greek small letters, Greek capitals, set and relation signs, operators and arrows.
constexpr char16_t Palette[TSymbolWin::MaxRows][TSymbolWin::Columns + 1] = {
    u"\x61\x62\x67\x64\x65\x68\x66\x6A\x6B\x6C\x6D\x6E\x6F\x70\x71\x72",
    u"\x73\x74\x75\x77\x78\x79\x63\x7A\x47\x44\x46\x4A\x4C\x50\x57\x59",
    u"\x5E\x7C\xD0\xC7\xC8\xCC\xCD\xCE\xCF\xA3\xB3\xB9\xC6\xA5\x24\x22",
    u"\xD7\xB7\xB4\x2A\xB1\xAE\xDE\xDB\xAC\xD6\xE5\xF2\xBF\xBB\x20\x20",
};

// The signs the codes stand for, as the cells show them.
constexpr char16_t Shown[TSymbolWin::MaxRows][TSymbolWin::Columns + 1] = {
    u"αβγδεηφϕκλμνοπθρ",
    u"στυωξψχζΓΔΦϑΛΠΩΨ",
    u"⊥|∠∩∪⊂⊆∈∉≤≥≠∅∞∃∀",
    u"⋅•×∗±→⇒⇔←√∑∫↵≈  ",
};

void RegisterTexts()
{
    static bool registered = false;
    if (!registered)
        ResourceStrings::RegisterDefaults(symbolTexts);
    registered = true;
}

} // namespace

QString TSymbolWin::SymbolPaletteRow(int row)
{
    // The tables have Columns + 1 places for the closing zero of each literal; the length given
    // here leaves it out. A row outside 0 to 3 gives an empty string.
    return row >= 0 && row < MaxRows ? QString::fromUtf16(Palette[row], Columns) : QString();
}

TSymbolWin* TSymbolWin::CreateWD(QWidget* iOwner, TFormatEdit* iTarget, QPoint iTopLeft, int iRows)
{
    // The null test runs at each paste, not here. The lambda keeps the bare pointer, so the target
    // must live as long as the palette can paste.
    return CreateWD(
        iOwner, [iTarget](const QString& html) { if (iTarget) iTarget->Paste(html); }, iTopLeft, iRows);
}

TSymbolWin* TSymbolWin::CreateWD(QWidget* iOwner, std::function<void(const QString&)> iPaste, QPoint iTopLeft,
                                 int iRows)
{
    // The palette belongs to iOwner through Qt's parent link; without an owner the caller has to
    // delete it.
    return new TSymbolWin(iOwner, std::move(iPaste), iTopLeft, iRows);
}

// iRows is clamped, so 0 gives one row and 9 gives four.
TSymbolWin::TSymbolWin(QWidget* iOwner, std::function<void(const QString&)> iPaste, QPoint iTopLeft, int iRows)
    : QDialog(iOwner, Qt::Tool | Qt::WindowStaysOnTopHint), m_paste(std::move(iPaste)),
      m_rowCt(std::clamp(iRows, 1, MaxRows))
{
    RegisterTexts();
    setWindowTitle(ResStr(TxtCaption));
    setModal(false);
    SymbolGrid = new QTableWidget(m_rowCt, Columns, this);
    SymbolGrid->horizontalHeader()->hide();
    SymbolGrid->verticalHeader()->hide();
    SymbolGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SymbolGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SymbolGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SymbolGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont f = SymbolGrid->font();
    f.setPixelSize(SymbolPixelHeight);
    SymbolGrid->setFont(f);
    // The minimum goes first: the style's own minimum may be larger than 20 by 22 and would keep
    // the sections from shrinking to the cell size.
    SymbolGrid->horizontalHeader()->setMinimumSectionSize(CellWidth);
    SymbolGrid->horizontalHeader()->setDefaultSectionSize(CellWidth);
    SymbolGrid->verticalHeader()->setMinimumSectionSize(CellHeight);
    SymbolGrid->verticalHeader()->setDefaultSectionSize(CellHeight);
    for (int c = 0; c < Columns; ++c)
        SymbolGrid->setColumnWidth(c, CellWidth);
    for (int r = 0; r < m_rowCt; ++r) {
        SymbolGrid->setRowHeight(r, CellHeight);
        for (int c = 0; c < Columns; ++c) {
            auto* item = new QTableWidgetItem(CellShown(c, r));
            item->setTextAlignment(Qt::AlignCenter);
            SymbolGrid->setItem(r, c, item);
        }
    }
    const int frame = 2 * SymbolGrid->frameWidth();
    SymbolGrid->setFixedSize(Columns * CellWidth + frame, m_rowCt * CellHeight + frame);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(SymbolGrid);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // The grid reports row before column, the methods here take column before row.
    connect(SymbolGrid, &QTableWidget::cellPressed, this, [this](int row, int col) { CellPressed(col, row); });
    connect(SymbolGrid, &QTableWidget::cellDoubleClicked, this, [this](int, int) { DoubleClick(); });
    PlaceOnScreen(*this, iTopLeft);
}

QString TSymbolWin::CellShown(int col, int row) const
{
    // The parallel sign as its two bars.
    const QString cell = CellText(col, row);
    // Two cases leave here: the two-character parallel sign and the empty text of a cell outside
    // the grid, which must not index the table below.
    if (cell.size() != 1)
        return cell;
    return QString(QChar(Shown[row][col]));
}

QString TSymbolWin::CellText(int col, int row) const
{
    if (row < 0 || row >= m_rowCt || col < 0 || col >= Columns)
        return QString();
    // The parallel sign takes the place of the single bar.
    if (row == 2 && col == 1)
        return QStringLiteral("||");
    return SymbolPaletteRow(row).mid(col, 1);
}

void TSymbolWin::CellPressed(int col, int row)
{
    LCCx = col;
    LCCy = row;
}

void TSymbolWin::DoubleClick()
{
    // Pressing the third cell of the first row stores 2 and 0: the cell shows γ and the code g is
    // pasted. Before a press both are -1 and the text is empty.
    const QString cell = CellText(LCCx, LCCy);
    if (cell.isEmpty())
        return;
    if (m_paste)
        m_paste(QStringLiteral("<font face=\"Symbol\">") + EscapeXMLText(cell) + QStringLiteral("</font>"));
    if (QWidget* owner = parentWidget())
        owner->activateWindow();
}

} // namespace planora
