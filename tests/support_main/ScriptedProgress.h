#pragma once
// The progress service of the tests: records each long work begun, in order, and stops one at a
// step given in advance. Install it for a test's scope with ProgressServiceGuard.
#include "platform/LongWork.h"

#include <QString>

#include <algorithm>
#include <deque>
#include <vector>

namespace planora {

class ScriptedProgress : public TProgressService {
public:
    struct Run {
        QString label;
        long long steps = 0;     // steps asked
        bool stopped = false;    // stopped by a queued ExpectStop
        bool ended = false;      // EndProgress came
    };
    // The next long work is stopped at its step number afterSteps (1 for the first): that step
    // and every later one answer false. Without it every step goes on.
    void ExpectStop(int afterSteps) { m_stops.push_back(std::max(afterSteps, 1)); }
    [[nodiscard]] const std::vector<Run>& Runs() const noexcept { return m_runs; }
    [[nodiscard]] int PendingStops() const noexcept { return int(m_stops.size()); }

    void BeginProgress(const QString& label) override
    {
        Run run;
        run.label = label;
        m_runs.push_back(run);
        m_stopAt = 0;
        if (!m_stops.empty()) {
            m_stopAt = m_stops.front();
            m_stops.pop_front();
        }
    }
    [[nodiscard]] bool ProgressStep(long long, long long) override
    {
        if (m_runs.empty())
            return true;
        Run& run = m_runs.back();
        ++run.steps;
        if (m_stopAt > 0 && run.steps >= m_stopAt)
            run.stopped = true;
        return !run.stopped;
    }
    void EndProgress() override
    {
        if (!m_runs.empty())
            m_runs.back().ended = true;
    }

private:
    std::deque<int> m_stops;
    std::vector<Run> m_runs;
    int m_stopAt = 0;   // of the running work; 0: never
};

} // namespace planora
