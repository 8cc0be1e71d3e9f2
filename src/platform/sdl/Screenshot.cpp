/*
 * Copies the renderer's current target into a surface in main memory and encodes that as a PNG,
 * ending at the first step that fails with the library's own reason. Call it before
 * SDL_RenderPresent, which leaves the back buffer's content undefined.
 */
#include "platform/sdl/Screenshot.h"

#include <SDL_image.h>

#include "platform/sdl/SdlApp.h"

namespace galewright::platform::sdl {

Result<void> SaveScreenshot(SDL_Renderer* renderer, const std::filesystem::path& file) {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0) {
        return Fail(std::string("cannot read the renderer's size: ") + SDL_GetError());
    }
    // Same pixel format as the read below, so SDL fills its rows directly, spaced by its pitch.
    SdlPtr<SDL_Surface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) return Fail(std::string("cannot make a surface: ") + SDL_GetError());
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ABGR8888, surface->pixels,
                             surface->pitch) != 0) {
        return Fail(std::string("cannot read the frame: ") + SDL_GetError());
    }
    if (IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        return Fail("cannot write " + file.string() + ": " + IMG_GetError());
    }
    return {};
}

}  // namespace galewright::platform::sdl
