#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace galewright::platform {

// How the kit's relief picture (the earth picture beside the data texture)
// keeps heights: one grey byte per pixel, 128 and above for land, below 128
// for sea, each on a square-root scale so the low coast and the shallow shelf
// get most of the steps. The map is coloured and shaded from the decoded
// heights when it is drawn.
struct ReliefCode {
    // Heights beyond these are kept as these (metres).
    static constexpr double kMaxHeight = 6000.0;
    static constexpr double kMaxDepth = 8000.0;

    // The byte of a height in metres above the world's sea (negative below it).
    [[nodiscard]] static std::uint8_t Encode(double metres) {
        if (metres >= 0.0) {
            const double f = std::sqrt(std::min(metres, kMaxHeight) / kMaxHeight);
            return static_cast<std::uint8_t>(128 + std::lround(f * 127.0));
        }
        const double f = std::sqrt(std::min(-metres, kMaxDepth) / kMaxDepth);
        return static_cast<std::uint8_t>(127 - std::lround(f * 127.0));
    }

    // The height in metres that a byte stands for.
    [[nodiscard]] static float Decode(std::uint8_t code) {
        if (code >= 128) {
            const double f = (code - 128) / 127.0;
            return static_cast<float>(f * f * kMaxHeight);
        }
        const double f = (127 - code) / 127.0;
        return static_cast<float>(-f * f * kMaxDepth);
    }
};

}  // namespace galewright::platform
