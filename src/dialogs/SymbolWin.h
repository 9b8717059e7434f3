#pragma once
// TSymbolWin (" Sonderzeichen einfügen"): a palette of Symbol-font characters, shown as the
// Unicode letters they stand for. A double click pastes the cell as a Symbol-font run into its
// target and gives the focus back to the window that opened the palette; the palette stays open.
#include <QDialog>
#include <QPoint>

#include <functional>

class QTableWidget;

namespace planora {

class TFormatEdit;

class TSymbolWin : public QDialog {
public:
    static constexpr int Columns = 16;
    static constexpr int MaxRows = 4;
    // The palette as Symbol-font codes, row by row.
    [[nodiscard]] static QString SymbolPaletteRow(int row);

    // A palette writing into iTarget, its top-left corner at iTopLeft, iRows rows (1 to 4).
    static TSymbolWin* CreateWD(QWidget* iOwner, TFormatEdit* iTarget, QPoint iTopLeft, int iRows);
    // The same for a target that takes the pasted HTML run in its own way.
    static TSymbolWin* CreateWD(QWidget* iOwner, std::function<void(const QString&)> iPaste, QPoint iTopLeft,
                                int iRows);

    [[nodiscard]] int rowCt() const { return m_rowCt; }
    // The Symbol-font text of a cell ("||" for the parallel sign).
    [[nodiscard]] QString CellText(int col, int row) const;
    // What the cell shows: the Unicode letter of its code.
    [[nodiscard]] QString CellShown(int col, int row) const;
    // The mouse press and the double click on a cell.
    void CellPressed(int col, int row);
    void DoubleClick();

    QTableWidget* SymbolGrid = nullptr;
    int LCCx = -1;
    int LCCy = -1;

private:
    TSymbolWin(QWidget* iOwner, std::function<void(const QString&)> iPaste, QPoint iTopLeft, int iRows);

    std::function<void(const QString&)> m_paste;
    int m_rowCt = 0;
};

} // namespace planora
