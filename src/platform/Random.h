#pragma once

#include <cstdint>

namespace galewright::platform {

// The game's random-number generator: small, fast, seedable and the same on
// every platform and standard library (PCG32), so a seeded run repeats bit for
// bit. Each consumer owns its own stream, forked from a parent generator.
class Random {
  public:
    // A generator with the given seed; equal seeds give equal sequences.
    explicit Random(std::uint64_t seed, std::uint64_t stream = 0x5851f42d4c957f2dULL);
    // A generator seeded from the operating system, for real play.
    static Random FromEntropy();

    // The next raw 32-bit value.
    std::uint32_t NextUInt();
    // An integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // A float in [min, max].
    float Range(float min, float max);
    // A float in [0, 1).
    float Value();
    // A new, independent generator whose seed is drawn from this one.
    Random Fork();

    // Where a generator stands: with it, another one draws the same values
    // from here on (a replay starts the game's streams as they were).
    struct State {
        std::uint64_t state = 0;
        std::uint64_t increment = 0;
    };
    // The generator's position now.
    [[nodiscard]] State Save() const { return {_state, _increment}; }
    // A generator standing where a saved one stood.
    static Random Restore(State state);

  private:
    std::uint64_t _state = 0;
    std::uint64_t _increment = 0;
};

}  // namespace galewright::platform
