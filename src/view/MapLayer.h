#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Vector2.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextCache.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"
#include "view/EarthSampler.h"
#include "view/GeometryBatch.h"
#include "view/MapView.h"
#include "view/PixelCanvas.h"
#include "view/RegionPainter.h"

namespace galewright::view {

// The map under everything else: the earth texture for sea and relief, soft
// country fills, country and province borders, the warm-water zone, city dots
// and names at close zoom, and country labels that fade while the view zooms.
//
// Everything but the labels changes only with the view: the earth sampler
// and the region painter paint it into a canvas on the CPU, the cities are
// drawn over that, and the whole is kept in a texture a margin larger than
// the window and reused while the camera pans inside that margin at the same
// zoom; the labels are drawn over it every frame so they can fade. At a new
// zoom the old layer is shown scaled while the new one is painted a band of
// rows per frame, so that no frame pays for the whole picture. A pan that
// nears the layer's edge has the layer moved on ahead of it the same way:
// the picture is scrolled and the strips coming in are painted a band per
// frame while the old layer is still shown.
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
    // A redraw at a new zoom, or ahead of a pan, is spread over this many frames.
    static constexpr int kRedrawFrames = 6;
    // How near (pixels) the view may come to the cached layer's edge before
    // the layer is moved on ahead of it.
    static constexpr int kPanLead = kCacheMargin / 2;

    // The map of a kit, with the warm-water zone's outline in world units;
    // the earth's pictures come from the window's shared ones when given.
    MapLayer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
             platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
             std::vector<platform::Vector2> warmWater, EarthPictures* earthPictures = nullptr);

    // Draws the map as the camera sees it; dt (seconds) drives the label fade.
    // Every pixel of the view is drawn, space where the layer does not reach,
    // so nothing needs clearing under it. Given the pixels a software
    // renderer draws into (its surface), the labels are laid straight onto
    // them (PixelBlend) in the colours SDL's tinted copy gives, at a fraction
    // of its cost.
    void Draw(const platform::ui::OrthographicCamera& camera, float dt,
              SDL_Surface* pixels = nullptr);

    // How many times the cached layer was drawn anew (for the benchmark); a
    // redraw spread over frames counts once, when it is shown.
    [[nodiscard]] std::int64_t CacheRenders() const { return _cacheRenders; }
    // Milliseconds spent drawing the cached layer, all redraws together.
    [[nodiscard]] double CacheRenderMs() const { return _cacheRenderMs; }
    // The country labels' current opacity, 0..1.
    [[nodiscard]] float LabelAlpha() const { return _labelAlpha; }
    // How many country labels the last frame showed.
    [[nodiscard]] int LabelsShown() const { return _labelsShown; }

  private:
    // A redraw in progress: the view it paints and the next canvas row to
    // paint. Ahead of a pan the canvas was scrolled by (dx, dy) and only the
    // strips that came in are painted.
    struct Redraw {
        MapView view;
        float orthoSize = 0.0f;
        platform::ui::Vec2 viewport;
        bool provinces = false;
        int nextRow = 0;
        bool pan = false;
        int dx = 0;
        int dy = 0;
    };

    // The cached layer is of this map, style and window (its zoom may differ).
    [[nodiscard]] bool CacheValid(const platform::ui::OrthographicCamera& camera) const;
    // The cached layer is at the camera's zoom.
    [[nodiscard]] bool SameZoom(const platform::ui::OrthographicCamera& camera) const;
    // The cached layer spans all the camera sees, with inset pixels to spare on every side.
    [[nodiscard]] bool CacheCovers(const platform::ui::OrthographicCamera& camera,
                                   int inset = 0) const;
    // While the view zooms, the cached layer may be scaled instead of drawn
    // anew, as long as it is not scaled too far and fills the view.
    [[nodiscard]] bool StretchServes(const platform::ui::OrthographicCamera& camera) const;
    // Copies the cached layer to where the camera sees it, scaled at another
    // zoom, on space where it leaves part of the view.
    void DrawCache(const platform::ui::OrthographicCamera& camera);
    // Fills the whole view with the colour of space.
    void FillSpace();
    // The world the cached layer spans around the camera, its corner on a pixel of it.
    [[nodiscard]] static MapView ViewFor(const platform::ui::OrthographicCamera& camera, int width,
                                         int height);
    // The layer's texture and the canvas at that size.
    void MakeCache(int width, int height);
    // Lays the uploaded canvas and the cities into the layer, which now shows the view.
    void FinishCache(const MapView& view, float orthoSize, platform::ui::Vec2 viewport);
    // Draws the layer for the camera at once (only the new strips after a pan).
    void RenderCache(const platform::ui::OrthographicCamera& camera);
    // Starts painting the layer for the camera's zoom, a band per frame.
    void BeginRedraw(const platform::ui::OrthographicCamera& camera);
    // Scrolls the canvas to the layer centred on the camera and starts
    // painting the strips that come in, a band per frame; false when the
    // canvas cannot scroll there.
    bool BeginPan(const platform::ui::OrthographicCamera& camera);
    // Paints the next band; the last one puts the new layer in place.
    void ContinueRedraw();
    // Paints the rest of a redraw at once.
    void FinishRedraw();
    // Paints the canvas's clip: the earth, then the regions over it.
    void PaintCanvas(const MapView& view, bool provinces);
    // Copies the canvas rows [first, end) into its texture, which the layer
    // is then drawn from.
    void UploadRows(int first, int end);
    void DrawCities(const MapView& view, float orthoSize);
    void DrawLabels(const platform::ui::OrthographicCamera& camera, float dt);
    void DrawText(const std::string& text, TTF_Font* font, SDL_FPoint center, SDL_Color color,
                  float alpha, SDL_FRect* placed);

    SDL_Renderer* _renderer;
    platform::sdl::FontCache& _fonts;
    platform::sdl::TextCache _text;
    const platform::WorldMapKit& _map;
    EarthSampler _earth;
    RegionPainter _regions;
    // Cities by falling population, so the biggest get their names first.
    std::vector<std::size_t> _citiesByPopulation;
    GeometryBatch _batch;
    // The earth and the regions, painted on the CPU at the cached layer's size.
    PixelCanvas _canvas;
    platform::sdl::SdlPtr<SDL_Texture> _canvasTexture;
    int _canvasTextureWidth = 0;
    int _canvasTextureHeight = 0;

    platform::sdl::SdlPtr<SDL_Texture> _cache;
    int _cacheWidth = 0;
    int _cacheHeight = 0;
    MapView _cacheView;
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
    int _labelsShown = 0;
    // The renderer's pixels while the labels are drawn onto them, else null.
    SDL_Surface* _pixels = nullptr;
};

}  // namespace galewright::view
