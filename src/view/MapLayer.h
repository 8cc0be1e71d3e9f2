#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Vector2.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"
#include "view/GeometryBatch.h"
#include "view/ScanlineFill.h"

namespace galewright::view {

// The map under everything else: the earth texture for sea and relief, soft
// country fills, country and province borders, the warm-water zone, city dots
// and names at close zoom, and country labels that fade while the view zooms.
//
// Everything but the labels changes only with the view, so it is drawn into a
// texture a margin larger than the window and reused while the camera pans
// inside that margin at the same zoom; the labels are drawn over it every
// frame so they can fade.
class MapLayer {
  public:
    // Extra pixels drawn around the window on each side of the cached layer.
    static constexpr int kCacheMargin = 320;
    // View sizes (world units of half-height) at and below which provinces,
    // city dots and city names appear.
    static constexpr float kProvinceZoom = 7.0f;
    static constexpr float kCityZoom = 4.5f;
    static constexpr float kCityNameZoom = 3.0f;

    // The map of a kit, with the warm-water zone's outline in world units.
    MapLayer(SDL_Renderer* renderer, platform::sdl::TextureCache& textures,
             platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
             std::vector<platform::Vector2> warmWater);

    // Draws the map as the camera sees it; dt (seconds) drives the label fade.
    void Draw(const platform::ui::OrthographicCamera& camera, float dt);

    // How many times the cached layer was drawn anew (for the benchmark).
    [[nodiscard]] std::int64_t CacheRenders() const { return _cacheRenders; }
    // The country labels' current opacity, 0..1.
    [[nodiscard]] float LabelAlpha() const { return _labelAlpha; }

  private:
    // World rectangle (x, y minimum corner) and pixels per unit of a drawing.
    struct View {
        float x0 = 0.0f;
        float yTop = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        float ppu = 1.0f;
        [[nodiscard]] SDL_FPoint ToPixel(float wx, float wy) const {
            return {(wx - x0) * ppu, (yTop - wy) * ppu};
        }
        [[nodiscard]] bool Overlaps(const platform::MapRect& mapRect) const;
    };

    [[nodiscard]] bool CacheCovers(const platform::ui::OrthographicCamera& camera) const;
    void RenderCache(const platform::ui::OrthographicCamera& camera);
    void DrawEarth(const View& view);
    // Tints the regions in view, each in its colour, by the even-odd rule.
    void FillRegions(const View& view, std::span<const platform::MapRegion> regions,
                     const std::function<SDL_Color(const platform::MapRegion&)>& colorOf);
    void DrawCountries(const View& view);
    void DrawProvinces(const View& view);
    void DrawWarmWater(const View& view);
    void DrawCities(const View& view, float orthoSize);
    void DrawLabels(const platform::ui::OrthographicCamera& camera, float dt);
    void DrawText(const std::string& text, TTF_Font* font, SDL_FPoint center, SDL_Color color,
                  float alpha, SDL_FRect* placed);

    SDL_Renderer* _renderer;
    platform::sdl::TextureCache& _textures;
    platform::sdl::FontCache& _fonts;
    platform::sdl::TextCache _text;
    const platform::WorldMapKit& _map;
    std::vector<platform::Vector2> _warmWater;
    // Cities by falling population, so the biggest get their names first.
    std::vector<std::size_t> _citiesByPopulation;
    std::unordered_map<std::string, std::int32_t> _countryIdByName;
    GeometryBatch _batch;
    ScanlineFill _scanline;
    std::vector<std::vector<PixelPoint>> _rings;
    // The tint of the regions, drawn into a picture of the cached layer's size.
    std::vector<std::uint32_t> _tint;
    platform::sdl::SdlPtr<SDL_Texture> _tintTexture;
    std::vector<SDL_FPoint> _points;

    platform::sdl::SdlPtr<SDL_Texture> _cache;
    int _cacheWidth = 0;
    int _cacheHeight = 0;
    View _cacheView;
    float _cacheOrthoSize = 0.0f;
    platform::ui::Vec2 _cacheViewport;
    int _cacheRedraw = -1;
    platform::EarthStyle _cacheStyle = platform::EarthStyle::Scenic;
    std::int64_t _cacheRenders = 0;

    int _seenFadeRequests = 0;
    float _sinceFadeRequest = 10.0f;
    float _labelAlpha = 1.0f;
};

}  // namespace galewright::view
