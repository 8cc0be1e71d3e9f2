#pragma once

#include <memory>
#include <string>

#include "platform/IAudio.h"
#include "platform/Subscription.h"
#include "services/ISoundSettings.h"

namespace galewright::platform {
class IClock;
class Preferences;
class SignalBus;
}  // namespace galewright::platform
namespace galewright::platform::ui {
class OrthographicCamera;
}

namespace galewright::services {

// A scene's sound: its music, the storm's wind and damage loops, and the
// short effects of the skill buttons, a purchase and the storm's turning;
// it also keeps the player's music and effects volumes in the preferences
// ("MusicVolume", "SoundVolume"). The wind is louder the closer the camera
// is zoomed in, and the damage loop follows the wind a little behind.
//
// Every sound goes through the audio interface, so a missing device, a
// missing file or a zero volume only means silence.
class SoundManager final : public ISoundSettings {
  public:
    // The sounds a scene plays, by resource path; an empty path plays nothing.
    struct Clips {
        std::string music;
        std::string wind;
        std::string damage;
        std::string click;
        std::string purchase;
        std::string turn;
    };
    // The game scene's sounds.
    [[nodiscard]] static Clips GameClips();
    // The menu's: its own music and the skill tree's effects, no storm.
    [[nodiscard]] static Clips MenuClips();

    // Seconds after Init at which the music starts.
    static constexpr double kMusicDelay = 2.0;

    // Reads both stored volumes (1 when never set). The camera, when there is
    // one, drives the wind's volume; without one the wind stays silent.
    SoundManager(platform::IAudio& audio, platform::Preferences& preferences,
                 const platform::IClock& clock, const platform::ui::OrthographicCamera* camera,
                 Clips clips);
    // Stops the music this manager started, and its loops with their sources.
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // Starts the loops, subscribes the effects to their signals and schedules
    // the music kMusicDelay seconds from now on the clock.
    void Init(platform::SignalBus& signalBus);
    // Per rendered frame: starts the music when its time has come, sets the
    // wind from the camera and lets the damage loop follow it.
    void Frame();

    [[nodiscard]] float MusicVolume() const override { return _music; }
    [[nodiscard]] float SoundVolume() const override { return _sound; }
    void SetMusicVolume(float volume) override;
    void SetSoundVolume(float volume) override;

    // The wind's level before the effects volume: 1 zoomed all the way in,
    // 0 at the widest view.
    [[nodiscard]] float WindLevel() const { return _windLevel; }
    // The damage loop's level before the effects volume.
    [[nodiscard]] float DamageLevel() const { return _damageLevel; }
    // True once the music has been started.
    [[nodiscard]] bool MusicStarted() const { return _musicStarted; }

  private:
    // Plays an effect on the manager's own source from its start.
    void PlayEffect(const std::string& clip);
    // Keeps a turn sound that already plays going.
    void PlayTurn();
    // Sends the loops' levels, scaled by the effects volume, to their sources.
    void ApplyLoopVolumes();

    platform::IAudio& _audio;
    platform::Preferences& _preferences;
    const platform::IClock& _clock;
    const platform::ui::OrthographicCamera* _camera;
    Clips _clips;
    float _sound;
    float _music;
    std::unique_ptr<platform::IAudioSource> _audioSource;
    std::unique_ptr<platform::IAudioSource> _hurricaneWind;
    std::unique_ptr<platform::IAudioSource> _hurricaneDamage;
    // The clip the effects source was last given.
    std::string _effectClip;
    float _windLevel = 0.0f;
    float _damageLevel = 0.0f;
    double _musicAt = 0.0;
    bool _musicScheduled = false;
    bool _musicStarted = false;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::services
