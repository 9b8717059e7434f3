// Layout and painting of a 200-character formatted label, reported as ratios to parsing the
// stored form alone (measured in the same run). Counters per iteration: whole-text measuring
// passes and glyph measurements that missed the metrics cache.
#include "BenchScene.h"
#include "platform/Canvas.h"
#include "support/FormatText.h"

#include <QGuiApplication>
#include <QImage>
#include <benchmark/benchmark.h>
#include <iostream>
#include <map>

using namespace planora;

namespace {

const TRect kClient{0, 0, 300, 90};

QString Label()
{
    static const QString pieces[] = {
        u"Punkt <b>A</b>(<i>x</i><sub>1</sub>|y<sup>2</sup>) "_qs,
        u"<font face=\"Liberation Sans\">liegt auf</font> <u>k</u> "_qs,
        u"<font face=\"Symbol\">a</font> = 30° "_qs,
    };
    // Pieces are tried in rotation, and n advances only when a piece is accepted, so the loop ends
    // with at most 200 characters. Counted without markup but with spaces, the pieces have 15, 12
    // and 8 characters: five rounds give 175, one more first piece 190, and the next would reach
    // 202.
    QString label;
    int n = 0;
    while (true) {
        TFormatText t(QStringList{label + pieces[n % 3]});
        if (t.CharactersInLine(0) > 200)
            break;
        label += pieces[n++ % 3];
    }
    TFormatText t(QStringList{label});
    // Pads to exactly 200, with ten x after 190 characters; the fill length cannot be negative
    // because the loop rejected any label over 200.
    label += QString(200 - t.CharactersInLine(0), u'x');
    return label;
}

const QStringList& Stored()
{
    // Built on the first call and then shared, so that every ratio compares work on the same text.
    static const QStringList stored{Label()};
    return stored;
}

TFormatFont BaseFont()
{
    TFormatFont f;
    f.Name = u"DejaVu Sans"_qs;
    f.Size = 12;
    return f;
}

void BM_ParseStored(benchmark::State& state)
{
    const TFormatFont base = BaseFont();
    for (auto _ : state) {
        TFormatText t(Stored(), &base);
        benchmark::DoNotOptimize(t.Lines());
    }
}
BENCHMARK(BM_ParseStored);

void BM_Layout(benchmark::State& state)
{
    TQtFontMetrics metrics;
    const TFormatFont base = BaseFont();
    // Built before timing so that the glyphs it measures are already cached in metrics.
    TFormatText warm(Stored(), kClient, &metrics, &base);
    for (auto _ : state) {
        TFormatText t(Stored(), kClient, &metrics, &base);
        benchmark::DoNotOptimize(t.GetHeight());
    }
}
BENCHMARK(BM_Layout);

void PaintLoop(benchmark::State& state, bool fit, bool freshText)
{
    TQtFontMetrics metrics;
    const TFormatFont base = BaseFont();
    QImage image(kClient.Width(), kClient.Height(), QImage::Format_RGB32);
    TPainterCanvas canvas(image);
    auto text = std::make_unique<TFormatText>(Stored(), kClient, &metrics, &base);
    // This untimed paint takes the one-off work out of the loop; with freshText false, the timed
    // paints repeat on a text already painted with the same fit.
    text->Paint(canvas, fit);
    std::int64_t passes = 0;
    metrics.ResetCounters();
    for (auto _ : state) {
        // The new text is built with the clock paused, so only its Paint is timed.
        if (freshText) {
            state.PauseTiming();
            text = std::make_unique<TFormatText>(Stored(), kClient, &metrics, &base);
            state.ResumeTiming();
        }
        // Read after any replacement, because the count belongs to the text object; the difference
        // leaves out passes made before this paint.
        const int before = text->MeasurePasses();
        text->Paint(canvas, fit);
        passes += text->MeasurePasses() - before;
    }
    // kAvgIterations divides the total by the iterations: 2,000 passes in 1,000 iterations show as
    // 2.
    state.counters["passes"] = benchmark::Counter(double(passes), benchmark::Counter::kAvgIterations);
    state.counters["measured"] =
        benchmark::Counter(double(metrics.Measurements()), benchmark::Counter::kAvgIterations);
}

void BM_Paint(benchmark::State& state) { PaintLoop(state, false, false); }
BENCHMARK(BM_Paint);

void BM_PaintFitted(benchmark::State& state) { PaintLoop(state, true, false); }
BENCHMARK(BM_PaintFitted);

// A text painted fitted for the first time: the fit is searched (metrics cache warm).
void BM_PaintFittedFirst(benchmark::State& state) { PaintLoop(state, true, true); }
BENCHMARK(BM_PaintFittedFirst);

void BM_PaintTransparent(benchmark::State& state)
{
    TQtFontMetrics metrics;
    const TFormatFont base = BaseFont();
    QImage image(kClient.Width(), kClient.Height(), QImage::Format_RGB32);
    TPainterCanvas canvas(image);
    TFormatText text(Stored(), kClient, &metrics, &base);
    for (auto _ : state)
        text.PaintTransparent(canvas, kClient, clRed, false);
}
BENCHMARK(BM_PaintTransparent);

} // namespace

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    BenchReport report("BM_ParseStored");
    app.Run(report);
    // Counts the stored form with its markup, so the figure exceeds the label's 200 characters.
    QTextStream(stdout) << "\n" << Stored().value(0).size() << " stored characters";
    report.PrintRatios();
    return report.Finish();
}
