#include "view/RegionPainter.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <utility>

#include "view/MapPalette.h"

namespace galewright::view {

using platform::WorldMapKit;

namespace {

PixelCanvas::Color ToCanvas(SDL_Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

RegionPainter::RegionPainter(const platform::WorldMapKit& map,
                             std::vector<platform::Vector2> warmWater)
    : _map(map), _warmWater(std::move(warmWater)) {}

void RegionPainter::RingsInView(const MapView& view, const platform::MapRegion& region) {
    _rings.resize(region.rings.size());
    for (std::size_t r = 0; r < region.rings.size(); ++r) {
        auto& out = _rings[r];
        out.clear();
        for (const auto& p : region.rings[r]) {
            const SDL_FPoint px =
                view.ToPixel(p.x * WorldMapKit::kWorldWidth, p.y * WorldMapKit::kWorldHeight);
            out.push_back({px.x, px.y});
        }
    }
}

void RegionPainter::FillRings(PixelCanvas& canvas, const EarthSampler& earth, std::size_t ringCount,
                              SDL_Color color) {
    const PixelCanvas::Color c = ToCanvas(color);
    const int width = canvas.Width();
    const bool masked = earth.HasWaterMask();
    _scanline.FillSmooth(
        std::span(_rings.data(), ringCount), width, canvas.ClipY0(), canvas.ClipY1(),
        [this, &canvas, &earth, c, width, masked](int y, int x0, int x1) {
            x0 = std::max(x0, canvas.ClipX0());
            x1 = std::min(x1, canvas.ClipX1());
            if (x0 >= x1) return;
            // Where the coarser mask shows sea inside the land (a small
            // island, a coast between texels), the land takes the relief's
            // own land colours, shaded like the rest.
            std::uint32_t* pixels = canvas.Row(y);
            if (masked && earth.RowOnPicture(y)) {
                const std::uint16_t* water = earth.WaterRow(y);
                for (int x = x0; x < x1; ++x) {
                    if (water[x]) pixels[x] = earth.LandAt(x, y);
                }
            }
            canvas.Span(y, x0, x1, c);
            auto* row = _land.data() + static_cast<std::size_t>(y) * width;
            std::fill(row + x0, row + x1, kAllLand);
        },
        [this, &canvas, &earth, c, width, masked](int y, int x, std::uint32_t cover) {
            if (x < canvas.ClipX0() || x >= canvas.ClipX1()) return;
            // The edge's pixels take the land and the tint by the share of
            // them inside, so the region's outline is as smooth as its border.
            std::uint32_t& pixel = canvas.Row(y)[x];
            if (masked && earth.RowOnPicture(y) && earth.WaterRow(y)[x]) {
                pixel = PixelCanvas::Mix(pixel, earth.LandAt(x, y), cover);
            }
            canvas.Blend(x, y, c, static_cast<float>(cover) / 256.0f);
            auto& land = _land[static_cast<std::size_t>(y) * width + static_cast<std::size_t>(x)];
            land = static_cast<std::uint8_t>(std::min<std::uint32_t>(land + cover, kAllLand));
        });
}

void RegionPainter::StrokeRings(PixelCanvas& canvas, std::size_t ringCount, SDL_Color color) {
    const PixelCanvas::Color c = ToCanvas(color);
    const auto cx0 = static_cast<float>(canvas.ClipX0()) - 2.0f;
    const auto cy0 = static_cast<float>(canvas.ClipY0()) - 2.0f;
    const auto cx1 = static_cast<float>(canvas.ClipX1()) + 2.0f;
    const auto cy1 = static_cast<float>(canvas.ClipY1()) + 2.0f;
    for (std::size_t r = 0; r < ringCount; ++r) {
        const auto& ring = _rings[r];
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const PixelPoint a = ring[i];
            const PixelPoint b = ring[(i + 1) % ring.size()];
            // Segments wholly off the canvas cost nothing.
            if ((a.x < cx0 && b.x < cx0) || (a.y < cy0 && b.y < cy0) || (a.x > cx1 && b.x > cx1) ||
                (a.y > cy1 && b.y > cy1)) {
                continue;
            }
            canvas.Line(a.x, a.y, b.x, b.y, c);
        }
    }
}

void RegionPainter::PaintOpenSea(PixelCanvas& canvas, const EarthSampler& earth) {
    // Where the mask shows land that no region covers, the sea goes on in
    // the relief's sea colours; at a region's edge, over the share of the
    // pixel the region left.
    for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) {
        if (!earth.RowOnPicture(y)) continue;
        if (!earth.HasWaterMask()) return;
        std::uint32_t* pixels = canvas.Row(y);
        const auto* land = _land.data() + static_cast<std::size_t>(y) * canvas.Width();
        const std::uint16_t* water = earth.WaterRow(y);
        for (int x = canvas.ClipX0(); x < canvas.ClipX1(); ++x) {
            const std::uint32_t covered = land[x];
            if (covered == kAllLand || water[x] >= EarthSampler::kAllWater) continue;
            const std::uint32_t sea = earth.SeaAt(x, y);
            pixels[x] = covered == 0
                            ? sea
                            : PixelCanvas::Mix(pixels[x], sea, 256u - covered - (covered >> 7u));
        }
    }
}

void RegionPainter::PaintWarmWater(PixelCanvas& canvas, const MapView& view) {
    if (_warmWater.size() < 3) return;
    _rings.resize(1);
    _rings[0].clear();
    for (const auto& p : _warmWater) {
        const SDL_FPoint px = view.ToPixel(p.x, p.y);
        _rings[0].push_back({px.x, px.y});
    }
    // Only the sea takes the wash: pixels that a region filled are land.
    const PixelCanvas::Color c = ToCanvas(MapPalette::kWarmWater);
    const int width = canvas.Width();
    _scanline.Fill(std::span(_rings.data(), 1), width, canvas.ClipY0(), canvas.ClipY1(),
                   [this, &canvas, c, width](int y, int x0, int x1) {
                       x0 = std::max(x0, canvas.ClipX0());
                       x1 = std::min(x1, canvas.ClipX1());
                       const auto* row = _land.data() + static_cast<std::size_t>(y) * width;
                       int x = x0;
                       while (x < x1) {
                           while (x < x1 && row[x] == kAllLand) ++x;
                           // A coast's pixel takes the wash over its sea's share.
                           if (x < x1 && row[x] != 0) {
                               canvas.Blend(x, y, c,
                                            static_cast<float>(kAllLand - row[x]) /
                                                static_cast<float>(kAllLand));
                               ++x;
                               continue;
                           }
                           const int start = x;
                           while (x < x1 && row[x] == 0) ++x;
                           if (start < x) canvas.Span(y, start, x, c);
                       }
                   });
}

void RegionPainter::PaintWarmWaterEdge(PixelCanvas& canvas) {
    if (_warmWater.size() < 3 || _rings.empty()) return;
    // A dotted warm edge (the outline is still in _rings[0]).
    const auto& ring = _rings[0];
    const PixelCanvas::Color c = ToCanvas(MapPalette::kWarmWaterEdge);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        const PixelPoint a = ring[i];
        const PixelPoint b = ring[(i + 1) % ring.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const int dashes = std::max(1, static_cast<int>(length / 12.0f));
        for (int k = 0; k < dashes; ++k) {
            const float t0 = static_cast<float>(k) / static_cast<float>(dashes);
            const float t1 = t0 + 0.55f / static_cast<float>(dashes);
            canvas.Line(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0, a.x + (b.x - a.x) * t1,
                        a.y + (b.y - a.y) * t1, c);
        }
    }
}

void RegionPainter::Paint(PixelCanvas& canvas, const EarthSampler& earth, const MapView& view,
                          bool provinces) {
    const auto width = static_cast<std::size_t>(canvas.Width());
    _land.resize(width * static_cast<std::size_t>(canvas.Height()));
    for (int y = canvas.ClipY0(); y < canvas.ClipY1(); ++y) {
        auto* row = _land.data() + static_cast<std::size_t>(y) * width;
        std::fill(row + canvas.ClipX0(), row + canvas.ClipX1(), std::uint8_t{0});
    }
    // Only the regions that reach into the clip are painted (a band or a
    // strip of the layer); a line's width beyond it does not matter.
    MapView clipped = view;
    clipped.x0 = view.x0 + static_cast<float>(canvas.ClipX0() - 2) / view.ppu;
    clipped.width = static_cast<float>(canvas.ClipX1() - canvas.ClipX0() + 4) / view.ppu;
    clipped.yTop = view.yTop - static_cast<float>(canvas.ClipY0() - 2) / view.ppu;
    clipped.height = static_cast<float>(canvas.ClipY1() - canvas.ClipY0() + 4) / view.ppu;
    const auto regions = provinces ? _map.Provinces() : _map.Countries();
    if (provinces && _countryIdByName.empty()) {
        for (const auto& country : _map.Countries()) _countryIdByName[country.name] = country.id;
    }
    for (const auto& region : regions) {
        if (!clipped.Overlaps(region)) continue;
        RingsInView(view, region);
        std::int32_t colourId = region.id;
        if (provinces) {
            const auto it = _countryIdByName.find(region.country);
            if (it != _countryIdByName.end()) colourId = it->second;
        }
        FillRings(canvas, earth, region.rings.size(), MapPalette::CountryFill(colourId));
    }
    // Borders over every fill. Close up the provinces' own detailed outlines
    // draw the coast; further out the countries' do.
    const SDL_Color border = provinces ? MapPalette::kProvinceBorder : MapPalette::kCountryBorder;
    for (const auto& region : regions) {
        if (!clipped.Overlaps(region)) continue;
        RingsInView(view, region);
        StrokeRings(canvas, region.rings.size(), border);
    }
    PaintOpenSea(canvas, earth);
    PaintWarmWater(canvas, view);
    // The zone's edge only runs over the sea.
    canvas.SetMask(&_land);
    PaintWarmWaterEdge(canvas);
    canvas.SetMask(nullptr);
}

}  // namespace galewright::view
