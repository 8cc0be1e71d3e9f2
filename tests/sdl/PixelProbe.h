#pragma once

// Reading what the software renderer drew, for the render tests: pixels by
// reference-screen position (y up from the bottom-left, as layouts place
// things) and the frame saved for a look in the test data folder.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlApp.h"

namespace galewright::platform::sdl::testing {

struct Pixel {
    int r, g, b;
};

// An RGBA32 surface read by position.
class PixelProbe {
  public:
    explicit PixelProbe(const SDL_Surface& surface) : _surface(surface) {}

    // The colour at a point; black off the surface.
    [[nodiscard]] Pixel At(int x, int y) const {
        if (x < 0 || y < 0 || x >= _surface.w || y >= _surface.h) return {0, 0, 0};
        const auto* row =
            static_cast<const Uint8*>(_surface.pixels) + (_surface.h - 1 - y) * _surface.pitch;
        const Uint8* p = row + x * 4;
        return {p[0], p[1], p[2]};
    }
    // Pixels in a box near a colour (each channel within the tolerance).
    [[nodiscard]] int Count(int x0, int y0, int x1, int y1, Pixel colour,
                            int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                const Pixel p = At(x, y);
                if (std::abs(p.r - colour.r) < tolerance && std::abs(p.g - colour.g) < tolerance &&
                    std::abs(p.b - colour.b) < tolerance) {
                    ++n;
                }
            }
        }
        return n;
    }

  private:
    const SDL_Surface& _surface;
};

// Makes an RGBA picture of the given size and SDL's software renderer that
// draws into it; fails the test when SDL cannot.
inline void OpenCanvas(SdlPtr<SDL_Surface>& surface, SdlPtr<SDL_Renderer>& renderer,
                       int width = 1280, int height = 720) {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    ASSERT_TRUE(surface) << SDL_GetError();
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    ASSERT_TRUE(renderer) << SDL_GetError();
}

// Saves the renderer's frame as a PNG in the test data folder, for a person
// to look at; nothing without the folder.
inline void SaveForALook(SDL_Renderer* renderer, const std::string& pngName) {
    const char* folder = std::getenv("GALEWRIGHT_DATA_DIR");
    if (!folder) return;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(SaveScreenshot(renderer, std::filesystem::path(folder) / pngName));
}

}  // namespace galewright::platform::sdl::testing
