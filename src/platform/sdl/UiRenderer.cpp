#include "platform/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "platform/sdl/PixelBlend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Polyline.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toggle.h"

namespace galewright::platform::sdl {

using ui::Color;

namespace {

SDL_FRect ToSdl(const ui::Rect& r) {
    return {r.x, r.y, r.width, r.height};
}

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 255.0f)));
}

// A disabled button is drawn greyed so the player sees why it does nothing.
Color Dimmed(Color c) {
    const auto dim = [](Uint8 v) {
        return Channel(static_cast<float>(v) * 0.55f);
    };
    return {dim(c.r), dim(c.g), dim(c.b), c.a};
}

Color Pressed(Color c) {
    const auto darker = [](Uint8 v) {
        return Channel(static_cast<float>(v) * 0.8f);
    };
    return {darker(c.r), darker(c.g), darker(c.b), c.a};
}

// The pixel rectangle SDL clips to: whole pixels, inside the output.
SDL_Rect ClipOf(const SDL_FRect& r) {
    const int x0 = static_cast<int>(std::floor(r.x));
    const int y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.x + r.w));
    const int y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A rectangle with each edge moved to the nearest whole pixel.
SDL_FRect Snapped(const SDL_FRect& r) {
    const float left = std::round(r.x);
    const float top = std::round(r.y);
    return {left, top, std::round(r.x + r.w) - left, std::round(r.y + r.h) - top};
}

}  // namespace

UiRenderer::UiRenderer(SDL_Renderer* renderer, FontCache& fonts, TextureCache& textures)
    : _renderer(renderer), _fonts(fonts), _textures(textures), _text(renderer) {}

SDL_FRect UiRenderer::Item::Screen() const {
    return ToSdl(root.CanvasToScreen(placed.Canvas()));
}

void UiRenderer::Draw(const ui::UiRoot& root, SDL_Surface* pixels) {
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    _pixels = PixelBlend::Drawable(pixels) ? pixels : nullptr;
    DrawChildren(root.Root(), root, root.Root().Placed(), root.Root().GroupAlpha());
    // What SDL holds is drawn before the frame goes on, as the caller expects.
    if (_pixels) SDL_RenderFlush(_renderer);
    _pixels = nullptr;
    ++_frame;
    _text.EndFrame();
    if (_frame % 120 == 0) {
        std::erase_if(_layouts, [this](const auto& e) { return _frame - e.second.lastUsed > 60; });
        std::erase_if(_scaled, [this](const auto& e) { return _frame - e.second.lastUsed > 60; });
    }
}

void UiRenderer::DrawChildren(const ui::Widget& widget, const ui::UiRoot& root,
                              const ui::Placement& placed, float groupAlpha) {
    for (const auto& child : widget.Children()) {
        if (!child->ActiveSelf() || child->Destroyed()) continue;
        const float alpha = groupAlpha * child->GroupAlpha();
        if (alpha <= 0.0f) continue;
        const Item item{root, child->PlacedIn(placed), alpha};
        DrawWidget(*child, item);
        if (child->ClipsChildren()) {
            const bool wasClipped = SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE;
            SDL_Rect previous{};
            SDL_RenderGetClipRect(_renderer, &previous);
            SDL_Rect clip = ClipOf(item.Screen());
            if (wasClipped) SDL_IntersectRect(&previous, &clip, &clip);
            SDL_RenderSetClipRect(_renderer, &clip);
            DrawChildren(*child, root, item.placed, alpha);
            SDL_RenderSetClipRect(_renderer, wasClipped ? &previous : nullptr);
        } else {
            DrawChildren(*child, root, item.placed, alpha);
        }
        // Over the control and its content, under whatever is drawn later.
        if (child.get() == root.Navigator().Focused()) DrawFocusRing(item);
    }
}

void UiRenderer::DrawFocusRing(const Item& item) {
    // The house's amber around a thin dark line, so the ring reads on the
    // light buttons and the dark panels alike.
    constexpr Color kRing{242, 181, 68, 255};
    constexpr Color kEdge{10, 26, 44, 220};
    constexpr float kGap = 3.0f;
    constexpr float kEdgeWidth = 1.5f;
    constexpr float kRingWidth = 3.0f;
    const float scale = item.root.Scale();
    const SDL_FRect rect = item.Screen();
    const auto frame = [this, &rect, scale](float from, float width, Color color) {
        const float out = from * scale;
        const float thick = std::max(1.0f, width * scale);
        const SDL_FRect outer{rect.x - out - thick, rect.y - out - thick,
                              rect.w + 2.0f * (out + thick), rect.h + 2.0f * (out + thick)};
        const SDL_FRect edges[] = {
            {outer.x, outer.y, outer.w, thick},
            {outer.x, outer.y + outer.h - thick, outer.w, thick},
            {outer.x, outer.y + thick, thick, outer.h - 2.0f * thick},
            {outer.x + outer.w - thick, outer.y + thick, thick, outer.h - 2.0f * thick}};
        for (const SDL_FRect& edge : edges) FillRect(edge, color, 1.0f);
    };
    frame(kGap - kEdgeWidth, kEdgeWidth, kEdge);
    frame(kGap, kRingWidth, kRing);
    frame(kGap + kRingWidth, kEdgeWidth, kEdge);
}

void UiRenderer::DrawWidget(const ui::Widget& widget, const Item& group) {
    const Item item{group.root, group.placed, group.alpha * widget.Alpha()};
    if (const auto* image = dynamic_cast<const ui::Image*>(&widget)) {
        DrawImage(*image, item);
        if (const auto* toggle = dynamic_cast<const ui::Toggle*>(&widget)) {
            DrawToggleMark(*toggle, item);
        }
    } else if (const auto* label = dynamic_cast<const ui::Label*>(&widget)) {
        DrawLabel(*label, item);
    } else if (const auto* slider = dynamic_cast<const ui::Slider*>(&widget)) {
        DrawSlider(*slider, item);
    } else if (const auto* field = dynamic_cast<const ui::TextField*>(&widget)) {
        DrawTextField(*field, item);
    } else if (const auto* scroll = dynamic_cast<const ui::ScrollView*>(&widget)) {
        FillRect(item.Screen(), scroll->background, item.alpha);
    } else if (const auto* line = dynamic_cast<const ui::Polyline*>(&widget)) {
        DrawPolyline(*line, item);
    }
}

SDL_Rect UiRenderer::Clip() const {
    if (_pixels == nullptr || SDL_RenderIsClipEnabled(_renderer) != SDL_TRUE) {
        return {0, 0, _pixels ? _pixels->w : 0, _pixels ? _pixels->h : 0};
    }
    SDL_Rect clip{};
    SDL_RenderGetClipRect(_renderer, &clip);
    return clip;
}

void UiRenderer::FillRect(const SDL_FRect& rect, Color color, float alpha) {
    const Color c = color.Faded(alpha);
    if (c.a == 0) return;
    if (_pixels) {
        // SDL's software renderer cuts the corner and the size to whole
        // pixels, and fills at least one pixel each way.
        const SDL_Rect whole{static_cast<int>(rect.x), static_cast<int>(rect.y),
                             std::max(static_cast<int>(rect.w), 1),
                             std::max(static_cast<int>(rect.h), 1)};
        SDL_RenderFlush(_renderer);
        PixelBlend::FillRect(*_pixels, whole, {c.r, c.g, c.b, c.a}, Clip());
        return;
    }
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &rect);
}

void UiRenderer::DrawImage(const ui::Image& image, const Item& item) {
    Color color = image.color;
    if (const auto* button = dynamic_cast<const ui::Button*>(&image)) {
        if (!button->Interactable()) color = Dimmed(color);
        // A held button darkens a little, so a finger feels it take.
        if (button->Pressed()) color = Pressed(color);
    }
    color = color.Faded(item.alpha);
    if (color.a == 0) return;
    SDL_Texture* texture = image.sprite.empty() ? nullptr : _textures.Get(image.sprite);
    const ui::CanvasFrame& frame = item.placed.frame;

    // A turned image is drawn as its four corners, like a partly filled one.
    if (image.fillMethod == ui::FillMethod::None && !frame.Rotated()) {
        const SDL_FRect rect = item.Screen();
        if (!texture) {
            FillRect(rect, color, 1.0f);
            return;
        }
        if (_pixels) {
            if (const MemorySprite* sprite = _textures.Sprite(image.sprite)) {
                CopyVisible(texture, rect, sprite, {color.r, color.g, color.b, color.a});
                return;
            }
        }
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        CopyVisible(texture, rect);
        return;
    }

    const auto shape = image.FillShape(item.placed.local);
    if (shape.size() < 3) return;
    _vertices.clear();
    _indices.clear();
    const SDL_Color tint{color.r, color.g, color.b, color.a};
    for (const auto& v : shape) {
        const ui::Vec2 p = item.root.CanvasToScreen(frame.Apply(v.position));
        _vertices.push_back({{p.x, p.y}, tint, {v.uv.x, v.uv.y}});
    }
    for (int i = 1; i + 1 < static_cast<int>(shape.size()); ++i) {
        _indices.insert(_indices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(_renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
}

void UiRenderer::CopyVisible(SDL_Texture* texture, const SDL_FRect& rect,
                             const MemorySprite* sprite, SDL_Color tint) {
    int outputWidth = 0;
    int outputHeight = 0;
    SDL_GetRendererOutputSize(_renderer, &outputWidth, &outputHeight);
    const float x0 = std::max(rect.x, 0.0f);
    const float y0 = std::max(rect.y, 0.0f);
    const float x1 = std::min(rect.x + rect.w, static_cast<float>(outputWidth));
    const float y1 = std::min(rect.y + rect.h, static_cast<float>(outputHeight));
    if (x1 <= x0 || y1 <= y0) return;
    if (x0 == rect.x && y0 == rect.y && x1 == rect.x + rect.w && y1 == rect.y + rect.h) {
        if (sprite) {
            SDL_RenderFlush(_renderer);
            const SDL_Rect clip = Clip();
            // From a kept copy at the size: the warned cities' markers are
            // the same few pictures at one size, hundreds of them a frame.
            sprite->DrawKept(*_pixels, rect, tint, &clip);
            return;
        }
        SDL_RenderCopyF(_renderer, texture, nullptr, &rect);
        return;
    }
    // A picture larger than the window (the menu's world backdrop) is copied
    // only where it shows: scaling the whole of it into a window it overflows
    // costs the software renderer tens of milliseconds. The part is widened
    // to whole texels and placed where those texels lay, so that the picture
    // is the same.
    int textureWidth = 0;
    int textureHeight = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &textureWidth, &textureHeight);
    const float perPixelX = static_cast<float>(textureWidth) / rect.w;
    const float perPixelY = static_cast<float>(textureHeight) / rect.h;
    const int left = std::max(0, static_cast<int>(std::floor((x0 - rect.x) * perPixelX)));
    const int top = std::max(0, static_cast<int>(std::floor((y0 - rect.y) * perPixelY)));
    const int right =
        std::min(textureWidth, static_cast<int>(std::ceil((x1 - rect.x) * perPixelX)));
    const int bottom =
        std::min(textureHeight, static_cast<int>(std::ceil((y1 - rect.y) * perPixelY)));
    if (right <= left || bottom <= top) return;
    const SDL_Rect source{left, top, right - left, bottom - top};
    const SDL_FRect dest{
        rect.x + static_cast<float>(left) / perPixelX, rect.y + static_cast<float>(top) / perPixelY,
        static_cast<float>(source.w) / perPixelX, static_cast<float>(source.h) / perPixelY};
    if (sprite) {
        SDL_RenderFlush(_renderer);
        const SDL_Rect clip = Clip();
        sprite->DrawSmooth(*_pixels, dest, tint, &source, &clip);
        return;
    }
    if (SDL_Texture* scaled = ScaledCopy(texture, source, dest)) {
        const SDL_FRect at{std::round(dest.x), std::round(dest.y), std::round(dest.w),
                           std::round(dest.h)};
        SDL_RenderCopyF(_renderer, scaled, nullptr, &at);
        return;
    }
    SDL_RenderCopyF(_renderer, texture, &source, &dest);
}

SDL_Texture* UiRenderer::ScaledCopy(SDL_Texture* texture, const SDL_Rect& source,
                                    const SDL_FRect& dest) {
    constexpr float kLargeArea = 250000.0f;
    if (dest.w * dest.h < kLargeArea) return nullptr;
    const ScaledKey key{texture,
                        source.x,
                        source.y,
                        source.w,
                        source.h,
                        static_cast<int>(std::lround(dest.w)),
                        static_cast<int>(std::lround(dest.h))};
    auto [it, added] = _scaled.try_emplace(key);
    Scaled& entry = it->second;
    const bool seenLastFrame = !added && entry.lastUsed + 1 >= _frame;
    entry.lastUsed = _frame;
    if (entry.texture || !seenLastFrame) return entry.texture.get();
    // Drawn into a picture of its own once: the copy keeps the texels' own
    // colour and alpha, and each frame tints it as the widget asks.
    entry.texture.reset(SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_TARGET, key.width, key.height));
    if (!entry.texture) return nullptr;
    SDL_Texture* previousTarget = SDL_GetRenderTarget(_renderer);
    Uint8 r = 255;
    Uint8 g = 255;
    Uint8 b = 255;
    Uint8 a = 255;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_SetRenderTarget(_renderer, entry.texture.get());
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopy(_renderer, texture, &source, nullptr);
    SDL_SetRenderTarget(_renderer, previousTarget);
    SDL_SetTextureBlendMode(texture, blend);
    SDL_SetTextureColorMod(texture, r, g, b);
    SDL_SetTextureAlphaMod(texture, a);
    SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(entry.texture.get(), r, g, b);
    SDL_SetTextureAlphaMod(entry.texture.get(), a);
    return entry.texture.get();
}

void UiRenderer::DrawPolyline(const ui::Polyline& line, const Item& item) {
    const Color c = line.color.Faded(item.alpha);
    if (c.a == 0 || line.points.size() < 2) return;
    const SDL_Color tint{c.r, c.g, c.b, c.a};
    const float half = line.thickness * item.root.Scale() * item.placed.frame.scale / 2.0f;
    _vertices.clear();
    _indices.clear();
    // Each segment is a quad; round joints are not worth their triangles at
    // the widths a screen uses.
    for (std::size_t i = 0; i + 1 < line.points.size(); ++i) {
        const ui::Vec2 a = item.root.CanvasToScreen(item.placed.frame.Apply(line.points[i]));
        const ui::Vec2 b = item.root.CanvasToScreen(item.placed.frame.Apply(line.points[i + 1]));
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        if (length <= 0.0f) continue;
        const ui::Vec2 n{-(b.y - a.y) / length * half, (b.x - a.x) / length * half};
        const int base = static_cast<int>(_vertices.size());
        for (const ui::Vec2 p : {a + n, b + n, b - n, a - n}) {
            _vertices.push_back({{p.x, p.y}, tint, {0.0f, 0.0f}});
        }
        _indices.insert(_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    if (_indices.empty()) return;
    SDL_RenderGeometry(_renderer, nullptr, _vertices.data(), static_cast<int>(_vertices.size()),
                       _indices.data(), static_cast<int>(_indices.size()));
}

void UiRenderer::DrawToggleMark(const ui::Toggle& toggle, const Item& item) {
    if (!toggle.IsOn()) return;
    SDL_FRect r = item.Screen();
    const float inset = std::min(r.w, r.h) * 0.25f;
    r = {r.x + inset, r.y + inset, r.w - 2.0f * inset, r.h - 2.0f * inset};
    FillRect(r, toggle.checkColor, item.alpha);
}

void UiRenderer::DrawSlider(const ui::Slider& slider, const Item& item) {
    // In whole pixels, edge by edge: SDL cuts a rectangle's corner and its
    // size to whole pixels apart, which can leave a pixel between the fill
    // and the knob.
    const SDL_FRect r = Snapped(item.Screen());
    const float alpha = item.alpha;
    const float t = slider.NormalizedValue();
    FillRect(r, slider.trackColor, alpha);
    // The knob is as long as the track is thick and its middle travels from
    // half a knob inside one end to half a knob inside the other, so it
    // never hangs over the track's ends; the fill reaches under its middle.
    SDL_FRect fill = r;
    SDL_FRect handle = r;
    if (slider.vertical) {
        handle.h = std::min(r.w, r.h);
        handle.y = std::round(r.y + (r.h - handle.h) * (1.0f - t));
        fill.y = handle.y + handle.h / 2.0f;
        fill.h = r.y + r.h - fill.y;
    } else {
        handle.w = std::min(r.w, r.h);
        handle.x = std::round(r.x + (r.w - handle.w) * t);
        fill.w = handle.x + handle.w / 2.0f - r.x;
    }
    FillRect(Snapped(fill), slider.fillColor, alpha);
    FillRect(handle, slider.handleColor, alpha);
}

void UiRenderer::DrawTextField(const ui::TextField& field, const Item& item) {
    const SDL_FRect r = Snapped(item.Screen());
    FillRect(r, field.plateColor, item.alpha);
    const float scale = item.root.Scale() * item.placed.frame.scale;
    TTF_Font* font = _fonts.Get(field.font, static_cast<int>(std::lround(field.fontSize * scale)));
    if (!font) return;
    // The text starts a little inside the plate, like a label's margin, and
    // sits on a whole pixel so its glyphs are not resampled.
    const float left = std::round(r.x + 0.25f * field.fontSize * scale);
    const float lineHeight = static_cast<float>(TTF_FontHeight(font));
    const float top = std::round(r.y + (r.h - lineHeight) / 2.0f);
    if (!field.Text().empty()) {
        int w = 0;
        int h = 0;
        const Color color = field.textColor.Faded(item.alpha);
        if (SDL_Texture* texture = _text.Get(font, field.Text(), &w, &h); texture && color.a > 0) {
            SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
            SDL_SetTextureAlphaMod(texture, color.a);
            const SDL_FRect dest{left, top, static_cast<float>(w), static_cast<float>(h)};
            SDL_RenderCopyF(_renderer, texture, nullptr, &dest);
        }
    }
    // Half a second shown, half a second hidden, while the field takes keys.
    constexpr Uint32 kBlinkMilliseconds = 500;
    if (!field.Focused() || (SDL_GetTicks() / kBlinkMilliseconds) % 2 != 0) return;
    const float caretX =
        std::round(left + _fonts.Advance(font, field.Text().substr(0, field.CaretByte())));
    FillRect({caretX, top, std::max(1.0f, std::round(scale * 2.0f)), lineHeight}, field.caretColor,
             item.alpha);
}

const std::vector<PlacedPiece>& UiRenderer::LayoutOf(const ui::Label& label, float scale,
                                                     float width, float height) {
    LayoutKey key{label.Font(),
                  label.FontSize(),
                  label.TextColor(),
                  label.horizontalAlign,
                  label.verticalAlign,
                  label.wrap,
                  scale,
                  width,
                  height};
    CachedLayout& cached = _layouts[&label];
    cached.lastUsed = _frame;
    if (cached.text != label.Text() || !(cached.key == key)) {
        cached.pieces = LabelLayout::Layout(label, scale, width, height, _fonts);
        cached.text = label.Text();
        cached.key = std::move(key);
    }
    return cached.pieces;
}

void UiRenderer::DrawLabel(const ui::Label& label, const Item& item) {
    const ui::CanvasFrame& frame = item.placed.frame;
    const ui::Rect& local = item.placed.local;
    const float scale = item.root.Scale() * frame.scale;
    // The lines are laid out in the label's own, unturned box; each piece is
    // then placed by its middle, turned with the label.
    const float boxWidth = local.width * scale;
    const float boxHeight = local.height * scale;
    const double degrees = -static_cast<double>(frame.angle) * 180.0 / std::numbers::pi;
    const bool turned = frame.Rotated();
    // An upright label starts on a whole pixel, and its pieces are whole
    // pixels from there: a picture of glyphs copied between pixels is
    // resampled, which drops or doubles columns of the glyphs.
    const ui::Vec2 corner =
        item.root.CanvasToScreen(frame.Apply(ui::Vec2{local.x, local.y + local.height}));
    const float left = std::round(corner.x);
    const float top = std::round(corner.y);
    const auto place = [&](float x, float y, float w, float h) {
        if (!turned) return SDL_FRect{left + x, top + y, w, h};
        const ui::Vec2 middle{local.x + (x + w / 2.0f) / scale,
                              local.y + local.height - (y + h / 2.0f) / scale};
        const ui::Vec2 at = item.root.CanvasToScreen(frame.Apply(middle));
        return SDL_FRect{at.x - w / 2.0f, at.y - h / 2.0f, w, h};
    };
    const auto copy = [&](SDL_Texture* texture, const SDL_FRect& dest) {
        if (turned) {
            SDL_RenderCopyExF(_renderer, texture, nullptr, &dest, degrees, nullptr, SDL_FLIP_NONE);
        } else {
            SDL_RenderCopyF(_renderer, texture, nullptr, &dest);
        }
    };
    for (const PlacedPiece& piece : LayoutOf(label, scale, boxWidth, boxHeight)) {
        const Color color = piece.color.Faded(item.alpha);
        if (color.a == 0) continue;
        if (!piece.font) {
            const SDL_FRect dest = place(piece.x, piece.y, piece.width, piece.height);
            if (SDL_Texture* sprite = _textures.Get("Sprites/Inline/" + piece.text)) {
                SDL_SetTextureColorMod(sprite, 255, 255, 255);
                SDL_SetTextureAlphaMod(sprite, color.a);
                copy(sprite, dest);
            } else {
                // Without its picture a sprite still marks its place, as a dot.
                const float side = dest.w * 0.4f;
                FillRect(
                    {dest.x + (dest.w - side) / 2.0f, dest.y + (dest.h - side) / 2.0f, side, side},
                    color, 1.0f);
            }
            continue;
        }
        if (piece.text.find_first_not_of(' ') == std::string::npos) continue;
        int w = 0;
        int h = 0;
        const SDL_Surface* glyphs = nullptr;
        SDL_Texture* texture = _text.Get(piece.font, piece.text, &w, &h, &glyphs);
        if (!texture) continue;
        if (_pixels && !turned && glyphs && glyphs->format->format == SDL_PIXELFORMAT_ARGB8888) {
            const SDL_FRect dest =
                place(piece.x, piece.y, static_cast<float>(w), static_cast<float>(h));
            SDL_RenderFlush(_renderer);
            PixelBlend::CopyTinted(*_pixels, *glyphs, static_cast<int>(dest.x),
                                   static_cast<int>(dest.y), {color.r, color.g, color.b, color.a},
                                   Clip());
            continue;
        }
        SDL_SetTextureColorMod(texture, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(texture, color.a);
        // Drawn at the size it was rendered: the font was opened at the
        // label's size in pixels.
        copy(texture, place(piece.x, piece.y, static_cast<float>(w), static_cast<float>(h)));
    }
}

}  // namespace galewright::platform::sdl
