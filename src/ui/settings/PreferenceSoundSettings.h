#pragma once

#include "ui/settings/ISoundSettings.h"

namespace galewright::platform {
class Preferences;
}

namespace galewright::ui::settings {

// The two volumes kept in the local preferences under "MusicVolume" and
// "SoundVolume" (1 when never set), clamped to 0..1 and written at once.
class PreferenceSoundSettings final : public ISoundSettings {
  public:
    // Reads both volumes from the preferences.
    explicit PreferenceSoundSettings(platform::Preferences& preferences);

    [[nodiscard]] float MusicVolume() const override { return _music; }
    [[nodiscard]] float SoundVolume() const override { return _sound; }
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;

  private:
    platform::Preferences& _preferences;
    float _music;
    float _sound;
};

}  // namespace galewright::ui::settings
