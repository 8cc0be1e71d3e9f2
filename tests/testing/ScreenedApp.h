#pragma once

// The whole application on a widget tree without a window, for tests that
// play it as a person would: a 1280×720 tree, the prefabs from the assets
// folder, a keyboard, the taps on the map, and the headless game (manual clock, fresh data folder,
// workers inline, scene director) drawing its screens on that tree. Members
// are public; the tree is built first, as the game's screens live on it.
#include <cmath>

#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/input/TapTracker.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/ScreenHost.h"
#include "testing/HeadlessGame.h"
#include "testing/TestSupport.h"

namespace galewright::testing {

// The widget tree, camera, prefabs and keys of a windowed run.
struct ScreenTree {
    platform::ui::UiRoot root;
    platform::ui::OrthographicCamera camera;
    platform::Resources resources{AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
    platform::input::KeyState keys;
    platform::input::TapTracker taps;
    scenes::ScreenHost host{root, prefabs, camera, &keys, &taps};
};

struct ScreenedApp : ScreenTree, HeadlessGame {
    ScreenedApp() : HeadlessGame({.screens = &host}) {}
    // The application with options of its own; the screens are always its tree.
    explicit ScreenedApp(HeadlessGameOptions options)
        : HeadlessGame((options.screens = &host, options)) {}

    // One rendered frame: time moves on, the scene runs, the keys' presses
    // are forgotten and the tree is laid out.
    void Frame() {
        HeadlessGame::Frame();
        keys.EndFrame();
        taps.EndFrame();
        root.Update();
    }
    // Frames for about the given seconds.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 30.0)); ++i) Frame();
    }
};

}  // namespace galewright::testing
