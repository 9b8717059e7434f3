// The main window's start-up (its construction and destruction), and the part of it taken by the
// dialogs that were made on their first use before they were made once at start: the construction
// text, the animation parameters, the two HTML page dialogs and the object picker. The ratio of the
// start-up to the start-up without those dialogs is what making them at start costs.
#include "BenchScene.h"
#include "BenchWindow.h"
#include "dialogs/AniParamsWin.h"
#include "dialogs/ConstrTextWin.h"
#include "dialogs/HtmlDataForm.h"
#include "dialogs/HtmlExportHost.h"
#include "dialogs/SelectDlg.h"
#include "mainwin/Hauptfenster.h"
#include "model/GeoObjListe.h"
#include "platform/Settings.h"
#include "platform/UiService.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

using namespace planora;

namespace {

const BenchProgramFolder* g_folder = nullptr;

// What the page dialogs' constructors may ask of a window (nothing, until they are shown).
class IdleHtmlHost final : public THtmlExportHost {
public:
    [[nodiscard]] bool HasSelectionRect() const override { return false; }
    [[nodiscard]] TRect SelectionRect() const override { return {}; }
    [[nodiscard]] TRect DrawingAreaRect() const override { return {}; }
    [[nodiscard]] bool IsWindowNormal() const override { return true; }
    [[nodiscard]] TGeoObjListe& ExportDrawing() override { return m_drawing; }
    [[nodiscard]] QString DrawingFileName() const override { return {}; }
    [[nodiscard]] bool DrawingChanged() const override { return false; }
    void SetDrawingChanged() override {}
    [[nodiscard]] QString NoNameText() const override { return {}; }
    void MoveSelectionToUpperLeft() override {}
    int SaveDrawingFile(const QString&, bool) override { return 0; }
    void ReportSaveFailure(int, const QString&) override {}
    void MakeCurrentFile(const QString&) override {}
    void ShowStatusText(const QString&) override {}

private:
    TGeoObjListe m_drawing{nullptr, nullptr, TRect(0, 0, 100, 100)};
};

void BM_WindowStart(benchmark::State& state)
{
    TMainWindowSetup setup = g_folder->Setup();
    setup.Printers = QStringList{};
    {
        // The premise: the window starts and holds its drawing with the coordinate system.
        const auto window = g_folder->Start(setup);
        if (!Premise(state, window && window->Drawing()->Count() > 0, "the window starts with its drawing"))
            return;
    }
    for (auto _ : state) {
        auto window = std::make_unique<THauptfenster>(setup);
        benchmark::DoNotOptimize(window.get());
        window->OnTerminate = [] {};
    }
}

void BM_DialogsMadeAtStartNow(benchmark::State& state)
{
    QWidget owner;
    IdleHtmlHost host;
    for (auto _ : state) {
        auto constrText = std::make_unique<TConstrTextWin>(&owner);
        auto aniParams = std::make_unique<TAniParamsWin>(&owner);
        auto pageX = std::make_unique<THTMLPlanoraXDataForm>(host, &owner);
        auto pageJ = std::make_unique<THTMLPlanoraJDataForm>(host, &owner);
        auto picker = std::make_unique<TSelectDlg>(&owner);
        benchmark::DoNotOptimize(picker.get());
    }
}

} // namespace

BENCHMARK(BM_WindowStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DialogsMadeAtStartNow)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    ScriptedUiService ui;
    UiServiceGuard guard(ui);
    const BenchProgramFolder folder;
    g_folder = &folder;
    BenchReport report("BM_WindowStart");
    report.Premise(folder.Ready(), "the program folder with its help is made");
    app.Run(report);
    report.PrintRatios();
    const double whole = report.NsPerCall("BM_WindowStart");
    const double moved = report.NsPerCall("BM_DialogsMadeAtStartNow");
    // The floor: the start-up without the dialogs made at start.
    if (whole > moved && moved > 0)
        report.Figure("start-up with the dialogs made at start / without them", whole / (whole - moved));
    return report.Finish();
}
