#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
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
// frame so they can fade. At a new zoom the old layer is shown scaled while
// the new one is painted a band of rows per frame, so that no frame pays for
// the whole picture.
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
    // A redraw at a new zoom is spread over this many frames.
    static constexpr int kRedrawFrames = 6;

    // The map of a kit, with the warm-water zone's outline in world units.
    MapLayer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
             platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
             std::vector<platform::Vector2> warmWater);

    // Draws the map as the camera sees it; dt (seconds) drives the label fade.
    void Draw(const platform::ui::OrthographicCamera& camera, float dt);

    // How many times the cached layer was drawn anew (for the benchmark); a
    // redraw spread over frames counts once, when it is shown.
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

    // A redraw at a new zoom in progress: the view it paints and the next
    // canvas row to paint.
    struct Redraw {
        View view;
        float orthoSize = 0.0f;
        platform::ui::Vec2 viewport;
        bool provinces = false;
        int nextRow = 0;
    };

    // The cached layer is of this map, style and window (its zoom may differ).
    [[nodiscard]] bool CacheValid(const platform::ui::OrthographicCamera& camera) const;
    // The cached layer is at the camera's zoom.
    [[nodiscard]] bool SameZoom(const platform::ui::OrthographicCamera& camera) const;
    // The cached layer spans all the camera sees.
    [[nodiscard]] bool CacheCovers(const platform::ui::OrthographicCamera& camera) const;
    // While the view zooms, the cached layer may be scaled instead of drawn
    // anew, as long as it is not scaled too far and fills the view.
    [[nodiscard]] bool StretchServes(const platform::ui::OrthographicCamera& camera) const;
    // Copies the cached layer to where the camera sees it, scaled at another zoom.
    void DrawCache(const platform::ui::OrthographicCamera& camera);
    // The world the cached layer spans around the camera, its corner on a pixel of it.
    [[nodiscard]] static View ViewFor(const platform::ui::OrthographicCamera& camera, int width,
                                      int height);
    // The layer's texture and the canvas at that size.
    void MakeCache(int width, int height);
    // Lays the uploaded canvas and the cities into the layer, which now shows the view.
    void FinishCache(const View& view, float orthoSize, platform::ui::Vec2 viewport);
    // Draws the layer for the camera at once (only the new strips after a pan).
    void RenderCache(const platform::ui::OrthographicCamera& camera);
    // Starts painting the layer for the camera's zoom, a band per frame.
    void BeginRedraw(const platform::ui::OrthographicCamera& camera);
    // Paints the next band; the last one puts the new layer in place.
    void ContinueRedraw();
    // The current earth style's picture and its water mask, loaded on first use.
    void LoadEarth();
    // How much of each pixel of canvas row y the earth picture shows as
    // water, 0 to 256 (painted with the earth).
    [[nodiscard]] std::uint16_t* WaterRow(int y) {
        return _water.data() +
               static_cast<std::size_t>(y) * static_cast<std::size_t>(_canvas.Width());
    }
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
    // Copies the canvas rows [first, end) into its texture, which the layer
    // is then drawn from.
    void UploadRows(int first, int end);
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
    // weight of the second (of 256); used close up, where texels are blended.
    std::vector<int> _columns0;
    std::vector<int> _rows0;
    std::vector<std::uint32_t> _fractionX;
    std::vector<std::uint32_t> _fractionY;
    // One row's texels with the two rows of the picture already mixed: the
    // colour, and the water mask's coverage (of 255 x 256); and for each
    // canvas column the first texel of its pair among them (-1 off the picture).
    std::vector<std::uint32_t> _blendColour;
    std::vector<std::uint32_t> _blendWater;
    std::vector<int> _pairs;
    // The water under every canvas pixel, 0 (land) to kAllWater.
    std::vector<std::uint16_t> _water;
    static constexpr std::uint16_t kAllWater = 256;
    static constexpr std::uint32_t kFullCoverage = 255u * 256u;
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
    // The canvas holds the cached layer's pixels (a pan may scroll it).
    bool _canvasMatchesCache = false;
    std::optional<Redraw> _redraw;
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
