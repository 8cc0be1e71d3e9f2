/*
 * Steps a 64-bit state linearly and scrambles each old state into a 32-bit draw, from which the
 * integer, float and fork methods are built. Changing how many draws a method takes shifts every
 * later value of a seeded run.
 */
#include "platform/Random.h"

#include <random>

namespace galewright::platform {

// The increment is forced odd, which the state needs to run through its full period.
Random::Random(std::uint64_t seed, std::uint64_t stream) : _increment((stream << 1U) | 1U) {
    NextUInt();
    _state += seed;
    NextUInt();
}

Random Random::Restore(State state) {
    Random random(0);
    random._state = state.state;
    random._increment = state.increment;
    return random;
}

Random Random::FromEntropy() {
    std::random_device device;
    const std::uint64_t seed = (static_cast<std::uint64_t>(device()) << 32U) | device();
    const std::uint64_t stream = (static_cast<std::uint64_t>(device()) << 32U) | device();
    return Random(seed, stream);
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = _state;
    _state = old * 6364136223846793005ULL + _increment;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18U) ^ old) >> 27U);
    const auto rot = static_cast<std::uint32_t>(old >> 59U);
    // The mask keeps the left shift below 32 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32U - rot) & 31U));
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Widened first, since the span may exceed an int. For [-2, 3) the span is 5, and a draw of
    // 0x80000000 scales to 2, giving 0.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift maps the 32-bit value onto the span without a modulo.
    const std::uint64_t scaled = (static_cast<std::uint64_t>(NextUInt()) * span) >> 32U;
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(scaled));
}

float Random::Value() {
    return static_cast<float>(NextUInt() >> 8U) * (1.0f / 16777216.0f);
}

float Random::Range(float min, float max) {
    // Dividing by 2^24 - 1, not 2^24 as in Value, lets the top draw reach max.
    const float t = static_cast<float>(NextUInt() >> 8U) * (1.0f / 16777215.0f);
    return min + (max - min) * t;
}

Random Random::Fork() {
    const std::uint64_t seed = (static_cast<std::uint64_t>(NextUInt()) << 32U) | NextUInt();
    const std::uint64_t stream = (static_cast<std::uint64_t>(NextUInt()) << 32U) | NextUInt();
    return Random(seed, stream);
}

}  // namespace galewright::platform
