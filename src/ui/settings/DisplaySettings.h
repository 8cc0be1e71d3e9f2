#pragma once

#include <string_view>

#include "ui/WarningPalette.h"

namespace galewright::platform {
class Preferences;
}

namespace galewright::ui::settings {

// The player's choices of how the game is shown: the interface scale, the
// colour-blind-safe palette and full screen. Kept in the preferences, so a
// choice made in the menu or in a game holds for the next start.
class DisplaySettings {
  public:
    // The preference keys.
    static constexpr std::string_view kInterfaceScaleKey = "InterfaceScale";
    static constexpr std::string_view kColourSafeKey = "ColourSafePalette";
    static constexpr std::string_view kFullscreenKey = "Fullscreen";

    // Reads the stored choices; the preferences must outlive the settings.
    explicit DisplaySettings(platform::Preferences& preferences);

    // The interface scale, one of the steps from 75 % to 150 %.
    [[nodiscard]] float InterfaceScale() const { return _interfaceScale; }
    // Sets and stores the interface scale, kept to its range and steps.
    void SetInterfaceScale(float scale);
    // Moves the interface scale by whole steps (negative: smaller); false
    // when it is already at that end.
    bool StepInterfaceScale(int steps);

    // Whether warnings and damage use the colour-blind-safe colours.
    [[nodiscard]] bool ColourSafe() const { return _colourSafe; }
    // Sets and stores the palette choice.
    void SetColourSafe(bool safe);
    // The colours of warnings and damage for the choice.
    [[nodiscard]] const WarningPalette& Palette() const {
        return _colourSafe ? WarningPalette::ColourSafe() : WarningPalette::Standard();
    }

    // Whether the window fills the screen.
    [[nodiscard]] bool Fullscreen() const { return _fullscreen; }
    // Sets and stores full screen; the window follows at its next frame.
    void SetFullscreen(bool fullscreen);

    // The nearest step of the interface scale to a value, within the range.
    [[nodiscard]] static float SnapInterfaceScale(float scale);

  private:
    platform::Preferences& _preferences;
    float _interfaceScale = 1.0f;
    bool _colourSafe = false;
    bool _fullscreen = false;
};

}  // namespace galewright::ui::settings
