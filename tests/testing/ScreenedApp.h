#pragma once

// The whole application on a widget tree without a window, for tests that
// play it as a person would: a 1280×720 tree, the prefabs from the assets
// folder, a keyboard, the manual clock, a fresh data folder, the workers
// inline and a scene director. Members are public, in construction order.
#include <optional>

#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/input/KeyState.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "scenes/AppServices.h"
#include "scenes/SceneDirector.h"
#include "scenes/ScreenHost.h"
#include "testing/TestSupport.h"

namespace galewright::testing {

struct ScreenedApp {
    ScreenedApp() { log.SetEchoToStderr(false); }

    // One rendered frame: time moves on, the scene runs, the keys' presses
    // are forgotten and the tree is laid out.
    void Frame() {
        clock.Advance();
        director.Frame();
        keys.EndFrame();
        root.Update();
    }
    // Frames for about the given seconds.
    void RunFor(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 30.0 + 0.5); ++i) Frame();
    }

    TempDir dataDir;
    platform::Log log;
    platform::ManualClock clock;
    platform::NullDevice device;
    platform::ui::UiRoot root;
    platform::ui::OrthographicCamera camera;
    platform::Resources resources{AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
    platform::input::KeyState keys;
    scenes::ScreenHost host{root, prefabs, camera, &keys};
    scenes::AppServices app{{log,
                             clock,
                             device,
                             resources,
                             platform::DataFolder(dataDir.Path()),
                             platform::Random(1),
                             false,
                             true,
                             std::nullopt,
                             {},
                             &host}};
    scenes::SceneDirector director{app};
};

}  // namespace galewright::testing
