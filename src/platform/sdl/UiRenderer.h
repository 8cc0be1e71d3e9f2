#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/sdl/FontCache.h"
#include "platform/sdl/LabelLayout.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TextureCache.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRoot.h"

namespace galewright::platform::ui {
class Image;
class Polyline;
class Slider;
class TextField;
class Toggle;
}  // namespace galewright::platform::ui

namespace galewright::platform::sdl {

// Draws the widget tree: parents before their children, siblings in order,
// so the dialog layer ends on top. Only active widgets are drawn, faded by
// their own alpha and every group alpha above them; scroll views clip.
class UiRenderer {
  public:
    UiRenderer(SDL_Renderer* renderer, FontCache& fonts, TextureCache& textures);

    // Draws the whole tree over what the renderer holds already. With the
    // pixels a software renderer draws into (its surface), the blended
    // rectangles and upright text are laid onto them by the game's own loops
    // (PixelBlend), which cost a fraction of SDL's.
    void Draw(const ui::UiRoot& root, SDL_Surface* pixels = nullptr);

  private:
    // What a label's layout depends on besides its text.
    struct LayoutKey {
        std::string font;
        float fontSize = 0.0f;
        ui::Color color;
        ui::HorizontalAlign horizontalAlign = ui::HorizontalAlign::Left;
        ui::VerticalAlign verticalAlign = ui::VerticalAlign::Top;
        bool wrap = false;
        float scale = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
        friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
    };
    struct CachedLayout {
        std::string text;
        LayoutKey key;
        std::vector<PlacedPiece> pieces;
        std::uint64_t lastUsed = 0;
    };

    // What every draw call needs to know about the widget it draws.
    struct Item {
        const ui::UiRoot& root;
        ui::Placement placed;
        float alpha;
        // The widget's rectangle in window pixels.
        [[nodiscard]] SDL_FRect Screen() const;
    };

    void DrawChildren(const ui::Widget& widget, const ui::UiRoot& root, const ui::Placement& placed,
                      float groupAlpha);
    // Copies a whole picture into a window rectangle, or only the part of it
    // that falls inside the window; with its pixels in memory, onto the
    // renderer's pixels, tinted.
    void CopyVisible(SDL_Texture* texture, const SDL_FRect& rect,
                     const MemorySprite* sprite = nullptr, SDL_Color tint = {255, 255, 255, 255});
    // The kept scaled copy of a large picture's part, made on its second
    // frame running; null while there is none.
    SDL_Texture* ScaledCopy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest);
    void DrawWidget(const ui::Widget& widget, const Item& item);
    void DrawImage(const ui::Image& image, const Item& item);
    void DrawLabel(const ui::Label& label, const Item& item);
    void DrawSlider(const ui::Slider& slider, const Item& item);
    void DrawTextField(const ui::TextField& field, const Item& item);
    void DrawToggleMark(const ui::Toggle& toggle, const Item& item);
    void DrawPolyline(const ui::Polyline& line, const Item& item);
    // The keyboard's and the pad's focus around a control.
    void DrawFocusRing(const Item& item);
    void FillRect(const SDL_FRect& rect, ui::Color color, float alpha);
    // The clip rectangle SDL would keep drawing to, in pixels of the surface.
    [[nodiscard]] SDL_Rect Clip() const;
    const std::vector<PlacedPiece>& LayoutOf(const ui::Label& label, float scale, float width,
                                             float height);

    SDL_Renderer* _renderer;
    // The renderer's own pixels while a frame is drawn onto them, else null.
    SDL_Surface* _pixels = nullptr;
    FontCache& _fonts;
    TextureCache& _textures;
    TextCache _text;
    std::map<const ui::Label*, CachedLayout> _layouts;
    std::uint64_t _frame = 0;

    // A large picture scaled to the size it is shown at, kept while it is
    // shown the same way frame after frame (the menu's world backdrop), so
    // the software renderer copies it instead of scaling it every frame.
    struct ScaledKey {
        SDL_Texture* texture;
        int x, y, w, h;     // the part of the picture
        int width, height;  // its size on screen
        bool operator<(const ScaledKey& other) const {
            return std::tie(texture, x, y, w, h, width, height) <
                   std::tie(other.texture, other.x, other.y, other.w, other.h, other.width,
                            other.height);
        }
    };
    struct Scaled {
        SdlPtr<SDL_Texture> texture;  // null until seen in two frames running
        std::uint64_t lastUsed = 0;
    };
    std::map<ScaledKey, Scaled> _scaled;
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace galewright::platform::sdl
