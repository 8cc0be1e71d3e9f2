#include "view/MapLayer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>

#include "view/MapPalette.h"

namespace galewright::view {

using platform::WorldMapKit;

namespace {

constexpr float kHalfWidth = WorldMapKit::kWorldWidth / 2.0f;
constexpr float kHalfHeight = WorldMapKit::kWorldHeight / 2.0f;

std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 128) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

bool MapLayer::View::Overlaps(const platform::MapRect& m) const {
    const float rx0 = m.x * WorldMapKit::kWorldWidth;
    const float ry0 = m.y * WorldMapKit::kWorldHeight;
    const float rx1 = (m.x + m.width) * WorldMapKit::kWorldWidth;
    const float ry1 = (m.y + m.height) * WorldMapKit::kWorldHeight;
    return rx1 >= x0 && rx0 <= x0 + width && ry1 >= yTop - height && ry0 <= yTop;
}

MapLayer::MapLayer(SDL_Renderer* renderer, platform::sdl::TextureCache& textures,
                   platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
                   std::vector<platform::Vector2> warmWater)
    : _renderer(renderer),
      _textures(textures),
      _fonts(fonts),
      _text(renderer),
      _map(map),
      _warmWater(std::move(warmWater)) {}

bool MapLayer::CacheCovers(const platform::ui::OrthographicCamera& camera) const {
    if (!_cache) return false;
    if (_cacheRedraw != _map.RedrawCount() || _cacheStyle != _map.CurrentEarthStyle()) {
        return false;
    }
    if (_cacheViewport != camera.Viewport()) return false;
    if (std::fabs(_cacheOrthoSize - camera.OrthographicSize()) > 1e-5f * _cacheOrthoSize) {
        return false;
    }
    const auto visible = camera.VisibleWorld();
    return visible.x >= _cacheView.x0 && visible.y >= _cacheView.yTop - _cacheView.height &&
           visible.x + visible.width <= _cacheView.x0 + _cacheView.width &&
           visible.y + visible.height <= _cacheView.yTop;
}

void MapLayer::Draw(const platform::ui::OrthographicCamera& camera, float dt) {
    if (!CacheCovers(camera)) RenderCache(camera);
    if (_cache) {
        const float ppu = camera.PixelsPerUnit();
        const auto topLeft = camera.WorldToScreen({_cacheView.x0, _cacheView.yTop});
        const SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y),
                            static_cast<float>(_cacheWidth), static_cast<float>(_cacheHeight)};
        (void)ppu;
        SDL_RenderCopyF(_renderer, _cache.get(), nullptr, &dst);
    }
    DrawLabels(camera, dt);
    _text.EndFrame();
}

void MapLayer::RenderCache(const platform::ui::OrthographicCamera& camera) {
    const auto viewport = camera.Viewport();
    const int width = static_cast<int>(viewport.x) + 2 * kCacheMargin;
    const int height = static_cast<int>(viewport.y) + 2 * kCacheMargin;
    if (!_cache || width != _cacheWidth || height != _cacheHeight) {
        _cache.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height));
        if (!_cache) throw std::runtime_error(std::string("map layer: ") + SDL_GetError());
        SDL_SetTextureBlendMode(_cache.get(), SDL_BLENDMODE_NONE);
        _cacheWidth = width;
        _cacheHeight = height;
    }
    View view;
    view.ppu = camera.PixelsPerUnit();
    view.width = static_cast<float>(width) / view.ppu;
    view.height = static_cast<float>(height) / view.ppu;
    // The layer's corner sits on a whole pixel of the world grid, so panning
    // never resamples it.
    const auto center = camera.Position();
    view.x0 = std::floor((center.x - view.width / 2.0f) * view.ppu) / view.ppu;
    view.yTop = std::ceil((center.y + view.height / 2.0f) * view.ppu) / view.ppu;

    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _cache.get());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, MapPalette::kSpace.r, MapPalette::kSpace.g,
                           MapPalette::kSpace.b, 255);
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);

    DrawEarth(view);
    const float size = camera.OrthographicSize();
    // Close up, the detailed provinces draw the land and its coast; further
    // out the countries do, with a lighter outline.
    if (size <= kProvinceZoom) {
        DrawProvinces(view);
    } else {
        DrawCountries(view);
    }
    DrawWarmWater(view);
    if (size <= kCityZoom) DrawCities(view, size);

    SDL_SetRenderTarget(_renderer, previous);
    _cacheView = view;
    _cacheOrthoSize = size;
    _cacheViewport = viewport;
    _cacheRedraw = _map.RedrawCount();
    _cacheStyle = _map.CurrentEarthStyle();
    ++_cacheRenders;
}

void MapLayer::DrawEarth(const View& view) {
    SDL_Texture* earth = _textures.Get(_map.EarthTexturePath());
    if (!earth) return;
    int tw = 0;
    int th = 0;
    SDL_QueryTexture(earth, nullptr, nullptr, &tw, &th);
    if (tw <= 0 || th <= 0) return;
    SDL_SetTextureScaleMode(earth, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(earth, SDL_BLENDMODE_NONE);
    const float texelsPerUnitX = static_cast<float>(tw) / WorldMapKit::kWorldWidth;
    const float texelsPerUnitY = static_cast<float>(th) / WorldMapKit::kWorldHeight;
    // Whole texels covering the view, so that the picture lands exactly where
    // the borders are drawn at any zoom.
    const float x0 = std::max(view.x0, -kHalfWidth);
    const float x1 = std::min(view.x0 + view.width, kHalfWidth);
    const float yTop = std::min(view.yTop, kHalfHeight);
    const float yBottom = std::max(view.yTop - view.height, -kHalfHeight);
    if (x1 <= x0 || yTop <= yBottom) return;
    const int tx0 = std::max(0, static_cast<int>(std::floor((x0 + kHalfWidth) * texelsPerUnitX)));
    const int tx1 = std::min(tw, static_cast<int>(std::ceil((x1 + kHalfWidth) * texelsPerUnitX)));
    const int ty0 =
        std::max(0, static_cast<int>(std::floor((kHalfHeight - yTop) * texelsPerUnitY)));
    const int ty1 =
        std::min(th, static_cast<int>(std::ceil((kHalfHeight - yBottom) * texelsPerUnitY)));
    const SDL_Rect src{tx0, ty0, tx1 - tx0, ty1 - ty0};
    const SDL_FPoint topLeft = view.ToPixel(static_cast<float>(tx0) / texelsPerUnitX - kHalfWidth,
                                            kHalfHeight - static_cast<float>(ty0) / texelsPerUnitY);
    const SDL_FPoint bottomRight =
        view.ToPixel(static_cast<float>(tx1) / texelsPerUnitX - kHalfWidth,
                     kHalfHeight - static_cast<float>(ty1) / texelsPerUnitY);
    const SDL_FRect dst{topLeft.x, topLeft.y, bottomRight.x - topLeft.x, bottomRight.y - topLeft.y};
    SDL_RenderCopyF(_renderer, earth, &src, &dst);
}

void MapLayer::DrawWarmWater(const View& view) {
    if (_warmWater.size() < 3) return;
    // A dotted warm edge.
    for (std::size_t i = 0; i < _warmWater.size(); ++i) {
        const auto& a = _warmWater[i];
        const auto& b = _warmWater[(i + 1) % _warmWater.size()];
        const SDL_FPoint pa = view.ToPixel(a.x, a.y);
        const SDL_FPoint pb = view.ToPixel(b.x, b.y);
        const float length = std::hypot(pb.x - pa.x, pb.y - pa.y);
        const int dashes = std::max(1, static_cast<int>(length / 12.0f));
        for (int k = 0; k < dashes; ++k) {
            const float t0 = static_cast<float>(k) / static_cast<float>(dashes);
            const float t1 = t0 + 0.55f / static_cast<float>(dashes);
            _batch.Line({pa.x + (pb.x - pa.x) * t0, pa.y + (pb.y - pa.y) * t0},
                        {pa.x + (pb.x - pa.x) * t1, pa.y + (pb.y - pa.y) * t1}, 1.6f,
                        MapPalette::kWarmWaterEdge, MapPalette::kWarmWaterEdge);
        }
    }
    _batch.Flush(_renderer);
}

void MapLayer::FillRegions(const View& view, std::span<const platform::MapRegion> regions,
                           const std::function<SDL_Color(const platform::MapRegion&)>& colorOf) {
    const int width = _cacheWidth;
    const int height = _cacheHeight;
    if (!_tintTexture || _tint.size() != static_cast<std::size_t>(width) * height) {
        _tintTexture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!_tintTexture) throw std::runtime_error(std::string("map layer: ") + SDL_GetError());
        SDL_SetTextureBlendMode(_tintTexture.get(), SDL_BLENDMODE_BLEND);
        _tint.assign(static_cast<std::size_t>(width) * height, 0u);
    } else {
        std::fill(_tint.begin(), _tint.end(), 0u);
    }
    const auto fillRings = [this, width, height](std::span<const std::vector<PixelPoint>> rings,
                                                 SDL_Color c) {
        const std::uint32_t pixel = (static_cast<std::uint32_t>(c.a) << 24) |
                                    (static_cast<std::uint32_t>(c.r) << 16) |
                                    (static_cast<std::uint32_t>(c.g) << 8) | c.b;
        _scanline.Fill(rings, width, height, [this, width, pixel](int y, int x0, int x1) {
            auto* row = _tint.data() + static_cast<std::size_t>(y) * width;
            std::fill(row + x0, row + x1, pixel);
        });
    };
    // The warm water first: the land drawn over it keeps its own tint, so the
    // wash only ever shows on the sea.
    if (_warmWater.size() >= 3) {
        _rings.resize(1);
        _rings[0].clear();
        for (const auto& p : _warmWater) {
            const SDL_FPoint px = view.ToPixel(p.x, p.y);
            _rings[0].push_back({px.x, px.y});
        }
        fillRings(std::span(_rings.data(), 1), MapPalette::kWarmWater);
    }
    for (const auto& region : regions) {
        if (!view.Overlaps(region.bounds)) continue;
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
        fillRings(std::span(_rings.data(), region.rings.size()), colorOf(region));
    }
    SDL_UpdateTexture(_tintTexture.get(), nullptr, _tint.data(),
                      width * static_cast<int>(sizeof(std::uint32_t)));
    SDL_RenderCopy(_renderer, _tintTexture.get(), nullptr, nullptr);
}

void MapLayer::DrawCountries(const View& view) {
    const auto toPixel = [&view](platform::MapPoint p) {
        return view.ToPixel(p.x * WorldMapKit::kWorldWidth, p.y * WorldMapKit::kWorldHeight);
    };
    // Fills first, then every border over them.
    FillRegions(view, _map.Countries(), [](const platform::MapRegion& country) {
        return MapPalette::CountryFill(country.id);
    });

    const float width = std::clamp(view.ppu * 0.08f, 1.2f, 2.2f);
    for (const auto& country : _map.Countries()) {
        if (!view.Overlaps(country.bounds)) continue;
        for (const auto& ring : country.rings) {
            for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
                _batch.Line(toPixel(ring[i]), toPixel(ring[i + 1]), width,
                            MapPalette::kCountryBorder, MapPalette::kCountryBorder);
            }
            if (ring.size() > 2) {
                _batch.Line(toPixel(ring.back()), toPixel(ring.front()), width,
                            MapPalette::kCountryBorder, MapPalette::kCountryBorder);
            }
        }
    }
    _batch.Flush(_renderer);
}

void MapLayer::DrawProvinces(const View& view) {
    if (_countryIdByName.empty()) {
        for (const auto& country : _map.Countries()) _countryIdByName[country.name] = country.id;
    }
    FillRegions(view, _map.Provinces(), [this](const platform::MapRegion& province) {
        const auto it = _countryIdByName.find(province.country);
        return MapPalette::CountryFill(it != _countryIdByName.end() ? it->second : province.id);
    });
    const auto c = MapPalette::kProvinceBorder;
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    for (const auto& province : _map.Provinces()) {
        if (!view.Overlaps(province.bounds)) continue;
        for (const auto& ring : province.rings) {
            _points.clear();
            for (const auto& p : ring) {
                _points.push_back(
                    view.ToPixel(p.x * WorldMapKit::kWorldWidth, p.y * WorldMapKit::kWorldHeight));
            }
            if (!_points.empty()) _points.push_back(_points.front());
            SDL_RenderDrawLinesF(_renderer, _points.data(), static_cast<int>(_points.size()));
        }
    }
}

void MapLayer::DrawCities(const View& view, float orthoSize) {
    const auto cities = _map.Cities();
    if (_citiesByPopulation.size() != cities.size()) {
        _citiesByPopulation.resize(cities.size());
        std::iota(_citiesByPopulation.begin(), _citiesByPopulation.end(), std::size_t{0});
        std::sort(_citiesByPopulation.begin(), _citiesByPopulation.end(),
                  [&cities](std::size_t a, std::size_t b) {
                      return cities[a].population > cities[b].population;
                  });
    }
    // Closer views show smaller towns.
    const std::int32_t minPopulation = orthoSize <= 1.8f   ? 20'000
                                       : orthoSize <= 3.0f ? 60'000
                                                           : 200'000;
    const std::int32_t minNamed = orthoSize <= 1.8f ? 60'000 : 250'000;
    const bool names = orthoSize <= kCityNameZoom;
    TTF_Font* font = names ? _fonts.Get("Inter", 13) : nullptr;
    std::vector<SDL_FRect> taken;
    std::vector<std::size_t> named;
    for (const std::size_t index : _citiesByPopulation) {
        const auto& city = cities[index];
        if (city.population < minPopulation) break;
        const SDL_FPoint p = view.ToPixel(city.position.x * WorldMapKit::kWorldWidth,
                                          city.position.y * WorldMapKit::kWorldHeight);
        if (p.x < -10.0f || p.y < -10.0f || p.x > view.width * view.ppu + 10.0f ||
            p.y > view.height * view.ppu + 10.0f) {
            continue;
        }
        const float radius = city.population >= 1'000'000 ? 3.6f : 2.6f;
        _batch.Dot(p, radius + 1.2f, MapPalette::kCityRim);
        _batch.Dot(p, radius, MapPalette::kCity);
        if (names && font && city.population >= minNamed) named.push_back(index);
    }
    _batch.Flush(_renderer);
    for (const std::size_t index : named) {
        const auto& city = cities[index];
        const SDL_FPoint p = view.ToPixel(city.position.x * WorldMapKit::kWorldWidth,
                                          city.position.y * WorldMapKit::kWorldHeight);
        int w = 0;
        int h = 0;
        SDL_Texture* text = _text.Get(font, city.name, &w, &h);
        if (!text) continue;
        const SDL_FRect rect{p.x + 6.0f, p.y - static_cast<float>(h) / 2.0f, static_cast<float>(w),
                             static_cast<float>(h)};
        if (std::any_of(taken.begin(), taken.end(),
                        [&rect](const SDL_FRect& r) { return Overlap(r, rect); })) {
            continue;
        }
        taken.push_back(rect);
        const auto shadow = MapPalette::kLabelShadow;
        SDL_SetTextureColorMod(text, shadow.r, shadow.g, shadow.b);
        SDL_SetTextureAlphaMod(text, shadow.a);
        SDL_FRect shadowRect = rect;
        shadowRect.x += 1.0f;
        shadowRect.y += 1.0f;
        SDL_RenderCopyF(_renderer, text, nullptr, &shadowRect);
        const auto color = MapPalette::kCityName;
        SDL_SetTextureColorMod(text, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(text, color.a);
        SDL_RenderCopyF(_renderer, text, nullptr, &rect);
    }
}

void MapLayer::DrawText(const std::string& text, TTF_Font* font, SDL_FPoint center, SDL_Color color,
                        float alpha, SDL_FRect* placed) {
    int w = 0;
    int h = 0;
    SDL_Texture* texture = _text.Get(font, text, &w, &h);
    if (!texture) return;
    const SDL_FRect rect{std::round(center.x - static_cast<float>(w) / 2.0f),
                         std::round(center.y - static_cast<float>(h) / 2.0f), static_cast<float>(w),
                         static_cast<float>(h)};
    const auto a = static_cast<Uint8>(std::lround(alpha * static_cast<float>(color.a)));
    const auto shadow = MapPalette::kLabelShadow;
    SDL_SetTextureColorMod(texture, shadow.r, shadow.g, shadow.b);
    SDL_SetTextureAlphaMod(texture,
                           static_cast<Uint8>(std::lround(alpha * static_cast<float>(shadow.a))));
    SDL_FRect shadowRect = rect;
    shadowRect.x += 1.0f;
    shadowRect.y += 1.5f;
    SDL_RenderCopyF(_renderer, texture, nullptr, &shadowRect);
    SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
    if (placed) *placed = rect;
}

void MapLayer::DrawLabels(const platform::ui::OrthographicCamera& camera, float dt) {
    // Labels dip out while the view zooms and come back once it settles.
    constexpr float kHold = 0.35f;
    if (_map.LabelFadeRequests() != _seenFadeRequests) {
        _seenFadeRequests = _map.LabelFadeRequests();
        _sinceFadeRequest = 0.0f;
    } else {
        _sinceFadeRequest += dt;
    }
    const float target = _sinceFadeRequest < kHold ? 0.0f : 1.0f;
    const float rate = target < _labelAlpha ? 6.0f : 2.5f;
    _labelAlpha = target < _labelAlpha ? std::max(target, _labelAlpha - rate * dt)
                                       : std::min(target, _labelAlpha + rate * dt);
    if (_labelAlpha <= 0.01f) return;

    const float size = camera.OrthographicSize();
    const int pixelSize = size >= 10.0f ? 13 : size >= 5.0f ? 15 : 17;
    TTF_Font* font = _fonts.Get("Inter-Bold", pixelSize);
    if (!font) return;
    const auto visible = camera.VisibleWorld();
    const float ppu = camera.PixelsPerUnit();
    struct Candidate {
        const platform::MapRegion* country;
        float area;
    };
    std::vector<Candidate> candidates;
    for (const auto& country : _map.Countries()) {
        const float cx = country.center.x * WorldMapKit::kWorldWidth;
        const float cy = country.center.y * WorldMapKit::kWorldHeight;
        if (!visible.Contains({cx, cy}) || country.name.empty()) continue;
        const float w = country.bounds.width * WorldMapKit::kWorldWidth * ppu;
        const float h = country.bounds.height * WorldMapKit::kWorldHeight * ppu;
        if (w < 40.0f || h < 14.0f) continue;
        candidates.push_back({&country, w * h});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& a, const Candidate& b) { return a.area > b.area; });
    std::vector<SDL_FRect> taken;
    for (const auto& candidate : candidates) {
        const auto& country = *candidate.country;
        const std::string text = Upper(country.name);
        int w = 0;
        int h = 0;
        if (!_text.Get(font, text, &w, &h)) continue;
        // A label wider than its country would sit on its neighbours.
        if (static_cast<float>(w) > country.bounds.width * WorldMapKit::kWorldWidth * ppu * 1.1f) {
            continue;
        }
        const auto at = camera.WorldToScreen({country.center.x * WorldMapKit::kWorldWidth,
                                              country.center.y * WorldMapKit::kWorldHeight});
        const SDL_FRect rect{at.x - static_cast<float>(w) / 2.0f - 4.0f,
                             at.y - static_cast<float>(h) / 2.0f - 2.0f,
                             static_cast<float>(w) + 8.0f, static_cast<float>(h) + 4.0f};
        if (std::any_of(taken.begin(), taken.end(),
                        [&rect](const SDL_FRect& r) { return Overlap(r, rect); })) {
            continue;
        }
        taken.push_back(rect);
        DrawText(text, font, {at.x, at.y}, MapPalette::kLabel, _labelAlpha * 0.92f, nullptr);
    }
}

}  // namespace galewright::view
