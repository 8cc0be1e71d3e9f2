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

#include "view/MapPalette.h"

#include <SDL_image.h>

namespace galewright::view {

using platform::WorldMapKit;
using platform::sdl::SdlPtr;

// Stand-ins where the earth picture and the outlines disagree: lowland for
// land the picture shows as sea, shallow shelf for sea it shows as land.
constexpr std::uint32_t kLowland = 0xFFA8A878u;
constexpr std::uint32_t kShelf = 0xFF24689Eu;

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

MapLayer::MapLayer(SDL_Renderer* renderer, const platform::Resources& resources, platform::Log& log,
                   platform::sdl::FontCache& fonts, const platform::WorldMapKit& map,
                   std::vector<platform::Vector2> warmWater)
    : _renderer(renderer),
      _resources(resources),
      _log(log),
      _fonts(fonts),
      _text(renderer),
      _map(map),
      _warmWater(std::move(warmWater)) {}

bool MapLayer::CacheValid(const platform::ui::OrthographicCamera& camera) const {
    return _cache && _cacheRedraw == _map.RedrawCount() &&
           _cacheStyle == _map.CurrentEarthStyle() && _cacheViewport == camera.Viewport();
}

bool MapLayer::SameZoom(const platform::ui::OrthographicCamera& camera) const {
    return std::fabs(_cacheOrthoSize - camera.OrthographicSize()) <= 1e-5f * _cacheOrthoSize;
}

bool MapLayer::CacheCovers(const platform::ui::OrthographicCamera& camera) const {
    const auto visible = camera.VisibleWorld();
    return visible.x >= _cacheView.x0 && visible.y >= _cacheView.yTop - _cacheView.height &&
           visible.x + visible.width <= _cacheView.x0 + _cacheView.width &&
           visible.y + visible.height <= _cacheView.yTop;
}

bool MapLayer::StretchServes(const platform::ui::OrthographicCamera& camera) const {
    const float ratio = _cacheOrthoSize / camera.OrthographicSize();
    return ratio <= kMaxStretch && ratio >= 1.0f / kMaxStretch && CacheCovers(camera);
}

void MapLayer::Draw(const platform::ui::OrthographicCamera& camera, float dt) {
    const float size = camera.OrthographicSize();
    if (size != _lastOrthoSize) {
        _lastOrthoSize = size;
        _sinceZoomChange = 0.0f;
    } else {
        _sinceZoomChange += dt;
    }
    if (!CacheValid(camera)) {
        // Nothing on hand to show meanwhile: the layer is drawn at once.
        _redraw.reset();
        RenderCache(camera);
    } else if (_redraw) {
        ContinueRedraw();
    } else if (SameZoom(camera)) {
        if (!CacheCovers(camera)) RenderCache(camera);
    } else if (_sinceZoomChange >= kZoomSettle || !StretchServes(camera)) {
        BeginRedraw(camera);
        ContinueRedraw();
    }
    DrawCache(camera);
    DrawLabels(camera, dt);
    _text.EndFrame();
}

void MapLayer::DrawCache(const platform::ui::OrthographicCamera& camera) {
    if (!_cache) return;
    if (SameZoom(camera)) {
        const auto topLeft = camera.WorldToScreen({_cacheView.x0, _cacheView.yTop});
        const SDL_FRect dst{std::round(topLeft.x), std::round(topLeft.y),
                            static_cast<float>(_cacheWidth), static_cast<float>(_cacheHeight)};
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
        const auto space = MapPalette::kSpace;
        SDL_SetRenderDrawColor(_renderer, space.r, space.g, space.b, 255);
        SDL_RenderFillRect(_renderer, nullptr);
    }
    if (shown.width <= 0.0f || shown.height <= 0.0f) return;
    // The part in view, to the nearest whole pixel of the layer, onto exactly
    // its place on screen: the scaled copy must stay inside the window, or
    // the software renderer scales the whole of it into a picture of its own.
    const float ppu = _cacheView.ppu;
    const auto pixel = [ppu](float units) {
        return static_cast<int>(std::lround(units * ppu));
    };
    const int left = std::max(pixel(shown.x - _cacheView.x0), 0);
    const int top = std::max(pixel(_cacheView.yTop - shown.y - shown.height), 0);
    const int right = std::min(pixel(shown.x + shown.width - _cacheView.x0), _cacheWidth);
    const int bottom = std::min(pixel(_cacheView.yTop - shown.y), _cacheHeight);
    const SDL_Rect src{left, top, right - left, bottom - top};
    if (src.w <= 0 || src.h <= 0) return;
    const auto viewport = camera.Viewport();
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

MapLayer::View MapLayer::ViewFor(const platform::ui::OrthographicCamera& camera, int width,
                                 int height) {
    View view;
    view.ppu = camera.PixelsPerUnit();
    view.width = static_cast<float>(width) / view.ppu;
    view.height = static_cast<float>(height) / view.ppu;
    // The layer's corner sits on a whole pixel of the world grid, so panning
    // never resamples it.
    const auto center = camera.Position();
    view.x0 = std::floor((center.x - view.width / 2.0f) * view.ppu) / view.ppu;
    view.yTop = std::ceil((center.y + view.height / 2.0f) * view.ppu) / view.ppu;
    return view;
}

void MapLayer::MakeCache(int width, int height) {
    if (!_cache || width != _cacheWidth || height != _cacheHeight) {
        _cache.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height));
        if (!_cache) throw std::runtime_error(std::string("map layer: ") + SDL_GetError());
        SDL_SetTextureBlendMode(_cache.get(), SDL_BLENDMODE_NONE);
        _cacheWidth = width;
        _cacheHeight = height;
    }
    if (_canvas.Width() != width || _canvas.Height() != height) {
        _canvas.Reset(width, height,
                      {MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
        _canvasMatchesCache = false;
    }
}

void MapLayer::FinishCache(const View& view, float orthoSize, platform::ui::Vec2 viewport) {
    SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
    SDL_SetRenderTarget(_renderer, _cache.get());
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(_renderer, _canvasTexture.get(), nullptr, nullptr);
    if (orthoSize <= kCityZoom) DrawCities(view, orthoSize);
    SDL_SetRenderTarget(_renderer, previous);
    _cacheView = view;
    _cacheOrthoSize = orthoSize;
    _cacheViewport = viewport;
    _cacheRedraw = _map.RedrawCount();
    _cacheStyle = _map.CurrentEarthStyle();
    _canvasMatchesCache = true;
    ++_cacheRenders;
}

void MapLayer::RenderCache(const platform::ui::OrthographicCamera& camera) {
    const auto start = std::chrono::steady_clock::now();
    const auto viewport = camera.Viewport();
    const int width = static_cast<int>(viewport.x) + 2 * kCacheMargin;
    const int height = static_cast<int>(viewport.y) + 2 * kCacheMargin;
    MakeCache(width, height);
    const View view = ViewFor(camera, width, height);
    const float size = camera.OrthographicSize();
    // Close up, the detailed provinces draw the land and its coast.
    const bool provinces = size <= kProvinceZoom;
    // A pan at the same zoom keeps what is still in view: the canvas moves by
    // whole pixels and only the strips that come in are painted.
    const int dx = static_cast<int>(std::lround((view.x0 - _cacheView.x0) * view.ppu));
    const int dy = static_cast<int>(std::lround((_cacheView.yTop - view.yTop) * view.ppu));
    const bool scroll = _canvasMatchesCache && view.ppu == _cacheView.ppu &&
                        _cacheRedraw == _map.RedrawCount() &&
                        _cacheStyle == _map.CurrentEarthStyle() && std::abs(dx) < width / 2 &&
                        std::abs(dy) < height / 2;
    if (scroll) {
        _canvas.Scroll(dx, dy);
        if (dx != 0) {
            _canvas.SetClip(dx > 0 ? width - dx : 0, 0, dx > 0 ? width : -dx, height);
            PaintEarth(view);
            PaintRegions(view, provinces);
        }
        if (dy != 0) {
            _canvas.SetClip(0, dy > 0 ? height - dy : 0, width, dy > 0 ? height : -dy);
            PaintEarth(view);
            PaintRegions(view, provinces);
        }
        _canvas.ClearClip();
    } else {
        _canvas.ClearClip();
        PaintEarth(view);
        PaintRegions(view, provinces);
    }
    UploadRows(0, height);
    FinishCache(view, size, viewport);
    _cacheRenderMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void MapLayer::BeginRedraw(const platform::ui::OrthographicCamera& camera) {
    const auto viewport = camera.Viewport();
    const int width = static_cast<int>(viewport.x) + 2 * kCacheMargin;
    const int height = static_cast<int>(viewport.y) + 2 * kCacheMargin;
    MakeCache(width, height);
    const float size = camera.OrthographicSize();
    _redraw = Redraw{ViewFor(camera, width, height), size, viewport, size <= kProvinceZoom, 0};
    // The canvas is painted over for the new view; the layer keeps the old one.
    _canvasMatchesCache = false;
}

void MapLayer::ContinueRedraw() {
    const auto start = std::chrono::steady_clock::now();
    const int height = _canvas.Height();
    const int rows = (height + kRedrawFrames - 1) / kRedrawFrames;
    const int first = _redraw->nextRow;
    const int end = std::min(height, first + rows);
    _canvas.SetClip(0, first, _canvas.Width(), end);
    PaintEarth(_redraw->view);
    PaintRegions(_redraw->view, _redraw->provinces);
    _canvas.ClearClip();
    UploadRows(first, end);
    _redraw->nextRow = end;
    if (end >= height) {
        FinishCache(_redraw->view, _redraw->orthoSize, _redraw->viewport);
        _redraw.reset();
    }
    _cacheRenderMs +=
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

namespace {

SdlPtr<SDL_Surface> LoadArgb(const platform::Resources& resources, platform::Log& log,
                             const std::string& path) {
    const auto file = resources.FileOf(path, ".png");
    SdlPtr<SDL_Surface> loaded(file ? IMG_Load(file->c_str()) : nullptr);
    SdlPtr<SDL_Surface> converted;
    if (loaded)
        converted.reset(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) {
        log.Warning("picture " + path + ".png: " + (file ? IMG_GetError() : "not a resource path"));
    }
    return converted;
}

const std::uint32_t* SurfaceRow(const SDL_Surface& surface, int y) {
    return reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface.pixels) +
                                                  static_cast<std::ptrdiff_t>(y) * surface.pitch);
}

// Two opaque colours mixed by a fraction f of 256, red and blue in one step.
inline std::uint32_t Lerp(std::uint32_t a, std::uint32_t b, std::uint32_t f) {
    const std::uint32_t rb =
        (((a & 0x00FF00FFu) * (256u - f) + (b & 0x00FF00FFu) * f) >> 8) & 0x00FF00FFu;
    const std::uint32_t g =
        (((a & 0x0000FF00u) * (256u - f) + (b & 0x0000FF00u) * f) >> 8) & 0x0000FF00u;
    return 0xFF000000u | rb | g;
}

// Whether a texel of the data picture is sea: its alpha holds the water mask.
inline bool IsWater(std::uint32_t texel) {
    return (texel >> 24) < 16u;
}

}  // namespace

void MapLayer::LoadEarth() {
    const std::string path = _map.EarthTexturePath();
    if (path == _earthPath) return;
    _earthPath = path;
    _earth = LoadArgb(_resources, _log, path);
    // The data picture beside it keeps the water mask in its alpha.
    std::string dataPath = path;
    const auto at = dataPath.rfind(WorldMapKit::kScenicTexture);
    if (at != std::string::npos) {
        dataPath.replace(at, WorldMapKit::kScenicTexture.size(), WorldMapKit::kDataTexture);
    }
    _earthData = LoadArgb(_resources, _log, dataPath);
    if (_earthData && _earth && (_earthData->w != _earth->w || _earthData->h != _earth->h)) {
        _earthData.reset();
    }
}

void MapLayer::PaintEarth(const View& view) {
    const std::uint32_t space =
        PixelCanvas::Pack({MapPalette::kSpace.r, MapPalette::kSpace.g, MapPalette::kSpace.b, 255});
    LoadEarth();
    const SDL_Surface* earth = _earth.get();
    const SDL_Surface* data = _earthData.get();
    const auto width = static_cast<std::size_t>(_canvas.Width());
    const auto height = static_cast<std::size_t>(_canvas.Height());
    _columns.assign(width, -1);
    _rows.assign(height, -1);
    _columns0.assign(width, 0);
    _rows0.assign(height, 0);
    _fractionX.assign(width, 0);
    _fractionY.assign(height, 0);
    _water.resize(width * height, kAllWater);
    const int x0 = _canvas.ClipX0();
    const int x1 = _canvas.ClipX1();
    const auto fillRow = [&](int y) {
        std::fill(_canvas.Row(y) + x0, _canvas.Row(y) + x1, space);
        std::uint16_t* water = WaterRow(y);
        std::fill(water + x0, water + x1, kAllWater);
    };
    if (!earth || earth->w <= 0 || earth->h <= 0) {
        for (int y = _canvas.ClipY0(); y < _canvas.ClipY1(); ++y) fillRow(y);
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
    for (int y = _canvas.ClipY0(); y < _canvas.ClipY1(); ++y) {
        std::uint32_t* row = _canvas.Row(y);
        std::uint16_t* water = WaterRow(y);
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
            _blendColour[i] = Lerp(r0[t], r1[t], fy);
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
            row[x] = Lerp(_blendColour[i0], _blendColour[i1], fx);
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

namespace {

PixelCanvas::Color ToCanvas(SDL_Color c) {
    return {c.r, c.g, c.b, c.a};
}

}  // namespace

void MapLayer::RingsInView(const View& view, const platform::MapRegion& region) {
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

void MapLayer::FillRings(std::size_t ringCount, SDL_Color color) {
    const PixelCanvas::Color c = ToCanvas(color);
    const int width = _canvas.Width();
    _scanline.Fill(std::span(_rings.data(), ringCount), width, _canvas.ClipY0(), _canvas.ClipY1(),
                   [this, c, width](int y, int x0, int x1) {
                       x0 = std::max(x0, _canvas.ClipX0());
                       x1 = std::min(x1, _canvas.ClipX1());
                       if (x0 >= x1) return;
                       // Where the coarser picture shows sea inside the land,
                       // the land gets a plain lowland colour.
                       std::uint32_t* pixels = _canvas.Row(y);
                       if (_earthData && _rows[static_cast<std::size_t>(y)] >= 0) {
                           const std::uint16_t* water = WaterRow(y);
                           for (int x = x0; x < x1; ++x) {
                               if (water[x]) pixels[x] = Lerp(pixels[x], kLowland, water[x]);
                           }
                       }
                       _canvas.Span(y, x0, x1, c);
                       auto* row = _land.data() + static_cast<std::size_t>(y) * width;
                       std::fill(row + x0, row + x1, std::uint8_t{1});
                   });
}

void MapLayer::StrokeRings(std::size_t ringCount, SDL_Color color) {
    const PixelCanvas::Color c = ToCanvas(color);
    const auto cx0 = static_cast<float>(_canvas.ClipX0()) - 2.0f;
    const auto cy0 = static_cast<float>(_canvas.ClipY0()) - 2.0f;
    const auto cx1 = static_cast<float>(_canvas.ClipX1()) + 2.0f;
    const auto cy1 = static_cast<float>(_canvas.ClipY1()) + 2.0f;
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
            _canvas.Line(a.x, a.y, b.x, b.y, c);
        }
    }
}

void MapLayer::PaintOpenSea() {
    // Where the picture shows land that no region covers, the sea goes on.
    for (int y = _canvas.ClipY0(); y < _canvas.ClipY1(); ++y) {
        if (_rows[static_cast<std::size_t>(y)] < 0) continue;
        if (!_earthData) return;
        std::uint32_t* pixels = _canvas.Row(y);
        const auto* land = _land.data() + static_cast<std::size_t>(y) * _canvas.Width();
        const std::uint16_t* water = WaterRow(y);
        for (int x = _canvas.ClipX0(); x < _canvas.ClipX1(); ++x) {
            if (land[x]) continue;
            const std::uint32_t dry = 256u - water[x];
            if (dry) pixels[x] = Lerp(pixels[x], kShelf, dry);
        }
    }
}

void MapLayer::PaintWarmWater(const View& view) {
    if (_warmWater.size() < 3) return;
    _rings.resize(1);
    _rings[0].clear();
    for (const auto& p : _warmWater) {
        const SDL_FPoint px = view.ToPixel(p.x, p.y);
        _rings[0].push_back({px.x, px.y});
    }
    // Only the sea takes the wash: pixels that a region filled are land.
    const PixelCanvas::Color c = ToCanvas(MapPalette::kWarmWater);
    const int width = _canvas.Width();
    _scanline.Fill(std::span(_rings.data(), 1), width, _canvas.ClipY0(), _canvas.ClipY1(),
                   [this, c, width](int y, int x0, int x1) {
                       x0 = std::max(x0, _canvas.ClipX0());
                       x1 = std::min(x1, _canvas.ClipX1());
                       const auto* row = _land.data() + static_cast<std::size_t>(y) * width;
                       int x = x0;
                       while (x < x1) {
                           while (x < x1 && row[x]) ++x;
                           const int start = x;
                           while (x < x1 && !row[x]) ++x;
                           if (start < x) _canvas.Span(y, start, x, c);
                       }
                   });
}

void MapLayer::PaintWarmWaterEdge() {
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
            _canvas.Line(a.x + (b.x - a.x) * t0, a.y + (b.y - a.y) * t0, a.x + (b.x - a.x) * t1,
                         a.y + (b.y - a.y) * t1, c);
        }
    }
}

void MapLayer::PaintRegions(const View& view, bool provinces) {
    const auto width = static_cast<std::size_t>(_canvas.Width());
    _land.resize(width * static_cast<std::size_t>(_canvas.Height()));
    for (int y = _canvas.ClipY0(); y < _canvas.ClipY1(); ++y) {
        auto* row = _land.data() + static_cast<std::size_t>(y) * width;
        std::fill(row + _canvas.ClipX0(), row + _canvas.ClipX1(), std::uint8_t{0});
    }
    // Only the regions that reach into the clip are painted (a band or a
    // strip of the layer); a line's width beyond it does not matter.
    View clipped = view;
    clipped.x0 = view.x0 + static_cast<float>(_canvas.ClipX0() - 2) / view.ppu;
    clipped.width = static_cast<float>(_canvas.ClipX1() - _canvas.ClipX0() + 4) / view.ppu;
    clipped.yTop = view.yTop - static_cast<float>(_canvas.ClipY0() - 2) / view.ppu;
    clipped.height = static_cast<float>(_canvas.ClipY1() - _canvas.ClipY0() + 4) / view.ppu;
    const auto regions = provinces ? _map.Provinces() : _map.Countries();
    if (provinces && _countryIdByName.empty()) {
        for (const auto& country : _map.Countries()) _countryIdByName[country.name] = country.id;
    }
    for (const auto& region : regions) {
        if (!clipped.Overlaps(region.bounds)) continue;
        RingsInView(view, region);
        std::int32_t colourId = region.id;
        if (provinces) {
            const auto it = _countryIdByName.find(region.country);
            if (it != _countryIdByName.end()) colourId = it->second;
        }
        FillRings(region.rings.size(), MapPalette::CountryFill(colourId));
    }
    // Borders over every fill. Close up the provinces' own detailed outlines
    // draw the coast; further out the countries' do.
    const SDL_Color border = provinces ? MapPalette::kProvinceBorder : MapPalette::kCountryBorder;
    for (const auto& region : regions) {
        if (!clipped.Overlaps(region.bounds)) continue;
        RingsInView(view, region);
        StrokeRings(region.rings.size(), border);
    }
    PaintOpenSea();
    PaintWarmWater(view);
    // The zone's edge only runs over the sea.
    _canvas.SetMask(&_land);
    PaintWarmWaterEdge();
    _canvas.SetMask(nullptr);
}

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
