/*
 * Paints straight onto a row-major array of ARGB pixels, mixing with integer weights out of 256
 * and writing each result opaque. Span and Blend cut their work to a half-open clip rectangle, and
 * Line paints through Blend. The mask is consulted in Blend alone, so Span paints over masked
 * pixels. Reset comes first, since the array and the clip start empty.
 */
#include "view/PixelCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace galewright::view {

namespace {

// One channel of an opaque pixel with a colour laid over it at alpha/256.
inline std::uint32_t Mix(std::uint32_t pixel, int shift, std::uint32_t source,
                         std::uint32_t alpha) {
    const std::uint32_t d = (pixel >> shift) & 0xFFu;
    // The weights add up to 256, so alpha must not exceed that or the subtraction wraps. With d
    // 100, source 200 and alpha 128 this gives 38400 >> 8 = 150.
    return ((d * (256u - alpha) + source * alpha) >> 8) << shift;
}

inline std::uint32_t Over(std::uint32_t pixel, PixelCanvas::Color c, std::uint32_t alpha) {
    return 0xFF000000u | Mix(pixel, 16, c.r, alpha) | Mix(pixel, 8, c.g, alpha) |
           Mix(pixel, 0, c.b, alpha);
}

}  // namespace

void PixelCanvas::Reset(int width, int height, Color fill) {
    _width = std::max(width, 0);
    _height = std::max(height, 0);
    fill.a = 255;
    _pixels.assign(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height),
                   Pack(fill));
    // Needs the new size, so it comes last. A mask stays set and must match that size.
    ClearClip();
}

void PixelCanvas::SetClip(int x0, int y0, int x1, int y1) {
    _clipX0 = std::clamp(x0, 0, _width);
    _clipY0 = std::clamp(y0, 0, _height);
    // Clamping from the lower bound turns reversed input into an empty clip: 50 to 20 on a canvas
    // 100 wide becomes [50, 50).
    _clipX1 = std::clamp(x1, _clipX0, _width);
    _clipY1 = std::clamp(y1, _clipY0, _height);
}

void PixelCanvas::Scroll(int dx, int dy) {
    // No old pixel would stay in view, so the picture is left as it is.
    if (std::abs(dx) >= _width || std::abs(dy) >= _height) return;
    const auto w = static_cast<std::size_t>(_width);
    const std::size_t count = w - static_cast<std::size_t>(std::abs(dx));
    const auto move = [&](int y) {
        const int from = y + dy;
        // On a width of 10, dx = 3 moves columns 3 to 9 onto 0 to 6, and dx = -3 moves 0 to 6 onto
        // 3 to 9.
        std::uint32_t* target = Row(y) + std::max(0, -dx);
        const std::uint32_t* source = Row(from) + std::max(0, dx);
        // With dy = 0 source and target overlap within one row, which memcpy does not allow.
        std::memmove(target, source, count * sizeof(std::uint32_t));
    };
    // Rows go in the order that reads each one before it is overwritten: with dy = 2, row 0 takes
    // row 2 before row 2 takes row 4.
    if (dy >= 0) {
        for (int y = 0; y + dy < _height; ++y) move(y);
    } else {
        for (int y = _height - 1; y + dy >= 0; --y) move(y);
    }
}

void PixelCanvas::Span(int y, int x0, int x1, Color color) {
    if (y < _clipY0 || y >= _clipY1) return;
    x0 = std::max(x0, _clipX0);
    x1 = std::min(x1, _clipX1);
    if (x0 >= x1) return;
    std::uint32_t* row = Row(y);
    const std::uint32_t alpha = color.a + (color.a >> 7);  // 255 becomes 256
    for (int x = x0; x < x1; ++x) row[x] = Over(row[x], color, alpha);
}

void PixelCanvas::Blend(int x, int y, Color color, float coverage) {
    if (x < _clipX0 || y < _clipY0 || x >= _clipX1 || y >= _clipY1 || coverage <= 0.0f) return;
    // The clip test above keeps this index inside the canvas.
    if (_mask && (*_mask)[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                          static_cast<std::size_t>(x)] != 0) {
        return;
    }
    // Coverage and alpha as fractions of 256.
    const auto cover = static_cast<std::uint32_t>(std::min(coverage, 1.0f) * 256.0f);
    // Alpha 128 counts as 129, so at half coverage the weight is 129 * 128 >> 8 = 64.
    const std::uint32_t alpha = ((color.a + (color.a >> 7u)) * cover) >> 8u;
    std::uint32_t& pixel = Row(y)[x];
    pixel = Over(pixel, color, alpha);
}

void PixelCanvas::Line(float x0, float y0, float x1, float y1, Color color) {
    // Pixel centres sit at half units; work in centre coordinates.
    x0 -= 0.5f;
    y0 -= 0.5f;
    x1 -= 0.5f;
    y1 -= 0.5f;
    const bool steep = std::fabs(y1 - y0) > std::fabs(x1 - x0);
    if (steep) {
        std::swap(x0, y0);
        std::swap(x1, y1);
    }
    if (x0 > x1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
    }
    const float dx = x1 - x0;
    // Ends that coincide give a flat line instead of a division by zero.
    const float gradient = dx > 1e-6f ? (y1 - y0) / dx : 0.0f;
    // Skip what lies outside the clip along the major axis.
    const int first = std::max(steep ? _clipY0 : _clipX0, static_cast<int>(std::ceil(x0)));
    // Both ends round inwards to whole centres: 2.2 to 2.8 gives first 3 and last 2, so nothing is
    // painted.
    const int last = std::min((steep ? _clipY1 : _clipX1) - 1, static_cast<int>(std::floor(x1)));
    for (int x = first; x <= last; ++x) {
        const float y = y0 + gradient * (static_cast<float>(x) - x0);
        const int iy = static_cast<int>(std::floor(y));
        const float frac = y - static_cast<float>(iy);
        // Two pixels across share the line by distance, a third adds the
        // half pixel of width beyond one.
        const float w0 = 1.0f - frac;
        // At y = 4.25 pixel 4 gets 0.75 + 0.25 and pixel 5 gets 0.25 + 0.25, a width of 1.5. Blend
        // caps sums above 1.
        const float w1 = frac;
        // A steep line had its axes swapped, so they are swapped back here.
        if (steep) {
            Blend(iy, x, color, w0 + 0.25f);
            Blend(iy + 1, x, color, w1 + 0.25f);
        } else {
            Blend(x, iy, color, w0 + 0.25f);
            Blend(x, iy + 1, color, w1 + 0.25f);
        }
    }
}

}  // namespace galewright::view
