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

struct WarningPalette;
namespace settings {
class DisplaySettings;
}

// What the in-game screens run on: the scene's per-frame routines, the clock
// whose rendered time the fades measure, the widget tree's root (for window
// and canvas positions), the main camera that looks at the map and the
// player's display choices (the colours of warnings and damage). All are
// owned elsewhere and outlive the screens.
struct UiContext {
    platform::RoutineRunner& routines;
    const platform::IClock& clock;
    const platform::ui::UiRoot& root;
    const platform::ui::OrthographicCamera& camera;
    // The player's display choices; none in tests that need only the
    // game's own colours.
    settings::DisplaySettings* display = nullptr;

    // The colours of warnings and damage the player chose.
    [[nodiscard]] const WarningPalette& Palette() const;
};

}  // namespace galewright::ui
