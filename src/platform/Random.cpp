#include "platform/Random.h"

#include <chrono>
#include <limits>

namespace planora {

void RandomGenerator::SeedFromClock()
{
    Seed(static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
}

double RandomGenerator::Random()
{
    // The top 53 bits as a fraction: the same sequence on every standard library (the
    // distributions of <random> are not specified bit for bit).
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

int RandomGenerator::RandomInt(int n)
{
    if (n <= 0)
        return 0;
    // Rejection keeps every value equally likely.
    const std::uint64_t range = static_cast<std::uint64_t>(n);
    const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() -
                                std::numeric_limits<std::uint64_t>::max() % range;
    std::uint64_t v = m_engine();
    while (v >= limit)
        v = m_engine();
    return static_cast<int>(v % range);
}

RandomGenerator& GlobalRandom()
{
    static RandomGenerator generator;
    return generator;
}

} // namespace planora
