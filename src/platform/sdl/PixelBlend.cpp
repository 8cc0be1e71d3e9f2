#include "platform/sdl/PixelBlend.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/sdl/PixelLanes.h"

namespace galewright::platform::sdl {

namespace {

std::uint32_t* Row(SDL_Surface& target, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target.pitch);
}

const std::uint32_t* Row(const SDL_Surface& picture, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(picture.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * picture.pitch);
}

// The rectangle's part inside the target and the clip.
SDL_Rect Inside(const SDL_Surface& target, const SDL_Rect& rect, const SDL_Rect& clip) {
    const int x0 = std::max({rect.x, clip.x, 0});
    const int y0 = std::max({rect.y, clip.y, 0});
    const int x1 = std::min({rect.x + rect.w, clip.x + clip.w, target.w});
    const int y1 = std::min({rect.y + rect.h, clip.y + clip.h, target.h});
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Every channel of an ARGB pixel times f/255, cut down as SDL's blitters cut
// it (a whole division), so that the loops give SDL's very colours.
std::uint32_t Cut(std::uint32_t pixel, std::uint32_t f) {
    std::uint32_t rb = (pixel & 0x00FF00FFu) * f;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    std::uint32_t ag = ((pixel >> 8) & 0x00FF00FFu) * f;
    ag = (ag + 0x00010001u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}

// A straight colour with its red, green and blue cut by its alpha, as SDL
// premultiplies before it blends.
std::uint32_t CutPremultiplied(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    return a << 24 | (r * a / 255u) << 16 | (g * a / 255u) << 8 | (b * a / 255u);
}

// Where the processor has AVX2 the row loop is built for it as well and
// chosen when the program starts: four pixels to an instruction, not two.
#if defined(__x86_64__) && defined(__linux__)
#define GALEWRIGHT_WIDE_FILL __attribute__((target_clones("avx2", "default")))
#else
#define GALEWRIGHT_WIDE_FILL
#endif

// A premultiplied colour laid over n pixels that keep keep/255 of
// themselves: four at a time, then one, each as Cut divides.
GALEWRIGHT_WIDE_FILL
void FillRow(std::uint32_t* out, int n, std::uint32_t color, std::uint16_t keep) {
    using Bytes4 = std::uint8_t __attribute__((vector_size(16)));
    using Lanes4 = std::uint16_t __attribute__((vector_size(32)));
    const std::array<std::uint32_t, 4> four{color, color, color, color};
    Bytes4 packed;
    std::memcpy(&packed, four.data(), sizeof packed);
    const Lanes4 colors = __builtin_convertvector(packed, Lanes4);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        Bytes4 below;
        std::memcpy(&below, out + i, sizeof below);
        const Lanes4 t = __builtin_convertvector(below, Lanes4) * keep;
        const Bytes4 result = __builtin_convertvector(colors + ((t + 1 + (t >> 8)) >> 8), Bytes4);
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < n; ++i) out[i] = color + Cut(out[i], keep);
}

}  // namespace

bool PixelBlend::Drawable(const SDL_Surface* surface) {
    if (surface == nullptr || surface->format == nullptr || surface->pixels == nullptr ||
        SDL_MUSTLOCK(surface)) {
        return false;
    }
    const Uint32 format = surface->format->format;
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888;
}

std::uint32_t PixelBlend::Premultiplied(SDL_Color color) {
    const std::uint32_t straight = 0xFF000000u | static_cast<std::uint32_t>(color.r) << 16 |
                                   static_cast<std::uint32_t>(color.g) << 8 | color.b;
    return Scale(straight, color.a);
}

void PixelBlend::FillRect(SDL_Surface& target, const SDL_Rect& rect, SDL_Color straight,
                          const SDL_Rect& clip) {
    const SDL_Rect r = Inside(target, rect, clip);
    if (r.w == 0 || r.h == 0 || straight.a == 0) return;
    const std::uint32_t color = CutPremultiplied(straight.r, straight.g, straight.b, straight.a);
    const std::uint32_t uncovered = 255u - straight.a;
    const auto keep = static_cast<std::uint16_t>(uncovered);
    for (int y = r.y; y < r.y + r.h; ++y) {
        std::uint32_t* out = Row(target, y) + r.x;
        if (uncovered == 0) {
            std::fill(out, out + r.w, color);
            continue;
        }
        FillRow(out, r.w, color, keep);
    }
}

void PixelBlend::CopyTinted(SDL_Surface& target, const SDL_Surface& picture, int x, int y,
                            SDL_Color tint, const SDL_Rect& clip) {
    const SDL_Rect r = Inside(target, {x, y, picture.w, picture.h}, clip);
    if (r.w == 0 || r.h == 0 || tint.a == 0) return;
    // Two pixels at a time in 16-bit lanes, dividing as the loop below does:
    // the texel's alpha times the tint's, each colour times the tint's and
    // then times that alpha, and what lies below times what it leaves.
    using lanes::Lanes;
    const Lanes tints = {tint.b, tint.g, tint.r, 255, tint.b, tint.g, tint.r, 255};
    constexpr Lanes kColours = {0xFFFF, 0xFFFF, 0xFFFF, 0, 0xFFFF, 0xFFFF, 0xFFFF, 0};
    const auto tintAlpha = static_cast<std::uint16_t>(tint.a);
    for (int row = r.y; row < r.y + r.h; ++row) {
        const std::uint32_t* in = Row(picture, row - y) + (r.x - x);
        std::uint32_t* out = Row(target, row) + r.x;
        int i = 0;
        for (; i + 2 <= r.w; i += 2) {
            // Most of a text's picture is clear.
            if (((in[i] | in[i + 1]) >> 24) == 0) continue;
            const Lanes texels = lanes::Load(in + i);
            const Lanes alpha = lanes::Div255(lanes::Alphas(texels) * tintAlpha);
            const Lanes colours = lanes::Div255(lanes::Div255(texels * tints) * alpha);
            const Lanes over = (colours & kColours) | (alpha & ~kColours);
            lanes::Store(out + i, over + lanes::Div255(lanes::Load(out + i) * (255 - alpha)));
        }
        for (; i < r.w; ++i) {
            const std::uint32_t texel = in[i];
            const std::uint32_t alpha = texel >> 24;
            if (alpha == 0) continue;
            // As SDL's tinted blend: the colour and the alpha times the
            // tint's, the colour times that alpha, over what lies below.
            const auto channel = [texel](int shift, Uint8 by) {
                return ((texel >> shift) & 0xFFu) * by / 255u;
            };
            const std::uint32_t a = alpha * tint.a / 255u;
            if (a == 0) continue;
            const std::uint32_t p =
                CutPremultiplied(channel(16, tint.r), channel(8, tint.g), channel(0, tint.b), a);
            out[i] = p + Cut(out[i], 255u - a);
        }
    }
}

}  // namespace galewright::platform::sdl
