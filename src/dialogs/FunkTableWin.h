#pragma once
// TFunkTableWin ("Werte-Tabelle"): a tool window above the main window that lists the values of
// chosen function graphs over an x-range with a step, as a grid with one x column and one column
// per checked graph. The grid is a QTableView over TFunkTableModel, which keeps the computed
// values and makes a cell's text only when the view asks for it. The window reaches the main window
// through TFunkTableHost. Graphs are kept by object number, never by pointer.
#include "platform/Rect.h"

#include <QAbstractTableModel>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <vector>

class QAction;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QTableView;

namespace planora {

class TGeoObjListe;
class TGFunktion;
struct TValTabData;

// A table holds at most this many values: its value rows (the header row not counted) times its
// checked graphs, at least one (a stored state of ten thousand graphs over a hundred thousand rows
// would ask for a billion values).
inline constexpr int MaxValueTableValues = 1000000;
// The most value rows a table of this many graph columns may have.
[[nodiscard]] int MaxValueRowsFor(int graphs);

// What the table needs of the main window.
class TFunkTableHost {
public:
    virtual ~TFunkTableHost() = default;
    // The window's current drawing.
    [[nodiscard]] virtual TGeoObjListe* TableDrawing() = 0;
    // Posts MSG_GEO_COMMAND with CMD_CLOSE_VALUE_TABLE (278) to the window.
    virtual void PostCloseValueTable() = 0;
    // After a refresh: names the graphs whose values the work budget cut (the window's status).
    virtual void TellCutObjects() {}
};

// Whether a range can be tabulated for this many graphs: the step must be finite and positive and
// the table must stay within MaxValueRowsFor(graphs). grid rows := the header plus
// Round((xmax - xmin) / dx) + 1 value rows (at least the header).
enum class TRangeVerdict { Ok, BadStep, TooManyRows };
[[nodiscard]] TRangeVerdict CheckValueRange(double xmin, double xmax, double dx, int& gridRows, int graphs = 1);

// The grid's data: row 0 the headers, column 0 the x values; row i is evaluated at xmin + i dx.
class TFunkTableModel : public QAbstractTableModel {
public:
    static constexpr const char16_t* NoValue = u"--!!!--";

    // headers: one per graph column; values[c][r] the value of graph c in value row r (NaN: none).
    void SetTable(double xmin, double dx, int gridRows, QStringList headers, std::vector<std::vector<double>> values);
    // Only the column count changes (the rows keep their old content).
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QString CellText(int row, int col) const;
    // Every row's cells joined by TAB, each row ended by CR LF.
    [[nodiscard]] QString AsText() const;
    [[nodiscard]] double XOfRow(int row) const { return m_xmin + (row - 1) * m_dx; }

private:
    double m_xmin = 0.0;
    double m_dx = 1.0;
    int m_rows = 1;
    QStringList m_headers;
    std::vector<std::vector<double>> m_values;
};

class TFunkTableWin : public QWidget {
public:
    // A table for one graph (owner: the main window).
    static TFunkTableWin* CreateWD(QWidget* owner, TFunkTableHost& host, TGFunktion& iFunktion);
    // A table for a loaded drawing from its saved state.
    static TFunkTableWin* CreateWXMLD(QWidget* owner, TFunkTableHost& host, TGeoObjListe& iDrawing,
                                      const TValTabData& VTD);

    // (Re)initialises the table for one graph: the drawing's visible x-range rounded, step 1, the
    // drawing's graphs listed with only this one checked.
    void InitWD(TGFunktion& iFunktion);
    // Follows the window's drawing: graphs gone are dropped, new ones listed unchecked; without a
    // checked graph the table asks the window to close it. True when the grid was refilled and
    // what its work cut was told.
    bool UpdateData();
    // Reads the range and fills the grid; false when the range was refused (the grid unchanged).
    bool RefreshTable();
    void FormActivate() { UpdateData(); }
    void Menu_KopierenClick();
    void Menu_SchliessenClick() { close(); }
    // The state saved with the drawing.
    [[nodiscard]] TValTabData SavedState() const;
    [[nodiscard]] const TFunkTableModel& Model() const { return *m_model; }
    [[nodiscard]] TGeoObjListe* ListedDrawing() const { return Drawing; }
    // The object numbers of the checked graphs, in list order.
    [[nodiscard]] std::vector<int> CheckedNumbers() const;

    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QListWidget* FunkLB = nullptr;
    QLineEdit* Edit1 = nullptr;   // xmin
    QLineEdit* Edit2 = nullptr;   // xmax
    QLineEdit* Edit3 = nullptr;   // dx
    QTableView* FTab = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Menu_Update = nullptr;
    QAction* Menu_Kopieren = nullptr;
    QAction* Menu_Schliessen = nullptr;

    // The last valid values of the three edits.
    double xmin = 0.0;
    double xmax = 0.0;
    double dx = 1.0;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TFunkTableWin(QWidget* owner, TFunkTableHost& host);
    void CreateWidgets();
    void FormResize();
    // The saved bounds of the client area kept inside the work area, with the frame on the screen;
    // without saved bounds (a file gives none) over the owner.
    void PlaceAsSaved(const TRect& saved);
    // Appends every graph of the drawing (positions 5 on) not yet listed; checked by checkedOf.
    template <class CheckedOf>
    void ListGraphs(CheckedOf checkedOf);
    [[nodiscard]] TGFunktion* GraphOf(int row) const;
    // Reads one edit as a term at x = 0 into value; false (with the box for a term that does
    // not compile and the last valid value put back) when it cannot be read.
    bool ReadRangeEdit(QLineEdit& edit, double lastValid, double& value);

    TFunkTableHost& m_host;
    TGeoObjListe* Drawing = nullptr;
    TFunkTableModel* m_model = nullptr;
    bool m_refreshing = false;
    bool m_filling = false;
};

} // namespace planora
