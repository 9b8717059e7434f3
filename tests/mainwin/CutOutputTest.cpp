// What the work budget cuts is said in every kind of work: a picture, a copy and a print whose
// computation at their finer resolution needs more than one budget spend one budget for it (the
// way back to the screen's view costs next to nothing), name the objects the output lacks in a
// warning and leave the drawing as it was; an animation step names what it cut in the status line,
// as a drag step does.
#include "PrintToPdfEnv.h"

#include "dialogs/PrinterCfgDlg.h"
#include "mainwin/DrawingArea.h"
#include "mainwin/ToolPages.h"
#include "math/TermLimits.h"
#include "constructions/GIntArea.h"
#include "constructions/GLocLine.h"
#include "model/GParentObj.h"
#include "model/GeoObjListe.h"
#include "model/ModelTexts.h"
#include "platform/ResourceStrings.h"
#include "support_main/SlowGraphs.h"
#include "support_main/TestPaths.h"

#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QPrinter>
#include <QToolButton>

#include <cstdint>
#include <functional>
#include <vector>

namespace mainwintest {

namespace {

// Graphs that one update of the screen's view computes within about half the budget, and an output
// at 600 dpi (six times the screen's resolution) not within all of it.
constexpr int Graphs = 40;
constexpr int Length = planora::test::SumLengthOfUnits(4096);
constexpr int OutputDpi = 600;
// Sums and integral areas over one such graph that spend more than half an update's budget, and a
// resolution at which an output of them still fits into one.
constexpr int Sums = 34;
constexpr int Integrals = 1;
constexpr int AreasDpi = 150;
// A picture, a copy and a print of loci at this resolution.
constexpr int LociDpi = 300;

// The opening of a notice of cut objects, before the names.
QString Opening(int text) { return ResStr(text).section(QLatin1Char(':'), 0, 0); }

} // namespace

class CutOutput : public PrintToPdfTest {
protected:
    void Open(const QByteArray& drawing, bool cutOnReading)
    {
        const QString file = Path(QStringLiteral("langsam.geo"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(drawing);
        f.close();
        if (cutOnReading)
            ui.ExpectMessage(ModalResult::OK);
        window->DoLoadGeoFile(file);
        QApplication::processEvents();
        ASSERT_EQ(ui.Messages().size(), cutOnReading ? 1u : 0u) << MessageTexts().join(QLatin1Char('|')).toStdString();
        ui.Reset();
        // Every evaluation of the drawing is one of the same term, of the same units of work.
        const std::int64_t before = Evaluated();
        D().UpdateAllObjects();
        screenUnits = D().Terms().WorkBudget().spent;
        ASSERT_GT(Evaluated(), before);
        unitsPerEvaluation = screenUnits / (Evaluated() - before);
        ASSERT_GT(unitsPerEvaluation, 0);
        (void)D().Terms().TakeCutObjectNames();
    }
    TGeoObjListe& D() const { return *window->Drawing(); }
    [[nodiscard]] std::int64_t Evaluated() const { return D().Terms().WorkBudget().evaluated; }
    // The units of work that f spent, in whatever budgets it began.
    template <class F>
    std::int64_t UnitsOf(F&& f)
    {
        const std::int64_t before = Evaluated();
        f();
        return (Evaluated() - before) * unitsPerEvaluation;
    }
    [[nodiscard]] std::vector<bool> Validity() const
    {
        std::vector<bool> valid;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            valid.push_back(D().Items(i)->DataValid());
        return valid;
    }
    struct TOutput {
        const char* what;
        std::function<void()> run;   // the command, with the answer to a warning queued if one is told
    };
    // A picture, a copy and a print, as the user asks for them.
    std::vector<TOutput> Outputs(bool warned)
    {
        auto answer = [this, warned] {
            if (warned)
                ui.ExpectMessage(ModalResult::OK);
        };
        return {
            {"picture",
             [this, answer] {
                 ui.ExpectSaveFile(Path(QStringLiteral("bild.png")), 3);
                 answer();
                 window->Speichernunter1Click();
             }},
            {"copy",
             [this, answer] {
                 answer();
                 window->RunMenuCommand(201);
             }},
            {"print",
             [this, answer] {
                 answer();
                 window->SB_FilePrintClick();
             }},
        };
    }
    // One budget at most (to one evaluation's rounding).
    void ExpectOneBudget(std::int64_t units) const { EXPECT_LE(units, MaxUpdateUnits + unitsPerEvaluation); }

    std::int64_t screenUnits = 0;
    std::int64_t unitsPerEvaluation = 0;
};

TEST_F(CutOutput, APictureACopyAndAPrintNameWhatTheyLackInOneBudget)
{
    StartPrintingTo(Path(QStringLiteral("druck.pdf")));
    window->Windows().PrinterCfgDlg->Printer().setResolution(OutputDpi);
    Settings().ExportBitmapDpi = OutputDpi;
    Settings().ClipboardScaleX = 6.0;
    Open(planora::test::SlowGraphsDrawing(Graphs, Length, QString()), false);
    // The premise: the screen's update is whole and spends a fraction of the budget.
    ASSERT_LT(screenUnits, MaxUpdateUnits * 2 / 3) << screenUnits;
    const std::vector<bool> valid = Validity();
    const QImage shown = window->PaintBox1().grab().toImage();
    QGuiApplication::clipboard()->setText(QStringLiteral("vorher"));

    for (const auto& output : Outputs(true)) {
        SCOPED_TRACE(output.what);
        ui.Reset();
        ExpectOneBudget(UnitsOf(output.run));
        const QStringList told = MessageTexts();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        if (told.size() == 1) {
            EXPECT_EQ(ui.Messages()[0].type, MsgDlgType::Warning);
            EXPECT_TRUE(told[0].startsWith(Opening(RS_WorkCutInOutput) + QStringLiteral(": g"))) << told[0].toStdString();
        }
        ui.Reset();   // the warning's answer, had it not come
        // The screen's drawing is as it was, and nothing of the output's cut is left to tell.
        EXPECT_EQ(Validity(), valid);
        EXPECT_EQ(window->PaintBox1().grab().toImage(), shown);
        EXPECT_TRUE(D().Terms().TakeCutObjectNames().isEmpty());
    }
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("bild.png"))).size() > 0);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("druck.pdf"))).size() > 0);
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());

    // A metafile at the screen's scale lacks nothing and says nothing.
    ui.Reset();
    ui.ExpectSaveFile(Path(QStringLiteral("bild.emf")), 5);
    window->Speichernunter1Click();
    EXPECT_EQ(MessageTexts(), QStringList{});
}

// The way back from an output takes back what the integral areas and the sums computed for the
// screen: an output of a drawing whose areas spend most of an update's budget spends one budget in
// all, and the areas are as they were.
TEST_F(CutOutput, TheWayBackTakesTheAreasBackWithoutWork)
{
    StartPrintingTo(Path(QStringLiteral("druck.pdf")));
    window->Windows().PrinterCfgDlg->Printer().setResolution(AreasDpi);
    Settings().ExportBitmapDpi = AreasDpi;
    Settings().ClipboardScaleX = 1.5;
    const QByteArray ends =
        "<Point id=\"3\" name=\"B\"><position x=\"-3\" y=\"0\"/></Point>"
        "<Point id=\"4\" name=\"C\"><position x=\"3\" y=\"0\"/></Point>";
    QByteArray after;
    for (int i = 0; i < Sums; ++i)
        after += QStringLiteral("<RiemannArea id=\"%1\" name=\"R%2\" type=\"uppersum\" intervals=\"256\"><appearance/>"
                                "<parents>3;4;10</parents></RiemannArea>")
                     .arg(20 + i)
                     .arg(i + 1)
                     .toUtf8();
    for (int i = 0; i < Integrals; ++i)
        after += QStringLiteral("<IntArea id=\"%1\" name=\"Int%2\"><appearance/><parents>3;4;10</parents></IntArea>")
                     .arg(20 + Sums + i)
                     .arg(i + 1)
                     .toUtf8();
    Open(planora::test::SlowGraphsDrawing(1, Length, QString(), ends, after), false);
    // The premise: the areas spend more than half the budget, so that computing them twice would
    // not fit into one.
    ASSERT_GT(screenUnits, MaxUpdateUnits / 2) << screenUnits;
    auto values = [this] {
        std::vector<double> v;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (const auto* A = dynamic_cast<const TGIntArea*>(D().Items(i)))
                v.insert(v.end(), {A->Integral(), A->X, A->Y, double(A->DataValid())});
        return v;
    };
    const std::vector<double> before = values();
    ASSERT_EQ(before.size(), 4u * (Sums + Integrals));
    const QImage shown = window->PaintBox1().grab().toImage();
    for (const auto& output : Outputs(false)) {
        SCOPED_TRACE(output.what);
        ui.Reset();
        const std::int64_t units = UnitsOf(output.run);
        ExpectOneBudget(units);
        // The output computes the areas once at its own view, which costs about what the screen's did.
        EXPECT_GE(units, screenUnits / 2) << "the output did not compute the areas at its own view";
        EXPECT_EQ(MessageTexts(), QStringList{});
        EXPECT_EQ(values(), before);
        EXPECT_EQ(window->PaintBox1().grab().toImage(), shown);
    }
}

// The way back from an output takes back what the loci computed for the screen: 90 loci of term
// points that spend most of an update's budget are computed once at the output's view (which needs
// more than the budget, and says so), and the output spends one budget in all.
TEST_F(CutOutput, TheWayBackTakesTheLociBackWithoutWork)
{
    StartPrintingTo(Path(QStringLiteral("druck.pdf")));
    window->Windows().PrinterCfgDlg->Printer().setResolution(LociDpi);
    Settings().ExportBitmapDpi = LociDpi;
    Settings().ClipboardScaleX = LociDpi / 96.0;
    QFile f(planora::test::FixturesDir() + QStringLiteral("/repro/loci-of-term-points-output.geo"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file's 125 loci of term points fill more than a budget at the weight table's units: the loci
    // from the 91st on are left out, so that the screen's update fits and an output does not.
    QByteArray drawing = f.readAll();
    const qsizetype from = drawing.lastIndexOf('<', drawing.indexOf(R"(name="T91")"));
    const qsizetype to = drawing.indexOf("</objlist>");
    ASSERT_TRUE(from > 0 && to > from);
    drawing.remove(from, to - from);
    Open(drawing, false);
    ASSERT_GT(screenUnits, MaxUpdateUnits / 2) << screenUnits;
    auto loci = [this] {
        std::vector<double> v;
        for (int i = 0; i <= D().LastValidObjIndex; ++i)
            if (const auto* L = dynamic_cast<const TGLocLine*>(D().Items(i)))
                v.insert(v.end(), {double(L->points.Count()), double(L->IntPointLists.size()), L->X, L->Y,
                                   double(L->DataValid())});
        return v;
    };
    const std::vector<double> before = loci();
    ASSERT_EQ(before.size(), 5u * 90);
    const QImage shown = window->PaintBox1().grab().toImage();
    // At its resolution the output needs more than a budget: it is cut and says so.
    for (const auto& output : Outputs(true)) {
        SCOPED_TRACE(output.what);
        ui.Reset();
        const std::int64_t from = D().Terms().WorkBudget().charged;
        output.run();
        const std::int64_t units = D().Terms().WorkBudget().charged - from;
        // The way back computes the term points again, one evaluation each: next to nothing.
        EXPECT_LE(units, MaxUpdateUnits + MaxUpdateUnits / 100)
            << "the output spent " << double(units) / MaxUpdateUnits << " budgets";
        EXPECT_GE(units, screenUnits / 2) << "the output did not compute the loci at its own view";
        const QStringList told = MessageTexts();
        EXPECT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        ui.Reset();
        EXPECT_EQ(loci(), before);
        EXPECT_EQ(window->PaintBox1().grab().toImage(), shown);
    }
}

// Each animation step names the objects its budget cut in the status line, as a drag step does,
// and spends one budget.
TEST_F(CutOutput, AnAnimationStepNamesWhatItCutInTheStatusLine)
{
    StartShown();
    Open(planora::test::SlowGraphsDrawing(2 * Graphs, Length, QStringLiteral("+Z1"), planora::test::NumberAndPoint()),
         true);
    TGeoObj* Z1 = D().GetGeoObjByName(QStringLiteral("Z1"));
    ASSERT_NE(Z1, nullptr);
    D().WriteAnimationSource(static_cast<TGParentObj*>(Z1));
    QApplication::processEvents();
    window->RefreshAnimationButtons();
    window->ToolPages().ShowPage(6);
    window->ToolPages().Button(TSpBtn::SB_AniGoFD)->click();
    for (int step = 1; step <= 2; ++step) {
        SCOPED_TRACE(step);
        window->ShowMyHint(0);
        ExpectOneBudget(UnitsOf([this] { QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall); }));
        EXPECT_TRUE(window->StatusText(1).contains(Opening(RS_WorkCutStatus) + QStringLiteral(": g")))
            << window->StatusText(1).toStdString();
    }
    window->Mode().Reset2DragMode();
    EXPECT_EQ(MessageTexts(), QStringList{});
}

} // namespace mainwintest
