// The notification dialog drawn by the software renderer with the game's
// fonts: a message as long as the damaged-save notice, with the long path of
// the file that was kept, stays inside its box and ends above the OK button.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PixelProbe.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/FontCache.h"
#include "platform/sdl/SdlApp.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/UiRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "ui/notification/NotificationDialogFactory.h"

namespace galewright::platform::sdl {
namespace {

// Light pixels: the message's text (#D7E4EE) and the buttons' labels, never
// the dark box, its shade or the teal and red fills.
int LightPixels(const testing::PixelProbe& probe, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const testing::Pixel p = probe.At(x, y);
            if (p.r > 120 && p.g > 120 && p.b > 120) ++n;
        }
    }
    return n;
}

TEST(NotificationRenderTest, ALongPathWrapsInsideTheBoxAndEndsAboveTheButton) {
    SdlPtr<SDL_Surface> surface;
    SdlPtr<SDL_Renderer> renderer;
    ASSERT_NO_FATAL_FAILURE(testing::OpenCanvas(surface, renderer));
    Log log;
    log.SetEchoToStderr(false);
    const Resources resources(galewright::testing::AssetsFolder());
    ui::UiRoot root;
    root.SetScreenSize({1280.0f, 720.0f});
    ui::PrefabLoader prefabs(resources);
    galewright::ui::notification::NotificationDialogFactory dialogs(prefabs, root.Dialogs(), log);

    const std::string message =
        "Your saved progress could not be read (progress.sav failed its integrity check "
        "(damaged, or saved with another password)). The game starts with fresh progress. The "
        "unreadable file was kept as "
        "/home/player-with-a-long-name/.local/share/galewright/saves-kept-by-a-tool-of-its-own/"
        "progress.sav.damaged-20250301-101500-2.";
    auto* dialog = dialogs.Show("Saved progress", message);
    ASSERT_NE(dialog, nullptr);
    root.Update();
    FontCache fonts(log, resources);
    TextureCache textures(renderer.get(), log, resources);
    UiRenderer draw(renderer.get(), fonts, textures);
    SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer.get());
    draw.Draw(root);
    SDL_RenderFlush(renderer.get());
    testing::SaveForALook(renderer.get(), "notification-long-path.png");

    // Nothing of the message is lost: only line breaks were put in.
    std::string shown = dialog->MessageText.Text();
    // The path breaks between its folders, or after a mark within a name.
    for (std::size_t at = shown.find('\n'); at != std::string::npos;
         at = shown.find('\n', at + 1)) {
        EXPECT_NE(std::string_view("/-_.").find(shown[at - 1]), std::string_view::npos)
            << shown.substr(0, at);
    }
    std::erase(shown, '\n');
    EXPECT_EQ(shown, message);

    const testing::PixelProbe probe(*surface);
    const ui::Rect box = dialog->Parent.CanvasRect();
    const ui::Rect ok = dialog->OkButton.CanvasRect();
    const int left = static_cast<int>(std::floor(box.x));
    const int right = static_cast<int>(std::ceil(box.x + box.width));
    const int bottom = static_cast<int>(std::floor(box.y));
    const int top = static_cast<int>(std::ceil(box.y + box.height));
    EXPECT_GT(LightPixels(probe, left, bottom, right, top), 4000) << "the message is drawn";
    // Outside the box: the screen's edges all round it.
    EXPECT_EQ(LightPixels(probe, 0, 0, left, 720) + LightPixels(probe, right, 0, 1280, 720) +
                  LightPixels(probe, left, 0, right, bottom) +
                  LightPixels(probe, left, top, right, 720),
              0)
        << "text outside the box";
    // Beside the OK button and in the gap above it, where the message would
    // run on behind the button.
    const int buttonTop = static_cast<int>(std::ceil(ok.y + ok.height)) + 8;
    const int okLeft = static_cast<int>(std::floor(ok.x));
    const int okRight = static_cast<int>(std::ceil(ok.x + ok.width));
    EXPECT_EQ(
        LightPixels(probe, left, bottom, okLeft, buttonTop) +
            LightPixels(probe, okRight, bottom, right, buttonTop) +
            LightPixels(probe, okLeft, static_cast<int>(ok.y + ok.height), okRight, buttonTop),
        0)
        << "text beside or just above the OK button";
}

}  // namespace
}  // namespace galewright::platform::sdl
