/*
 * Plays a scene's sounds from three inputs: signals trigger the short effects, the camera's view
 * size drives the storm loops, and the clock decides when the music begins. The constructor only
 * loads the stored volumes; Init creates the sources and subscriptions, after which Frame keeps
 * the levels moving. Both Frame and SetSoundVolume end in ApplyLoopVolumes, so a loop is heard at
 * its level times the effects volume.
 */
#include "services/SoundManager.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/Clock.h"
#include "platform/Preferences.h"
#include "platform/SignalBus.h"
#include "platform/ui/OrthographicCamera.h"

namespace galewright::services {

namespace {

// A volume as stored: within 0..1; a value that is not a number counts as
// silence rather than poisoning the mixer.
float Volume(float value) {
    // Tested before the clamp, because comparisons with NaN are false and std::clamp would let it
    // through.
    if (std::isnan(value)) return 0.0f;
    return std::clamp(value, 0.0f, 1.0f);
}

// How quickly the damage loop closes on the wind: this share of the gap per
// second.
constexpr float kDamageFollowRate = 0.5f;

}  // namespace

// Filled by position, so the order must follow the fields of Clips: music, wind, damage, click,
// purchase, turn.
SoundManager::Clips SoundManager::GameClips() {
    return {"Sounds/GameMusic", "Sounds/Wind",     "Sounds/Damage",
            "Sounds/Click",     "Sounds/Purchase", "Sounds/Turn"};
}

SoundManager::Clips SoundManager::MenuClips() {
    return {"Sounds/MenuMusic", "", "", "Sounds/Click", "Sounds/Purchase", ""};
}

SoundManager::SoundManager(platform::IAudio& audio, platform::Preferences& preferences,
                           const platform::IClock& clock,
                           const platform::ui::OrthographicCamera* camera, Clips clips)
    : _audio(audio),
      _preferences(preferences),
      _clock(clock),
      _camera(camera),
      _clips(std::move(clips)),
      _sound(Volume(preferences.GetFloat(core::Consts::playerPrefSoundVolume, 1.0f))),
      _music(Volume(preferences.GetFloat(core::Consts::playerPrefMusicVolume, 1.0f))) {}

SoundManager::~SoundManager() {
    // A manager destroyed before its delay has passed started nothing, and so leaves the shared
    // audio interface's music alone.
    if (_musicStarted) _audio.StopMusic();
}

void SoundManager::Init(platform::SignalBus& signalBus) {
    _audioSource = _audio.CreateSource();
    _audioSource->SetVolume(_sound);
    if (!_clips.wind.empty()) {
        _hurricaneWind = _audio.CreateSource();
        // Both loops begin muted, since no level has been worked out before the first Frame.
        _hurricaneWind->SetVolume(0.0f);
        _hurricaneWind->Play(_clips.wind, true);
    }
    if (!_clips.damage.empty()) {
        _hurricaneDamage = _audio.CreateSource();
        _hurricaneDamage->SetVolume(0.0f);
        _hurricaneDamage->Play(_clips.damage, true);
    }
    _subscriptions.Add(
        signalBus.Subscribe<signals::SkillButtonSignal>([this] { PlayEffect(_clips.click); }));
    _subscriptions.Add(
        signalBus.Subscribe<signals::PurchaseSkillSignal>([this] { PlayEffect(_clips.purchase); }));
    _subscriptions.Add(
        signalBus.Subscribe<signals::HurricaneTurnStartSignal>([this] { PlayTurn(); }));
    // Letting go of a turn button silences the effects source, whatever it plays.
    _subscriptions.Add(
        signalBus.Subscribe<signals::HurricaneTurnEndSignal>([this] { _audioSource->Stop(); }));
    _musicAt = _clock.Time() + kMusicDelay;
    _musicScheduled = !_clips.music.empty();
}

void SoundManager::Frame() {
    if (_musicScheduled && _clock.Time() >= _musicAt) {
        // Cleared so that the music starts once. _music is read only now, so a volume changed
        // during the delay still counts.
        _musicScheduled = false;
        _musicStarted = true;
        _audio.PlayMusic(_clips.music, _music);
    }
    // Silent at the widest view, loudest zoomed all the way in.
    const float viewSize = _camera ? _camera->OrthographicSize() : core::Consts::maxZoom;
    // A view size of half maxZoom gives 0.5; without a camera the size equals maxZoom and the
    // level is 0.
    _windLevel = std::clamp(1.0f - viewSize / core::Consts::maxZoom, 0.0f, 1.0f);
    // A 0.1 second frame closes 5% of the gap, so 0 moves to 0.04 towards a wind of 0.8. The cap
    // at 1 stops a frame longer than two seconds from overshooting.
    const float follow = std::min(1.0f, _clock.DeltaTime() * kDamageFollowRate);
    _damageLevel += (_windLevel - _damageLevel) * std::max(0.0f, follow);
    ApplyLoopVolumes();
}

void SoundManager::ApplyLoopVolumes() {
    if (_hurricaneWind) _hurricaneWind->SetVolume(_windLevel * _sound);
    if (_hurricaneDamage) _hurricaneDamage->SetVolume(_damageLevel * _sound);
}

void SoundManager::PlayEffect(const std::string& clip) {
    if (!_audioSource || clip.empty()) return;
    _effectClip = clip;
    _audioSource->Play(clip, false);
}

void SoundManager::PlayTurn() {
    if (!_audioSource || _clips.turn.empty()) return;
    // Both tests are needed: IsPlaying is also true during a click, which must not swallow the
    // turn sound.
    if (_effectClip == _clips.turn && _audioSource->IsPlaying()) return;
    PlayEffect(_clips.turn);
}

void SoundManager::SetSoundVolume(float volume) {
    _sound = Volume(volume);
    _preferences.SetFloat(core::Consts::playerPrefSoundVolume, _sound);
    // Before Init there is no source yet; Init applies _sound when it creates one.
    if (_audioSource) _audioSource->SetVolume(_sound);
    ApplyLoopVolumes();
}

void SoundManager::SetMusicVolume(float volume) {
    _music = Volume(volume);
    _audio.SetMusicVolume(_music);
    _preferences.SetFloat(core::Consts::playerPrefMusicVolume, _music);
}

}  // namespace galewright::services
