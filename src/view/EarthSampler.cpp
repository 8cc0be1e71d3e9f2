#include "view/EarthSampler.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <future>
#include <optional>

#include "platform/Concurrency.h"
#include "platform/worldmap/ReliefCode.h"
#include "view/EarthPictures.h"
#include "view/MapPalette.h"

namespace galewright::view {

using platform::ReliefCode;
using platform::WorldMapKit;
using platform::sdl::SdlPtr;

namespace {

// A 4 x 4 ordered pattern of roundings (of 256) for the close-up blends.
constexpr std::array<std::array<std::uint32_t, 4>, 4> kDither{{
    {8, 136, 40, 168},
    {200, 72, 232, 104},
    {56, 184, 24, 152},
    {248, 120, 216, 88},
}};

// The cubic B-spline's weights (of 4096) of the four texels round a point a
// fraction f past the first of the middle two.
std::array<std::uint32_t, 4> SplineWeights(float f) {
    const float g = 1.0f - f;
    const auto of = [](float w) {
        return static_cast<std::uint32_t>(std::lround(w * 4096.0f));
    };
    const std::uint32_t a0 = of(g * g * g / 6.0f);
    const std::uint32_t a1 = of((3.0f * f * f * f - 6.0f * f * f + 4.0f) / 6.0f);
    const std::uint32_t a3 = of(f * f * f / 6.0f);
    return {a0, a1, 4096u - a0 - a1 - a3, a3};
}

// A knot's channel c (of three, at a 256th of a level) at a 65536th of a
// level, and how much it changes a pixel towards the next knot's, just after
// it, over pixels pixels.
inline std::int32_t KnotStart(const std::uint32_t* knot, std::size_t c) {
    return static_cast<std::int32_t>(knot[c] << 8u);
}
inline std::int32_t KnotStep(const std::uint32_t* knot, std::size_t c, int pixels) {
    return (static_cast<std::int32_t>(knot[3 + c]) - static_cast<std::int32_t>(knot[c])) * 256 /
           pixels;
}
// A pixel's colour from its three channels at a 65536th of a level, rounded by round.
inline std::uint32_t KnotPixel(const std::int32_t* channels, std::uint32_t round) {
    const auto level = [&](std::size_t c) {
        return (static_cast<std::uint32_t>(channels[c]) + (round << 8u)) >> 16u;
    };
    return 0xFF000000u | (level(0) << 16u) | (level(1) << 8u) | level(2);
}

constexpr float kHalfWidth = WorldMapKit::kWorldWidth / 2.0f;
constexpr float kHalfHeight = WorldMapKit::kWorldHeight / 2.0f;
// The globe's girth, for the slope of a texel's heights.
constexpr float kEquatorMetres = 40'075'000.0f;

// Decodes a picture into ARGB; touches nothing shared, so it may run on any
// thread (the PNG reader is made ready on the caller's first).
EarthSampler::Decoded DecodeArgb(std::optional<std::filesystem::path> file,
                                 const std::string& path) {
    EarthSampler::Decoded decoded;
    SdlPtr<SDL_Surface> loaded(file ? IMG_Load(file->c_str()) : nullptr);
    if (loaded) {
        decoded.surface.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }
    if (!decoded.surface) {
        decoded.problem =
            "picture " + path + ".png: " + (file ? IMG_GetError() : "not a resource path");
    }
    return decoded;
}

const std::uint32_t* SurfaceRow(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// Whether a texel of the data picture is sea: its alpha holds the water mask.
inline bool IsWater(std::uint32_t texel) {
    return (texel >> 24) < 16u;
}

// A colour at a height (metres) on a ramp of stops.
struct Stop {
    float metres;
    float r, g, b;
};

// Lowland greens up through dry uplands and bare rock to snow.
constexpr std::array<Stop, 8> kLandRamp{{
    {0.0f, 96.0f, 142.0f, 76.0f},
    {60.0f, 112.0f, 150.0f, 82.0f},
    {250.0f, 142.0f, 160.0f, 94.0f},
    {700.0f, 170.0f, 162.0f, 106.0f},
    {1400.0f, 164.0f, 140.0f, 98.0f},
    {2400.0f, 142.0f, 120.0f, 94.0f},
    {3800.0f, 160.0f, 152.0f, 144.0f},
    {5200.0f, 236.0f, 236.0f, 240.0f},
}};
// Light shelf water to the dark deep, by depth.
constexpr std::array<Stop, 6> kSeaRamp{{
    {0.0f, 58.0f, 128.0f, 176.0f},
    {150.0f, 38.0f, 100.0f, 154.0f},
    {1000.0f, 27.0f, 74.0f, 130.0f},
    {3000.0f, 19.0f, 58.0f, 108.0f},
    {5000.0f, 13.0f, 44.0f, 88.0f},
    {7500.0f, 9.0f, 33.0f, 68.0f},
}};

template <std::size_t N>
std::array<float, 3> Ramp(const std::array<Stop, N>& ramp, float metres) {
    if (metres <= ramp.front().metres) return {ramp.front().r, ramp.front().g, ramp.front().b};
    for (std::size_t i = 1; i < N; ++i) {
        if (metres < ramp[i].metres) {
            const Stop& a = ramp[i - 1];
            const Stop& b = ramp[i];
            const float t = (metres - a.metres) / (b.metres - a.metres);
            return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
        }
    }
    return {ramp.back().r, ramp.back().g, ramp.back().b};
}

// A colour scaled by a light, as opaque ARGB.
std::uint32_t Lit(const std::array<float, 3>& c, float light) {
    const auto channel = [light](float v) {
        return static_cast<std::uint32_t>(std::clamp(v * light, 0.0f, 255.0f));
    };
    return 0xFF000000u | (channel(c[0]) << 16) | (channel(c[1]) << 8) | channel(c[2]);
}

// How much brighter than flat ground a slope facing the light is, from its
// climb east and north (metres per metre): light from the north-west, high
// in the sky, with the relief exaggerated so hills read from above.
float HillShade(float east, float north, float exaggeration) {
    constexpr float kLightEast = -0.5f;
    constexpr float kLightNorth = 0.5f;
    constexpr float kLightUp = 0.70710678f;
    const float nx = -east * exaggeration;
    const float ny = -north * exaggeration;
    const float length = std::sqrt(nx * nx + ny * ny + 1.0f);
    const float lit = (nx * kLightEast + ny * kLightNorth + kLightUp) / length;
    return lit / kLightUp;
}

// Runs work(first, end) over the rows 0 to h in bands on threads of their
// own: each row's texels depend only on the rows before the sweep, so the
// bands give what one sweep from the top gives.
template <typename Work>
void ForRows(int h, const Work& work) {
    constexpr int kBands = 8;
    std::vector<std::future<void>> bands;
    const auto at = [h](int band) {
        return h * band / kBands;
    };
    for (int band = 1; band < kBands; ++band) {
        bands.push_back(
            std::async(platform::kOwnThread, [&work, &at, band] { work(at(band), at(band + 1)); }));
    }
    work(at(0), at(1));
    for (auto& band : bands) band.get();
}

// A field of the heights (through pick) softened by a 1-2-1 blend across and
// down, passes times; the picture wraps east to west.
template <typename Pick>
std::vector<float> Soften(const std::vector<float>& metres, int w, int h, int passes, Pick pick) {
    std::vector<float> field(metres.size());
    std::transform(metres.begin(), metres.end(), field.begin(), pick);
    std::vector<float> across(field.size());
    const auto index = [w](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
               static_cast<std::size_t>(x);
    };
    for (int pass = 0; pass < passes; ++pass) {
        ForRows(h, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                for (int x = 0; x < w; ++x)
                    across[index(x, y)] =
                        (field[index((x + w - 1) % w, y)] + 2.0f * field[index(x, y)] +
                         field[index((x + 1) % w, y)]) /
                        4.0f;
        });
        ForRows(h, [&](int first, int end) {
            for (int y = first; y < end; ++y)
                for (int x = 0; x < w; ++x)
                    field[index(x, y)] =
                        (across[index(x, std::max(y - 1, 0))] + 2.0f * across[index(x, y)] +
                         across[index(x, std::min(y + 1, h - 1))]) /
                        4.0f;
        });
    }
    return field;
}

// Colours the relief picture as land and as sea, shaded; may run on any thread.
void Colour(const SDL_Surface& relief, EarthSampler::Decoded& out) {
    const int w = relief.w;
    const int h = relief.h;
    std::vector<float> metres(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    ForRows(h, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const std::uint32_t* row = SurfaceRow(relief, y);
            for (int x = 0; x < w; ++x) {
                // The picture is grey: its red is its byte.
                metres[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                       static_cast<std::size_t>(x)] =
                    ReliefCode::Decode(static_cast<std::uint8_t>((row[x] >> 16) & 0xFFu));
            }
        }
    });
    // Slopes are read from the heights softened over the texels around, so
    // that the byte's steps on the deep sea floor and the high ground do not
    // show as squares (the land less, so a small island keeps its hill);
    // land's with the sea floor taken as the coast's height and the sea's
    // with the land as the shore's, so a coast casts no cliff.
    const std::vector<float> land =
        Soften(metres, w, h, 1, [](float e) { return std::max(e, 0.0f); });
    const std::vector<float> sea =
        Soften(metres, w, h, 2, [](float e) { return std::min(e, 0.0f); });
    const auto at = [w, h](const std::vector<float>& field, int x, int y) {
        x = (x + w) % w;
        y = std::clamp(y, 0, h - 1);
        return field[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                     static_cast<std::size_t>(x)];
    };
    constexpr float kLandExaggeration = 14.0f;
    constexpr float kSeaExaggeration = 3.0f;
    constexpr float kIslandExaggeration = 6.0f;
    // The height whose colour land takes where the grid has sea.
    constexpr float kIslandMetres = 80.0f;
    const float northStep = kEquatorMetres / 2.0f / static_cast<float>(h);
    out.land.resize(metres.size());
    out.sea.resize(metres.size());
    const auto shadeRows = [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            const float latitude =
                (0.5f - (static_cast<float>(y) + 0.5f) / static_cast<float>(h)) * 3.14159265f;
            const float eastStep = std::max(
                kEquatorMetres / static_cast<float>(w) * std::cos(latitude), northStep * 0.05f);
            for (int x = 0; x < w; ++x) {
                const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(x);
                const float e = metres[i];
                // Row 0 is the north.
                const float landEast =
                    (at(land, x + 1, y) - at(land, x - 1, y)) / (2.0f * eastStep);
                const float landNorth =
                    (at(land, x, y - 1) - at(land, x, y + 1)) / (2.0f * northStep);
                const float seaEast = (at(sea, x + 1, y) - at(sea, x - 1, y)) / (2.0f * eastStep);
                const float seaNorth = (at(sea, x, y - 1) - at(sea, x, y + 1)) / (2.0f * northStep);
                const float landLight =
                    std::clamp(HillShade(landEast, landNorth, kLandExaggeration), 0.45f, 1.35f);
                const float seaLight =
                    std::clamp(HillShade(seaEast, seaNorth, kSeaExaggeration), 0.8f, 1.15f);
                if (e > 0.0f) {
                    out.land[i] = Lit(Ramp(kLandRamp, e), landLight);
                } else {
                    // Land the regions draw where the grid has sea (an island
                    // smaller than its texels, a coast between them) takes the
                    // coastal lowland's colour, shaded by the sea floor rising
                    // to it, so it reads as the mainland's land, not a flat cut.
                    const float islandLight =
                        std::clamp(HillShade(seaEast, seaNorth, kIslandExaggeration), 0.75f, 1.25f);
                    out.land[i] = Lit(Ramp(kLandRamp, kIslandMetres), islandLight);
                }
                // The deep floor's colour from the softened depths too: the
                // survey behind it is coarser than its grid in the open ocean.
                out.sea[i] = Lit(Ramp(kSeaRamp, std::max(-sea[i], 0.0f)), seaLight);
            }
        }
    };
    ForRows(h, shadeRows);
    out.width = w;
    out.height = h;
}

// Decodes the relief picture and colours it; touches nothing shared.
EarthSampler::Decoded DecodeAndColour(std::optional<std::filesystem::path> file,
                                      const std::string& path) {
    EarthSampler::Decoded decoded = DecodeArgb(std::move(file), path);
    if (decoded.surface && decoded.surface->w > 0 && decoded.surface->h > 0) {
        Colour(*decoded.surface, decoded);
    }
    // Only the coloured pictures are drawn from.
    decoded.surface.reset();
    return decoded;
}

}  // namespace

EarthSampler::EarthSampler(const platform::Resources& resources, platform::Log& log,
                           EarthPictures* shared)
    : _log(log),
      _ownPictures(shared ? nullptr : std::make_unique<EarthPictures>(resources)),
      _pictures(shared ? shared : _ownPictures.get()) {}

EarthSampler::~EarthSampler() = default;

EarthSampler::Decoded EarthSampler::DecodePicture(std::optional<std::filesystem::path> file,
                                                  const std::string& path) {
    return DecodeArgb(std::move(file), path);
}

EarthSampler::Decoded EarthSampler::DecodeRelief(std::optional<std::filesystem::path> file,
                                                 const std::string& path) {
    return DecodeAndColour(std::move(file), path);
}

std::string EarthSampler::DataPathOf(std::string texturePath) {
    const auto at = texturePath.rfind(WorldMapKit::kScenicTexture);
    if (at != std::string::npos) {
        texturePath.replace(at, WorldMapKit::kScenicTexture.size(), WorldMapKit::kDataTexture);
    }
    return texturePath;
}

void EarthSampler::Preload(const std::string& path) {
    if (path != _earthPath) _pictures->Preload(path);
}

void EarthSampler::Load(const std::string& path) {
    if (path == _earthPath) return;
    _earthPath = path;
    _current = _pictures->Get(path);
    for (const Decoded* decoded : {&_current->relief, &_current->data}) {
        if (!decoded->problem.empty()) _log.Warning(decoded->problem);
    }
    _pictureWidth = _current->relief.width;
    _pictureHeight = _current->relief.height;
    _land = &_current->relief.land;
    _sea = &_current->relief.sea;
}

const SDL_Surface* EarthSampler::EarthData() const {
    const SDL_Surface* data = _current ? _current->data.surface.get() : nullptr;
    if (data && (data->w != _pictureWidth || data->h != _pictureHeight)) return nullptr;
    return data;
}

std::uint32_t EarthSampler::Sample(const std::vector<std::uint32_t>& picture, int x, int y) const {
    const auto column = static_cast<std::size_t>(x);
    const auto row = static_cast<std::size_t>(y);
    const auto width = static_cast<std::size_t>(_pictureWidth);
    if (picture.empty() || _columns[column] < 0 || _rows[row] < 0) {
        return PixelCanvas::Pack(
            {MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
    }
    if (!_smooth) {
        return picture[static_cast<std::size_t>(_rows[row]) * width +
                       static_cast<std::size_t>(_columns[column])];
    }
    if (_spline) {
        // As the paint has it, from the row's knots.
        const std::uint32_t* knots =
            (&picture == _land ? _knotLand : _knotSea).data() + row * _knots.size() * 3;
        const std::uint32_t* knot = knots + _knotOf[column];
        const auto past = static_cast<std::int32_t>(_knotShare[column]);
        std::array<std::int32_t, 3> channels{};
        for (std::size_t c = 0; c < 3; ++c) {
            channels[c] = KnotStart(knot, c) + past * KnotStep(knot, c, _knotPixels);
        }
        return KnotPixel(channels.data(), kDither[row & 3u][column & 3u]);
    }
    const auto x0 = static_cast<std::size_t>(_columns0[column]);
    const auto x1 = std::min(x0 + 1, width - 1);
    const auto y0 = static_cast<std::size_t>(_rows0[row]);
    const auto y1 = std::min(y0 + 1, static_cast<std::size_t>(_pictureHeight) - 1);
    const std::uint32_t fy = _fractionY[row];
    const std::uint32_t a =
        PixelCanvas::Mix(picture[y0 * width + x0], picture[y1 * width + x0], fy);
    const std::uint32_t b =
        PixelCanvas::Mix(picture[y0 * width + x1], picture[y1 * width + x1], fy);
    return PixelCanvas::Mix(a, b, _fractionX[column]);
}

void EarthSampler::PlaceKnots(const MapView& view, int x0, int x1, float texelsPerUnitX) {
    const float texelPixels = view.ppu / texelsPerUnitX;
    const int step = std::clamp(static_cast<int>(texelPixels / 4.0f), 2, 16);
    _knotPixels = step;
    const auto splineAt = [&](int x) {
        const float wx = view.x0 + (static_cast<float>(x) + 0.5f) / view.ppu;
        return (wx + kHalfWidth) * texelsPerUnitX - 0.5f;
    };
    // One knot more past the clip, so that every pixel has one on each side.
    const int count = (x1 > x0 ? (x1 - 1 - x0) / step + 1 : 1) + 1;
    _knots.resize(static_cast<std::size_t>(count));
    _splineFirst = static_cast<int>(std::floor(splineAt(x0))) - 1;
    for (int k = 0; k < count; ++k) {
        const float su = splineAt(x0 + k * step);
        const float whole = std::floor(su);
        auto& knot = _knots[static_cast<std::size_t>(k)];
        knot.first = static_cast<std::size_t>(static_cast<int>(whole) - 1 - _splineFirst);
        knot.weights = SplineWeights(su - whole);
    }
    _splineTexels = _knots.back().first + 4;
    for (int x = x0; x < x1; ++x) {
        _knotOf[static_cast<std::size_t>(x)] = 3 * ((x - x0) / step);
        _knotShare[static_cast<std::size_t>(x)] = static_cast<std::uint32_t>((x - x0) % step);
    }
}

void EarthSampler::KnotColour(const std::uint32_t* texels, std::size_t knot,
                              std::uint32_t* out) const {
    const Knot& k = _knots[knot];
    const std::uint32_t* t = texels + 3 * k.first;
    for (std::size_t c = 0; c < 3; ++c) {
        out[c] = (t[c] * k.weights[0] + t[3 + c] * k.weights[1] + t[6 + c] * k.weights[2] +
                  t[9 + c] * k.weights[3]) >>
                 12u;
    }
}

void EarthSampler::SplineRow(int y) {
    const auto row = static_cast<std::size_t>(y);
    const auto& wy = _weightsY[row];
    const int ph = _pictureHeight;
    const int pw = _pictureWidth;
    const auto pictureWidth = static_cast<std::size_t>(pw);
    std::array<std::size_t, 4> rows{};
    for (std::size_t j = 0; j < 4; ++j) {
        rows[j] =
            static_cast<std::size_t>(std::clamp(_rows0[row] - 1 + static_cast<int>(j), 0, ph - 1)) *
            pictureWidth;
    }
    std::uint32_t* land = _splineLand.data();
    std::uint32_t* sea = _splineSea.data();
    for (std::size_t i = 0; i < _splineTexels; ++i) {
        const auto t =
            static_cast<std::size_t>(std::clamp(_splineFirst + static_cast<int>(i), 0, pw - 1));
        for (std::size_t c = 0; c < 3; ++c) {
            const std::uint32_t shift = 16u - 8u * static_cast<std::uint32_t>(c);
            std::uint32_t l = 0;
            std::uint32_t s = 0;
            for (std::size_t j = 0; j < 4; ++j) {
                l += (((*_land)[rows[j] + t] >> shift) & 0xFFu) * wy[j];
                s += (((*_sea)[rows[j] + t] >> shift) & 0xFFu) * wy[j];
            }
            // Kept at a 256th of a level, so that the blend across has room.
            land[3 * i + c] = l >> 4u;
            sea[3 * i + c] = s >> 4u;
        }
    }
    for (std::size_t k = 0; k < _knots.size(); ++k) {
        KnotColour(land, k, &_knotLand[(row * _knots.size() + k) * 3]);
        KnotColour(sea, k, &_knotSea[(row * _knots.size() + k) * 3]);
    }
}

void EarthSampler::SplinePixels(std::uint32_t* row, std::uint16_t* water, int x0, int x1,
                                const std::uint32_t* knotLand, const std::uint32_t* knotSea,
                                const std::uint32_t* dither, std::uint32_t space) const {
    // Between knots the colours step by a fixed amount a pixel (at a 65536th
    // of a level), from each knot towards the next.
    const int pixels = _knotPixels;
    const int* pairs = _pairs.data();
    const std::uint32_t* fractions = _fractionX.data();
    const std::uint32_t* blendWater = _blendWater.data();
    for (int x = x0; x < x1; knotLand += 3, knotSea += 3) {
        std::int32_t lr = KnotStart(knotLand, 0);
        std::int32_t lg = KnotStart(knotLand, 1);
        std::int32_t lb = KnotStart(knotLand, 2);
        std::int32_t sr = KnotStart(knotSea, 0);
        std::int32_t sg = KnotStart(knotSea, 1);
        std::int32_t sb = KnotStart(knotSea, 2);
        const std::int32_t dlr = KnotStep(knotLand, 0, pixels);
        const std::int32_t dlg = KnotStep(knotLand, 1, pixels);
        const std::int32_t dlb = KnotStep(knotLand, 2, pixels);
        const std::int32_t dsr = KnotStep(knotSea, 0, pixels);
        const std::int32_t dsg = KnotStep(knotSea, 1, pixels);
        const std::int32_t dsb = KnotStep(knotSea, 2, pixels);
        const int end = std::min(x + pixels, x1);
        for (; x < end; ++x, lr += dlr, lg += dlg, lb += dlb, sr += dsr, sg += dsg, sb += dsb) {
            const int pair = pairs[x];
            if (pair < 0) {
                row[x] = space;
                water[x] = kAllWater;
                continue;
            }
            const std::uint32_t fx = fractions[x];
            const std::uint32_t a = blendWater[pair];
            const std::uint32_t b = blendWater[pair + 1];
            const std::uint32_t wet =
                (a | b) == 0u ? 0u : std::min(((a * (256u - fx) + b * fx) >> 16) + 1u, 256u);
            water[x] = static_cast<std::uint16_t>(wet);
            const std::uint32_t round = dither[static_cast<std::uint32_t>(x) & 3u];
            const std::uint32_t r8 = round << 8u;
            const auto pack = [r8](std::int32_t r, std::int32_t g, std::int32_t b2) {
                return 0xFF000000u | (((static_cast<std::uint32_t>(r) + r8) >> 16u) << 16u) |
                       (((static_cast<std::uint32_t>(g) + r8) >> 16u) << 8u) |
                       ((static_cast<std::uint32_t>(b2) + r8) >> 16u);
            };
            if (wet == 0u) {
                row[x] = pack(lr, lg, lb);
            } else if (wet >= kAllWater) {
                row[x] = pack(sr, sg, sb);
            } else {
                row[x] = PixelCanvas::Mix(pack(lr, lg, lb), pack(sr, sg, sb), wet, round);
            }
        }
    }
}

void EarthSampler::Paint(PixelCanvas& canvas, const MapView& view, const std::string& texturePath) {
    const std::uint32_t space =
        PixelCanvas::Pack({MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
    Load(texturePath);
    const SDL_Surface* data = EarthData();
    const auto width = static_cast<std::size_t>(canvas.Width());
    const auto height = static_cast<std::size_t>(canvas.Height());
    _columns.assign(width, -1);
    _rows.assign(height, -1);
    _columns0.assign(width, 0);
    _rows0.assign(height, 0);
    _fractionX.assign(width, 0);
    _fractionY.assign(height, 0);
    _weightsY.assign(height, {});
    _knotOf.assign(width, 0);
    _knotShare.assign(width, 0);
    _water.resize(width * height, kAllWater);
    _width = width;
    const int x0 = canvas.ClipX0();
    const int x1 = canvas.ClipX1();
    const auto fillRow = [&](int y) {
        std::fill(canvas.Row(y) + x0, canvas.Row(y) + x1, space);
        std::uint16_t* water = MutableWaterRow(y);
        std::fill(water + x0, water + x1, kAllWater);
    };
    const int pw = _pictureWidth;
    const int ph = _pictureHeight;
    if (pw <= 0 || ph <= 0) {
        for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) fillRow(y);
        return;
    }
    const float texelsPerUnitX = static_cast<float>(pw) / WorldMapKit::kWorldWidth;
    const float texelsPerUnitY = static_cast<float>(ph) / WorldMapKit::kWorldHeight;
    // Wherever a texel spans more than a pixel, texels are blended, so
    // neither the relief nor the sea floor turns to blocks.
    _smooth = view.ppu > texelsPerUnitX;
    _spline = view.ppu >= texelsPerUnitX * kSplineTexelPixels;
    // The texel under each column's and each row's pixel centre, and the
    // pair of texels that a blend mixes.
    for (std::size_t x = 0; x < width; ++x) {
        const float wx = view.x0 + (static_cast<float>(x) + 0.5f) / view.ppu;
        const float u = (wx + kHalfWidth) * texelsPerUnitX;
        const int tx = static_cast<int>(std::floor(u));
        _columns[x] = tx >= 0 && tx < pw ? tx : -1;
        const float su = u - 0.5f;
        _fractionX[x] = static_cast<std::uint32_t>((su - std::floor(su)) * 256.0f);
        _columns0[x] = std::clamp(static_cast<int>(std::floor(su)), 0, pw - 1);
    }
    for (std::size_t y = 0; y < height; ++y) {
        const float wy = view.yTop - (static_cast<float>(y) + 0.5f) / view.ppu;
        const float v = (kHalfHeight - wy) * texelsPerUnitY;
        const int ty = static_cast<int>(std::floor(v));
        _rows[y] = ty >= 0 && ty < ph ? ty : -1;
        const float sv = v - 0.5f;
        _fractionY[y] = static_cast<std::uint32_t>((sv - std::floor(sv)) * 256.0f);
        _weightsY[y] = SplineWeights(sv - std::floor(sv));
        _rows0[y] = std::clamp(static_cast<int>(std::floor(sv)), 0, ph - 1);
    }
    // The texels a row of the clip reads, and for each pixel of the clip
    // where its pair starts among them (-1 off the picture). A row's mix of
    // them has one texel more, repeating the picture's last column, so a
    // pair's second texel is always the next one.
    const int t0 = _columns0[static_cast<std::size_t>(x0)];
    const int t1 = x1 > x0 ? _columns0[static_cast<std::size_t>(x1 - 1)] + 1 : t0;
    _pairs.assign(width, -1);
    for (int x = x0; x < x1; ++x) {
        if (_columns[static_cast<std::size_t>(x)] >= 0) {
            _pairs[static_cast<std::size_t>(x)] = _columns0[static_cast<std::size_t>(x)] - t0;
        }
    }
    const auto pictureWidth = static_cast<std::size_t>(pw);
    const auto pictureRow = [&](const std::vector<std::uint32_t>& picture, int ty) {
        return picture.data() + static_cast<std::size_t>(ty) * pictureWidth;
    };
    _blendLand.resize(static_cast<std::size_t>(t1 - t0) + 1);
    _blendSea.resize(static_cast<std::size_t>(t1 - t0) + 1);
    _blendWater.resize(static_cast<std::size_t>(t1 - t0) + 1);
    if (_spline) {
        PlaceKnots(view, x0, x1, texelsPerUnitX);
        _splineLand.resize(_splineTexels * 3);
        _splineSea.resize(_splineTexels * 3);
        _knotLand.resize(height * _knots.size() * 3);
        _knotSea.resize(height * _knots.size() * 3);
    }
    for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) {
        std::uint32_t* row = canvas.Row(y);
        std::uint16_t* water = MutableWaterRow(y);
        const int ty = _rows[static_cast<std::size_t>(y)];
        if (ty < 0) {
            fillRow(y);
            continue;
        }
        if (!_smooth) {
            const std::uint32_t* land = pictureRow(*_land, ty);
            const std::uint32_t* sea = pictureRow(*_sea, ty);
            const std::uint32_t* mask = data ? SurfaceRow(*data, ty) : nullptr;
            for (int x = x0; x < x1; ++x) {
                const int tx = _columns[static_cast<std::size_t>(x)];
                const bool wet = tx < 0 || !mask || IsWater(mask[tx]);
                row[x] = tx < 0 ? space : (wet ? sea[tx] : land[tx]);
                water[x] = wet ? kAllWater : std::uint16_t{0};
            }
            continue;
        }
        // The two texel rows are mixed once for the whole row, so each pixel
        // only mixes two neighbours across instead of blending four texels.
        // Both mixes round by a small ordered pattern: close up a texel spans
        // many pixels, and neighbours a level apart (the open ocean's depths)
        // would otherwise meet in a hard step along the texels' midlines, a
        // faint grid of squares.
        const std::uint32_t* dither = kDither[static_cast<std::size_t>(y) & 3u].data();
        const std::uint32_t rowRound = dither[(static_cast<std::size_t>(y) >> 2u) & 3u];
        const int ty0 = _rows0[static_cast<std::size_t>(y)];
        const int ty1 = std::min(ty0 + 1, ph - 1);
        const std::uint32_t fy = _fractionY[static_cast<std::size_t>(y)];
        const std::uint32_t* land0 = pictureRow(*_land, ty0);
        const std::uint32_t* land1 = pictureRow(*_land, ty1);
        const std::uint32_t* sea0 = pictureRow(*_sea, ty0);
        const std::uint32_t* sea1 = pictureRow(*_sea, ty1);
        const std::uint32_t* m0 = data ? SurfaceRow(*data, ty0) : nullptr;
        const std::uint32_t* m1 = data ? SurfaceRow(*data, ty1) : nullptr;
        if (_spline) SplineRow(y);
        const std::size_t knotRow = static_cast<std::size_t>(y) * _knots.size() * 3;
        const std::uint32_t* knotLand = _spline ? _knotLand.data() + knotRow : nullptr;
        const std::uint32_t* knotSea = _spline ? _knotSea.data() + knotRow : nullptr;
        for (int texel = t0; texel <= t1; ++texel) {
            const auto i = static_cast<std::size_t>(texel - t0);
            const int t = std::min(texel, pw - 1);
            if (!_spline) {
                _blendLand[i] = PixelCanvas::Mix(land0[t], land1[t], fy, rowRound);
                _blendSea[i] = PixelCanvas::Mix(sea0[t], sea1[t], fy, rowRound);
            }
            // The mask's coverage of 255 x 256 per texel column, 0 for land.
            _blendWater[i] =
                m0 ? (IsWater(m0[t]) ? 255u * (256u - fy) : 0u) + (IsWater(m1[t]) ? 255u * fy : 0u)
                   : kFullCoverage;
        }
        if (_spline) {
            SplinePixels(row, water, x0, x1, knotLand, knotSea, dither, space);
            continue;
        }
        for (int x = x0; x < x1; ++x) {
            const int pair = _pairs[static_cast<std::size_t>(x)];
            if (pair < 0) {
                row[x] = space;
                water[x] = kAllWater;
                continue;
            }
            const auto i0 = static_cast<std::size_t>(pair);
            const std::size_t i1 = i0 + 1;
            const std::uint32_t fx = _fractionX[static_cast<std::size_t>(x)];
            const std::uint32_t round = dither[static_cast<std::size_t>(x) & 3u];
            // Close up the mask is blended like the picture, so coasts stay smooth.
            const std::uint32_t a = _blendWater[i0];
            const std::uint32_t b = _blendWater[i1];
            // Any water at all counts from 1, so that only dry land is 0.
            const std::uint32_t wet =
                (a | b) == 0u ? 0u : std::min(((a * (256u - fx) + b * fx) >> 16) + 1u, 256u);
            water[x] = static_cast<std::uint16_t>(wet);
            if (wet == 0u) {
                row[x] = PixelCanvas::Mix(_blendLand[i0], _blendLand[i1], fx, round);
            } else if (wet >= kAllWater) {
                row[x] = PixelCanvas::Mix(_blendSea[i0], _blendSea[i1], fx, round);
            } else {
                row[x] = PixelCanvas::Mix(
                    PixelCanvas::Mix(_blendLand[i0], _blendLand[i1], fx, round),
                    PixelCanvas::Mix(_blendSea[i0], _blendSea[i1], fx, round), wet, round);
            }
        }
    }
}

}  // namespace galewright::view
