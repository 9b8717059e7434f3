// The value table and the construction text against baselines measured in the same run. Refreshing
// a table of 5 graphs by 10,000 rows (the range read, every value computed, the grid reset and laid
// out) is compared with the 50,000 graph evaluations alone; filling the construction text of a
// drawing of 2,000 points (info texts, line forms, the edit's text) with setting the same lines
// into a bare formatted-text edit. Repaints are processed at once in both.
#include "BenchScene.h"

#include "constructions/GFunktion.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/FormatEdit.h"
#include "dialogs/FunkTableWin.h"
#include "mainwin/shared/EngineStartup.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "primitives/GPoint.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>

#include <memory>
#include <vector>

using namespace planora;

namespace {

// The table's range 0 to Rows - 1 in steps of 1 gives exactly this many rows.
constexpr int Rows = 10000;
constexpr int Points = 2000;
// Evaluated at x = 0 to 9999. The divisor in the last term keeps it small (about 7.4 at the end),
// where exp(x) would overflow a double; 1/x has no value at x = 0.
const char* const kTerms[] = {"sin(x)", "x^2/100", "sqrt(x)", "1/x", "exp(x/5000)"};

struct Drawing : TFunkTableHost {
    QImage screen{800, 600, QImage::Format_RGB32};
    // Declared between the image and the list because the list gets the canvas as a raw pointer
    // and must be destroyed before it.
    std::unique_ptr<TPainterCanvas> canvas;
    std::unique_ptr<TGeoObjListe> list;

    Drawing()
    {
        screen.fill(Qt::white);
        canvas = std::make_unique<TPainterCanvas>(screen);
        list = std::make_unique<TGeoObjListe>(nullptr, canvas.get(), TRect{0, 0, 800, 600});
        list->InitCoordSys(400, 300, TRect{0, 0, 800, 600}, 0, false);
    }
    TGeoObjListe* TableDrawing() override { return list.get(); }
    // Nothing to do here: the fixture owns the table window, and main destroys it.
    void PostCloseValueTable() override {}
};

// Delivers what is already posted, update requests included, without waiting for new window-system
// events, so a pass pays for its own repaint and for little else.
void ProcessPosted() { QApplication::sendPostedEvents(); }

// --- value table ---

struct TableFixture {
    // Declared first and so destroyed last: the table is given this host, and the graph pointers
    // belong to its list.
    Drawing d;
    std::vector<TGFunktion*> graphs;
    std::unique_ptr<TFunkTableWin> table;

    TableFixture()
    {
        for (const char* term : kTerms)
            graphs.push_back(static_cast<TGFunktion*>(
                d.list->InsertObject(NewGeoObj<TGFunktion>(d.list.get(), QString::fromLatin1(term)))));
        table.reset(TFunkTableWin::CreateWD(nullptr, d, *graphs.front()));
        // The window is created for the first graph only; ticking every entry brings all five into
        // the table.
        for (int row = 0; row < table->FunkLB->count(); ++row)
            table->FunkLB->item(row)->setCheckState(Qt::Checked);
        table->Edit1->setText(QStringLiteral("0"));
        table->Edit2->setText(QString::number(Rows - 1));
        table->Edit3->setText(QStringLiteral("1"));
        table->show();
        // One refresh ahead of the measurement, so that the first layout of the window is not
        // timed.
        table->RefreshTable();
        ProcessPosted();
    }
};

// The fixtures hold widgets: they go before the application does (end of main).
std::unique_ptr<TableFixture> tableFixture;

TableFixture& Table()
{
    // Built on first use, so a run that filters out the table benchmarks never creates the window,
    // and repeated calls by the library find it ready.
    if (!tableFixture)
        tableFixture = std::make_unique<TableFixture>();
    return *tableFixture;
}

void BM_GraphEvaluations(benchmark::State& state)
{
    TableFixture& f = Table();
    double sum = 0.0;
    for (auto _ : state) {
        for (TGFunktion* F : f.graphs)
            for (int i = 0; i < Rows; ++i) {
                // The same x values as the table's rows, 5 x 10,000 evaluations a pass. Points
                // without a value are evaluated but not summed.
                double y = 0.0;
                if (F->GetFunctionValue(0.0 + i * 1.0, y))
                    sum += y;
            }
    }
    // Keeps the compiler from dropping the evaluations, whose results nothing else uses.
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_GraphEvaluations)->Unit(benchmark::kMillisecond);

void BM_RefreshTable(benchmark::State& state)
{
    TableFixture& f = Table();
    for (auto _ : state) {
        f.table->RefreshTable();
        ProcessPosted();
    }
    // Checked after the loop, on the last refresh. The model has one row more than Rows and one
    // column more than there are graphs, so a change to kTerms must change the 6 too.
    if (f.table->Model().rowCount() != Rows + 1 || f.table->Model().columnCount() != 6)
        state.SkipWithError("the table is not 5 graphs by 10,000 rows");
}
BENCHMARK(BM_RefreshTable)->Unit(benchmark::kMillisecond);

// --- construction text ---

struct TextFixture {
    Drawing d;
    std::unique_ptr<TConstrTextWin> win;
    std::unique_ptr<TFormatEdit> bare;
    QStringList lines;

    TextFixture()
    {
        for (int i = 0; i < Points; ++i) {
            auto P = std::make_unique<TGPoint>();
            // A grid of 40 columns and 50 rows: i = 85 gives (1.25, 0.5). The last argument is
            // false for every seventh point, beginning with the first, 286 of the 2,000.
            P->InitAtWorld(d.list.get(), (i % 40) * 0.25, (i / 40) * 0.25, i % 7 != 0);
            d.list->InsertObject(std::move(P));
        }
        win = std::make_unique<TConstrTextWin>(nullptr);
        win->resize(600, 400);
        win->show();
        win->GetTextFromDrawing(*d.list);
        // Taken from the filled window, so the bare edit is later given the very text the window
        // produced.
        lines = win->Lines();
        win->FormHide();
        bare = std::make_unique<TFormatEdit>();
        // The window's font and the same 600 x 400 size keep the two layouts comparable.
        bare->WriteDefaultFont(win->Edit().DefaultFont());
        bare->SetEditEnabled(false);
        bare->SetWordWrap(false);
        bare->resize(600, 400);
        bare->show();
        ProcessPosted();
    }
};

std::unique_ptr<TextFixture> textFixture;

TextFixture& Text()
{
    if (!textFixture)
        textFixture = std::make_unique<TextFixture>();
    return *textFixture;
}

void BM_SetTextIntoBareEdit(benchmark::State& state)
{
    TextFixture& f = Text();
    for (auto _ : state) {
        f.bare->WriteText(f.lines);
        ProcessPosted();
    }
}
BENCHMARK(BM_SetTextIntoBareEdit)->Unit(benchmark::kMillisecond);

void BM_OpenConstrText(benchmark::State& state)
{
    TextFixture& f = Text();
    for (auto _ : state) {
        f.win->GetTextFromDrawing(*f.d.list);
        ProcessPosted();
        // Hiding is kept off the clock; it puts the window back into the state the fixture left it
        // in, so each pass starts alike.
        state.PauseTiming();
        f.win->FormHide();
        state.ResumeTiming();
    }
    // Exactly one line for each point: the coordinate system's objects must add none, and the
    // points created with false must not be missing.
    if (f.win->Lines().size() != Points)
        state.SkipWithError("the text has not one line per point");
}
BENCHMARK(BM_OpenConstrText)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_GraphEvaluations");
    app.Run(report);
    report.PrintRatios();
    // Floors: the graphs' evaluations alone; the text set into the bare edit.
    report.Ratio("refreshing the table / its graph evaluations alone", "BM_RefreshTable", {"BM_GraphEvaluations"}, 2.0);
    report.Ratio("opening the construction text / setting its text into the bare edit", "BM_OpenConstrText",
                 {"BM_SetTextIntoBareEdit"}, 2.0);
    // Both pointers are globals and would otherwise be freed only after main has returned, when
    // the local app is gone. Resetting one that was never filled does nothing.
    tableFixture.reset();
    textFixture.reset();
    return report.Finish();
}
