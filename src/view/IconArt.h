#pragma once

#include <SDL.h>

#include <string>

#include "platform/sdl/SdlApp.h"

namespace galewright::platform {
class Resources;
}
namespace galewright::platform::sdl {
class TextureCache;
}
namespace galewright::ui::icons {
struct GameIcon;
}

namespace galewright::view {

// The game's icons (ui::icons::GameIcons) drawn once from the shipped icon
// font into textures: white glyphs on clear, which each image tints with its
// own colour.
class IconArt {
  public:
    // How many texture pixels an icon has per reference pixel of its largest
    // size, so that it stays sharp in a window twice the reference size.
    static constexpr int kPixelsPerReferencePixel = 2;

    // Draws every icon into the textures under its sprite path. Returns an
    // empty string when all were drawn, else what went wrong (no icon font:
    // nothing is drawn, and the screens show their plain colours).
    static std::string AddIcons(SDL_Renderer* renderer, platform::sdl::TextureCache& textures,
                                const platform::Resources& resources);
    // The texture side, in pixels, an icon is drawn at.
    [[nodiscard]] static int TextureSize(const ui::icons::GameIcon& icon);
};

}  // namespace galewright::view
