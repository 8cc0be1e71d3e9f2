// The map layer on SDL's software renderer at 1280x720 with the whole North
// Atlantic in view. A frame that pans inside the cached layer only copies it
// and draws the labels; a redraw paints the earth, the tints and the borders
// anew. The reference is a plain copy of a window-sized picture, the least
// any frame can cost, so the ratios show what the cached frame and a redraw
// cost on top of it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/worldmap/WorldMapKit.h"
#include "view/MapLayer.h"

namespace gw = galewright::platform;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

gw::Resources BenchResources() {
    if (const char* root = std::getenv(gw::Resources::kEnvironmentVariable)) {
        return gw::Resources(root);
    }
    return gw::Resources::Locate();
}

struct Fixture {
    Fixture()
        : resources(BenchResources()),
          surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface.get())),
          fonts(log, resources) {
        log.SetEchoToStderr(false);
        map.LoadDefaultWorld(resources);
        camera.SetViewport({kWidth, kHeight});
        camera.SetPosition({-64.4f, 34.4f});
        camera.SetOrthographicSize(32.0f);
    }
    gw::Log log;
    gw::Resources resources;
    gw::sdl::SdlPtr<SDL_Surface> surface;
    gw::sdl::SdlPtr<SDL_Renderer> renderer;
    gw::sdl::FontCache fonts;
    gw::WorldMapKit map;
    gw::ui::OrthographicCamera camera;
};

// Reference: one window-sized copy.
void BM_WindowCopy(benchmark::State& state) {
    Fixture f;
    gw::sdl::SdlPtr<SDL_Texture> picture(SDL_CreateTexture(
        f.renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kWidth, kHeight));
    for (auto _ : state) {
        SDL_RenderCopy(f.renderer.get(), picture.get(), nullptr, nullptr);
        SDL_RenderFlush(f.renderer.get());
    }
}
BENCHMARK(BM_WindowCopy)->Unit(benchmark::kMillisecond);

// Frames that pan by the step and back: a little inside the cached layer
// (the usual frame), or past its margin so the layer is drawn anew.
void PanFrames(benchmark::State& state, float step) {
    Fixture f;
    galewright::view::MapLayer layer(f.renderer.get(), f.resources, f.log, f.fonts, f.map, {});
    layer.Draw(f.camera, 0.016f);
    float dx = step;
    for (auto _ : state) {
        f.camera.SetPosition(f.camera.Position() + gw::ui::Vec2{dx, 0.0f});
        dx = -dx;
        layer.Draw(f.camera, 0.016f);
        SDL_RenderFlush(f.renderer.get());
    }
    state.counters["redraws"] = static_cast<double>(layer.CacheRenders());
}

void BM_MapCachedFrame(benchmark::State& state) {
    PanFrames(state, 0.01f);
}
BENCHMARK(BM_MapCachedFrame)->Unit(benchmark::kMillisecond);

void BM_MapRedrawFrame(benchmark::State& state) {
    PanFrames(state, 40.0f);
}
BENCHMARK(BM_MapRedrawFrame)->Unit(benchmark::kMillisecond);

}  // namespace
