/*
 * Draws the world map from a cached layer larger than the view, so that a camera moving within it
 * needs a copy and no repaint. Earth and regions are painted on a canvas in memory, uploaded to a
 * streaming texture and copied into the layer's texture, where the cities are added; country
 * labels go over it anew in every Draw. A new layer is made at once or in bands of rows over
 * several frames, while the old one stays on screen. _canvasMatchesCache tells whether the canvas
 * still holds the layer's view, which scrolling it for a pan relies on.
 */
#include "view/MapLayer.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <functional>
#include <numeric>
#include <span>
#include <stdexcept>
#include <string>

#include "platform/sdl/PixelBlend.h"
#include "view/MapPalette.h"

namespace galewright::view {

using platform::WorldMapKit;

namespace {

// Only ASCII letters are raised. The bytes of a longer UTF-8 character are all 128 or more and
// pass unchanged, so the text stays valid: "Côte" becomes "CôTE".
std::string Upper(const std::string& text) {
    std::string out = text;
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 128) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return out;
}

// Rectangles that only touch do not overlap: one ending at x = 10 and one starting there can both
// be placed.
bool Overlap(const SDL_FRect& a, const SDL_FRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

}  // namespace

// No layer is drawn here: the first Draw finds none and renders it whole.
MapLayer::MapLayer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
                   platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
                   std::vector<platform::Vector2> warmWater, EarthPictures* earthPictures)
    : _renderer(renderer),
      _fonts(fonts),
      _text(renderer),
      _map(map),
      _earth(resources, log, earthPictures),
      _regions(map, std::move(warmWater)) {
    // Decoding the earth pictures is the longest part of the first frame.
    _earth.Preload(_map.EarthTexturePath());
}

// Tells whether the layer still shows the right map for this window, wherever the camera is.
// Position and zoom are left to CacheCovers and SameZoom, since a layer that is merely off in
// those can still be shown.
bool MapLayer::CacheValid(const platform::ui::OrthographicCamera& camera) const {
    return _cache && _cacheRedraw == _map.RedrawCount() &&
           _cacheStyle == _map.CurrentEarthStyle() && _cacheViewport == camera.Viewport();
}

bool MapLayer::SameZoom(const platform::ui::OrthographicCamera& camera) const {
    // The tolerance is relative, so it means the same at every zoom: a layer drawn at size 5
    // accepts a difference of 0.00005.
    return std::fabs(_cacheOrthoSize - camera.OrthographicSize()) <= 1e-5f * _cacheOrthoSize;
}

// True when the layer reaches past the view by at least inset layer pixels on every side. World y
// grows upward, so the layer's lower edge is yTop - height. At 50 pixels per unit an inset of 100
// asks for 2 world units to spare.
bool MapLayer::CacheCovers(const platform::ui::OrthographicCamera& camera, int inset) const {
    const auto visible = camera.VisibleWorld();
    const float spare = static_cast<float>(inset) / _cacheView.ppu;
    return visible.x - spare >= _cacheView.x0 &&
           visible.y - spare >= _cacheView.yTop - _cacheView.height &&
           visible.x + visible.width + spare <= _cacheView.x0 + _cacheView.width &&
           visible.y + visible.height + spare <= _cacheView.yTop;
}

bool MapLayer::StretchServes(const platform::ui::OrthographicCamera& camera) const {
    // Above 1 the layer is magnified, below 1 shrunk: drawn at size 6 and seen at size 4, it is
    // stretched 1.5 times. Zooming out also widens the view, so the layer may stop covering it
    // before the ratio reaches its limit.
    const float ratio = _cacheOrthoSize / camera.OrthographicSize();
    return ratio <= kMaxStretch && ratio >= 1.0f / kMaxStretch && CacheCovers(camera);
}

// Picks the cheapest way to have a usable layer, then draws it and the labels. The order of the
// branches matters: an outdated layer is replaced before anything else, a redraw under way goes on
// before a new one may begin, and at most one is under way at a time.
void MapLayer::Draw(const platform::ui::OrthographicCamera& camera, float dt, SDL_Surface* pixels) {
    const float size = camera.OrthographicSize();
    // Each change of size restarts the wait, so during a steady zoom the layer is stretched and
    // redrawn only once the size rests or the stretch no longer serves.
    if (size != _lastOrthoSize) {
        _lastOrthoSize = size;
        _sinceZoomChange = 0.0f;
    } else {
        _sinceZoomChange += dt;
    }
    if (!CacheValid(camera)) {
        // Nothing on hand to show meanwhile: the layer is drawn at once.
        _redraw.reset();
        // The dropped redraw may have left the canvas half painted, but _canvasMatchesCache has
        // been false since it began, so this paints everything and scrolls nothing.
        RenderCache(camera);
    } else if (_redraw && _redraw->pan && SameZoom(camera) && !CacheCovers(camera)) {
        // The view outran the layer moving on ahead of it.
        FinishRedraw();
        // The finished layer is centred on where the camera was when the pan began, which may
        // already be too far behind.
        if (!CacheCovers(camera)) RenderCache(camera);
    } else if (_redraw) {
        ContinueRedraw();
    } else if (SameZoom(camera)) {
        if (!CacheCovers(camera)) {
            // Reached only when no lead was prepared in time, such as after a jump of the camera:
            // the layer is brought up to date within this frame.
            RenderCache(camera);
        } else if (!CacheCovers(camera, kPanLead) && BeginPan(camera)) {
            // The first band is painted in the frame that starts the pan. When BeginPan declines,
            // the present layer still covers the view and the next frame asks again.
            ContinueRedraw();
        }
    } else if (_sinceZoomChange >= kZoomSettle || !StretchServes(camera)) {
        BeginRedraw(camera);
        ContinueRedraw();
    }
    DrawCache(camera);
    _pixels = platform::sdl::PixelBlend::Drawable(pixels) ? pixels : nullptr;
    // The labels go over the layer SDL holds.
    if (_pixels) SDL_RenderFlush(_renderer);
    DrawLabels(camera, dt);
    // The surface is used for this call's labels only, so no pointer to it is kept between frames.
    _pixels = nullptr;
    _text.EndFrame();
}

void MapLayer::FillSpace() {
    const auto space = MapPalette::kSpace;
    SDL_SetRenderDrawColor(_renderer, space.r, space.g, space.b, 255);
    SDL_RenderFillRect(_renderer, nullptr);
}

void MapLayer::DrawCache(const platform::ui::OrthographicCamera& camera) {
    if (!_cache) {
        FillSpace();
        return;
    }
    if (SameZoom(camera)) {
        // The layer's corner is its upper left in world space, and the copy keeps the layer's own
        // size, so its pixels are not resampled.
        const auto topLeft = camera.WorldToScreen({_cacheView.x0, _cacheView.yTop});
        const SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y),
                            static_cast<float>(_cacheWidth), static_cast<float>(_cacheHeight)};
        // Whole pixels either way: the layer covers the view or leaves some
        // of it (a zoom back to the layer's while it is drawn anew elsewhere).
        const auto viewport = camera.Viewport();
        if (dst.x > 0.0f || dst.y > 0.0f || dst.x + dst.w < viewport.x ||
            dst.y + dst.h < viewport.y) {
            FillSpace();
        }
        SDL_RenderCopyF(_renderer, _cache.get(), nullptr, &dst);
        return;
    }
    // At another zoom the layer is scaled: only the part of it in view, from
    // whole pixels of it, so the software renderer scales no more than it shows.
    const auto visible = camera.VisibleWorld();
    const platform::ui::Rect cached{_cacheView.x0, _cacheView.yTop - _cacheView.height,
                                    _cacheView.width, _cacheView.height};
    const auto shown = visible.Intersect(cached);
    if (!CacheCovers(camera)) {
        // Zoomed out past the layer's margin: space around it until the new
        // layer is ready.
        FillSpace();
    }
    // The layer and the view can lie wholly apart, and then the space already filled in is the
    // whole picture.
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    // The part in view, to the nearest whole pixel of the layer, onto exactly
    // its place on screen: the scaled copy must stay inside the window, or
    // the software renderer scales the whole of it into a picture of its own.
    const float ppu = _cacheView.ppu;
    const auto pixel = [ppu](float units) {
        return static_cast<int>(std::lround(units * ppu));
    };
    const int left = std::max(pixel(shown.x - _cacheView.x0), 0);
    // Rows count down from yTop while world y counts up: with yTop 10 and a part in view from y 2
    // to 7, the first row lies 3 units below the top. The limits here and below keep rounding from
    // reaching outside the texture.
    const int top = std::max(pixel(_cacheView.yTop - shown.y - shown.height), 0);
    const int right = std::min(pixel(shown.x + shown.width - _cacheView.x0), _cacheWidth);
    const int bottom = std::min(pixel(_cacheView.yTop - shown.y), _cacheHeight);
    const SDL_Rect src{left, top, right - left, bottom - top};
    if (src.w <= 0 || src.h <= 0) return;
    const auto viewport = camera.Viewport();
    // The upper left and lower right corners of the same part, so the screen rectangle matches the
    // source one.
    const auto from = camera.WorldToScreen({shown.x, shown.y + shown.height});
    const auto to = camera.WorldToScreen({shown.x + shown.width, shown.y});
    // Whole pixels, so that a layer that fills the view leaves no seam at its edges.
    const auto edge = [](float at, float limit) {
        return std::clamp(std::round(at), 0.0f, limit);
    };
    const float x0 = edge(from.x, viewport.x);
    const float y0 = edge(from.y, viewport.y);
    const SDL_FRect dst{x0, y0, edge(to.x, viewport.x) - x0, edge(to.y, viewport.y) - y0};
    SDL_RenderCopyF(_renderer, _cache.get(), &src, &dst);
}

MapView MapLayer::ViewFor(const platform::ui::OrthographicCamera& camera, int width, int height) {
    MapView view;
    view.ppu = camera.PixelsPerUnit();
    view.width = static_cast<float>(width) / view.ppu;
    view.height = static_cast<float>(height) / view.ppu;
    // The layer's corner sits on a whole pixel of the world grid, so panning
    // never resamples it.
    const auto center = camera.Position();
    // Floor and ceil both move the corner outward, by less than a pixel. At 100 pixels per unit a
    // left edge of -3.766 becomes -3.77. As both corners lie on this grid, two views of equal
    // scale differ by whole pixels, which is what lets RenderCache and BeginPan scroll.
    view.x0 = std::floor((center.x - view.width / 2.0f) * view.ppu) / view.ppu;
    view.yTop = std::ceil((center.y + view.height / 2.0f) * view.ppu) / view.ppu;
    return view;
}

// Makes the layer texture and the canvas fit the size, and leaves them alone when they already do.
// BeginRedraw depends on that: the old layer must survive to be shown while the new one is
// painted.
void MapLayer::MakeCache(int width, int height) {
    if (!_cache || width != _cacheWidth || height != _cacheHeight) {
        _cache.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height));
        if (!_cache) throw std::runtime_error(std::string("map layer: ") + SDL_GetError());
        // The layer is opaque, so copying it replaces what is beneath without blending.
        SDL_SetTextureBlendMode(_cache.get(), SDL_BLENDMODE_NONE);
        _cacheWidth = width;
        _cacheHeight = height;
    }
    if (_canvas.Width() != width || _canvas.Height() != height) {
        _canvas.Reset(width, height,
                      {MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
        // The fresh canvas holds only space, so it must not be scrolled as if it were the layer's
        // picture.
        _canvasMatchesCache = false;
    }
}

// Turns the uploaded canvas into the layer. The view, size and viewport are those the canvas was
// painted for, passed in because the camera may have moved on since a banded redraw began.
void MapLayer::FinishCache(const MapView& view, float orthoSize, platform::ui::Vec2 viewport) {
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _cache.get());
    // The city dots are geometry without a texture, which SDL blends by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(_renderer, _canvasTexture.get(), nullptr, nullptr);
    // Cities go on the layer and not on the canvas, so a scrolled canvas carries no old dots or
    // names along. They are drawn anew for each layer.
    if (orthoSize <= kCityZoom) DrawCities(view, orthoSize);
    SDL_SetRenderTarget(_renderer, previous);
    _cacheView = view;
    _cacheOrthoSize = orthoSize;
    _cacheViewport = viewport;
    // Draw checks these against the map before it continues a redraw, and a change drops the
    // redraw, so bands painted for different states of the map are not joined into one layer.
    _cacheRedraw = _map.RedrawCount();
    _cacheStyle = _map.CurrentEarthStyle();
    _canvasMatchesCache = true;
    // Counts finished layers, while _cacheRenderMs also takes in the time of single bands and
    // scrolls.
    ++_cacheRenders;
}

// Brings the layer to the camera's view within this call, by scrolling the canvas if it can and by
// painting all of it otherwise.
void MapLayer::RenderCache(const platform::ui::OrthographicCamera& camera) {
    const auto start = std::chrono::steady_clock::now();
    const auto viewport = camera.Viewport();
    // The margin is added on both sides: were it 100 pixels, a view 1280 wide would get a layer
    // 1480 wide.
    const int width = static_cast<int>(viewport.x) + 2 * kCacheMargin;
    const int height = static_cast<int>(viewport.y) + 2 * kCacheMargin;
    MakeCache(width, height);
    const MapView view = ViewFor(camera, width, height);
    const float size = camera.OrthographicSize();
    // Close up, the detailed provinces draw the land and its coast.
    const bool provinces = size <= kProvinceZoom;
    // A pan at the same zoom keeps what is still in view: the canvas moves by
    // whole pixels and only the strips that come in are painted.
    const int dx = static_cast<int>(std::lround((view.x0 - _cacheView.x0) * view.ppu));
    // Positive dx means the view went right, positive dy that it went down, since yTop falls as
    // the view goes down.
    const int dy = static_cast<int>(std::lround((_cacheView.yTop - view.yTop) * view.ppu));
    // The scale must be exactly equal here, unlike in SameZoom, because old and new pixels end up
    // side by side. Past half the canvas a full paint is made instead.
    const bool scroll = _canvasMatchesCache && view.ppu == _cacheView.ppu &&
                        _cacheRedraw == _map.RedrawCount() &&
                        _cacheStyle == _map.CurrentEarthStyle() && std::abs(dx) < width / 2 &&
                        std::abs(dy) < height / 2;
    if (scroll) {
        _canvas.Scroll(dx, dy);
        if (dx != 0) {
            // With a width of 1000, dx = 30 leaves columns 970 to 1000 to paint, and dx = -30
            // columns 0 to 30. The strip for dy below spans the full width, so the corner they
            // share is painted twice.
            _canvas.SetClip(dx > 0 ? width - dx : 0, 0, dx > 0 ? width : -dx, height);
            PaintCanvas(view, provinces);
        }
        if (dy != 0) {
            _canvas.SetClip(0, dy > 0 ? height - dy : 0, width, dy > 0 ? height : -dy);
            PaintCanvas(view, provinces);
        }
        _canvas.ClearClip();
    } else {
        _canvas.ClearClip();
        PaintCanvas(view, provinces);
    }
    // All rows go up even after a scroll, as it moved the pixels kept from the old view too.
    UploadRows(0, height);
    FinishCache(view, size, viewport);
    _cacheRenderMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Starts a full repaint in bands, for a changed zoom. Nothing is painted yet: ContinueRedraw does
// one band per call.
void MapLayer::BeginRedraw(const platform::ui::OrthographicCamera& camera) {
    const auto viewport = camera.Viewport();
    const int width = static_cast<int>(viewport.x) + 2 * kCacheMargin;
    const int height = static_cast<int>(viewport.y) + 2 * kCacheMargin;
    MakeCache(width, height);
    const float size = camera.OrthographicSize();
    // View and level of detail are fixed here for all the bands. If each band followed the camera,
    // the layer would be pieced together from different views.
    _redraw = Redraw{ViewFor(camera, width, height), size, viewport, size <= kProvinceZoom, 0};
    // The canvas is painted over for the new view; the layer keeps the old one.
    _canvasMatchesCache = false;
}

// Starts a new layer centred on the camera while the present one still covers the view. The canvas
// is scrolled at once, and the strips that came in are painted in bands by ContinueRedraw. Returns
// false, with nothing changed, when the canvas cannot be scrolled to the new view.
bool MapLayer::BeginPan(const platform::ui::OrthographicCamera& camera) {
    if (!_canvasMatchesCache) return false;
    const int width = _canvas.Width();
    const int height = _canvas.Height();
    const MapView view = ViewFor(camera, width, height);
    const int dx = static_cast<int>(std::lround((view.x0 - _cacheView.x0) * view.ppu));
    const int dy = static_cast<int>(std::lround((_cacheView.yTop - view.yTop) * view.ppu));
    // With no shift at all the redraw would only produce the same layer again.
    if (view.ppu != _cacheView.ppu || std::abs(dx) >= width / 2 || std::abs(dy) >= height / 2 ||
        (dx == 0 && dy == 0)) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    _canvas.Scroll(dx, dy);
    // The canvas now holds the new view; the layer still shows the old one.
    _canvasMatchesCache = false;
    _redraw = Redraw{view,
                     camera.OrthographicSize(),
                     camera.Viewport(),
                     camera.OrthographicSize() <= kProvinceZoom,
                     0,
                     true,
                     dx,
                     dy};
    _cacheRenderMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return true;
}

// Paints the remaining bands within this call. It ends because each band moves nextRow on until
// the canvas height is reached and the redraw is reset.
void MapLayer::FinishRedraw() {
    while (_redraw) ContinueRedraw();
}

// Paints and uploads the next band of rows, and after the last one turns the canvas into the
// layer. It needs a redraw under way. The canvas keeps its size meanwhile, because a changed
// viewport makes Draw drop the redraw.
void MapLayer::ContinueRedraw() {
    const auto start = std::chrono::steady_clock::now();
    const int width = _canvas.Width();
    const int height = _canvas.Height();
    // Rounded up so that the bands reach the last row within kRedrawFrames calls: 1001 rows over 8
    // calls would make bands of 126, the last one shorter.
    const int rows = (height + kRedrawFrames - 1) / kRedrawFrames;
    const int first = _redraw->nextRow;
    const int end = std::min(height, first + rows);
    if (!_redraw->pan) {
        _canvas.SetClip(0, first, width, end);
        PaintCanvas(_redraw->view, _redraw->provinces);
    } else {
        // Ahead of a pan only the strips that came in, as far as they reach into this band.
        const int dx = _redraw->dx;
        const int dy = _redraw->dy;
        if (dx != 0) {
            _canvas.SetClip(dx > 0 ? width - dx : 0, first, dx > 0 ? width : -dx, end);
            PaintCanvas(_redraw->view, _redraw->provinces);
        }
        const int stripTop = dy > 0 ? height - dy : 0;
        const int stripEnd = dy > 0 ? height : -dy;
        // The strip above or below may miss this band: with 800 rows and dy = 20 it covers rows
        // 780 to 800, and bands ending at or before row 780 skip it.
        if (dy != 0 && std::max(first, stripTop) < std::min(end, stripEnd)) {
            _canvas.SetClip(0, std::max(first, stripTop), width, std::min(end, stripEnd));
            PaintCanvas(_redraw->view, _redraw->provinces);
        }
    }
    _canvas.ClearClip();
    // The whole band is uploaded though perhaps only strips were painted, because the scroll moved
    // every row and the texture still has the old picture.
    UploadRows(first, end);
    _redraw->nextRow = end;
    if (end >= height) {
        FinishCache(_redraw->view, _redraw->orthoSize, _redraw->viewport);
        _redraw.reset();
    }
    _cacheRenderMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// The earth comes first, since the regions are painted over it. Both work within the clip set by
// the caller.
void MapLayer::PaintCanvas(const MapView& view, bool provinces) {
    _earth.Paint(_canvas, view, _map.EarthTexturePath());
    _regions.Paint(_canvas, _earth, view, provinces);
}

// Copies the canvas rows from first up to, but not including, end. The texture outlives the call,
// so bands uploaded over several frames add up to a full picture; it is made anew only when the
// canvas size changes.
void MapLayer::UploadRows(int first, int end) {
    const int width = _canvas.Width();
    const int height = _canvas.Height();
    if (!_canvasTexture || _canvasTextureWidth != width || _canvasTextureHeight != height) {
        _canvasTexture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, width, height));
        if (!_canvasTexture) throw std::runtime_error(std::string("map layer: ") + SDL_GetError());
        SDL_SetTextureBlendMode(_canvasTexture.get(), SDL_BLENDMODE_NONE);
        _canvasTextureWidth = width;
        _canvasTextureHeight = height;
    }
    if (end <= first) return;
    const SDL_Rect rows{0, first, width, end - first};
    SDL_UpdateTexture(
        _canvasTexture.get(), &rows,
        _canvas.Pixels().data() + static_cast<std::size_t>(first) * static_cast<std::size_t>(width),
        width * static_cast<int>(sizeof(std::uint32_t)));
}

void MapLayer::DrawCities(const MapView& view, float orthoSize) {
    const auto cities = _map.Cities();
    // The order is sorted once and kept while the number of cities stays the same. It holds
    // indices, so the map's own list is left as it is.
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
    // Naming asks for more people than showing: at size 2.5 a town of 100,000 gets a dot, but a
    // name takes 250,000.
    const std::int32_t minNamed = orthoSize <= 1.8f ? 60'000 : 250'000;
    const bool names = orthoSize <= kCityNameZoom;
    TTF_Font* font = names ? _fonts.Get("Inter", 13) : nullptr;
    std::vector<SDL_FRect> taken;
    std::vector<std::size_t> named;
    for (const std::size_t index : _citiesByPopulation) {
        const auto& city = cities[index];
        // Every later city is at most as large, so the loop can stop here.
        if (city.population < minPopulation) break;
        const SDL_FPoint p = view.ToPixel(city.position.x * WorldMapKit::kWorldWidth,
                                          city.position.y * WorldMapKit::kWorldHeight);
        // Ten pixels of slack keep a dot whose centre is just outside, as the largest reaches 4.8
        // pixels with its rim.
        if (p.x < -10.0f || p.y < -10.0f || p.x > view.width * view.ppu + 10.0f ||
            p.y > view.height * view.ppu + 10.0f) {
            continue;
        }
        const float radius = city.population >= 1'000'000 ? 3.6f : 2.6f;
        _batch.Dot(p, radius + 1.2f, MapPalette::kCityRim);
        _batch.Dot(p, radius, MapPalette::kCity);
        if (names && font && city.population >= minNamed) named.push_back(index);
    }
    // Drawn before the names, so that no dot covers a name.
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
        // The names come in order of population, so where two collide the larger city keeps its
        // name.
        if (std::any_of(taken.begin(), taken.end(),
                        [&rect](const SDL_FRect& r) { return Overlap(r, rect); })) {
            continue;
        }
        taken.push_back(rect);
        const auto shadow = MapPalette::kLabelShadow;
        // One texture serves for shadow and name, so its colour and alpha are set before each
        // copy.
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

// Draws a line of text centred on a point, over its own shadow. It blends straight into the
// window's pixels when Draw was given a usable surface and the glyphs have the expected format,
// else it goes through the renderer.
void MapLayer::DrawText(const std::string& text, TTF_Font* font, SDL_FPoint center, SDL_Color color,
                        float alpha, SDL_FRect* placed) {
    int w = 0;
    int h = 0;
    const SDL_Surface* glyphs = nullptr;
    SDL_Texture* texture = _text.Get(font, text, &w, &h, &glyphs);
    if (!texture) return;
    const SDL_FRect rect{std::round(center.x - static_cast<float>(w) / 2.0f),
                         std::round(center.y - static_cast<float>(h) / 2.0f), static_cast<float>(w),
                         static_cast<float>(h)};
    // The fade multiplies the colour's own alpha: 0.46 of 255 gives 117.
    const auto a = static_cast<Uint8>(std::lround(alpha * static_cast<float>(color.a)));
    const auto shadow = MapPalette::kLabelShadow;
    if (placed) *placed = rect;
    if (_pixels && glyphs && glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) {
        // Where SDL's software renderer puts an unscaled copy: its corner
        // cut to whole pixels.
        const auto lay = [&](float x, float y, SDL_Color tint) {
            platform::sdl::PixelBlend::CopyTinted(*_pixels, *glyphs, static_cast<int>(x),
                                                  static_cast<int>(y), tint,
                                                  {0, 0, _pixels->w, _pixels->h});
        };
        // The half pixel is cut off by the cast: text at y = 40 has its shadow at 41.
        lay(rect.x + 1.0f, rect.y + 1.5f,
            {shadow.r, shadow.g, shadow.b,
             static_cast<Uint8>(std::lround(alpha * static_cast<float>(shadow.a)))});
        lay(rect.x, rect.y, {color.r, color.g, color.b, a});
        return;
    }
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
}

void MapLayer::DrawLabels(const platform::ui::OrthographicCamera& camera, float dt) {
    // Labels dip out while the view zooms and come back once it settles.
    constexpr float kHold = 0.35f;
    // While requests keep coming the count changes each frame and the wait stays at zero, so the
    // labels stay away until kHold seconds after the last one.
    if (_map.LabelFadeRequests() != _seenFadeRequests) {
        _seenFadeRequests = _map.LabelFadeRequests();
        _sinceFadeRequest = 0.0f;
    } else {
        _sinceFadeRequest += dt;
    }
    _labelsShown = 0;
    const float target = _sinceFadeRequest < kHold ? 0.0f : 1.0f;
    // Fading out takes about 0.17 seconds from full, coming back 0.4.
    const float rate = target < _labelAlpha ? 6.0f : 2.5f;
    _labelAlpha = target < _labelAlpha ? std::max(target, _labelAlpha - rate * dt)
                                       : std::min(target, _labelAlpha + rate * dt);
    // The fade is advanced before this return, otherwise hidden labels would never come back.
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
        // A country is labelled at its centre, so one whose centre is out of view gets no label
        // even if part of it shows.
        if (!visible.Contains({cx, cy}) || country.name.empty()) continue;
        // Bounds are fractions of the world, turned into screen pixels here. Countries too small
        // for a readable label drop out before any text is made for them.
        const float w = country.bounds.width * WorldMapKit::kWorldWidth * ppu;
        const float h = country.bounds.height * WorldMapKit::kWorldHeight * ppu;
        if (w < 40.0f || h < 14.0f) continue;
        candidates.push_back({&country, w * h});
    }
    // Larger countries are placed first and so win the room where labels collide.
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
        // The room claimed is 4 pixels wider on each side and 2 higher above and below than the
        // text, which keeps neighbouring labels apart.
        const SDL_FRect rect{at.x - static_cast<float>(w) / 2.0f - 4.0f,
                             at.y - static_cast<float>(h) / 2.0f - 2.0f,
                             static_cast<float>(w) + 8.0f, static_cast<float>(h) + 4.0f};
        if (std::any_of(taken.begin(), taken.end(),
                        [&rect](const SDL_FRect& r) { return Overlap(r, rect); })) {
            continue;
        }
        taken.push_back(rect);
        DrawText(text, font, {at.x, at.y}, MapPalette::kLabel, _labelAlpha * 0.92f, nullptr);
        ++_labelsShown;
    }
}

}  // namespace galewright::view
