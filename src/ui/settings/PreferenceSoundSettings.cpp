#include "ui/settings/PreferenceSoundSettings.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "platform/Preferences.h"

namespace galewright::ui::settings {

namespace {

// A volume as stored: within 0..1; a value that is not a number counts as
// silence rather than poisoning the mixer.
float Volume(float value) {
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

}  // namespace

PreferenceSoundSettings::PreferenceSoundSettings(platform::Preferences& preferences)
    : _preferences(preferences),
      _music(Volume(preferences.GetFloat(core::Consts::playerPrefMusicVolume, 1.0f))),
      _sound(Volume(preferences.GetFloat(core::Consts::playerPrefSoundVolume, 1.0f))) {}

void PreferenceSoundSettings::SetMusicVolume(float volume) {
    _music = Volume(volume);
    _preferences.SetFloat(core::Consts::playerPrefMusicVolume, _music);
}

void PreferenceSoundSettings::SetSoundVolume(float volume) {
    _sound = Volume(volume);
    _preferences.SetFloat(core::Consts::playerPrefSoundVolume, _sound);
}

}  // namespace galewright::ui::settings
