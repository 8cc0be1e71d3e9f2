#pragma once

// Signals of the settings and tutorial panels.
namespace galewright::signals {

// Show or hide the settings panel.
struct ToggleSettingsSignal {};
// Show or hide the how-to-play panel.
struct ToggleTutorialSignal {};

}  // namespace galewright::signals
