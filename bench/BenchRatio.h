#pragma once
// One console reporter for every benchmark program: it shows the runs as usual, keeps each
// benchmark's time per call and prints them afterwards as ratios to a baseline measured in the same
// run (these machines are noisy, so only same-run ratios mean something).
#include <QString>
#include <QTextStream>
#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::string baseline) : m_baseline(std::move(baseline)) {}

    void ReportRuns(const std::vector<Run>& reports) override
    {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports)
            if (r.run_type == Run::RT_Iteration && !r.error_occurred)
                m_nsPerCall[r.benchmark_name()] = r.GetAdjustedRealTime() * NsPer(r.time_unit);
    }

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

    // One line: what, then the time of a as a multiple of the time of b (nothing when b did not run).
    void PrintRatio(const char* what, const std::string& a, const std::string& b) const
    {
        const double nb = NsPerCall(b);
        if (nb > 0)
            QTextStream(stdout) << what << ": " << QString::number(NsPerCall(a) / nb, 'f', 2) << " x\n";
    }

private:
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
};
