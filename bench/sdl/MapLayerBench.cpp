// The map layer on SDL's software renderer at 1280x720 with the whole North
// Atlantic in view. A frame that pans inside the cached layer only copies it
// and draws the labels; a redraw paints the earth, the tints and the borders
// anew. A wheel notch over the Caribbean is timed by the slowest frame until
// the layer at the new zoom is shown. The reference is a plain copy of a
// window-sized picture, the least any frame can cost, so the ratios show what
// the cached frame, a redraw and a zoom's worst frame cost on top of it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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
// The view size ratio of one wheel notch.
constexpr float kWheelNotch = 1.2f;

gw::Resources BenchResources() {
    if (const char* root = std::getenv(gw::Resources::kEnvironmentVariable)) {
        return gw::Resources(root);
    }
    return gw::Resources::Locate();
}

// The picture is in the layout the game's offscreen renderer draws into (and
// most windows have): a scaled copy into any other costs ten times as much.
struct Fixture {
    Fixture()
        : resources(BenchResources()),
          surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888)),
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

// The same at the closest zoom, over the islands east of the Caribbean with
// open ocean round them, where the earth is blended from texels spanning
// many pixels: every frame pans past the layer's margin and draws it anew.
void BM_MapRedrawCloseUpFrame(benchmark::State& state) {
    Fixture f;
    f.camera.SetPosition({-67.8f, 15.4f});
    f.camera.SetOrthographicSize(1.0f);
    galewright::view::MapLayer layer(f.renderer.get(), f.resources, f.log, f.fonts, f.map, {});
    layer.Draw(f.camera, 0.016f);
    float dx = 8.0f;
    for (auto _ : state) {
        f.camera.SetPosition(f.camera.Position() + gw::ui::Vec2{dx, 0.0f});
        dx = -dx;
        layer.Draw(f.camera, 0.016f);
        SDL_RenderFlush(f.renderer.get());
    }
    state.counters["redraws"] = static_cast<double>(layer.CacheRenders());
}
BENCHMARK(BM_MapRedrawCloseUpFrame)->Unit(benchmark::kMillisecond);

// A wheel notch in or out (by the camera's ratio) at a view size of the
// argument / 10, then frames at 60 a second until the layer at the new zoom
// is in place. Each iteration is one notch, timed as its slowest frame; the

// One frame of the layer at 60 a second, drawn and flushed, in milliseconds.
double TimedFrame(Fixture& f, galewright::view::MapLayer& layer) {
    const auto start = std::chrono::steady_clock::now();
    layer.Draw(f.camera, 1.0f / 60.0f);
    SDL_RenderFlush(f.renderer.get());
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

// counters give the frames it took and the time of all of them.
void BM_MapZoomSettles(benchmark::State& state) {
    Fixture f;
    const float size = static_cast<float>(state.range(0)) / 10.0f;
    f.camera.SetPosition({-80.0f, 22.0f});
    f.camera.SetOrthographicSize(size);
    galewright::view::MapLayer layer(f.renderer.get(), f.resources, f.log, f.fonts, f.map, {});
    layer.Draw(f.camera, 1.0f);
    bool zoomIn = true;
    double frames = 0.0;
    double totalMs = 0.0;
    for (auto _ : state) {
        f.camera.SetOrthographicSize(zoomIn ? size / kWheelNotch : size);
        zoomIn = !zoomIn;
        const auto renders = layer.CacheRenders();
        double worstMs = 0.0;
        for (int frame = 0; frame < 600 && layer.CacheRenders() == renders; ++frame) {
            const double ms = TimedFrame(f, layer);
            worstMs = std::max(worstMs, ms);
            totalMs += ms;
            frames += 1.0;
        }
        state.SetIterationTime(worstMs / 1000.0);
    }
    const auto notches = static_cast<double>(state.iterations());
    state.counters["frames"] = frames / notches;
    state.counters["all_frames_ms"] = totalMs / notches;
}
BENCHMARK(BM_MapZoomSettles)->Arg(90)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

// A steady pan east at a view size of the argument / 10 (the game follows its
// storm so), a few pixels a frame, over the Caribbean. Each iteration pans
// until the layer has been moved on once, timed as its slowest frame, which
// must stay inside a 120 Hz frame; the counters give the frames it took and
// the slowest frame of the whole run.
void BM_MapPanWorstFrame(benchmark::State& state) {
    Fixture f;
    const float size = static_cast<float>(state.range(0)) / 10.0f;
    f.camera.SetPosition({-90.0f, 20.0f});
    f.camera.SetOrthographicSize(size);
    galewright::view::MapLayer layer(f.renderer.get(), f.resources, f.log, f.fonts, f.map, {});
    layer.Draw(f.camera, 1.0f);
    constexpr float kPixelsPerFrame = 4.0f;
    const float step = kPixelsPerFrame / f.camera.PixelsPerUnit();
    double frames = 0.0;
    double slowestMs = 0.0;
    for (auto _ : state) {
        const auto renders = layer.CacheRenders();
        double worstMs = 0.0;
        for (int frame = 0; frame < 2000 && layer.CacheRenders() == renders; ++frame) {
            f.camera.SetPosition(f.camera.Position() + gw::ui::Vec2{step, 0.0f});
            const double ms = TimedFrame(f, layer);
            worstMs = std::max(worstMs, ms);
            frames += 1.0;
        }
        slowestMs = std::max(slowestMs, worstMs);
        state.SetIterationTime(worstMs / 1000.0);
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.counters["slowest_ms"] = slowestMs;
}
BENCHMARK(BM_MapPanWorstFrame)->Arg(10)->Arg(30)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
