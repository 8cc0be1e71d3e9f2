#include "view/EarthSampler.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <filesystem>
#include <optional>

#include "view/MapPalette.h"

namespace galewright::view {

using platform::WorldMapKit;
using platform::sdl::SdlPtr;

namespace {

constexpr float kHalfWidth = WorldMapKit::kWorldWidth / 2.0f;
constexpr float kHalfHeight = WorldMapKit::kWorldHeight / 2.0f;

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

// The data picture beside an earth picture keeps the water mask in its alpha.
std::string DataPathOf(std::string path) {
    const auto at = path.rfind(WorldMapKit::kScenicTexture);
    if (at != std::string::npos) {
        path.replace(at, WorldMapKit::kScenicTexture.size(), WorldMapKit::kDataTexture);
    }
    return path;
}

const std::uint32_t* SurfaceRow(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// Whether a texel of the data picture is sea: its alpha holds the water mask.
inline bool IsWater(std::uint32_t texel) {
    return (texel >> 24) < 16u;
}

}  // namespace

EarthSampler::EarthSampler(const platform::Resources& resources, platform::Log& log)
    : _resources(resources), _log(log) {}

void EarthSampler::Preload(const std::string& path) {
    if (path == _earthPath || path == _pendingPath) return;
    IMG_Init(IMG_INIT_PNG);
    const std::string dataPath = DataPathOf(path);
    _pendingPath = path;
    _pendingEarth =
        std::async(std::launch::async, DecodeArgb, _resources.FileOf(path, ".png"), path);
    _pendingData =
        std::async(std::launch::async, DecodeArgb, _resources.FileOf(dataPath, ".png"), dataPath);
}

void EarthSampler::Load(const std::string& path) {
    if (path == _earthPath) return;
    _earthPath = path;
    const std::string dataPath = DataPathOf(path);
    Decoded earth;
    Decoded data;
    if (path == _pendingPath && _pendingEarth.valid() && _pendingData.valid()) {
        earth = _pendingEarth.get();
        data = _pendingData.get();
    } else {
        earth = DecodeArgb(_resources.FileOf(path, ".png"), path);
        data = DecodeArgb(_resources.FileOf(dataPath, ".png"), dataPath);
    }
    _pendingPath.clear();
    for (const Decoded* decoded : {&earth, &data}) {
        if (!decoded->problem.empty()) _log.Warning(decoded->problem);
    }
    _earth = std::move(earth.surface);
    _earthData = std::move(data.surface);
    if (_earthData && _earth && (_earthData->w != _earth->w || _earthData->h != _earth->h)) {
        _earthData.reset();
    }
}

void EarthSampler::Paint(PixelCanvas& canvas, const MapView& view, const std::string& texturePath) {
    const std::uint32_t space =
        PixelCanvas::Pack({MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
    Load(texturePath);
    const SDL_Surface* earth = _earth.get();
    const SDL_Surface* data = _earthData.get();
    const auto width = static_cast<std::size_t>(canvas.Width());
    const auto height = static_cast<std::size_t>(canvas.Height());
    _columns.assign(width, -1);
    _rows.assign(height, -1);
    _columns0.assign(width, 0);
    _rows0.assign(height, 0);
    _fractionX.assign(width, 0);
    _fractionY.assign(height, 0);
    _water.resize(width * height, kAllWater);
    _width = width;
    const int x0 = canvas.ClipX0();
    const int x1 = canvas.ClipX1();
    const auto fillRow = [&](int y) {
        std::fill(canvas.Row(y) + x0, canvas.Row(y) + x1, space);
        std::uint16_t* water = MutableWaterRow(y);
        std::fill(water + x0, water + x1, kAllWater);
    };
    if (!earth || earth->w <= 0 || earth->h <= 0) {
        for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) fillRow(y);
        return;
    }
    const float texelsPerUnitX = static_cast<float>(earth->w) / WorldMapKit::kWorldWidth;
    const float texelsPerUnitY = static_cast<float>(earth->h) / WorldMapKit::kWorldHeight;
    // Close up, texels are blended so the sea floor does not turn to blocks.
    const bool smooth = view.ppu > 2.5f * texelsPerUnitX;
    // The texel under each column's and each row's pixel centre, and the
    // pair of texels that a blend mixes.
    for (std::size_t x = 0; x < width; ++x) {
        const float wx = view.x0 + (static_cast<float>(x) + 0.5f) / view.ppu;
        const float u = (wx + kHalfWidth) * texelsPerUnitX;
        const int tx = static_cast<int>(std::floor(u));
        _columns[x] = tx >= 0 && tx < earth->w ? tx : -1;
        const float su = u - 0.5f;
        _fractionX[x] = static_cast<std::uint32_t>((su - std::floor(su)) * 256.0f);
        _columns0[x] = std::clamp(static_cast<int>(std::floor(su)), 0, earth->w - 1);
    }
    for (std::size_t y = 0; y < height; ++y) {
        const float wy = view.yTop - (static_cast<float>(y) + 0.5f) / view.ppu;
        const float v = (kHalfHeight - wy) * texelsPerUnitY;
        const int ty = static_cast<int>(std::floor(v));
        _rows[y] = ty >= 0 && ty < earth->h ? ty : -1;
        const float sv = v - 0.5f;
        _fractionY[y] = static_cast<std::uint32_t>((sv - std::floor(sv)) * 256.0f);
        _rows0[y] = std::clamp(static_cast<int>(std::floor(sv)), 0, earth->h - 1);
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
    _blendColour.resize(static_cast<std::size_t>(t1 - t0) + 1);
    _blendWater.resize(static_cast<std::size_t>(t1 - t0) + 1);
    for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) {
        std::uint32_t* row = canvas.Row(y);
        std::uint16_t* water = MutableWaterRow(y);
        const int ty = _rows[static_cast<std::size_t>(y)];
        if (ty < 0) {
            fillRow(y);
            continue;
        }
        if (!smooth) {
            const std::uint32_t* source = SurfaceRow(*earth, ty);
            const std::uint32_t* mask = data ? SurfaceRow(*data, ty) : nullptr;
            for (int x = x0; x < x1; ++x) {
                const int tx = _columns[static_cast<std::size_t>(x)];
                row[x] = tx < 0 ? space : (source[tx] | 0xFF000000u);
                water[x] = tx < 0 || !mask || IsWater(mask[tx]) ? kAllWater : std::uint16_t{0};
            }
            continue;
        }
        // The two texel rows are mixed once for the whole row, so each pixel
        // only mixes two neighbours across instead of blending four texels.
        const int ty0 = _rows0[static_cast<std::size_t>(y)];
        const int ty1 = std::min(ty0 + 1, earth->h - 1);
        const std::uint32_t fy = _fractionY[static_cast<std::size_t>(y)];
        const std::uint32_t* r0 = SurfaceRow(*earth, ty0);
        const std::uint32_t* r1 = SurfaceRow(*earth, ty1);
        const std::uint32_t* m0 = data ? SurfaceRow(*data, ty0) : nullptr;
        const std::uint32_t* m1 = data ? SurfaceRow(*data, ty1) : nullptr;
        for (int texel = t0; texel <= t1; ++texel) {
            const auto i = static_cast<std::size_t>(texel - t0);
            const int t = std::min(texel, earth->w - 1);
            _blendColour[i] = PixelCanvas::Mix(r0[t], r1[t], fy);
            // The mask's coverage of 255 x 256 per texel column, 0 for land.
            _blendWater[i] =
                m0 ? (IsWater(m0[t]) ? 255u * (256u - fy) : 0u) + (IsWater(m1[t]) ? 255u * fy : 0u)
                   : kFullCoverage;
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
            row[x] = PixelCanvas::Mix(_blendColour[i0], _blendColour[i1], fx);
            // Close up the mask is blended like the picture, so coasts stay smooth.
            const std::uint32_t a = _blendWater[i0];
            const std::uint32_t b = _blendWater[i1];
            // Any water at all counts from 1, so that only dry land is 0.
            water[x] = (a | b) == 0u
                           ? std::uint16_t{0}
                           : static_cast<std::uint16_t>(((a * (256u - fx) + b * fx) >> 16) + 1u);
        }
    }
}

}  // namespace galewright::view
