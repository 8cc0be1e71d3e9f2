#include "platform/sdl/MemorySprite.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/sdl/PixelBlend.h"
#include "platform/sdl/PixelLanes.h"

namespace galewright::platform::sdl {

namespace {

// One channel of 32-bit pixels by its mask, 0..255: the shift is found once
// per picture, not once per pixel.
class Channel {
  public:
    explicit Channel(std::uint32_t mask)
        : _mask(mask), _shift(mask == 0 ? 0 : std::countr_zero(mask)) {}
    std::uint32_t operator()(std::uint32_t pixel) const {
        return _mask == 0 ? 255u : (pixel & _mask) >> _shift;
    }

  private:
    std::uint32_t _mask;
    int _shift;
};

std::uint32_t Multiply(std::uint32_t a, std::uint32_t b) {
    return (a * b + 127u) / 255u;
}

// Two premultiplied ARGB pixels mixed by f/256 (0 gives a, 256 gives b),
// two channels at a time.
std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t g = 256u - f;
    const std::uint32_t rb = (((a & 0x00FF00FFu) * g + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t ag =
        (((a >> 8) & 0x00FF00FFu) * g + ((b >> 8) & 0x00FF00FFu) * f) & 0xFF00FF00u;
    return rb | ag;
}

using lanes::Lane0;
using lanes::Lanes;
using lanes::Load2;

// Where the processor has AVX2 the row loop is built for it as well and
// chosen when the program starts: four pixels to an instruction, not two.
#if defined(__x86_64__) && defined(__linux__)
#define GALEWRIGHT_WIDE_ROWS __attribute__((target_clones("avx2", "default")))
#else
#define GALEWRIGHT_WIDE_ROWS
#endif

// One row of a smooth copy: two rows of texels mixed across already, mixed
// down by f/256, tinted by the factors (B, G, R, A times 255) unless none are
// given, and laid over the row's pixels. Four pixels at a time, then two,
// then one, each in the very same arithmetic.
GALEWRIGHT_WIDE_ROWS
void BlendRow(std::uint32_t* out, const std::uint32_t* upper, const std::uint32_t* lower,
              std::size_t n, std::uint32_t f, const std::uint16_t* tint) {
    using Bytes4 = std::uint8_t __attribute__((vector_size(16)));
    using Lanes4 = std::uint16_t __attribute__((vector_size(32)));
    const auto upperWeight = static_cast<std::uint16_t>(256u - f);
    const auto lowerWeight = static_cast<std::uint16_t>(f);
    std::size_t i = 0;
    if (tint == nullptr) {
        for (; i + 4 <= n; i += 4) {
            Bytes4 a;
            Bytes4 b;
            Bytes4 below;
            std::memcpy(&a, upper + i, sizeof a);
            std::memcpy(&b, lower + i, sizeof b);
            std::memcpy(&below, out + i, sizeof below);
            const Lanes4 p = (__builtin_convertvector(a, Lanes4) * upperWeight +
                              __builtin_convertvector(b, Lanes4) * lowerWeight) >>
                             8;
            const Lanes4 alpha = __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11,
                                                         11, 15, 15, 15, 15);
            const Lanes4 t = __builtin_convertvector(below, Lanes4) * (255 - alpha) + 128;
            const Bytes4 result = __builtin_convertvector(p + ((t + (t >> 8)) >> 8), Bytes4);
            std::memcpy(out + i, &result, sizeof result);
        }
    } else {
        const Lanes4 factor = {tint[0], tint[1], tint[2], tint[3], tint[0], tint[1],
                               tint[2], tint[3], tint[0], tint[1], tint[2], tint[3],
                               tint[0], tint[1], tint[2], tint[3]};
        for (; i + 4 <= n; i += 4) {
            Bytes4 a;
            Bytes4 b;
            Bytes4 below;
            std::memcpy(&a, upper + i, sizeof a);
            std::memcpy(&b, lower + i, sizeof b);
            std::memcpy(&below, out + i, sizeof below);
            const Lanes4 mixed = (__builtin_convertvector(a, Lanes4) * upperWeight +
                                  __builtin_convertvector(b, Lanes4) * lowerWeight) >>
                                 8;
            const Lanes4 m = mixed * factor + 128;
            const Lanes4 p = (m + (m >> 8)) >> 8;
            const Lanes4 alpha = __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11,
                                                         11, 15, 15, 15, 15);
            const Lanes4 t = __builtin_convertvector(below, Lanes4) * (255 - alpha) + 128;
            const Bytes4 result = __builtin_convertvector(p + ((t + (t >> 8)) >> 8), Bytes4);
            std::memcpy(out + i, &result, sizeof result);
        }
    }
    for (; i < n; ++i) {
        std::uint32_t p = Lerp(upper[i], lower[i], f);
        if (tint != nullptr) {
            const Lanes factor = {tint[0], tint[1], tint[2], tint[3], 0, 0, 0, 0};
            const Lanes t = Load2(p) * factor + 128;
            p = Lane0((t + (t >> 8)) >> 8);
        }
        if (p != 0) out[i] = PixelBlend::Over(p, out[i]);
    }
}

// Premultiplied pixels laid over a row's: BlendRow's last step alone, for
// pixels already mixed and tinted. Four at a time, then one.
GALEWRIGHT_WIDE_ROWS
void OverRow(std::uint32_t* out, const std::uint32_t* in, std::size_t n) {
    using Bytes4 = std::uint8_t __attribute__((vector_size(16)));
    using Lanes4 = std::uint16_t __attribute__((vector_size(32)));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        Bytes4 a;
        Bytes4 below;
        std::memcpy(&a, in + i, sizeof a);
        std::memcpy(&below, out + i, sizeof below);
        const Lanes4 p = __builtin_convertvector(a, Lanes4);
        const Lanes4 alpha =
            __builtin_shufflevector(p, p, 3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15);
        const Lanes4 t = __builtin_convertvector(below, Lanes4) * (255 - alpha) + 128;
        const Bytes4 result = __builtin_convertvector(p + ((t + (t >> 8)) >> 8), Bytes4);
        std::memcpy(out + i, &result, sizeof result);
    }
    for (; i < n; ++i) {
        if (in[i] != 0) out[i] = PixelBlend::Over(in[i], out[i]);
    }
}

// One row of texels mixed across into a row of a copy: each pixel's two
// texels (a pair of columns) by the weight of the second, given in each of
// the pixel's four lanes. Four pixels at a time, then one, in the very
// arithmetic of Lerp.
GALEWRIGHT_WIDE_ROWS
void MixRow(std::uint32_t* out, const std::uint32_t* texels, const std::int32_t* columns,
            const std::uint16_t* weights, std::size_t n) {
    using Bytes4 = std::uint8_t __attribute__((vector_size(16)));
    using Lanes4 = std::uint16_t __attribute__((vector_size(32)));
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const std::int32_t* c = columns + 2 * i;
        const std::uint32_t first[4] = {texels[c[0]], texels[c[2]], texels[c[4]], texels[c[6]]};
        const std::uint32_t second[4] = {texels[c[1]], texels[c[3]], texels[c[5]], texels[c[7]]};
        Bytes4 a;
        Bytes4 b;
        Lanes4 f;
        std::memcpy(&a, first, sizeof a);
        std::memcpy(&b, second, sizeof b);
        std::memcpy(&f, weights + 4 * i, sizeof f);
        const Lanes4 g = 256 - f;
        const Lanes4 p =
            (__builtin_convertvector(a, Lanes4) * g + __builtin_convertvector(b, Lanes4) * f) >> 8;
        const Bytes4 mixed = __builtin_convertvector(p, Bytes4);
        std::memcpy(out + i, &mixed, sizeof mixed);
    }
    for (; i < n; ++i) {
        out[i] = Lerp(texels[columns[2 * i]], texels[columns[2 * i + 1]], weights[4 * i]);
    }
}

std::uint32_t* Row(SDL_Surface& target, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target.pixels) +
                                            static_cast<std::ptrdiff_t>(y) * target.pitch);
}

// The two texels a pixel of a scaled copy lies between along one axis, and
// the weight of the second (0..256): pixel centres onto texel centres, the
// edges holding the last texel, as SDL's linear scale mode samples.
std::uint32_t Sample(int pixel, int pixels, int first, int texels, int* a, int* b) {
    const double along =
        (static_cast<double>(pixel) + 0.5) * texels / static_cast<double>(pixels) - 0.5;
    const double below = std::floor(along);
    const auto c = static_cast<int>(below);
    *a = first + std::clamp(c, 0, texels - 1);
    *b = first + std::clamp(c + 1, 0, texels - 1);
    return static_cast<std::uint32_t>(std::lround((along - below) * 256.0));
}

void RequireArgb(const SDL_Surface& target) {
    if (!PixelBlend::Drawable(&target)) {
        throw std::invalid_argument("a memory sprite is drawn onto ARGB8888 or RGB888 pixels only");
    }
}

}  // namespace

MemorySprite::MemorySprite(const SDL_Surface& surface, SDL_Color tint)
    : _width(surface.w), _height(surface.h) {
    if (surface.format == nullptr || surface.format->BytesPerPixel != 4) {
        throw std::invalid_argument("a memory sprite is made from a 32-bit picture");
    }
    const SDL_PixelFormat& format = *surface.format;
    const Channel alpha(format.Amask);
    const Channel red(format.Rmask);
    const Channel green(format.Gmask);
    const Channel blue(format.Bmask);
    _pixels.resize(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height));
    for (int y = 0; y < _height; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(
            static_cast<const std::uint8_t*>(surface.pixels) +
            static_cast<std::ptrdiff_t>(y) * surface.pitch);
        for (int x = 0; x < _width; ++x) {
            const std::uint32_t p = row[x];
            const std::uint32_t a = alpha(p);
            const std::uint32_t r = Multiply(Multiply(red(p), a), tint.r);
            const std::uint32_t g = Multiply(Multiply(green(p), a), tint.g);
            const std::uint32_t b = Multiply(Multiply(blue(p), a), tint.b);
            const std::uint32_t texel = (a << 24) | (r << 16) | (g << 8) | b;
            _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                    static_cast<std::size_t>(x)] = texel;
        }
    }
    // Where each row of texels shows anything: a storm's corners show nothing.
    _rows.assign(static_cast<std::size_t>(_height), {_width, 0});
    for (int y = 0; y < _height; ++y) {
        const std::uint32_t* row =
            _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
        Span& span = _rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < _width; ++x) {
            if (row[x] == 0) continue;
            span.first = std::min(span.first, x);
            span.end = x + 1;
        }
    }
}

void MemorySprite::DrawSmooth(SDL_Surface& target, const SDL_FRect& dst, SDL_Color tint,
                              const SDL_Rect* source, const SDL_Rect* clip) const {
    const std::uint8_t alpha = tint.a;
    // Premultiplied texels take the tint's colour times its alpha, and its alpha.
    const auto byAlpha = [alpha](Uint8 c) {
        return static_cast<std::uint16_t>((c * alpha + 127) / 255);
    };
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255;
    const std::array<std::uint16_t, 4> factors = {byAlpha(tint.b), byAlpha(tint.g), byAlpha(tint.r),
                                                  alpha};
    RequireArgb(target);
    const SDL_Rect src = source ? *source : SDL_Rect{0, 0, _width, _height};
    if (_pixels.empty() || alpha == 0 || src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 ||
        src.x + src.w > _width || src.y + src.h > _height) {
        return;
    }
    // Placed as SDL's software renderer places a copy: each of the corner
    // and the size cut to a whole pixel.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (at.w <= 0 || at.h <= 0) return;
    const SDL_Rect bounds = clip ? *clip : SDL_Rect{0, 0, target.w, target.h};
    const int x0 = std::max({at.x, 0, bounds.x});
    const int x1 = std::min({at.x + at.w, target.w, bounds.x + bounds.w});
    const int y0 = std::max({at.y, 0, bounds.y});
    const int y1 = std::min({at.y + at.h, target.h, bounds.y + bounds.h});
    if (x1 <= x0 || y1 <= y0) return;
    const auto n = static_cast<std::size_t>(x1 - x0);
    // Each column's two texels and the weight of the second, worked out once.
    _columns.resize(2 * n);
    _weights.resize(4 * n);
    for (std::size_t i = 0; i < n; ++i) {
        SetWeight(i, Sample(x0 + static_cast<int>(i) - at.x, at.w, src.x, src.w, &_columns[2 * i],
                            &_columns[2 * i + 1]));
    }
    // The texel rows mixed across, each made once while the rows below use it.
    _upper.resize(n);
    _lower.resize(n);
    int upperRow = -1;
    int lowerRow = -1;
    const auto makeRow = [this, n](int texelRow, std::vector<std::uint32_t>& out) {
        MixRow(
            out.data(),
            _pixels.data() + static_cast<std::size_t>(texelRow) * static_cast<std::size_t>(_width),
            _columns.data(), _weights.data(), n);
    };
    for (int y = y0; y < y1; ++y) {
        int r0 = 0;
        int r1 = 0;
        const std::uint32_t f = Sample(y - at.y, at.h, src.y, src.h, &r0, &r1);
        if (r0 != upperRow) {
            if (r0 == lowerRow) {
                std::swap(_upper, _lower);
                lowerRow = -1;
            } else {
                makeRow(r0, _upper);
            }
            upperRow = r0;
        }
        if (r1 != lowerRow) {
            makeRow(r1, _lower);
            lowerRow = r1;
        }
        // Pixels whose texels all lie outside both rows' spans show nothing
        // and leave the ones below as they are; the columns only grow.
        const int first = std::min(_rows[static_cast<std::size_t>(r0)].first,
                                   _rows[static_cast<std::size_t>(r1)].first);
        const int end = std::max(_rows[static_cast<std::size_t>(r0)].end,
                                 _rows[static_cast<std::size_t>(r1)].end);
        std::size_t from = 0;
        while (from < n && _columns[2 * from + 1] < first) ++from;
        std::size_t to = n;
        while (to > from && _columns[2 * (to - 1)] >= end) --to;
        if (to <= from) continue;
        BlendRow(Row(target, y) + x0 + from, _upper.data() + from, _lower.data() + from, to - from,
                 f, alpha == 255 && plain ? nullptr : factors.data());
    }
}

void MemorySprite::SetWeight(std::size_t column, std::uint32_t weight) const {
    std::fill_n(_weights.begin() + static_cast<std::ptrdiff_t>(4 * column), 4,
                static_cast<std::uint16_t>(weight));
}

const MemorySprite::Scaled& MemorySprite::ScaledTo(int width, int height, SDL_Color tint) const {
    ++_draws;
    const auto same = [tint](SDL_Color c) {
        return c.r == tint.r && c.g == tint.g && c.b == tint.b && c.a == tint.a;
    };
    for (Scaled& kept : _kept) {
        if (kept.width == width && kept.height == height && same(kept.tint)) {
            kept.lastUsed = _draws;
            return kept;
        }
    }
    Scaled& scaled =
        _kept.size() < kKeptSizes
            ? _kept.emplace_back()
            : *std::min_element(_kept.begin(), _kept.end(), [](const Scaled& a, const Scaled& b) {
                  return a.lastUsed < b.lastUsed;
              });
    scaled.width = width;
    scaled.height = height;
    scaled.tint = tint;
    scaled.lastUsed = _draws;
    const auto w = static_cast<std::size_t>(width);
    scaled.pixels.resize(w * static_cast<std::size_t>(height));
    scaled.rows.assign(static_cast<std::size_t>(height), {});
    // The very mix DrawSmooth makes: each row of texels mixed across, then
    // two rows mixed down, then the tint as BlendRow lays it.
    _columns.resize(2 * w);
    _weights.resize(4 * w);
    for (std::size_t i = 0; i < w; ++i) {
        SetWeight(i, Sample(static_cast<int>(i), width, 0, _width, &_columns[2 * i],
                            &_columns[2 * i + 1]));
    }
    _upper.resize(w);
    _lower.resize(w);
    const auto makeRow = [this, w](int texelRow, std::vector<std::uint32_t>& out) {
        MixRow(
            out.data(),
            _pixels.data() + static_cast<std::size_t>(texelRow) * static_cast<std::size_t>(_width),
            _columns.data(), _weights.data(), w);
    };
    const std::uint8_t alpha = tint.a;
    const auto byAlpha = [alpha](Uint8 c) {
        return static_cast<std::uint16_t>((c * alpha + 127) / 255);
    };
    const bool untinted = alpha == 255 && tint.r == 255 && tint.g == 255 && tint.b == 255;
    const Lanes factor = {byAlpha(tint.b), byAlpha(tint.g), byAlpha(tint.r), alpha, 0, 0, 0, 0};
    for (int y = 0; y < height; ++y) {
        int r0 = 0;
        int r1 = 0;
        const std::uint32_t f = Sample(y, height, 0, _height, &r0, &r1);
        makeRow(r0, _upper);
        makeRow(r1, _lower);
        std::uint32_t* out = scaled.pixels.data() + static_cast<std::size_t>(y) * w;
        Span& span = scaled.rows[static_cast<std::size_t>(y)];
        span = {width, 0};
        for (std::size_t i = 0; i < w; ++i) {
            std::uint32_t p = Lerp(_upper[i], _lower[i], f);
            if (!untinted) {
                const Lanes t = Load2(p) * factor + 128;
                p = Lane0((t + (t >> 8)) >> 8);
            }
            out[i] = p;
            if (p != 0) {
                span.first = std::min(span.first, static_cast<int>(i));
                span.end = static_cast<int>(i) + 1;
            }
        }
    }
    return scaled;
}

void MemorySprite::DrawKept(SDL_Surface& target, const SDL_FRect& dst, SDL_Color tint,
                            const SDL_Rect* clip) const {
    RequireArgb(target);
    // Placed as DrawSmooth places it.
    const SDL_Rect at{static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.w),
                      static_cast<int>(dst.h)};
    if (at.w <= 0 || at.h <= 0 || _pixels.empty() || tint.a == 0) return;
    if (static_cast<std::int64_t>(at.w) * at.h > kLargestKept) {
        DrawSmooth(target, dst, tint, nullptr, clip);
        return;
    }
    const SDL_Rect bounds = clip ? *clip : SDL_Rect{0, 0, target.w, target.h};
    const int x0 = std::max({at.x, 0, bounds.x});
    const int x1 = std::min({at.x + at.w, target.w, bounds.x + bounds.w});
    const int y0 = std::max({at.y, 0, bounds.y});
    const int y1 = std::min({at.y + at.h, target.h, bounds.y + bounds.h});
    if (x1 <= x0 || y1 <= y0) return;
    const Scaled& scaled = ScaledTo(at.w, at.h, tint);
    for (int y = y0; y < y1; ++y) {
        // A pixel that shows nothing leaves the one below as it is.
        const Span span = scaled.rows[static_cast<std::size_t>(y - at.y)];
        const int from = std::max(x0, at.x + span.first);
        const int to = std::min(x1, at.x + span.end);
        if (to <= from) continue;
        const std::uint32_t* in =
            scaled.pixels.data() +
            static_cast<std::size_t>(y - at.y) * static_cast<std::size_t>(at.w) +
            static_cast<std::size_t>(from - at.x);
        OverRow(Row(target, y) + from, in, static_cast<std::size_t>(to - from));
    }
}

}  // namespace galewright::platform::sdl
