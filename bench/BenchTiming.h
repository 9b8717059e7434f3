#pragma once
// Timing helpers of the benchmark programs that time runs of their own (beside Google Benchmark's).
#include <QElapsedTimer>
#include <algorithm>
#include <vector>

// Seconds of one run of f.
template <class F>
double Seconds(F&& f)
{
    QElapsedTimer timer;
    timer.start();
    f();
    return static_cast<double>(timer.nsecsElapsed()) * 1e-9;
}

// The middle one of some times, which a noisy machine disturbs least.
inline double MedianOf(std::vector<double> t)
{
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}
