#pragma once
// Wall-clock timing for the scaling tests, which compare the time per object of two sizes.
#include <algorithm>
#include <chrono>
#include <functional>

namespace planora::test {

// Seconds that one run of f takes.
inline double Seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// The least of runs runs of f, in seconds.
inline double Fastest(const std::function<void()>& f, int runs = 3)
{
    double best = 1e300;
    for (int run = 0; run < runs; ++run)
        best = std::min(best, Seconds(f));
    return best;
}

} // namespace planora::test
