// The tool windows of the real main window offscreen: the value table opened from a graph's
// context menu, kept with the drawing and closed when its graphs go; the correctness check
// configured from its menu command and stored in the file; the construction text with its
// hidden and invalid objects; the animation parameters of a slider and of a bound point.
#include "ByMouseTestEnv.h"
#include "support_main/SlowGraphs.h"
#include "support_main/TestPaths.h"

#include "dialogs/AniParamsWin.h"
#include "dialogs/ConfigOKCheckDlg.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/FormatEdit.h"
#include "dialogs/FunkTableWin.h"
#include "dialogs/NumEdit.h"
#include "dialogs/TermForm.h"
#include "files/FileIO.h"
#include "math/TermLimits.h"
#include "files/IntergeoFile.h"
#include "mainwin/shared/CommandTable.h"
#include "constructions/GCheckControl.h"
#include "constructions/GFunktion.h"
#include "figures/CoordSys.h"
#include "model/GComment.h"
#include "model/GTextObj.h"
#include "model/GNumber.h"
#include "platform/NumberText.h"
#include "platform/PopupMenu.h"
#include "primitives/GPoint.h"
#include "primitives/GSegment.h"
#include "primitives/GTermPoint.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>

#include <cmath>

namespace mainwintest {

namespace {

// Drives the windows as a user would, with sent mouse events, menu commands and edited fields, and
// compares what they show with the drawing, the saved file and the recorded messages. The value
// table stays open beside the drawing and is fetched anew through the main window after anything
// that may close it. The other windows run inside a menu command: a test puts a function into
// RunToolDialog, and its body acts while the window is open. A message box has to be announced
// with ExpectMessage before the step that raises it. Cell texts are read back as numbers here.
double NumberIn(const QString& cell)
{
    // Preset, so that a cell which is no number gives 0 along with the failed expectation. The
    // cell is trimmed because the table puts a blank before its numbers.
    double v = 0.0;
    EXPECT_TRUE(TryStrToFloat(cell.trimmed(), v)) << cell.toStdString();
    return v;
}

} // namespace

// ===================================================================== value table

class FunkTable : public ByMouseTest {
protected:
    // The hook takes the place of a real popup: a right click only stores the items, and the test
    // picks one of them afterwards.
    void SetUp() override
    {
        ByMouseTest::SetUp();
        window->OnPopupMenu = [this](const TContextMenuItems& menu, QPoint) { lastMenu = menu; };
    }
    // Inserts the graph, then updates and repaints, so that it can be hit by the mouse at once.
    // The drawing keeps the object; the pointer returned is for use only while that drawing is
    // open and the graph is in it.
    TGFunktion* Graph(const QString& term)
    {
        auto* F = static_cast<TGFunktion*>(D().InsertObject(NewGeoObj<TGFunktion>(&D(), term)));
        F->WriteShowsAlways(true);
        D().UpdateAllObjects();
        window->RepaintDrawing();
        return F;
    }
    // The table of the graph, opened by its context menu at the world point on it.
    TFunkTableWin& OpenFromMenu(TGFunktion* F, World on)
    {
        // Emptied first, so that items left from an earlier right click cannot pass for the menu
        // of this one.
        lastMenu.clear();
        const QPoint at = Pixel(on);
        Send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, at, Qt::RightButton, Qt::RightButton);
        Send(QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
        // Confirms that the click hit this graph and not another object near the point; otherwise
        // the menu could belong to something else.
        EXPECT_EQ(window->Mode().ActPopupObjNum, F->GeoNum());
        const auto item = std::find_if(lastMenu.begin(), lastMenu.end(),
                                       [](const TPopupMenuItem& i) { return i.tag == CMD_VALUE_TABLE; });
        EXPECT_NE(item, lastMenu.end());
        // The ASSERT macros need a function returning void and this one returns a reference, so a
        // missing item is reported by EXPECT and kept from being dereferenced by this test.
        if (item != lastMenu.end()) {
            item->onClick(item->tag);
            QApplication::processEvents();
        }
        EXPECT_NE(window->FunkTabelle(), nullptr);
        return *window->FunkTabelle();
    }
    // Fills all three fields before the single refresh, so that no mixture of old and new bounds
    // is tabulated. The result of the refresh is dropped here; a test that needs it calls
    // RefreshTable itself.
    static void SetRange(TFunkTableWin& t, const QString& xmin, const QString& xmax, const QString& dx)
    {
        t.Edit1->setText(xmin);
        t.Edit2->setText(xmax);
        t.Edit3->setText(dx);
        t.RefreshTable();
    }
    // A copy of the items, so their onClick functions can still be called after the popup hook has
    // returned.
    TContextMenuItems lastMenu;
};

TEST_F(FunkTable, OpenedFromTheGraphMenuTabulatesTheRangeAndCopiesIt)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    TFunkTableWin& t = OpenFromMenu(F, {1.0, 1.0});
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Werte-Tabelle"));
    ASSERT_EQ(t.FunkLB->count(), 1);
    EXPECT_EQ(t.FunkLB->item(0)->checkState(), Qt::Checked);
    // The drawing's visible x-range rounded, step 1.
    EXPECT_EQ(t.xmin, Round(D().xMin()));
    EXPECT_EQ(t.xmax, Round(D().xMax()));

    SetRange(t, QStringLiteral("-2"), QStringLiteral("2"), QStringLiteral("0.5"));
    const TFunkTableModel& m = t.Model();
    // From -2 to 2 in steps of 0.5 there are nine values; the tenth row is the header, which the
    // model counts as row 0. Row r therefore stands for x = -2 + 0.5 (r - 1).
    ASSERT_EQ(m.rowCount(), 10);
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.CellText(0, 0), QStringLiteral(" x"));
    EXPECT_EQ(m.CellText(0, 1), QStringLiteral(" ") + F->Name() + QStringLiteral("(x)"));
    for (int r = 1; r < 10; ++r) {
        const double x = -2.0 + 0.5 * (r - 1);
        EXPECT_DOUBLE_EQ(NumberIn(m.CellText(r, 0)), x) << r;
        EXPECT_DOUBLE_EQ(NumberIn(m.CellText(r, 1)), x * x) << r;
    }

    // A term as step; a text that is no term gets the last valid value back.
    SetRange(t, QStringLiteral("-2"), QStringLiteral("2"), QStringLiteral("pi/4"));
    EXPECT_NEAR(t.dx, M_PI / 4, 1e-12);
    // The range of 4 holds five whole steps of pi/4, so there are six values and the header. The
    // last x is about 1.93; the upper bound itself gets no row.
    EXPECT_EQ(m.rowCount(), 7);
    ui.ExpectMessage(ModalResult::OK);
    SetRange(t, QStringLiteral("abc"), QStringLiteral("2"), QStringLiteral("0.5"));
    // One bad field refuses the whole range: the new step of 0.5 is not applied either, which the
    // unchanged count of seven rows shows.
    EXPECT_EQ(MessageTexts().last(), QStringLiteral("\"abc\" ist kein gültiger Term."));
    EXPECT_EQ(t.Edit1->text(), QStringLiteral("-2"));
    EXPECT_EQ(m.rowCount(), 7);   // the grid keeps its content

    // A second graph, checked: its gaps show as such; the copy has one line per row.
    TGFunktion* G = Graph(QStringLiteral("sqrt(x)"));
    // A graph made while the table is open is listed by this call but not checked, so it adds no
    // column until the user asks for it.
    window->UpdateValueTable();
    ASSERT_EQ(t.FunkLB->count(), 2);
    EXPECT_EQ(t.FunkLB->item(1)->checkState(), Qt::Unchecked);
    // Setting the text alone does not rebuild the table here; the check mark set next does, and it
    // takes up the step of 0.5 together with the new column.
    t.Edit3->setText(QStringLiteral("0.5"));
    t.FunkLB->item(1)->setCheckState(Qt::Checked);
    ASSERT_EQ(m.columnCount(), 3);
    EXPECT_EQ(m.CellText(3, 2), QStringLiteral("--!!!--"));   // sqrt at -1
    t.Menu_Kopieren->trigger();
    const QStringList lines = QGuiApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    // The CR LF after the tenth row makes split return an empty eleventh part, which the last
    // expectation of this test looks at.
    ASSERT_EQ(lines.size(), 11);   // ten rows, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral(" x\t ") + F->Name() + QStringLiteral("(x)\t ") + G->Name() +
                            QStringLiteral("(x)"));
    // Numbers carry a leading blank and the mark for a missing value does not, so the copy holds
    // the cell texts as they stand, joined by tabs.
    EXPECT_EQ(lines[1], QStringLiteral(" -2\t 4\t--!!!--"));
    EXPECT_EQ(lines[5], QStringLiteral(" 0\t 0\t 0"));
    EXPECT_EQ(lines[7], QStringLiteral(" 1\t 1\t 1"));
    EXPECT_TRUE(lines[10].isEmpty());
}

TEST_F(FunkTable, RowsAreEvaluatedAtTheirOwnX)
{
    // An accumulated step would evaluate the row shown as 1 at 0.9999999999999999.
    TGFunktion* F = Graph(QStringLiteral("int(x)"));
    TFunkTableWin& t = OpenFromMenu(F, {0.5, 0.0});
    SetRange(t, QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("0.1"));
    const TFunkTableModel& m = t.Model();
    // Values from 0 to 3 in steps of 0.1 are 31, plus the header.
    ASSERT_EQ(m.rowCount(), 32);
    for (int r = 1; r < m.rowCount(); ++r) {
        const double shown = NumberIn(m.CellText(r, 0));
        // The small addend keeps the expectation itself from rounding down: if the shown 1 were
        // read as a hair less than 1, floor alone would ask for 0.
        EXPECT_EQ(NumberIn(m.CellText(r, 1)), std::floor(shown + 1e-9)) << shown;
    }
}

TEST_F(FunkTable, StepsThatAreNotPositiveOrGiveTooManyRowsAreRefused)
{
    TGFunktion* F = Graph(QStringLiteral("x"));
    TFunkTableWin& t = OpenFromMenu(F, {1.0, 1.0});
    SetRange(t, QStringLiteral("-10"), QStringLiteral("10"), QStringLiteral("1"));
    // 21 values and the header. Every refused step below has to leave this count and the step of 1
    // as they are.
    ASSERT_EQ(t.Model().rowCount(), 22);
    struct Case {
        const char* dx;
        const char* message;
    } cases[] = {
        {"0", "Die Schrittweite dx muss eine positive Zahl sein."},
        {"-1", "Die Schrittweite dx muss eine positive Zahl sein."},
        {"1/0", nullptr},   // compiles but has no value: refused without a word
        {"0.000000001", "Mit diesem x-Bereich und dieser Schrittweite hätte die Tabelle mehr als 1000000 Zeilen."},
    };
    for (const Case& c : cases) {
        // Announced only for the cases with a text. The step without a value must raise no box, so
        // for it nothing is expected and the field's text is not compared.
        if (c.message)
            ui.ExpectMessage(ModalResult::OK);
        // Taken before the refresh, so that the comparison below finds exactly one new message and
        // not one left over from the case before.
        const qsizetype before = ui.Messages().size();
        t.Edit3->setText(QString::fromLatin1(c.dx));
        EXPECT_FALSE(t.RefreshTable()) << c.dx;
        if (c.message) {
            ASSERT_EQ(ui.Messages().size(), before + 1) << c.dx;
            EXPECT_TRUE(MessageTexts().last().startsWith(QString::fromUtf8(c.message)))
                << c.dx << " " << MessageTexts().last().toStdString();
            EXPECT_EQ(t.Edit3->text(), QStringLiteral("1")) << c.dx;
        }
        // The last case would need about 20 / 0.000000001 = 20 thousand million rows; the bound
        // has to act before the model changes, or this count would not be 22.
        EXPECT_EQ(t.Model().rowCount(), 22) << c.dx;
        EXPECT_EQ(t.dx, 1.0) << c.dx;
    }
    // A million rows of one graph are still a table: as many values as the README names.
    SetRange(t, QStringLiteral("0"), QStringLiteral("999999"), QStringLiteral("1"));
    EXPECT_EQ(t.Model().rowCount(), MaxValueTableValues + 1);
}

// A stored state whose rows are each within the bound but whose values, rows times graphs, are
// not (the report had ten thousand graphs over a hundred thousand rows): the table is refused
// with its own message while the drawing loads, and the drawing is there.
TEST_F(FunkTable, StoredStateOfTooManyValuesIsRefusedOnLoading)
{
    // The stored range 0 to 99998 gives 99999 rows. One graph over them stays below a million
    // values, but 30 graphs make 2999970, so only the product breaks the bound.
    constexpr int graphs = 30;
    QString marked;
    QString objects;
    for (int i = 1; i <= graphs; ++i) {
        // Numbers are parted by single blanks with none after the last, the form in which the
        // marked attribute lists the checked graphs.
        marked += QString::number(i) + (i < graphs ? QStringLiteral(" ") : QString());
        objects += QStringLiteral("<Graph id=\"%1\" name=\"f%1\" trace_status=\"3\" term=\"x\">"
                                  "<appearance color=\"$000000FF\" /></Graph>\n")
                       .arg(i);
    }
    // Both texts go in with one call of arg, which replaces the places in a single pass; chained
    // calls would also search the text just inserted.
    const QString text =
        QStringLiteral("<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\">\n"
                       "<header><created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" /></header>\n"
                       "<windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" ymax=\"3\" />"
                       "<scr_window width=\"400\" height=\"300\" />"
                       "<ValTabData visible=\"-1\" xmin=\"0\" xmax=\"99998\" dx=\"1\" marked=\"%1\" "
                       "left=\"60\" top=\"70\" right=\"390\" bottom=\"460\" /></windowdata>\n<objlist>\n%2</objlist>\n"
                       "</qv:drawing>\n")
            .arg(marked, objects);
    QFile file(Path(QStringLiteral("valtab.geo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    ui.ExpectMessage(ModalResult::OK);
    const qsizetype before = ui.Messages().size();
    window->DoLoadGeoFile(Path(QStringLiteral("valtab.geo")));
    // Exactly one box for the whole loading: 30 graphs being checked one after another must not
    // raise 30 of them.
    ASSERT_EQ(ui.Messages().size(), before + 1) << MessageTexts().join(QStringLiteral("|")).toStdString();
    EXPECT_TRUE(MessageTexts().last().startsWith(
        QStringLiteral("Mit diesem x-Bereich und dieser Schrittweite hätte die Tabelle mehr als ")))
        << MessageTexts().last().toStdString();
    const TFunkTableWin* t = window->FunkTabelle();
    ASSERT_NE(t, nullptr);
    // Refusing the stored range does not leave the table empty; it shows content that keeps within
    // the bound.
    EXPECT_GT(t->Model().rowCount(), 0);
    // The values: the rows below the header times the graph columns.
    EXPECT_LE(std::int64_t(t->Model().rowCount() - 1) * (t->Model().columnCount() - 1), MaxValueTableValues);
    // Counts by type, since the list may hold other objects beside the graphs. All 30 being there
    // shows that the refused table did not stop the loading of the drawing.
    int loaded = 0;
    for (int i = 0; i < D().Count(); ++i)
        loaded += dynamic_cast<TGFunktion*>(D().Items(i)) != nullptr;
    EXPECT_EQ(loaded, graphs);
}

// A drawing made without a coordinate system has its graphs from its first place on: the table
// lists them, checks the stored ones and tabulates them.
TEST_F(FunkTable, ADrawingWithoutACoordinateSystemListsItsGraphs)
{
    const QString text = QStringLiteral(
        "<?xml version=\"1.0\"?>\n<qv:drawing xmlns:qv=\"https://planora.example.org/xml/qv12\">\n"
        "<header><created prog_name=\"TARVIK Planora\" prog_version=\"3.8.0.0\" /></header>\n"
        "<windowdata><log_window xmin=\"-4\" xmax=\"4\" ymin=\"-3\" ymax=\"3\" />"
        "<scr_window width=\"400\" height=\"300\" />"
        "<ValTabData visible=\"-1\" xmin=\"0\" xmax=\"4\" dx=\"1\" marked=\"2\" /></windowdata>\n<objlist>\n"
        "<Graph id=\"1\" name=\"f\" trace_status=\"3\" term=\"x+1\"><appearance color=\"$000000FF\" /></Graph>\n"
        "<Graph id=\"2\" name=\"g\" trace_status=\"3\" term=\"2*x\"><appearance color=\"$000000FF\" /></Graph>\n"
        "</objlist>\n</qv:drawing>\n");
    QFile file(Path(QStringLiteral("valtab-no-cosys.geo")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    window->DoLoadGeoFile(Path(QStringLiteral("valtab-no-cosys.geo")));
    QApplication::processEvents();
    TFunkTableWin* t = window->FunkTabelle();
    ASSERT_NE(t, nullptr);
    // Both graphs are listed although the first stands at the very start of the object list. Only
    // number 2 is marked in the file, so g alone is checked and gets a column.
    ASSERT_EQ(t->FunkLB->count(), 2);
    EXPECT_EQ(t->FunkLB->item(0)->text(), QStringLiteral("f"));
    EXPECT_EQ(t->FunkLB->item(0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(t->FunkLB->item(1)->checkState(), Qt::Checked);
    const TFunkTableModel& m = t->Model();
    ASSERT_EQ(m.columnCount(), 2);
    EXPECT_EQ(m.CellText(0, 1), QStringLiteral(" g(x)"));
    // x runs from 0 to 4 in five rows below the header; row 4 is x = 3, where 2*x gives 6.
    EXPECT_EQ(m.rowCount(), 6);
    EXPECT_DOUBLE_EQ(NumberIn(m.CellText(4, 1)), 6.0);
}

TEST_F(FunkTable, ComesBackWithTheDrawingAndClosesWhenItsLastGraphGoes)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    TGFunktion* G = Graph(QStringLiteral("x+1"));
    TGFunktion* H = Graph(QStringLiteral("2*x"));
    TFunkTableWin& t = OpenFromMenu(F, {1.0, 1.0});
    // G in the middle stays unchecked, so the stored marks have to name the graphs and cannot be a
    // mere count from the top.
    t.FunkLB->item(2)->setCheckState(Qt::Checked);
    SetRange(t, QStringLiteral("-1"), QStringLiteral("1"), QStringLiteral("pi/8"));
    t.setGeometry(60, 70, 330, 390);
    const QRect placed = t.geometry();
    // The numbers are kept instead of the pointers, because the objects go with the drawing; after
    // loading, the same numbers find their successors.
    const int f = F->GeoNum(), h = H->GeoNum();
    ASSERT_EQ(window->DoSaveGeoFile(Path(QStringLiteral("table.geo"))), 0);

    // The change is marked as done with, so that a new drawing can be started without a message,
    // for none is announced here.
    D().IsDirty = false;
    window->Neu1Click();
    QApplication::processEvents();
    EXPECT_EQ(window->FunkTabelle(), nullptr);

    window->DoLoadGeoFile(Path(QStringLiteral("table.geo")));
    TFunkTableWin* back = window->FunkTabelle();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->Edit1->text(), QStringLiteral("-1"));
    EXPECT_EQ(back->Edit2->text(), QStringLiteral("1"));
    // The step comes back as the term that was typed and not as its value 0.3927, so the text
    // itself is what the file keeps.
    EXPECT_EQ(back->Edit3->text(), QStringLiteral("pi/8"));
    EXPECT_EQ(back->CheckedNumbers(), (std::vector<int>{f, h}));
    EXPECT_EQ(back->geometry(), placed);
    EXPECT_EQ(back->Model().columnCount(), 3);
    // Two divided by pi/8 is about 5.09, rounded 5; the starting value and the header add two,
    // which makes seven rows.
    EXPECT_EQ(back->Model().rowCount(), Round(2.0 / (M_PI / 8)) + 2);

    // Graphs taken from the drawing leave the list at the next activation; without a checked
    // one the table closes.
    TGFunktion* F2 = static_cast<TGFunktion*>(D().GetValidObj(f));
    TGFunktion* H2 = static_cast<TGFunktion*>(D().GetValidObj(h));
    ASSERT_NE(F2, nullptr);
    D().InvalidateObject(H2);
    // Invalidating alone does not reach the window in this test; the activation event makes it
    // compare its list with the drawing. Events are then processed before the window is asked for
    // again, in case it closes only from the event loop.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(back, &activate);
    QApplication::processEvents();
    // F is still checked, so it has to be the same window with two graphs listed. Once F goes as
    // well, G is left but unchecked, and that does not keep the table open.
    ASSERT_EQ(window->FunkTabelle(), back);
    EXPECT_EQ(back->FunkLB->count(), 2);
    EXPECT_EQ(back->CheckedNumbers(), std::vector<int>{f});
    D().InvalidateObject(F2);
    QApplication::sendEvent(back, &activate);
    QApplication::processEvents();
    EXPECT_EQ(window->FunkTabelle(), nullptr);
    (void)G;
}

// An Intergeo archive keeps the drawing file in its private entry, value table included: opening
// the archive brings the table back as opening the drawing file does.
TEST_F(FunkTable, ComesBackFromTheDrawingInAnIntergeoArchive)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    TFunkTableWin& t = OpenFromMenu(F, {1.0, 1.0});
    SetRange(t, QStringLiteral("-2"), QStringLiteral("2"), QStringLiteral("1"));
    const QString geo = Path(QStringLiteral("tabelle.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(geo), 0);
    // The saved file is read into a list of its own, apart from the drawing in the window. The
    // table's data come out through a second pointer, and both are handed on to the archive
    // writer.
    std::unique_ptr<TGeoObjListe> read = std::make_unique<TGeoObjListe>(nullptr, nullptr, D().WindowRect());
    std::unique_ptr<TValTabData> table;
    ASSERT_EQ(ReadGeoFile(geo, read, table), 0);
    ASSERT_NE(table, nullptr);
    // Makes sure the state is there and visible before it goes into the archive; otherwise a table
    // missing at the end could not be blamed on the archive.
    ASSERT_TRUE(table->vis);
    const QString archive = Path(QStringLiteral("tabelle.i2g"));
    QStringList leftOut;
    ASSERT_EQ(SaveI2GFile(archive, *read, table.get(), QByteArray(), leftOut), i2gWritten);

    // The window must start without a table, or the one found after opening the archive could be
    // the old one.
    D().IsDirty = false;
    window->Neu1Click();
    QApplication::processEvents();
    ASSERT_EQ(window->FunkTabelle(), nullptr);
    window->DoLoadGeoFile(archive);
    TFunkTableWin* back = window->FunkTabelle();
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(back->Edit1->text(), QStringLiteral("-2"));
    EXPECT_EQ(back->Model().rowCount(), 5 + 1);
}

// A drag changes the graphs step by step: the open table shows each step's values, not those of
// the drawing before the drag (a graph through the hexagon's perimeter, one through P1's x).
TEST_F(FunkTable, FollowsEveryStepOfADragAndKeepsTheLastAfterTheRelease)
{
    // The empty term uses the graph that the fixture already has; the other one adds a graph which
    // depends directly on the x of the dragged point.
    for (const char* term : {"", "x(P1)*x"}) {
        SCOPED_TRACE(term);
        window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/repro/valtab-follows-drag.geo"));
        TFunkTableWin* t = window->FunkTabelle();
        ASSERT_NE(t, nullptr);
        ASSERT_TRUE(t->isVisible());
        TGFunktion* F = static_cast<TGFunktion*>(D().GetGeoObjByName(QStringLiteral("Fn1")));
        ASSERT_NE(F, nullptr);
        if (*term) {
            F = Graph(QString::fromUtf8(term));
            window->UpdateValueTable();
            t->FunkLB->item(t->FunkLB->count() - 1)->setCheckState(Qt::Checked);
        }
        // The graph under test is in the last column in both rounds, since an added graph is
        // appended to the list and checked there.
        const int column = t->Model().columnCount() - 1;
        ASSERT_EQ(t->Model().CellText(0, column), QStringLiteral(" ") + F->Name() + QStringLiteral("(x)"));
        ASSERT_DOUBLE_EQ(t->Model().XOfRow(1), -12.0);
        // The value the graph gives at x = -12 now, and the one the table shows for it.
        auto graphValue = [&] {
            double y = 0.0;
            EXPECT_TRUE(F->GetFunctionValue(-12.0, y));
            return y;
        };
        // Asks the main window for the table at every call, so a window closed or replaced during
        // the drag would not go unnoticed.
        auto shown = [&] { return NumberIn(window->FunkTabelle()->Model().CellText(1, column)); };
        const double before = graphValue();
        // The cell holds a rounded number, hence the tolerance; the drag changes the value by far
        // more than that.
        EXPECT_NEAR(shown(), before, 1e-3);

        const TGeoObj* P1 = D().GetGeoObjByName(QStringLiteral("P1"));
        ASSERT_NE(P1, nullptr);
        const World from = At(P1), to = {from.x - 3.0, from.y - 1.5};
        Send(QEvent::MouseMove, Pixel(from), Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, Pixel(from), Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 4; ++i) {
            Send(QEvent::MouseMove, Pixel(Along(from, to, i / 4.0)), Qt::NoButton, Qt::LeftButton);
            // Compared right after the mouse move, with no events processed in between: the table
            // has to be refreshed within the handling of the move, not later from the event loop.
            EXPECT_NEAR(shown(), graphValue(), 1e-3) << "step " << i;
        }
        Send(QEvent::MouseButtonRelease, Pixel(to), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        ASSERT_EQ(window->FunkTabelle(), t);
        // The drag changed the graph: the table followed it.
        EXPECT_GT(std::fabs(graphValue() - before), 1.0);
        EXPECT_NEAR(shown(), graphValue(), 1e-3);
        // The next round loads the drawing again and announces no question about unsaved changes.
        D().IsDirty = false;
    }
}

// A drag step and the open value table's refresh after it are one action and spend one budget:
// graphs that move with A fill about half of it, a table of one of them another half on its own.
// Within the step the table gets what the step left: its last rows show no value, and the status
// line names the graph.
TEST_F(FunkTable, ADragStepAndTheTablesRefreshShareOneBudget)
{
    // The drawing's budget, of whichever drawing is open.
    auto work = [this]() -> const TermWorkBudget& { return D().Terms().WorkBudget(); };
    // Set anew by each open, because loading a drawing replaces its objects and a pointer from the
    // one before would dangle.
    const TGeoObj* A = nullptr;
    // Loads a drawing with the given number of slow graphs and presses the button on A, so every
    // open leaves a drag under way. It has to be followed by step and finally by release.
    auto open = [&](int graphs) {
        const QString file = Path(QStringLiteral("graphs-%1.geo").arg(graphs));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(test::SlowGraphsDrawing(graphs, 2048, QStringLiteral("+x(A)"), test::NumberAndPoint()));
        f.close();
        window->DoLoadGeoFile(file);
        QApplication::processEvents();
        ASSERT_EQ(MessageTexts(), QStringList{});
        A = D().GetGeoObjByName(QStringLiteral("A"));
        ASSERT_NE(A, nullptr);
        Send(QEvent::MouseMove, Pixel(At(A)), Qt::NoButton, Qt::NoButton);
        Send(QEvent::MouseButtonPress, Pixel(At(A)), Qt::LeftButton, Qt::LeftButton);
    };
    // The units of one drag step of A by dx.
    auto step = [&](double dx) {
        // The counter runs on across actions, so only the difference belongs to this step. With a
        // table open, the difference includes the refresh that follows the move.
        const std::int64_t before = work().charged;
        Send(QEvent::MouseMove, Pixel({A->X + dx, A->Y}), Qt::NoButton, Qt::LeftButton);
        return work().charged - before;
    };
    auto release = [&] {
        Send(QEvent::MouseButtonRelease, Pixel(At(A)), Qt::LeftButton, Qt::NoButton);
        QApplication::processEvents();
        D().IsDirty = false;
    };
    open(1);
    const std::int64_t perGraph = step(0.5);
    release();
    ASSERT_GT(perGraph, 0);
    // Sized from a measured graph and not from a fixed number: if one graph took a tenth of the
    // budget, five would fill half of it. The division rounds down, so the graphs stay within
    // their half.
    const int graphs = int(MaxUpdateUnits / 2 / perGraph);
    ASSERT_GE(graphs, 2);
    open(graphs);

    auto* g1 = static_cast<TGFunktion*>(D().GetGeoObjByName(QStringLiteral("g1")));
    ASSERT_NE(g1, nullptr);
    window->ValueTableCommand(*g1);
    TFunkTableWin* t = window->FunkTabelle();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->isVisible());
    // The units of one value, and a range whose values spend 0.6 of a budget.
    auto refresh = [&](int rows) {
        t->Edit1->setText(QStringLiteral("-5"));
        // A hundred rows run from -5 to -4.01. Two decimals are enough to write each bound
        // exactly, so the number of rows comes out as asked.
        t->Edit2->setText(QString::number(-5 + 0.01 * (rows - 1), 'f', 2));
        t->Edit3->setText(QStringLiteral("0.01"));
        const std::int64_t units = work().charged, values = work().evaluated;
        EXPECT_TRUE(t->RefreshTable());
        EXPECT_EQ(t->Model().rowCount(), rows + 1);
        // Units spent and values computed by this refresh alone; their quotient is the price of
        // one value.
        return std::pair{work().charged - units, work().evaluated - values};
    };
    // A short table gives the price per value first. From it follows the number of rows that
    // spends six tenths of a budget, which must also stay under the row limit for one graph.
    const auto [someUnits, someValues] = refresh(100);
    ASSERT_GT(someValues, 0);
    const int rows = int(MaxUpdateUnits * 6 / 10 / (someUnits / someValues));
    ASSERT_LE(rows, MaxValueRowsFor(1));
    const std::int64_t tableUnits = refresh(rows).first;
    const QString last = t->Model().CellText(rows, 1);
    // The premise: on its own the table is whole and spends more than half a budget; so do the graphs.
    ASSERT_NE(last, QString::fromUtf16(TFunkTableModel::NoValue));
    ASSERT_GT(tableUnits, MaxUpdateUnits / 2);

    // The graphs take about half of the budget and the table would need 0.6 of another, together
    // about 1.1. With one shared budget the table runs dry near its end; with two it would be
    // filled completely.
    const std::int64_t stepUnits = step(0.5);
    // The excess allowed is the price of one value, for a value begun within the budget may end
    // just beyond it.
    EXPECT_LE(stepUnits, MaxUpdateUnits + someUnits / someValues) << "the drag step and the table's refresh each spent a budget";
    // The lower bound keeps the test from passing when the graphs are left out of the step and
    // only the table spends units.
    EXPECT_GT(stepUnits, perGraph * graphs * 3 / 4) << "the graphs were not computed";
    EXPECT_EQ(t->Model().CellText(rows, 1), QString::fromUtf16(TFunkTableModel::NoValue));
    // The first row still has its value, so the table was cut short and not skipped.
    EXPECT_NE(t->Model().CellText(1, 1), QString::fromUtf16(TFunkTableModel::NoValue));
    EXPECT_TRUE(window->StatusText(1).contains(QStringLiteral(": g1 "))) << window->StatusText(1).toStdString();
    release();
}

TEST_F(FunkTable, ErasingTheOnlyCheckedGraphClosesTheTable)
{
    TGFunktion* F = Graph(QStringLiteral("x^2"));
    TGFunktion* G = Graph(QStringLiteral("x+5"));
    OpenFromMenu(F, {1.0, 1.0});
    // Taken before the erasing, since afterwards the objects are looked up by number and the old
    // pointers are no longer used.
    const int f = F->GeoNum(), g = G->GeoNum();
    Tool(CMD_ERASE_OBJECT);
    // At x = 1 the two graphs lie at 1 and 6, so the click can hit only the checked one. The other
    // stays in the drawing, and the table closes all the same.
    Click({1.0, 1.0});
    QApplication::processEvents();
    ASSERT_EQ(D().GetValidObj(f), nullptr);
    EXPECT_EQ(window->FunkTabelle(), nullptr);
    EXPECT_NE(D().GetValidObj(g), nullptr);
}

// ===================================================================== correctness check

class ConfigOKCheck : public ByMouseTest {
protected:
    // Runs command 1351 with the dialog driven by drive; the dialog's result.
    int Configure(const std::function<void(TConfigOKCheckDlg&)>& drive)
    {
        // Stays -1 if the command never runs the dialog, which no real dialog result equals; a
        // command that does nothing is thus told apart from a cancelled one.
        int result = -1;
        window->RunToolDialog = [&](QDialog& dialog) {
            auto* dlg = dynamic_cast<TConfigOKCheckDlg*>(&dialog);
            EXPECT_NE(dlg, nullptr);
            if (!dlg)
                return int(QDialog::Rejected);
            // Shown without a modal loop: drive works on an open dialog, so a test can see from
            // isVisible whether OK was refused. The result is read here, while the dialog still
            // exists.
            dlg->show();
            drive(*dlg);
            dlg->hide();
            result = dlg->result();
            return result;
        };
        window->RunMenuCommand(1351);
        // The function refers to local variables of this call and must not be left behind in the
        // window.
        window->RunToolDialog = nullptr;
        return result;
    }
    // Leaving the field is what builds the list of variables. As setting the text moves no focus,
    // the exit handler is called directly.
    static void Type(TConfigOKCheckDlg& dlg, const QString& condition)
    {
        dlg.Ed_Term->SetPlainText(condition);
        dlg.Ed_TermExit();
    }
    // The type of a variable is chosen in the combo box that sits in the second column of its row;
    // rows count from 0 in the order of the variables.
    static void Choose(TConfigOKCheckDlg& dlg, int row, const QString& type)
    {
        auto* chooser = qobject_cast<QComboBox*>(dlg.VLEditor->cellWidget(row, 1));
        ASSERT_NE(chooser, nullptr);
        chooser->setCurrentText(type);
    }
};

TEST_F(ConfigOKCheck, ConfiguredCheckAndLinksReachTheDrawingAndTheFileAndAnEmptyOneRemovesThem)
{
    // Saving and loading give the drawing a place on disk. The link typed below starts with two
    // backslashes and is looked up in that folder, as the message with the full path shows.
    const QString file = Path(QStringLiteral("aufgabe1.geo"));
    ASSERT_EQ(window->DoSaveGeoFile(file), 0);
    window->DoLoadGeoFile(file);
    const QString condition = QStringLiteral("incid(@1,@3)");
    const int result = Configure([&](TConfigOKCheckDlg& dlg) {
        EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Korrektheits-Prüfung konfigurieren"));
        Type(dlg, condition);
        EXPECT_EQ(dlg.VariableLines(), (QStringList{QStringLiteral("@1=Punkt"), QStringLiteral("@3=Punkt")}));
        // Row 1 belongs to @3 at this moment. When the longer condition brings in @2, that row
        // moves down, and the circle has to go with the variable and not stay with the row.
        Choose(dlg, 1, QStringLiteral("Kreis"));
        Type(dlg, QStringLiteral("incid(@1,@3) and incid(@2,@3)"));
        EXPECT_EQ(dlg.VariableLines(), (QStringList{QStringLiteral("@1=Punkt"), QStringLiteral("@2=Punkt"),
                                                    QStringLiteral("@3=Kreis")}));
        dlg.Ed_Hint->setText(QStringLiteral("Ein Tipp"));
        // A link to a drawing not made yet is kept after Yes, as typed.
        dlg.Ed_LinkSuccess->setText(QStringLiteral("\\\\aufgabe2.geo"));
        ui.ExpectMessage(ModalResult::Yes);
        dlg.OKBtnClick();
        EXPECT_TRUE(MessageTexts().last().contains(Path(QStringLiteral("aufgabe2.geo"))))
            << MessageTexts().join(QStringLiteral("|")).toStdString();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    const auto* check = dynamic_cast<const TGCheckControl*>(D().CheckControl());
    ASSERT_NE(check, nullptr);
    // Compared without blanks and case, because the check prints its term in its own form and not
    // as it was typed.
    EXPECT_EQ(check->VTermStr().remove(QLatin1Char(' ')).toLower(), QStringLiteral("incid(@1,@3)andincid(@2,@3)"));
    EXPECT_EQ(check->VarLines(), (QStringList{QStringLiteral("@1=Punkt"), QStringLiteral("@2=Punkt"),
                                              QStringLiteral("@3=Kreis")}));
    EXPECT_EQ(check->VHint(), QStringLiteral("Ein Tipp"));
    EXPECT_EQ(D().LinkForward, QStringLiteral("\\\\aufgabe2.geo"));
    // Only the link for success was filled in, so the other one has to stay empty.
    EXPECT_TRUE(D().LinkBack.isEmpty());

    // Saved a second time, now with check and links; starting a new drawing in between makes sure
    // that what is read next comes from the file.
    ASSERT_EQ(window->DoSaveGeoFile(file), 0);
    D().IsDirty = false;
    window->Neu1Click();
    window->DoLoadGeoFile(file);
    const auto* reread = dynamic_cast<const TGCheckControl*>(D().CheckControl());
    ASSERT_NE(reread, nullptr);
    EXPECT_EQ(reread->VarLines(), (QStringList{QStringLiteral("@1=Punkt"), QStringLiteral("@2=Punkt"),
                                               QStringLiteral("@3=Kreis")}));
    EXPECT_EQ(reread->VHint(), QStringLiteral("Ein Tipp"));
    EXPECT_EQ(D().LinkForward, QStringLiteral("\\\\aufgabe2.geo"));

    // The dialog shows what the drawing holds; emptied and confirmed, check and links go.
    Configure([&](TConfigOKCheckDlg& dlg) {
        // The condition as the check prints it (its argument separator may be ";").
        EXPECT_EQ(dlg.Condition().remove(QLatin1Char(' ')).replace(QLatin1Char(';'), QLatin1Char(',')).toLower(),
                  QStringLiteral("incid(@1,@3)andincid(@2,@3)"));
        EXPECT_EQ(dlg.VLEditor->rowCount(), 3);
        EXPECT_EQ(dlg.Ed_LinkSuccess->text(), QStringLiteral("\\\\aufgabe2.geo"));
        dlg.Ed_Term->SetPlainText(QString());
        // With the condition emptied, OK asks before it removes anything. The first answer keeps
        // all as it was, the second goes through, and each box needs its own announcement.
        ui.ExpectMessage(ModalResult::No);
        dlg.OKBtnClick();
        EXPECT_TRUE(dlg.isVisible());   // No leaves it open
        ui.ExpectMessage(ModalResult::Yes);
        dlg.OKBtnClick();
    });
    EXPECT_EQ(D().CheckControl(), nullptr);
    EXPECT_TRUE(D().LinkForward.isEmpty());
    EXPECT_TRUE(D().LinkBack.isEmpty());
}

TEST_F(ConfigOKCheck, RefusedInputKeepsTheDialogOpenAtTheFieldToMend)
{
    const int result = Configure([&](TConfigOKCheckDlg& dlg) {
        // An "@" without its digit.
        ui.ExpectMessage(ModalResult::OK);
        Type(dlg, QStringLiteral("@1=@2@"));
        EXPECT_TRUE(MessageTexts().last().startsWith(QStringLiteral("Der Term enthält mindestens eine ungültige")));
        // A refused condition gives no rows at all, not even for @1 and @2, which are well formed.
        EXPECT_EQ(dlg.VLEditor->rowCount(), 0);
        // A condition that does not compile: the box shows the check's message.
        Type(dlg, QStringLiteral("incid(@1,@2"));
        ui.ExpectMessage(ModalResult::OK);
        dlg.OKBtnClick();
        EXPECT_TRUE(dlg.isVisible());
        // A refused failure link: no further box, the dialog stays.
        Type(dlg, QStringLiteral("incid(@1,@2)"));
        dlg.Ed_LinkFail->setText(QStringLiteral("/weiter/fehlt.geo"));
        ui.ExpectMessage(ModalResult::No);
        dlg.OKBtnClick();
        EXPECT_TRUE(dlg.isVisible());
        // The answer No must not have set a result: a dialog that stays open still counts as
        // rejected.
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
        int code = 0;
        ui.ExpectMessage(ModalResult::No);
        // Called directly to see the code that tells OK which field to go back to; the question
        // about the missing drawing comes up again and needs its own answer.
        EXPECT_FALSE(dlg.CheckLinks(code));
        EXPECT_EQ(code, 12);
        dlg.CancelBtn->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    // None of the refused attempts may have left a part of its input in the drawing.
    EXPECT_EQ(D().CheckControl(), nullptr);
}

// ===================================================================== construction text

class ConstrText : public ByMouseTest {};

TEST_F(ConstrText, ShowsHiddenAndInvalidObjectsAndLetsTheChosenOneBlinkUntilClosed)
{
    // One point for each case the text tells apart: visible, hidden, and valid or not. The root of
    // -1 has no value, so the third point is invalid although it is meant to be shown.
    auto visible = std::make_unique<TGPoint>();
    visible->InitAtWorld(&D(), 1.0, 1.0, true);
    TGeoObj* A = D().InsertObject(std::move(visible));
    auto hidden = std::make_unique<TGPoint>();
    hidden->InitAtWorld(&D(), 2.0, 1.0, false);
    TGeoObj* B = D().InsertObject(std::move(hidden));
    auto broken = std::make_unique<TGXPoint>();
    broken->Init(&D(), QStringLiteral("sqrt(-1)"), QStringLiteral("0"), true);
    TGeoObj* C = D().InsertObject(std::move(broken));
    D().UpdateAllObjects();
    // Premises of the test: without them the brackets looked for below would have no cause.
    ASSERT_FALSE(C->DataValid());
    ASSERT_FALSE(B->IsVisible());

    // The expectations sit inside the function, so if the command never called it the test would
    // pass without checking anything; this flag rules that out.
    bool ran = false;
    window->RunToolDialog = [&](QDialog& dialog) {
        auto* win = dynamic_cast<TConstrTextWin*>(&dialog);
        EXPECT_NE(win, nullptr);
        if (!win)
            return int(QDialog::Rejected);
        ran = true;
        win->show();
        EXPECT_EQ(win->windowTitle(), QStringLiteral("Konstruktionsbeschreibung"));
        const QStringList& lines = win->Lines();
        // The coordinate system gives no line; the three points one each, in order.
        EXPECT_EQ(lines.size(), 3);
        EXPECT_EQ(win->Edit().Core().LineCount(), lines.size());
        const auto lineOf = [&](int i) { return win->Edit().Core().GetPlainASCIITextLine(i); };
        // The marks tell the state: three blanks before a visible object, round brackets about a
        // hidden one, double braces about an invalid one.
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("   ")) && !lineOf(0).contains(QLatin1Char('(')));
        EXPECT_TRUE(lineOf(1).trimmed().startsWith(QStringLiteral("(")) && lineOf(1).trimmed().endsWith(QLatin1Char(')')));
        EXPECT_TRUE(lineOf(2).trimmed().startsWith(QStringLiteral("{{")) && lineOf(2).trimmed().endsWith(QStringLiteral("}}")));
        EXPECT_TRUE(B->IsVisible());   // shown for the moment

        // A double click on the hidden point's line: the caret goes there, it blinks.
        TFormatEdit& edit = win->Edit();
        // Moves the caret to the hidden point's line only to learn where that line lies in pixels;
        // the mouse events then go to the middle of the caret.
        edit.WriteActCursorPos(TPoint(2, 1));
        const TRect caret = edit.Core().CaretRect();
        const QPoint at((caret.Left + caret.Right) / 2, (caret.Top + caret.Bottom) / 2);
        // The four events in the order in which Qt delivers a double click. On a release the
        // button is no longer among those held, so the set is empty there.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                  QEvent::MouseButtonRelease}) {
            const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
            QMouseEvent e(type, QPointF(at), edit.viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                          Qt::NoModifier);
            QApplication::sendEvent(edit.viewport(), &e);
        }
        QApplication::processEvents();
        EXPECT_EQ(win->GO(), B);
        EXPECT_TRUE(B->IsBlinking());
        EXPECT_EQ(edit.ActCursorPos().y, 1);
        EXPECT_FALSE(edit.Core().HasSelection());   // a hidden object's line is not selected

        // One wheel notch up: the visible point's line is selected and it blinks instead.
        QWheelEvent wheel(QPointF(at), edit.viewport()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(edit.viewport(), &wheel);
        QApplication::processEvents();
        EXPECT_FALSE(B->IsBlinking());
        EXPECT_EQ(win->GO(), A);
        EXPECT_TRUE(A->IsBlinking());
        EXPECT_TRUE(edit.Core().HasSelection());
        EXPECT_EQ(edit.ActSelection().Start.y, 0);
        EXPECT_EQ(edit.ActSelection().Ende.y, 0);
        // Esc ends the blinking and the selection, but not the window.
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&edit, &esc);
        EXPECT_FALSE(A->IsBlinking());
        EXPECT_TRUE(win->isVisible());
        // Selects the hidden point again, so that the window closes while it blinks; closing has
        // to end the blinking and hide the point in one go.
        edit.WriteActCursorPos(TPoint(1, 1));
        win->WMSelectLine();
        EXPECT_TRUE(B->IsBlinking());
        win->close();
        return int(QDialog::Accepted);
    };
    window->RunMenuCommand(92);
    EXPECT_TRUE(ran);
    EXPECT_FALSE(B->IsVisible());   // put away again
    EXPECT_FALSE(B->IsBlinking());
    // Closing hides only what was hidden before; the visible point must not be swept along.
    EXPECT_TRUE(A->IsVisible());
}

// A drawing made without a coordinate system: its construction begins with its first object.
TEST_F(ConstrText, ADrawingWithoutACoordinateSystemShowsItsFirstObjects)
{
    window->DoLoadGeoFile(test::FixturesDir() + QStringLiteral("/golden/locus_drawing.geo"));
    // The fixture serves its purpose only if the first object is not the origin; text that skipped
    // a fixed number of places would then lose real objects.
    ASSERT_FALSE(D().Items(0)->IsA<TGOrigin>());
    // The expected number is counted from the drawing itself: each object up to the last valid
    // index that is no text and has a description gives one line.
    int withInfo = 0;
    for (int i = 0; i <= D().LastValidObjIndex; ++i)
        withInfo += !D().Items(i)->IsA<TGTextObj>() && !D().Items(i)->GetInfo().isEmpty();
    TConstrTextWin& win = window->ConstrTextWin();
    win.GetTextFromDrawing(D());
    EXPECT_EQ(win.Lines().size(), withInfo);
    ASSERT_FALSE(win.Lines().isEmpty());
    EXPECT_TRUE(win.Lines()[0].contains(QStringLiteral("P<sub>1</sub>"))) << win.Lines()[0].toStdString();
    // Called directly, since the window was only filled here and never shown or closed.
    win.FormHide();
}

TEST_F(ConstrText, NameTextsAreLeftOutByTheSettingAndCommentsAlways)
{
    auto P = std::make_unique<TGPoint>();
    P->InitAtWorld(&D(), 1.0, 1.0, true);
    TGeoObj* A = D().InsertObject(std::move(P));
    A->WriteShowNameInNameObj(true);
    TGeoObj* label = nullptr;
    ASSERT_TRUE(A->HasNameObj(label));
    // Both texts have a description of their own, so when one is missing below it was left out on
    // purpose and not for being empty.
    ASSERT_FALSE(label->GetInfo().isEmpty());
    auto box = std::make_unique<TGComment>();
    box->Init(&D(), 0, TPoint{40, 500});
    TGeoObj* T = D().InsertObject(std::move(box));
    static_cast<TGTextObj*>(T)->GetDataFrom(QStringLiteral("Hallo Welt"), TPoint{200, 40});
    ASSERT_FALSE(T->GetInfo().isEmpty());
    // With the setting on, only the point is left; with it off, its name text makes the second
    // line. The comment appears in neither case.
    for (bool noNames : {true, false}) {
        Settings().NoNamesInConstrText = noNames;
        TConstrTextWin& win = window->ConstrTextWin();
        win.GetTextFromDrawing(D());
        EXPECT_EQ(win.Lines().size(), noNames ? 1 : 2) << noNames;
        EXPECT_FALSE(win.Lines().join(QString()).contains(QStringLiteral("Hallo Welt"))) << noNames;
        win.FormHide();
    }
}

// ===================================================================== animation parameters

class AniParams : public ByMouseTest {
protected:
    int Run(const std::function<void(TAniParamsWin&)>& drive)
    {
        int result = -1;
        window->RunToolDialog = [&](QDialog& dialog) {
            auto* win = dynamic_cast<TAniParamsWin*>(&dialog);
            EXPECT_NE(win, nullptr);
            if (!win)
                return int(QDialog::Rejected);
            // Reset before the test acts, so that an accepted result can only come from what drive
            // does.
            win->setResult(QDialog::Rejected);
            win->show();
            drive(*win);
            result = win->result();
            return result;
        };
        window->RunMenuCommand(CMD_ANI_OPTIONS);
        window->RunToolDialog = nullptr;
        return result;
    }
};

TEST_F(AniParams, SliderKeepsItsValueAndBoundPointShowsItsRangeOnly)
{
    // Nothing to drive an animation yet.
    ui.ExpectMessage(ModalResult::OK);
    window->RunMenuCommand(CMD_ANI_OPTIONS);
    EXPECT_TRUE(MessageTexts().last().startsWith(QStringLiteral("Animationen können nur durch bestimmte Objekte")));

    auto number = std::make_unique<TGNumberObj>();
    // The slider runs from -3 to 5 and stands at 4. The value lies away from both bounds, so a
    // window that wrote a bound into it would be noticed at the end.
    number->Init(&D(), 250, -3.0, 4.0, 5.0, true);
    auto* N = static_cast<TGNumberObj*>(D().InsertObject(std::move(number)));
    auto s1 = std::make_unique<TGPoint>();
    s1->InitAtWorld(&D(), -4.0, 2.0, true);
    TGeoObj* S1 = D().InsertObject(std::move(s1));
    auto s2 = std::make_unique<TGPoint>();
    s2->InitAtWorld(&D(), 2.0, 2.0, true);
    TGeoObj* S2 = D().InsertObject(std::move(s2));
    TGeoObj* s = D().InsertObject(NewGeoObj<TGShortLine>(&D(), S1, S2, true));
    auto q = std::make_unique<TGPoint>();
    q->InitAtWorld(&D(), -1.0, 2.0, true);
    TGeoObj* Q = D().InsertObject(std::move(q));
    // Being made a child of the segment does not yet settle where on it the point lies. Dragging
    // it to the pixel where it already stands does this without moving it visibly.
    Q->BecomesChildOf(s);
    const QPoint onLine = Pixel(World{-1.0, 2.0});
    D().FillDragList(Q);
    D().DragObjects(onLine.x(), onLine.y(), false);
    D().ResetDragList(true);
    // Premise: only as a bound point can Q drive an animation and be offered in the list.
    ASSERT_TRUE(static_cast<TGParentObj*>(Q)->CanControlAnimation());

    const int result = Run([&](TAniParamsWin& win) {
        EXPECT_EQ(win.windowTitle(), QStringLiteral("Animations-Parameter"));
        // The slider and the bound point; the two free end points of the segment are not offered.
        // With no source chosen yet, OK and the step field are locked.
        ASSERT_EQ(win.ComboBox1->count(), 2);
        EXPECT_EQ(win.ComboBox1->currentIndex(), -1);
        EXPECT_FALSE(win.OkayBtn->isEnabled());
        EXPECT_FALSE(win.FloatEdit2->isEnabled());

        win.ComboBox1->setCurrentIndex(win.ComboBox1->findData(Q->GeoNum()));
        // Setting the index from code does not count as the user's choice here, so the handler for
        // the selection is called as well.
        win.ComboBox1Select();
        // The range of a bound point follows from its line, so its bounds can be read but not
        // changed; only the step is open to the user.
        EXPECT_FALSE(win.FloatEdit1->isEnabled());
        EXPECT_FALSE(win.FloatEdit3->isEnabled());
        EXPECT_TRUE(win.FloatEdit2->isEnabled());

        win.ComboBox1->setCurrentIndex(win.ComboBox1->findData(N->GeoNum()));
        win.ComboBox1Select();
        EXPECT_TRUE(win.FloatEdit1->isEnabled() && win.FloatEdit3->isEnabled() && win.OkayBtn->isEnabled());
        EXPECT_EQ(win.FloatEdit1->Value(), -3.0);
        EXPECT_EQ(win.FloatEdit3->Value(), 5.0);
        // The bounds stay in order; a step of 0 becomes the default step.
        win.FloatEdit2->SetValue(0.0);
        win.FloatEdit2Exit();
        EXPECT_EQ(win.FloatEdit2->Value(), DefAniStep);
        win.FloatEdit2->SetValue(0.5);
        win.FloatEdit1->SetValue(3.0);
        win.FloatEdit3->SetValue(1.0);
        win.FloatEdit3Exit();
        // The lower bound of 3 lies above the upper bound of 1 and is moved to one step below it:
        // 1 - 0.5 = 0.5.
        EXPECT_EQ(win.FloatEdit1->Value(), 0.5);
        // Puts the proper range back before OK, with a step of 0 again, so that the default step
        // has to reach the slider too.
        win.FloatEdit1->SetValue(-3.0);
        win.FloatEdit3->SetValue(5.0);
        win.FloatEdit2->SetValue(0.0);
        win.FloatEdit2Exit();
        win.OkayBtnClick();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(D().AnimationSource(), N);
    // Choosing the slider as source and confirming its range leaves the value at 4, where it stood
    // before.
    EXPECT_EQ(N->AniValue(), 4.0);
    EXPECT_EQ(N->AniMinValue(), -3.0);
    EXPECT_EQ(N->AniMaxValue(), 5.0);
    EXPECT_EQ(N->AniStep(), DefAniStep);

    // The current source is chosen when the window opens again.
    Run([&](TAniParamsWin& win) {
        EXPECT_EQ(win.ComboBox1->currentIndex(), win.ComboBox1->findData(N->GeoNum()));
        win.CancelBtn->click();
    });
}

// While the window is open the status bar asks for the source; once it is closed, with Okay or
// Cancel, the drag mode's prompt stands there again.
TEST_F(AniParams, AfterTheWindowTheStatusBarShowsTheDragModesPrompt)
{
    auto number = std::make_unique<TGNumberObj>();
    number->Init(&D(), 250, -3.0, 4.0, 5.0, true);
    auto* N = static_cast<TGNumberObj*>(D().InsertObject(std::move(number)));
    // Joins the texts of all labels in the status bar, so the checks do not depend on which of
    // them shows the prompt.
    const auto statusText = [this] {
        QStringList texts;
        for (const QLabel* label : window->statusBar()->findChildren<QLabel*>())
            texts << label->text();
        return texts.join(QLatin1Char('|'));
    };
    // Both ways of closing are tried, because each one has to bring the prompt back.
    for (const bool okay : {true, false}) {
        SCOPED_TRACE(okay ? "Okay" : "Abbrechen");
        Run([&](TAniParamsWin& win) {
            // Looked at inside the function, since the prompt for the source stands there only
            // while the window is open.
            EXPECT_EQ(window->LastHintTextNum(), 74);
            EXPECT_TRUE(statusText().contains(HintText(74, 1, 0))) << statusText().toStdString();
            win.ComboBox1->setCurrentIndex(win.ComboBox1->findData(N->GeoNum()));
            win.ComboBox1Select();
            okay ? win.OkayBtnClick() : win.CancelBtn->click();
        });
        EXPECT_EQ(window->LastHintTextNum(), 0);
        EXPECT_FALSE(statusText().contains(HintText(74, 1, 0))) << statusText().toStdString();
        EXPECT_TRUE(statusText().contains(HintText(0, 1, 0))) << statusText().toStdString();
    }
}

} // namespace mainwintest
