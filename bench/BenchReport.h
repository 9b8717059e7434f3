#pragma once
// The one reporter of every benchmark program.
//
//   BenchReport report("BM_Baseline");            // the benchmark the time list is divided by
//   benchmark::RunSpecifiedBenchmarks(&report);
//   report.PrintRatios();                          // every benchmark as a multiple of the baseline
//   report.Ratio("drag step / its floor", "BM_Drag", {"BM_Plain", "BM_Paint"}, 1.5);
//   report.Figure("start-up / minimal window", value, 2.0);   // a ratio computed by the program
//   return report.Finish();
//
// Ratio divides one benchmark's time per call by the sum of its floor's (the bare work a perfect
// program must also do for the same result); Figure takes a ratio the program computed itself.
// Both print one row and, when PLANORA_BENCH_TABLE names a file, append it there as
// "program<TAB>figure<TAB>ratio<TAB>target" (target 0: none), for the table at the end of
// ./dev bench. A figure whose benchmarks did not run (a filter) prints nothing.
//
// A benchmark that ends with state.SkipWithError (its premise did not hold: the dragged point did
// not move, nothing was painted) is a failure: Finish then names it and returns 1, and the program
// returns that from main. A missed target is reported, never a failure.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

class BenchReport : public benchmark::ConsoleReporter {
public:
    explicit BenchReport(std::string baseline = {}) : m_baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.error_occurred)
                m_failed.push_back(r.benchmark_name() + ": " + r.error_message);
            else if (r.run_type == Run::RT_Iteration)
                m_nsPerCall[r.benchmark_name()] = r.GetAdjustedRealTime() * NsPer(r.time_unit);
        }
    }

    // The time per call of a benchmark that ran, else 0.
    [[nodiscard]] double NsPerCall(const std::string& name) const
    {
        const auto it = m_nsPerCall.find(name);
        return it == m_nsPerCall.end() ? 0.0 : it->second;
    }

    // Every benchmark's time per call and its multiple of the baseline.
    void PrintRatios() const
    {
        const double base = NsPerCall(m_baseline);
        if (!(base > 0))
            return;
        QTextStream out(stdout);
        out << "\nTime per call as a multiple of " << QString::fromStdString(m_baseline) << " ("
            << QString::number(base, 'f', 2) << " ns):\n";
        for (const auto& [name, ns] : m_nsPerCall)
            out << "  " << QString::fromStdString(name).leftJustified(40) << QString::number(ns, 'f', 1).rightJustified(12)
                << " ns  " << QString::number(ns / base, 'f', 2).rightJustified(8) << " x\n";
    }

    // The time of `measured` over the summed times of its floor; target 0 for none.
    void Ratio(const std::string& figure, const std::string& measured, std::initializer_list<std::string> floor,
               double target = 0)
    {
        double base = 0;
        for (const std::string& f : floor) {
            const double ns = NsPerCall(f);
            if (!(ns > 0))
                return;
            base += ns;
        }
        if (const double ns = NsPerCall(measured); ns > 0)
            Figure(figure, ns / base, target);
    }

    // A ratio the program computed; target 0 for none.
    void Figure(const std::string& figure, double ratio, double target = 0)
    {
        if (!m_rowsBegun)
            QTextStream(stdout) << "\nFigures (target: at most):\n";
        m_rowsBegun = true;
        const QString what = QString::fromStdString(figure);
        const QString value = ratio < 0.1 ? QString::number(ratio, 'g', 3) : QString::number(ratio, 'f', 2);
        const QString aim = target > 0 ? QString::number(target, 'f', 2) : QStringLiteral("-");
        QTextStream(stdout) << "  " << what.leftJustified(72) << value.rightJustified(8) << " x  (" << aim << ")\n";
        const QString table = qEnvironmentVariable("PLANORA_BENCH_TABLE");
        if (table.isEmpty())
            return;
        QFile f(table);
        if (f.open(QIODevice::Append | QIODevice::Text))
            QTextStream(&f) << Program() << '\t' << what << '\t' << value << '\t' << aim << '\n';
    }

    // A premise the program checked outside a benchmark.
    void Premise(bool holds, const std::string& what)
    {
        if (!holds)
            m_failed.push_back("premise: " + what);
    }

    // 0, or 1 after naming every benchmark whose premise did not hold.
    [[nodiscard]] int Finish() const
    {
        for (const std::string& f : m_failed)
            QTextStream(stderr) << "premise failed: " << QString::fromStdString(f) << '\n';
        return m_failed.empty() ? 0 : 1;
    }

private:
    static QString Program()
    {
        const QStringList args = QCoreApplication::arguments();
        return args.isEmpty() ? QStringLiteral("?") : QFileInfo(args.front()).fileName();
    }
    static double NsPer(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond: return 1.0;
        case benchmark::kMicrosecond: return 1e3;
        case benchmark::kMillisecond: return 1e6;
        default: return 1e9;
        }
    }

    std::string m_baseline;
    std::map<std::string, double> m_nsPerCall;
    std::vector<std::string> m_failed;
    bool m_rowsBegun = false;
};
