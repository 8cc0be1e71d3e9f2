#pragma once

#include <string_view>

namespace galewright::platform {

// The game's sound output. The window layer opens the device; without one
// the game plays silently rather than failing.
class IAudio {
  public:
    virtual ~IAudio() = default;
    // True when a sound device is open and sounds are heard.
    [[nodiscard]] virtual bool Available() const = 0;
    // Plays a short effect by resource path ("Sounds/Click") at a volume 0..1.
    virtual void PlayEffect(std::string_view resourcePath, float volume) = 0;
    // Starts looping music by resource path, replacing what plays.
    virtual void PlayMusic(std::string_view resourcePath, float volume) = 0;
    // Stops the music.
    virtual void StopMusic() = 0;
};

// Plays nothing: for tests, the headless runner and machines without sound.
class NullAudio final : public IAudio {
  public:
    [[nodiscard]] bool Available() const override { return false; }
    void PlayEffect(std::string_view /*resourcePath*/, float /*volume*/) override {}
    void PlayMusic(std::string_view /*resourcePath*/, float /*volume*/) override {}
    void StopMusic() override {}
};

}  // namespace galewright::platform
