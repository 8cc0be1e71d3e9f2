// The widget pass on SDL's software renderer, the slowest renderer the game
// must run on. A HUD-sized tree (labels with rich text, images, filled
// gauges, a panel of buttons) is drawn into a 1280×720 picture; the
// reference draws the same rectangles with bare SDL calls and no text, so
// the ratio shows what the tree, the text and the fills cost on top.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <fmt/format.h>

#include <cstdlib>
#include <string>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRoot.h"

namespace gw = galewright::platform;

namespace {

gw::Resources BenchResources() {
    if (const char* root = std::getenv(gw::Resources::kEnvironmentVariable)) {
        return gw::Resources(root);
    }
    return gw::Resources::Locate();
}

void Place(gw::ui::Widget& w, float x, float y, float width, float height) {
    auto& t = w.Transform();
    t.anchorMin = t.anchorMax = t.pivot = {0, 0};
    t.anchoredPosition = {x, y};
    t.sizeDelta = {width, height};
}

// Sixty labels, sixty images, twenty radial gauges and twenty buttons.
void BuildHud(gw::ui::UiRoot& root) {
    for (int i = 0; i < 60; ++i) {
        const float x = static_cast<float>(i % 6) * 210.0f + 10.0f;
        const int row = i / 6;
        const float y = static_cast<float>(row) * 70.0f + 10.0f;
        auto& panel = root.Screen().Emplace<gw::ui::Image>("Panel");
        Place(panel, x, y, 200, 60);
        panel.color = {16, 32, 48, 200};
        auto& label = panel.Emplace<gw::ui::Label>("Text");
        Place(label, 6, 4, 188, 52);
        label.SetFontSize(18.0f);
        label.SetText(fmt::format("<color=#FFD54A>City {}</color> <size=80%>pop. {}</size>", i,
                                  12000 * (i + 1)));
    }
    for (int i = 0; i < 20; ++i) {
        auto& gauge = root.Screen().Emplace<gw::ui::Image>("Gauge");
        Place(gauge, static_cast<float>(i) * 60.0f + 20.0f, 620, 48, 48);
        gauge.fillMethod = gw::ui::FillMethod::Radial;
        gauge.SetFillAmount(static_cast<float>(i) / 20.0f);
        auto& button = root.Dialogs().Emplace<gw::ui::Button>("Button");
        Place(button, static_cast<float>(i) * 60.0f + 20.0f, 560, 48, 48);
        button.color = {46, 125, 209, 255};
    }
}

struct Target {
    Target() : surface(SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888)) {
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        SDL_SetRenderDrawBlendMode(renderer.get(), SDL_BLENDMODE_BLEND);
    }
    gw::sdl::SdlPtr<SDL_Surface> surface;
    gw::sdl::SdlPtr<SDL_Renderer> renderer;
};

void BM_WidgetPassSoftware(benchmark::State& state) {
    Target target;
    gw::Log log;
    log.SetEchoToStderr(false);
    const gw::Resources resources = BenchResources();
    gw::sdl::FontCache fonts(log, resources);
    gw::sdl::TextureCache textures(target.renderer.get(), log, resources);
    gw::sdl::UiRenderer ui(target.renderer.get(), fonts, textures);
    gw::ui::UiRoot root;
    root.SetScreenSize({1280, 720});
    BuildHud(root);
    for (auto _ : state) {
        SDL_SetRenderDrawColor(target.renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(target.renderer.get());
        root.Update();
        ui.Draw(root);
        SDL_RenderFlush(target.renderer.get());
    }
}
BENCHMARK(BM_WidgetPassSoftware)->Unit(benchmark::kMillisecond);

// The reference: the same panels and buttons as bare filled rectangles.
void BM_BareRectanglesSoftware(benchmark::State& state) {
    Target target;
    SDL_Renderer* r = target.renderer.get();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (int i = 0; i < 60; ++i) {
            const int row = i / 6;
            const SDL_FRect rect{static_cast<float>(i % 6) * 210.0f + 10.0f,
                                 720.0f - (static_cast<float>(row) * 70.0f + 70.0f), 200, 60};
            SDL_SetRenderDrawColor(r, 16, 32, 48, 200);
            SDL_RenderFillRectF(r, &rect);
        }
        for (int i = 0; i < 40; ++i) {
            const SDL_FRect rect{static_cast<float>(i % 20) * 60.0f + 20.0f, 60, 48, 48};
            SDL_SetRenderDrawColor(r, 46, 125, 209, 255);
            SDL_RenderFillRectF(r, &rect);
        }
        SDL_RenderFlush(r);
    }
}
BENCHMARK(BM_BareRectanglesSoftware)->Unit(benchmark::kMillisecond);

// Layout plus a hundred pointer hit-tests over the same tree: the per-frame
// cost of the tree without drawing.
void BM_LayoutAndHitTests(benchmark::State& state) {
    gw::ui::UiRoot root;
    root.SetScreenSize({1280, 720});
    BuildHud(root);
    for (auto _ : state) {
        root.Update();
        for (int i = 0; i < 100; ++i) {
            benchmark::DoNotOptimize(
                root.HitTest({static_cast<float>(i * 12 % 1280), static_cast<float>(i * 7 % 720)}));
        }
    }
}
BENCHMARK(BM_LayoutAndHitTests)->Unit(benchmark::kMicrosecond);

}  // namespace
