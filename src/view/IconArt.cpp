#include "view/IconArt.h"

#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>

#include "platform/Resources.h"
#include "platform/sdl/TextureCache.h"
#include "ui/icons/GameIcons.h"

namespace galewright::view {

namespace {

struct FontDeleter {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Holds SDL_ttf open while the icons are drawn; it counts its users, so the
// screens' own fonts are not disturbed.
class TtfSession {
  public:
    TtfSession() : _open(TTF_Init() == 0) {}
    ~TtfSession() {
        if (_open) TTF_Quit();
    }
    TtfSession(const TtfSession&) = delete;
    TtfSession& operator=(const TtfSession&) = delete;
    [[nodiscard]] bool Open() const { return _open; }

  private:
    bool _open;
};

}  // namespace

int IconArt::TextureSize(const ui::icons::GameIcon& icon) {
    return icon.size * kPixelsPerReferencePixel;
}

std::string IconArt::AddIcons(SDL_Renderer* renderer, platform::sdl::TextureCache& textures,
                              const platform::Resources& resources) {
    using ui::icons::GameIcons;
    const auto file = resources.FileOf(GameIcons::kFont, GameIcons::kFontExtension);
    std::error_code error;
    if (!file || !std::filesystem::is_regular_file(*file, error)) return "no icon font";
    const TtfSession ttf;
    if (!ttf.Open()) return std::string("cannot start the font renderer: ") + TTF_GetError();
    // The font's em square is its glyphs' whole box (no descent), so a glyph
    // drawn at a pixel size is a square picture of that side, the icon's own
    // margin included.
    std::map<int, FontPtr> fonts;
    std::string problems;
    for (const auto& icon : GameIcons::All()) {
        const int side = TextureSize(icon);
        FontPtr& font = fonts[side];
        if (!font) font.reset(TTF_OpenFont(file->c_str(), side));
        if (!font) return "cannot open " + file->string() + ": " + TTF_GetError();
        if (TTF_GlyphIsProvided32(font.get(), icon.codePoint) == 0) {
            problems += std::string(problems.empty() ? "" : ", ") + std::string(icon.sprite) +
                        " has no glyph in the icon font";
            continue;
        }
        const platform::sdl::SdlPtr<SDL_Surface> glyph(
            TTF_RenderGlyph32_Blended(font.get(), icon.codePoint, SDL_Color{255, 255, 255, 255}));
        platform::sdl::SdlPtr<SDL_Texture> texture(
            glyph ? SDL_CreateTextureFromSurface(renderer, glyph.get()) : nullptr);
        if (!texture) {
            problems += std::string(problems.empty() ? "" : ", ") + std::string(icon.sprite) +
                        ": " + SDL_GetError();
            continue;
        }
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        textures.Put(icon.sprite, std::move(texture), glyph.get());
    }
    return problems;
}

}  // namespace galewright::view
