#pragma once

#include <memory>
#include <string_view>

namespace galewright::platform {

// A voice of its own: plays one sound at a time, once or looping, at a volume
// that follows every change while it plays. The ambient loops and the effects
// that must be stopped again each hold one.
class IAudioSource {
  public:
    virtual ~IAudioSource() = default;
    // Plays a sound by resource path ("Sounds/Wind") from its start, replacing
    // whatever this source plays; a loop plays until stopped.
    virtual void Play(std::string_view resourcePath, bool loop) = 0;
    // Stops what this source plays; nothing happens when it is silent.
    virtual void Stop() = 0;
    // True while a sound plays on this source.
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    // Sets the volume 0..1 at once, for what plays now and what plays next.
    virtual void SetVolume(float volume) = 0;
};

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
    // Changes the volume of the music while it plays (and of music started later).
    virtual void SetMusicVolume(float volume) = 0;
    // Stops the music.
    virtual void StopMusic() = 0;
    // A new source of its own; it must not outlive this output.
    [[nodiscard]] virtual std::unique_ptr<IAudioSource> CreateSource() = 0;
};

// A source that plays nothing.
class NullAudioSource final : public IAudioSource {
  public:
    void Play(std::string_view /*resourcePath*/, bool /*loop*/) override {}
    void Stop() override {}
    [[nodiscard]] bool IsPlaying() const override { return false; }
    void SetVolume(float /*volume*/) override {}
};

// Plays nothing: for tests, the headless runner and machines without sound.
class NullAudio final : public IAudio {
  public:
    [[nodiscard]] bool Available() const override { return false; }
    void PlayEffect(std::string_view /*resourcePath*/, float /*volume*/) override {}
    void PlayMusic(std::string_view /*resourcePath*/, float /*volume*/) override {}
    void SetMusicVolume(float /*volume*/) override {}
    void StopMusic() override {}
    [[nodiscard]] std::unique_ptr<IAudioSource> CreateSource() override {
        return std::make_unique<NullAudioSource>();
    }
};

}  // namespace galewright::platform
