#pragma once

namespace galewright::services {

// The player's two volumes as the settings panel sees them: the sound
// manager keeps, stores and applies them.
class ISoundSettings {
  public:
    virtual ~ISoundSettings() = default;
    // The music volume, 0 to 1.
    [[nodiscard]] virtual float MusicVolume() const = 0;
    // The effects volume, 0 to 1.
    [[nodiscard]] virtual float SoundVolume() const = 0;
    // Sets and stores the music volume (clamped to 0..1).
    virtual void SetMusicVolume(float volume) = 0;
    // Sets and stores the effects volume (clamped to 0..1).
    virtual void SetSoundVolume(float volume) = 0;
};

}  // namespace galewright::services
