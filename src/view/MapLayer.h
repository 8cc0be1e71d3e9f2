#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Vector2.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"
#include "view/GeometryBatch.h"
#include "view/PixelCanvas.h"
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
    static constexpr int kCacheMargin = 256;
    // View sizes (world units of half-height) at and below which provinces,
    // city dots and city names appear.
    static constexpr float kProvinceZoom = 7.0f;
    static constexpr float kCityZoom = 4.5f;
    static constexpr float kCityNameZoom = 3.0f;
    // How long the zoom must rest before the layer is drawn anew at the new
    // size (seconds), and how far the stretched layer may be scaled meanwhile.
    static constexpr float kZoomSettle = 0.2f;
    static constexpr float kMaxStretch = 1.5f;

    // The map of a kit, with the warm-water zone's outline in world units.
    MapLayer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
             platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
             std::vector<platform::Vector2> warmWater);

    // Draws the map as the camera sees it; dt (seconds) drives the label fade.
    void Draw(const platform::ui::OrthographicCamera& camera, float dt);

    // How many times the cached layer was drawn anew (for the benchmark).
    [[nodiscard]] std::int64_t CacheRenders() const { return _cacheRenders; }
    // Milliseconds spent drawing the cached layer, all redraws together.
    [[nodiscard]] double CacheRenderMs() const { return _cacheRenderMs; }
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
    // While the view zooms, the cached layer is stretched instead of drawn
    // anew every frame; true when it was.
    bool DrawStretched(const platform::ui::OrthographicCamera& camera);
    void RenderCache(const platform::ui::OrthographicCamera& camera);
    // The current earth style's picture and its water mask, loaded on first use.
    void LoadEarth();
    // How much of a canvas pixel the earth picture shows as water, 0 to 256.
    [[nodiscard]] std::uint32_t Waterness(int x, int y) const;
    // Sea where the picture shows land outside every region.
    void PaintOpenSea();
    // Fills the canvas with the earth under the view.
    void PaintEarth(const View& view);
    // The region's rings in pixels of the layer, into _rings.
    void RingsInView(const View& view, const platform::MapRegion& region);
    void FillRings(std::size_t ringCount, SDL_Color color);
    void StrokeRings(std::size_t ringCount, SDL_Color color);
    void PaintWarmWater(const View& view);
    void PaintWarmWaterEdge();
    // Paints the tints and borders of the countries (or provinces) in view
    // and the warm-water zone into the canvas.
    void PaintRegions(const View& view, bool provinces);
    // Lays the canvas over the layer being drawn.
    void UploadCanvas();
    void DrawCities(const View& view, float orthoSize);
    void DrawLabels(const platform::ui::OrthographicCamera& camera, float dt);
    void DrawText(const std::string& text, TTF_Font* font, SDL_FPoint center, SDL_Color color,
                  float alpha, SDL_FRect* placed);

    SDL_Renderer* _renderer;
    const platform::Resources& _resources;
    platform::Log& _log;
    platform::sdl::SdlPtr<SDL_Surface> _earth;
    platform::sdl::SdlPtr<SDL_Surface> _earthData;
    std::vector<int> _rows;
    // The first texel of each column's and row's bilinear pair, and the
    // weight of the second (of 256); used close up (_smooth).
    std::vector<int> _columns0;
    std::vector<int> _rows0;
    std::vector<std::uint32_t> _fractionX;
    std::vector<std::uint32_t> _fractionY;
    bool _smooth = false;
    std::string _earthPath;
    std::vector<int> _columns;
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
    // Tints and borders, painted on the CPU at the cached layer's size.
    PixelCanvas _canvas;
    // Which canvas pixels a region filled (land), so the sea's wash skips them.
    std::vector<std::uint8_t> _land;
    platform::sdl::SdlPtr<SDL_Texture> _canvasTexture;
    int _canvasTextureWidth = 0;
    int _canvasTextureHeight = 0;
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
    double _cacheRenderMs = 0.0;

    float _lastOrthoSize = 0.0f;
    float _sinceZoomChange = 10.0f;

    int _seenFadeRequests = 0;
    float _sinceFadeRequest = 10.0f;
    float _labelAlpha = 1.0f;
};

}  // namespace galewright::view
