#pragma once

#include <cstdint>
#include <cstring>

// Two ARGB8888 pixels at a time, a channel in each 16-bit lane, for the loops
// that draw onto a software renderer's pixels: GCC and Clang make the
// arithmetic on these SSE2 or NEON instructions. A product of two channels
// and the sums the loops make of them never leave 16 bits.
namespace galewright::platform::sdl::lanes {

using Bytes = std::uint8_t __attribute__((vector_size(8)));
using Lanes = std::uint16_t __attribute__((vector_size(16)));

// Two pixels from memory, one channel to a lane (B, G, R, A, as they lie).
inline Lanes Load(const std::uint32_t* pixels) {
    Bytes bytes;
    std::memcpy(&bytes, pixels, sizeof bytes);
    return __builtin_convertvector(bytes, Lanes);
}

// Two pixels back to memory, each lane cut to its low byte.
inline void Store(std::uint32_t* pixels, Lanes lanes) {
    const Bytes bytes = __builtin_convertvector(lanes, Bytes);
    std::memcpy(pixels, &bytes, sizeof bytes);
}

// One pixel in the lanes of two (the second empty).
inline Lanes Load2(std::uint32_t pixel) {
    const std::uint32_t pair[2] = {pixel, 0};
    return Load(pair);
}

// The first pixel of two.
inline std::uint32_t Lane0(Lanes lanes) {
    std::uint32_t pair[2] = {0, 0};
    Store(pair, lanes);
    return pair[0];
}

// Each pixel's alpha in all four of its lanes.
inline Lanes Alphas(Lanes pixels) {
    return __builtin_shufflevector(pixels, pixels, 3, 3, 3, 3, 7, 7, 7, 7);
}

// Each lane divided by 255 and rounded down: exact for any product of two
// channels, as SDL's blitters divide.
inline Lanes Div255(Lanes t) {
    return (t + 1 + (t >> 8)) >> 8;
}

}  // namespace galewright::platform::sdl::lanes
