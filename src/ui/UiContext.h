#pragma once

namespace galewright::platform {
class IClock;
class RoutineRunner;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class OrthographicCamera;
class UiRoot;
}  // namespace galewright::platform::ui

namespace galewright::ui {

// What the in-game screens run on: the scene's per-frame routines, the clock
// whose rendered time the fades measure, the widget tree's root (for window
// and canvas positions) and the main camera that looks at the map. All are
// owned elsewhere and outlive the screens.
struct UiContext {
    platform::RoutineRunner& routines;
    const platform::IClock& clock;
    const platform::ui::UiRoot& root;
    const platform::ui::OrthographicCamera& camera;
};

}  // namespace galewright::ui
