/*
 * Keeps the interface scale, the palette choice and the full screen flag in memory, read from the
 * preferences at construction. Each setter writes a changed value back under its own key and
 * ignores an unchanged one. The two flags are stored as floats, 1 for on and 0 for off. Scales go
 * through SnapInterfaceScale both when read and when set.
 */
#include "ui/settings/DisplaySettings.h"

#include <algorithm>
#include <cmath>

#include "platform/Preferences.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::settings {

using platform::ui::UiRoot;

DisplaySettings::DisplaySettings(platform::Preferences& preferences)
    : _preferences(preferences),
      _interfaceScale(SnapInterfaceScale(preferences.GetFloat(kInterfaceScaleKey, 1.0f))),
      _colourSafe(preferences.GetFloat(kColourSafeKey, 0.0f) >= 0.5f),
      _fullscreen(preferences.GetFloat(kFullscreenKey, 0.0f) >= 0.5f) {}

float DisplaySettings::SnapInterfaceScale(float scale) {
    // A hand-edited file may hold anything; what is not a number is the default.
    if (std::isnan(scale)) return 1.0f;
    // The clamp turns infinities into the ends of the range; NaN has to be caught before it, as it
    // would pass through.
    const float clamped = std::clamp(scale, UiRoot::kMinInterfaceScale, UiRoot::kMaxInterfaceScale);
    const float steps =
        std::round((clamped - UiRoot::kMinInterfaceScale) / UiRoot::kInterfaceScaleStep);
    // Rebuilding the scale from a whole number of steps gives the same float for the same step,
    // which the equality tests in SetInterfaceScale and StepInterfaceScale rely on.
    return UiRoot::kMinInterfaceScale + steps * UiRoot::kInterfaceScaleStep;
}

void DisplaySettings::SetInterfaceScale(float scale) {
    const float snapped = SnapInterfaceScale(scale);
    if (snapped == _interfaceScale) return;
    _interfaceScale = snapped;
    _preferences.SetFloat(kInterfaceScaleKey, snapped);
}

bool DisplaySettings::StepInterfaceScale(int steps) {
    const float before = _interfaceScale;
    // A step past either end is clamped back to the present value, so the setter returns early and
    // the comparison below yields false.
    SetInterfaceScale(_interfaceScale + static_cast<float>(steps) * UiRoot::kInterfaceScaleStep);
    return _interfaceScale != before;
}

void DisplaySettings::SetColourSafe(bool safe) {
    if (safe == _colourSafe) return;
    _colourSafe = safe;
    _preferences.SetFloat(kColourSafeKey, safe ? 1.0f : 0.0f);
}

void DisplaySettings::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    _fullscreen = fullscreen;
    _preferences.SetFloat(kFullscreenKey, fullscreen ? 1.0f : 0.0f);
}

}  // namespace galewright::ui::settings
