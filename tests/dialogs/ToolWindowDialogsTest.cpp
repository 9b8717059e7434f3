// The value table, the check dialogs, the construction text and the animation parameters on a
// drawing of their own: range rules, the saved state read back, the condition's variables, the
// result window's two outcomes, and a screenshot of each window.
#include "TermFormTestHost.h"

#include "dialogs/AniParamsWin.h"
#include "dialogs/ConfigOKCheckDlg.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/FunkTableWin.h"
#include "dialogs/NumEdit.h"
#include "dialogs/ValidationResultWin.h"
#include "constructions/GFunktion.h"
#include "files/FileIO.h"
#include "math/TermLimits.h"
#include "support_main/TestPaths.h"
#include "model/GNumber.h"
#include "model/GTextObj.h"
#include "primitives/GTermPoint.h"
#include "support/FormatText.h"
#include "support/TextHelpers.h"
#include "support/GlobVars.h"
#include "support/ToolWindowRules.h"
#include "support_main/GoldenImage.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

#include <limits>

namespace termformtest {
namespace {

// The five screenshot tests share this one value, so a change here loosens or tightens them
// together.
constexpr double ShotTolerance = 0.02;

// The font belongs to the whole application, so a screenshot test calls this before it builds its
// window. Without it the text would be drawn in the platform's default font and the image would
// depend on the machine.
void UseScreenshotFont() { QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9)); }

// ===================================================================== value table

TEST(FunkTable, RangeRules)
{
    // The infinite bounds take two different paths: from -inf to inf the number of steps is
    // infinite and counts as too many rows, while inf minus inf is NaN and is expected as a bad
    // step.
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The expected rows include the header. From -2 to 2 in steps of 0.5 there are 8 steps, so 9
    // values and 10 rows. From 0 to -0.4 in steps of 1 the step count rounds to 0, which leaves
    // one value and 2 rows, whereas 2 to -2 gives -8 steps and only the header. A refused range
    // also reports 1 row.
    struct Case {
        const char* name;
        double xmin, xmax, dx;
        TRangeVerdict verdict;
        int rows;
        // Cases that leave this out are checked for one graph. The last case passes 0 and still
        // expects the full cap of values to be accepted, as for a single graph.
        int graphs = 1;
    } cases[] = {
        {"ten rows", -2, 2, 0.5, TRangeVerdict::Ok, 10},
        {"one point", 1, 1, 1, TRangeVerdict::Ok, 2},
        {"backwards: the header only", 2, -2, 0.5, TRangeVerdict::Ok, 1},
        {"just backwards rounds to one row", 0, -0.4, 1, TRangeVerdict::Ok, 2},
        // One graph may take all the values as rows.
        {"the cap itself", 0, MaxValueTableValues - 1, 1, TRangeVerdict::Ok, MaxValueTableValues + 1},
        {"one beyond the cap", 0, MaxValueTableValues, 1, TRangeVerdict::TooManyRows, 1},
        {"ten times the rows of old", 0, 999999, 1, TRangeVerdict::Ok, 1000001},
        {"tiny step", -10, 10, 1e-9, TRangeVerdict::TooManyRows, 1},
        {"zero step", -10, 10, 0, TRangeVerdict::BadStep, 1},
        {"negative step", -10, 10, -1, TRangeVerdict::BadStep, 1},
        {"infinite step", -10, 10, inf, TRangeVerdict::BadStep, 1},
        {"no step", -10, 10, nan, TRangeVerdict::BadStep, 1},
        {"infinite range", -inf, inf, 1, TRangeVerdict::TooManyRows, 1},
        {"no range", inf, inf, 1, TRangeVerdict::BadStep, 1},
        {"huge range", -1e300, 1e300, 1, TRangeVerdict::TooManyRows, 1},
        // The values in all are bounded too: rows times graphs.
        {"ten graphs of the most rows", 0, 99999, 1, TRangeVerdict::Ok, 100001, 10},
        {"ten graphs of a row more", 0, 100000, 1, TRangeVerdict::TooManyRows, 1, 10},
        {"ten thousand graphs, a hundred rows", 0, 99, 1, TRangeVerdict::Ok, 101, 10000},
        {"ten thousand graphs, a hundred and one rows", 0, 100, 1, TRangeVerdict::TooManyRows, 1, 10000},
        {"no graph checked", 0, MaxValueTableValues - 1, 1, TRangeVerdict::Ok, MaxValueTableValues + 1, 0},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a check that returns without setting the row count fails.
        int rows = -1;
        EXPECT_EQ(CheckValueRange(c.xmin, c.xmax, c.dx, rows, c.graphs), c.verdict) << c.name;
        EXPECT_EQ(rows, c.rows) << c.name;
    }
}

// Numbers are separated by spaces only, so "12,15" is one unreadable word and yields nothing. A
// repeated number keeps its first place (15 12 15 becomes 15, 12). Words, negative numbers, zero
// and a value too large for an int are skipped without stopping the scan, which is why the 8 at
// the end is still found.
TEST(FunkTable, MarkedNumbersAsAFileHoldsThem)
{
    struct Case {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {
        {"12 15", {12, 15}},
        {"  12   15 ", {12, 15}},
        {"15 12 15", {15, 12}},
        {"", {}},
        {"x 7 -3 0 99999999999 8", {7, 8}},
        {"12,15", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseMarkedNumbers(QString::fromLatin1(c.text)), c.numbers) << c.text;
    // The numbers are all different, so dropping duplicates cannot shorten the list and only the
    // cap can.
    QString many;
    for (int i = 1; i <= MaxMarkedGraphs + 50; ++i)
        many += QString::number(i) + QLatin1Char(' ');
    EXPECT_EQ(ParseMarkedNumbers(many).size(), std::size_t(MaxMarkedGraphs));
}

// The window keeps 5 pixels of distance from the edges of the work area. A rectangle at y = 900
// with height 380 would end at 1280, so it moves up to 1000 - 5 - 380 = 615; at the right edge x
// becomes 1280 - 5 - 320 = 955. A window that is too large shrinks to 1270 by 990, and one that is
// too small or turned round takes the minimum size at its saved corner.
TEST(FunkTable, SavedBoundsAreKeptInsideTheWorkArea)
{
    const QRect work(0, 0, 1280, 1000);
    const QSize minimum(314, 300);
    // The last case spans INT_MIN to INT_MAX, a width of 2^32 - 1 that does not fit into an int,
    // and must still end as the largest window.
    struct Case {
        const char* name;
        TRect saved;
        QRect placed;
    } cases[] = {
        {"inside", TRect(100, 120, 420, 500), QRect(100, 120, 320, 380)},
        {"above", TRect(100, -50, 420, 330), QRect(100, 5, 320, 380)},
        {"below", TRect(100, 900, 420, 1280), QRect(100, 615, 320, 380)},
        {"left", TRect(-400, 120, -80, 500), QRect(5, 120, 320, 380)},
        {"right", TRect(1200, 120, 1520, 500), QRect(955, 120, 320, 380)},
        {"larger than the screen", TRect(-5000, -5000, 90000, 90000), QRect(5, 5, 1270, 990)},
        {"smaller than allowed", TRect(10, 10, 20, 20), QRect(10, 10, 314, 300)},
        {"turned round", TRect(500, 500, 100, 100), QRect(500, 500, 314, 300)},
        {"at the limits", TRect(INT_MIN, INT_MIN, INT_MAX, INT_MAX), QRect(5, 5, 1270, 990)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitIntoWorkArea(c.saved, work, minimum), c.placed) << c.name;
}

// The table's host: the current drawing and the close requests.
class TableHost : public TFunkTableHost {
public:
    TGeoObjListe* TableDrawing() override { return drawing; }
    // The request is only counted; the window stays alive, so a test can go on reading it
    // afterwards.
    void PostCloseValueTable() override { ++closeRequests; }
    // The drawing is used without a check, so it must be set before a table is created that may
    // report cut graphs.
    void TellCutObjects() override { told << drawing->Terms().TakeCutObjectNames(); }
    TGeoObjListe* drawing = nullptr;
    int closeRequests = 0;
    QStringList told;   // the graphs the refreshes' work budget cut, as the window was asked to name them
};

// Runs the value table on the fixture's drawing, with a host that records what the window asks
// for.
class FunkTableWindow : public TermFormTest {
protected:
    void SetUp() override
    {
        // The base class creates the drawing, so the host can be pointed at it only afterwards.
        TermFormTest::SetUp();
        tableHost.drawing = list.get();
    }
    void TearDown() override
    {
        // The table works on the drawing that the base class destroys, so it has to go first.
        table.reset();
        TermFormTest::TearDown();
    }
    // The drawing takes ownership; the returned pointer is borrowed and valid only as long as the
    // drawing keeps the object.
    TGFunktion* Graph(const QString& term)
    {
        return static_cast<TGFunktion*>(list->InsertObject(NewGeoObj<TGFunktion>(list.get(), term)));
    }
    // Declared before the table, and therefore destroyed after it, because the window holds on to
    // its host.
    TableHost tableHost;
    std::unique_ptr<TFunkTableWin> table;
};

TEST_F(FunkTableWindow, SavedStateChecksExactlyTheMarkedGraphs)
{
    std::vector<TGFunktion*> graphs;
    for (const char* term : {"x", "x^2", "x^3", "sin(x)"})
        graphs.push_back(Graph(QString::fromLatin1(term)));
    TValTabData state;
    state.vis = true;
    state.xmin = QStringLiteral("0");
    state.xmax = QStringLiteral("2");
    state.dx = QStringLiteral("0.5");
    // The marks are given in reverse order and with 4711, which belongs to no graph here. The
    // window must check the two real graphs, report them in the order of the drawing and leave the
    // unknown number out when the state is saved again.
    state.marked = QStringLiteral("%1 %2 4711").arg(graphs[3]->GeoNum()).arg(graphs[1]->GeoNum());
    state.rect = TRect(20, 30, 340, 410);
    table.reset(TFunkTableWin::CreateWXMLD(nullptr, tableHost, *list, state));
    ASSERT_EQ(table->FunkLB->count(), 4);
    EXPECT_EQ(table->CheckedNumbers(), (std::vector<int>{graphs[1]->GeoNum(), graphs[3]->GeoNum()}));
    // One column for x and one for each of the two checked graphs.
    EXPECT_EQ(table->Model().columnCount(), 3);
    // From 0 to 2 in steps of 0.5 there are 5 values, and the header makes the sixth row.
    EXPECT_EQ(table->Model().rowCount(), 6);
    const TValTabData again = table->SavedState();
    EXPECT_EQ(again.xmin, state.xmin);
    EXPECT_EQ(again.dx, state.dx);
    EXPECT_EQ(again.marked, QStringLiteral("%1 %2").arg(graphs[1]->GeoNum()).arg(graphs[3]->GeoNum()));
    // Restoring a saved state must not look like a change of drawing, which would ask the host to
    // close the table.
    EXPECT_EQ(tableHost.closeRequests, 0);
}

TEST_F(FunkTableWindow, AnotherDrawingIsListedUncheckedAndTheTableAsksToClose)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    table.reset(TFunkTableWin::CreateWD(nullptr, tableHost, *F));
    ASSERT_EQ(table->CheckedNumbers(), std::vector<int>{F->GeoNum()});
    // A second drawing, local to this test, that shares only the canvas with the first one.
    TGeoObjListe other(nullptr, canvas.get(), TRect{0, 0, 400, 300});
    other.InitCoordSys(200, 150, TRect{0, 0, 400, 300}, 0, true);
    other.InsertObject(NewGeoObj<TGFunktion>(&other, QStringLiteral("x^2")));
    other.InsertObject(NewGeoObj<TGFunktion>(&other, QStringLiteral("x^3")));
    // The window learns of the change only by asking its host, which it does on activation. It
    // then lists the two graphs of the new drawing, carries no check marks over and sends one
    // close request.
    tableHost.drawing = &other;
    table->FormActivate();
    EXPECT_EQ(table->FunkLB->count(), 2);
    EXPECT_TRUE(table->CheckedNumbers().empty());
    EXPECT_EQ(tableHost.closeRequests, 1);
    // Closing the window asks the same.
    table->close();
    EXPECT_EQ(tableHost.closeRequests, 2);
    // The table now refers to the local drawing, which is destroyed at the end of this body and so
    // before TearDown. The window therefore has to be deleted here.
    table.reset();
}

TEST_F(FunkTableWindow, Screenshot)
{
    UseScreenshotFont();
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    Graph(QStringLiteral("sqrt(x)"));
    table.reset(TFunkTableWin::CreateWD(nullptr, tableHost, *F));
    // The window opened with only the first graph checked; this adds the second one as a click on
    // its box would.
    table->FunkLB->item(1)->setCheckState(Qt::Checked);
    table->Edit1->setText(QStringLiteral("-2"));
    table->Edit2->setText(QStringLiteral("2"));
    table->Edit3->setText(QStringLiteral("0.5"));
    // Called directly, so that the image shows the new range. It has 9 values, and at the four
    // negative ones sqrt(x) has no real value, so cells without a value are in the picture too.
    table->RefreshTable();
    table->show();
    ExpectMatchesGoldenImage(table->grab().toImage(), "value_table.png", ShotTolerance);
}

// A graph read from a file that, asked for a value by the value table, first looks at the work
// units charged since Watch: past the bound it fails the test and gives no value, so that a
// refresh that is not bounded stops within a budget's work instead of evaluating for minutes.
class TWatchedGraph : public TGFunktion {
public:
    // Has the form the class registry needs to create objects while a file is read.
    static std::unique_ptr<TGeoObj> Make() { return std::make_unique<TWatchedGraph>(); }
    // Call this only once the graph belongs to a drawing, because the work counter is reached
    // through it. The counter keeps running across updates, so its present state is stored and
    // later subtracted.
    void Watch(std::int64_t bound)
    {
        m_from = ObjList->Terms().WorkBudget().charged;
        m_bound = bound;
    }
    // Stands between the table and the real evaluation. While the work stays within the bound the
    // call goes on to the base class; beyond it the result is false and y is left untouched.
    bool GetFunctionValue(double x, double& y) const override
    {
        const std::int64_t spent = ObjList->Terms().WorkBudget().charged - m_from;
        if (m_bound > 0 && spent > m_bound) {
            // Reported once for each graph; a table of 100,000 rows would otherwise add a failure
            // for every remaining row.
            if (!m_failed)
                ADD_FAILURE() << "the value table's refresh is not bounded by one update's budget: it charged " << spent
                              << " units before the value at x = " << x << ", beyond the budget of " << m_bound;
            m_failed = true;
            return false;
        }
        return TGFunktion::GetFunctionValue(x, y);
    }

private:
    std::int64_t m_from = 0;
    std::int64_t m_bound = 0;   // 0: not watched
    // Mutable because the value is asked for through a const method.
    mutable bool m_failed = false;
};

// A table of a graph that calls a self-calling graph at every value, at two sizes within the
// table's bound of cells (1,000 and 100,000 rows): a refresh evaluates within one update's budget
// (counted as it goes), the rows past it show no value, and the window is asked to name the
// graph. A teacher's table of a few thousand rows (a parabola and a sequence to 100) is whole and
// names nothing.
TEST_F(FunkTableWindow, ARefreshEvaluatesWithinTheUpdateBudget)
{
    const QString file = planora::test::FixturesDir() + QStringLiteral("/repro/valtab-100k-rows-self-calling-graph.geo");
    // From here on the file reader creates watched graphs wherever a file holds a function graph.
    // With no bound set they behave as ordinary ones, so the first update during reading is not
    // disturbed.
    GeoClassRegistry().Add(TGFunktion::StaticClassInfo(), &TWatchedGraph::Make);
    // Puts the normal class back in a destructor, so that it also happens when an ASSERT leaves
    // the test early; later tests would otherwise read watched graphs.
    struct TGraphClassBack {
        ~TGraphClassBack() { GeoClassRegistry().Register<TGFunktion>(); }
    } graphClassBack;
    for (const char* xmax : {"999", "99999"}) {
        SCOPED_TRACE(xmax);
        std::unique_ptr<TValTabData> state;
        // Announced before the read, because the scripted service fails the test on a box it was
        // not told about. TearDown also checks that no announced answer is left over, so the box
        // must really appear.
        ui.ExpectMessage(ModalResult::OK);   // reading names the graph its first update cut
        ASSERT_EQ(ReadGeoFileResult(file, list, state).Code(), 0);
        ASSERT_NE(state, nullptr);
        // The same file serves both sizes: only the upper end of the saved range is replaced
        // before the table is built from it.
        state->xmax = QLatin1String(xmax);
        // Reading may put a new drawing into the list, so both hosts are pointed at it again
        // before a window asks for it.
        host.drawing = tableHost.drawing = list.get();
        // Names left from the first round or from reading would be taken for names reported by
        // this refresh, so the record and the drawing's own list are both emptied.
        tableHost.told.clear();
        (void)list->Terms().TakeCutObjectNames();
        // The range's three terms (constants) are read before the update, outside its budget.
        const std::int64_t bound = MaxUpdateUnits + 3 * 64;
        // LastValidObjIndex is itself a valid index, hence the <=. The cast picks the graphs out
        // of the other objects.
        for (int i = 0; i <= list->LastValidObjIndex; ++i)
            if (auto* graph = dynamic_cast<TWatchedGraph*>(list->Items(i)))
                graph->Watch(bound);
        // A reference, so it shows the running counters; the values before the refresh are copied
        // out of it on the next line.
        const TermWorkBudget& work = list->Terms().WorkBudget();
        const std::int64_t evaluatedBefore = work.evaluated, chargedBefore = work.charged;
        table.reset(TFunkTableWin::CreateWXMLD(nullptr, tableHost, *list, *state));
        // Without this check a refresh that did nothing would pass the upper limit below.
        EXPECT_GT(work.evaluated - evaluatedBefore, 0) << "the refresh evaluated nothing";
        EXPECT_LE(work.charged - chargedBefore, bound) << "the refresh spent more than one update's budget";
        const TFunkTableModel& m = table->Model();
        // Starting at 0 with step 1, an upper end of 999 gives 1000 values, and with the header
        // 1001 rows.
        ASSERT_EQ(m.rowCount(), QString::fromLatin1(xmax).toInt() + 2);
        // The first value is there and the last is missing, so the budget ran out somewhere
        // between them rather than blocking the whole table.
        EXPECT_NE(m.CellText(1, 1), QString::fromUtf16(TFunkTableModel::NoValue));
        EXPECT_EQ(m.CellText(m.rowCount() - 1, 1), QString::fromUtf16(TFunkTableModel::NoValue));
        EXPECT_EQ(tableHost.told, QStringList{QStringLiteral("g")});
        // The next round reads into the same list, so the window on the present drawing must be
        // gone before that.
        table.reset();
    }
    // The counterpart that has to fit into the budget: 0 to 100 in steps of 0.025 gives 4001
    // values for each of the two marked graphs. The five points only fill the numbers before 6 and
    // 7.
    const QByteArray doc =
        "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"x\"><header><created prog_name=\"TARVIK Planora\" "
        "prog_version=\"3.8.0.0\"/><edited prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\"/></header>"
        "<windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" ymax=\"3\"/><scr_window width=\"400\" "
        "height=\"300\"/><ValTabData visible=\"true\" xmin=\"0\" xmax=\"100\" dx=\"0.025\" marked=\"6 7\"/></windowdata><objlist>"
        "<Point id=\"1\"><position x=\"0\" y=\"0\"/></Point><Point id=\"2\"><position x=\"0\" y=\"0\"/></Point>"
        "<Point id=\"3\"><position x=\"0\" y=\"0\"/></Point><Point id=\"4\"><position x=\"0\" y=\"0\"/></Point>"
        "<Point id=\"5\"><position x=\"0\" y=\"0\"/></Point>"
        "<Graph id=\"6\" name=\"p\" trace_status=\"3\" term=\"x^2\"><appearance/></Graph>"
        "<Graph id=\"7\" name=\"a\" trace_status=\"3\" term=\"if(x&lt;1;3;a(x-1)+2)\"><appearance/></Graph>"
        "</objlist></qv:drawing>";
    std::unique_ptr<TValTabData> state;
    // The boxes of the two rounds above are still recorded, so the count is taken now and compared
    // at the end to show that neither reading nor the table added one.
    const std::size_t messages = ui.Messages().size();
    ASSERT_EQ(ReadGeoData(doc, list, state).Code(), 0);
    ASSERT_NE(state, nullptr);
    host.drawing = tableHost.drawing = list.get();
    tableHost.told.clear();
    table.reset(TFunkTableWin::CreateWXMLD(nullptr, tableHost, *list, *state));
    const TFunkTableModel& m = table->Model();
    ASSERT_EQ(m.rowCount(), 4002);
    ASSERT_EQ(m.columnCount(), 3);
    // Row 0 is the header and column 0 holds x, so the values begin at 1 in both directions.
    for (int row = 1; row < m.rowCount(); ++row)
        for (int col = 1; col <= 2; ++col)
            ASSERT_NE(m.CellText(row, col), QString::fromUtf16(TFunkTableModel::NoValue)) << row << " " << col;
    // The sequence starts at 3 for x below 1 and adds 2 for each step back. From x = 100 it takes
    // 100 steps to reach 0, which gives 3 + 2 * 100 = 203.
    EXPECT_EQ(m.CellText(m.rowCount() - 1, 2), QStringLiteral(" 203"));
    EXPECT_TRUE(tableHost.told.isEmpty());
    EXPECT_EQ(ui.Messages().size(), messages);
}

// ===================================================================== correctness check

TEST(ConfigOKCheck, VariablesOfACondition)
{
    // The kinds already chosen for some variables. A variable found here keeps its line, while one
    // that is not gets the default kind; @5 stays out of the result as long as the condition does
    // not use it.
    const QStringList chosen{QStringLiteral("@3=Kreis"), QStringLiteral("@5=Gerade")};
    // A variable is @ with a single digit from 1 to 9, so @12 is read as @1 followed by an
    // ordinary 2. The lines come sorted by number and without repeats. One malformed @ spoils the
    // whole condition: "@1=@2@" returns no lines although two variables were readable before the
    // error.
    struct Case {
        const char* text;
        bool ok;
        QStringList lines;
    } cases[] = {
        {"d(@3,@1)>0", true, {QStringLiteral("@1=Punkt"), QStringLiteral("@3=Kreis")}},
        {"incid(@2,@3) and @3=@3", true, {QStringLiteral("@2=Punkt"), QStringLiteral("@3=Kreis")}},
        {"@9 @5 @12", true, {QStringLiteral("@1=Punkt"), QStringLiteral("@5=Gerade"), QStringLiteral("@9=Punkt")}},
        {"ohne Variable", true, {}},
        {"@1=@2@", false, {}},
        {"@0", false, {}},
        {"@a", false, {}},
        {"@", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with an old entry, so a scan that only adds to the list, or leaves it alone on
        // failure, is noticed.
        QStringList lines{QStringLiteral("left over")};
        EXPECT_EQ(ScanCheckVariables(QString::fromLatin1(c.text), chosen, QStringLiteral("Punkt"), lines), c.ok) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

// Slashes or backslashes at the start of a link are dropped, so it is read relative to the folder
// of the drawing even if it looks like an absolute or a network path. Backslashes become slashes
// in the result. A drawing given without a folder yields the link alone.
TEST(ConfigOKCheck, LinksAreLookedUpInTheDrawingsFolder)
{
    struct Case {
        const char* file;
        const char* link;
        const char* path;
    } cases[] = {
        {"/kurs/aufgabe1.geo", "\\\\aufgabe2.geo", "/kurs/aufgabe2.geo"},
        {"/kurs/aufgabe1.geo", "teil2\\aufgabe2.geo", "/kurs/teil2/aufgabe2.geo"},
        {"/kurs/aufgabe1.geo", "/teil2/aufgabe2.geo", "/kurs/teil2/aufgabe2.geo"},
        {"C:\\kurs\\aufgabe1.geo", "\\\\aufgabe2.geo", "C:/kurs/aufgabe2.geo"},
        {"aufgabe1.geo", "aufgabe2.geo", "aufgabe2.geo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolveCheckLink(QString::fromLatin1(c.file), QString::fromLatin1(c.link)),
                  QString::fromLatin1(c.path))
            << c.link;
}

class ConfigOKCheckDialog : public TermFormTest {};

TEST_F(ConfigOKCheckDialog, Screenshot)
{
    UseScreenshotFont();
    TConfigOKCheckDlg dlg(nullptr, *list, QStringLiteral("/kurs/aufgabe1.geo"));
    dlg.show();
    dlg.Ed_Term->SetPlainText(QStringLiteral("incid(@1,@3)"));
    // The scan is called directly, so that the image shows the lines for @1 and @3 without waiting
    // for an event.
    EXPECT_TRUE(dlg.ScanVariables(dlg.Condition()));
    dlg.Ed_Hint->setText(QStringLiteral("Der Punkt liegt auf dem Kreis."));
    dlg.Ed_LinkSuccess->setText(QStringLiteral("aufgabe2.geo"));
    ExpectMatchesGoldenImage(dlg.grab().toImage(), "config_check_dialog.png", ShotTolerance);
}

// ===================================================================== result window

TEST(ValidationResult, BothOutcomesWithAndWithoutALinkToGoOn)
{
    // The request to try again appears only after a failure without a link; with a link the box
    // for going on takes its place, already checked.
    struct Case {
        bool success, goOn;
        const char* caption;
        const char* message;
        bool tryAgain;
    } cases[] = {
        {true, true, "Sehr gut !!!", "Diese Konstruktion ist korrekt.", false},
        {true, false, "Sehr gut !!!", "Diese Konstruktion ist korrekt.", false},
        {false, true, "Schade !", "Diese Konstruktion ist falsch.", false},
        {false, false, "Schade !", "Diese Konstruktion ist falsch.", true},
    };
    for (const Case& c : cases) {
        TValidationResultWin win(nullptr, c.success, c.goOn, false);
        // Qt reports a child as visible only while its window is shown, so the checks below need
        // this.
        win.show();
        SCOPED_TRACE(testing::Message() << c.success << c.goOn);
        EXPECT_EQ(win.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(win.ResMess->text(), QString::fromUtf8(c.message));
        EXPECT_EQ(win.SuccessPic->isVisible(), c.success);
        EXPECT_EQ(win.FailPic->isVisible(), !c.success);
        EXPECT_EQ(win.Label1->isVisible(), c.tryAgain);
        EXPECT_EQ(win.CB_GoToNext->isVisible(), c.goOn);
        EXPECT_EQ(win.CB_GoToNext->isChecked(), c.goOn);
    }
}

TEST(ValidationResult, PlacedByHandInTheMiddleOfItsOwner)
{
    QWidget owner;
    owner.setGeometry(100, 80, 800, 600);
    owner.show();
    // The window is not shown here: its place must be right as soon as the constructor returns.
    TValidationResultWin win(&owner, true, false, true);
    // Taken from the owner's inner area in screen coordinates, so a window frame or a shift by the
    // window system does not spoil the expected position.
    const QPoint corner = owner.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(win.pos(), QPoint(corner.x() + (800 - win.width()) / 2, corner.y() + (600 - win.height()) / 2));
}

TEST(ValidationResult, Screenshot)
{
    UseScreenshotFont();
    // A failure without a link is the one outcome that also shows the request to try again.
    TValidationResultWin win(nullptr, false, false, false);
    win.show();
    ExpectMatchesGoldenImage(win.grab().toImage(), "validation_result.png", ShotTolerance);
}

// ===================================================================== construction text

class ConstrTextWindow : public TermFormTest {};

// The text has one line per object, and its brackets tell the state: none for a visible object,
// round ones for a hidden one and double braces for an invalid one.
TEST_F(ConstrTextWindow, LineFormsOfVisibleHiddenAndInvalidObjectsAtOneSize)
{
    TGPoint* A = Pt(1, 1, QStringLiteral("A"));
    TGPoint* B = Pt(2, 1, QStringLiteral("P"));
    B->WriteShowsAlways(false);
    // Its name label shows the name large: the info text names that size.
    B->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(B->HasNameObj(label));
    static_cast<TGTextObj*>(label)->WriteHTMLText(QStringLiteral("<font size=20>P</font>"));
    // A precondition: if the info text did not name the large size, the font check below would
    // prove nothing.
    ASSERT_TRUE(B->GetInfo().contains(QStringLiteral("size=20")));
    // The x term has no real value, so this point is invalid once the drawing has been updated.
    auto broken = std::make_unique<TGXPoint>();
    broken->Init(list.get(), QStringLiteral("sqrt(-1)"), QStringLiteral("0"), true);
    TGeoObj* C = list->InsertObject(std::move(broken));
    list->UpdateAllObjects();
    TConstrTextWin win(nullptr);
    win.GetTextFromDrawing(*list);
    ASSERT_EQ(win.Lines().size(), 3);   // the name label is a text: no line
    // In the order of insertion, which is also the order of the lines and of the forms below.
    const TGeoObj* objects[] = {A, B, C};
    struct Form {
        const char* before;
        const char* after;
    } forms[] = {{"   ", " <br>"}, {"    ( ", " ) <br>"}, {"    {{ ", " }} <br>"}};
    TFormatEditCore& core = win.Edit().Core();
    for (int i = 0; i < 3; ++i) {
        const QString& line = win.Lines()[i];
        EXPECT_TRUE(line.startsWith(QString::fromLatin1(forms[i].before)) && line.endsWith(QString::fromLatin1(forms[i].after)))
            << line.toStdString();
        // Every character of the info text at one size, the edit's own, whatever size its markup named.
        const QString info = StripHTMLTags(objects[i]->GetInfo());
        const QString shown = core.GetPlainASCIITextLine(i);
        // The search starts at the blank that ends the prefix, behind any bracket. For a hidden
        // object the prefix has 6 characters, so it starts at index 5, one after the round
        // bracket.
        const int from = int(shown.indexOf(info.left(1), int(qstrlen(forms[i].before)) - 1));
        ASSERT_GE(from, 0) << shown.toStdString();
        // The font is looked up by column and line. Comparing only the first character would miss
        // a size that the markup changes further on, as it does at the point's name.
        for (int x = from; x < from + info.size(); ++x)
            EXPECT_EQ(core.GetCharFont(TPoint(x, i))->Size, core.DefaultFont().Size) << i << " " << x;
    }
    // The hidden point is shown while its construction text is open, and hiding the window must
    // take that back.
    EXPECT_TRUE(B->IsVisible());
    win.FormHide();
    EXPECT_FALSE(B->IsVisible());
}

TEST_F(ConstrTextWindow, Screenshot)
{
    UseScreenshotFont();
    Pt(1, 1, QStringLiteral("A"));
    TGPoint* B = Pt(2, 1, QStringLiteral("B"));
    B->WriteShowsAlways(false);
    Pt(3, 1, QStringLiteral("C"));
    TConstrTextWin win(nullptr);
    win.resize(420, 200);
    win.GetTextFromDrawing(*list);
    win.show();
    ExpectMatchesGoldenImage(win.grab().toImage(), "construction_text.png", ShotTolerance);
    // Goes through the window's real hide event, where the test above calls the handler itself;
    // the hidden point must disappear again in both ways.
    win.hide();
    EXPECT_FALSE(B->IsVisible());
}

// ===================================================================== animation parameters

class AniParamsWindow : public TermFormTest {};

TEST_F(AniParamsWindow, Screenshot)
{
    UseScreenshotFont();
    auto number = std::make_unique<TGNumberObj>();
    number->Init(list.get(), 250, -3.0, 4.0, 5.0, true);
    TGeoObj* N = list->InsertObject(std::move(number));
    TAniParamsWin win(nullptr);
    // The window gets its drawing through this field rather than the constructor, so it is set
    // before the window is shown.
    win.ObjList = list.get();
    win.show();
    // The entries carry the object's number as data, so the choice does not depend on their order
    // or text.
    win.ComboBox1->setCurrentIndex(win.ComboBox1->findData(N->GeoNum()));
    // Called by hand so that the parameters of the chosen number are loaded, since Qt does not
    // treat a change made by code as a choice by the user.
    win.ComboBox1Select();
    ExpectMatchesGoldenImage(win.grab().toImage(), "animation_parameters.png", ShotTolerance);
}

} // namespace
} // namespace termformtest
