#pragma once

// The widget tree of a screen on its own: a 1280×720 root, the main camera
// over the world's origin, a manual clock and the per-frame routines, with
// the real prefabs from the assets folder.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/signals/SignalCatalogue.h"
#include "platform/Clock.h"
#include "platform/Resources.h"
#include "platform/Routines.h"
#include "platform/SignalBus.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "testing/TestSupport.h"
#include "ui/UiContext.h"

namespace galewright::ui::testing {

// Counts the deliveries of one signal type.
template <typename S>
class SignalCount {
  public:
    explicit SignalCount(platform::SignalBus& bus)
        : _subscription(bus.Subscribe<S>([this](const S& s) { fired.push_back(s); })) {}
    [[nodiscard]] std::size_t Count() const { return fired.size(); }
    std::vector<S> fired;

  private:
    platform::Subscription _subscription;
};

// The screen world of one test.
class ScreenWorld {
  public:
    ScreenWorld() { signals::DeclareAllSignals(bus); }

    // One rendered frame: time moves on, the tree is laid out, routines run.
    void Frame(double seconds = platform::ManualClock::kFrameSeconds) {
        clock.Advance(seconds);
        root.Update();
        routines.Tick(clock.DeltaTime());
    }
    // Runs frames for at least the given seconds.
    void RunFor(double seconds) {
        const int frames =
            static_cast<int>(std::lround(seconds * platform::ManualClock::kFramesPerSecond));
        for (int i = 0; i < frames; ++i) Frame();
    }

    platform::SignalBus bus;
    platform::ManualClock clock;
    platform::RoutineRunner routines;
    platform::ui::UiRoot root;
    platform::ui::OrthographicCamera camera;
    platform::Resources resources{galewright::testing::AssetsFolder()};
    platform::ui::PrefabLoader prefabs{resources};
    UiContext ui{routines, clock, root, camera};
};

}  // namespace galewright::ui::testing
