#pragma once
// The one seedable random generator of the system. Tests seed it; the program seeds it from the clock.
#include <cstdint>
#include <random>

namespace planora {

class RandomGenerator {
public:
    void Seed(std::uint64_t seed) { m_engine.seed(seed); }
    void SeedFromClock();
    // Uniform in [0, 1).
    [[nodiscard]] double Random();
    // Uniform integer in [0, n) for n > 0; 0 for n <= 0.
    [[nodiscard]] int RandomInt(int n);

private:
    std::mt19937_64 m_engine{5489u};
};

// The process-wide generator (design: one generator serves everything random).
RandomGenerator& GlobalRandom();

} // namespace planora
