/*
 * Runs the sound manager against an audio output that only records what it is told, and checks the
 * music, the wind and damage loops, the button effects and the stored volumes. The tests drive the
 * manager through signals on the bus, the camera's view size and the volume setters, then read the
 * recorded state of each source. Time moves only when the fixture's Frame advances the manual
 * clock and then runs the manager's own frame, so delays and fades can be checked to exact
 * figures. Start has to come first, since it builds and initialises the manager.
 */
#include "services/SoundManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/signals/HurricaneSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "core/signals/SkillSignals.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/SignalBus.h"
#include "platform/ui/OrthographicCamera.h"
#include "testing/TestSupport.h"

namespace galewright::services {
namespace {

// What one source was last told to do.
struct SourceState {
    // The clip keeps its name after a stop, so a test has to look at the playing flag to know
    // whether it is still heard.
    std::string clip;
    bool loop = false;
    bool playing = false;
    float volume = 1.0f;
    // Counts the calls to Play, which shows a restart of the same clip that the other fields would
    // hide.
    int plays = 0;
};

// An audio output that remembers instead of playing: sounds play until
// stopped, as a long effect would.
class RecordingAudio final : public platform::IAudio {
  public:
    [[nodiscard]] bool Available() const override { return true; }
    // Leaves no trace: the tests follow effects through the manager's own source instead.
    void PlayEffect(std::string_view /*resourcePath*/, float /*volume*/) override {}
    void PlayMusic(std::string_view resourcePath, float volume) override {
        music = resourcePath;
        musicVolume = volume;
        ++musicStarts;
    }
    void SetMusicVolume(float volume) override { musicVolume = volume; }
    // An empty name stands for no music.
    void StopMusic() override { music.clear(); }
    [[nodiscard]] std::unique_ptr<platform::IAudioSource> CreateSource() override {
        // The state is shared between this list and the source handed out, so tests can read it
        // while the manager owns the source, and even after it has let go of it.
        sources.push_back(std::make_shared<SourceState>());
        return std::make_unique<Source>(sources.back());
    }

    // The first source made: the manager's own effects source.
    [[nodiscard]] const SourceState& Effects() const { return *sources.at(0); }
    // The source looping the given clip.
    [[nodiscard]] const SourceState& Loop(std::string_view clip) const {
        for (const auto& s : sources) {
            // A stopped loop is found as well, so whether it is playing needs its own check.
            if (s->loop && s->clip == clip) return *s;
        }
        // Throwing makes a missing loop fail the test with its name.
        throw std::runtime_error("no loop of " + std::string(clip));
    }

    std::vector<std::shared_ptr<SourceState>> sources;
    std::string music;
    // Outside the range of real volumes, so a volume never set cannot pass for silence.
    float musicVolume = -1.0f;
    int musicStarts = 0;

  private:
    class Source final : public platform::IAudioSource {
      public:
        explicit Source(std::shared_ptr<SourceState> state) : _state(std::move(state)) {}
        void Play(std::string_view resourcePath, bool loop) override {
            _state->clip = resourcePath;
            _state->loop = loop;
            _state->playing = true;
            ++_state->plays;
        }
        void Stop() override { _state->playing = false; }
        [[nodiscard]] bool IsPlaying() const override { return _state->playing; }
        void SetVolume(float volume) override { _state->volume = volume; }

      private:
        std::shared_ptr<SourceState> _state;
    };
};

// The manager is declared last and so destroyed first, while the audio, settings, clock, camera
// and bus it was given still exist.
class SoundManagerTest : public ::testing::Test {
  protected:
    SoundManagerTest() {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
    }

    // A game scene's manager on the camera, initialised now.
    SoundManager& Start() {
        sound = std::make_unique<SoundManager>(audio, preferences, clock, &camera,
                                               SoundManager::GameClips());
        // The wait for the music counts from this call.
        sound->Init(bus);
        return *sound;
    }
    // One rendered frame of the given length.
    void Frame(double seconds = platform::ManualClock::kFrameSeconds) {
        // The clock moves first, so that the manager's frame already sees the new time.
        clock.Advance(seconds);
        sound->Frame();
    }

    platform::Log log;
    galewright::testing::TempDir dir;
    platform::Preferences preferences{dir.Path() / "preferences.json", log};
    platform::ManualClock clock;
    platform::ui::OrthographicCamera camera;
    platform::SignalBus bus;
    RecordingAudio audio;
    std::unique_ptr<SoundManager> sound;
};

TEST_F(SoundManagerTest, FirstStartPlaysAtFullVolumeAndSettingsAreClampedAndStored) {
    auto& manager = Start();
    EXPECT_FLOAT_EQ(manager.SoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(manager.MusicVolume(), 1.0f);
    // Full volume is a default that is not written down until a setter is called.
    EXPECT_FALSE(preferences.HasKey("SoundVolume"));

    struct Case {
        float slider;
        float stored;
    };
    // NaN is listed because it fails every comparison, so an ordinary clamp would let it through
    // to the settings and the audio output.
    for (const Case c : {Case{1.4f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.3f, 0.3f},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        manager.SetSoundVolume(c.slider);
        manager.SetMusicVolume(c.slider);
        // The fallback of -1 lies outside the clamped range, so a value that was never stored
        // fails the check.
        EXPECT_FLOAT_EQ(preferences.GetFloat("SoundVolume", -1.0f), c.stored) << c.slider;
        EXPECT_FLOAT_EQ(preferences.GetFloat("MusicVolume", -1.0f), c.stored) << c.slider;
        EXPECT_FLOAT_EQ(manager.SoundVolume(), c.stored) << c.slider;
        EXPECT_FLOAT_EQ(audio.Effects().volume, c.stored) << c.slider;
        EXPECT_FLOAT_EQ(audio.musicVolume, c.stored) << c.slider;
    }
    // The next scene reads them back.
    SoundManager next(audio, preferences, clock, nullptr, SoundManager::MenuClips());
    // The last case, NaN, stored 0. Reading 0 rather than the default of 1 shows that the
    // constructor alone loads the volumes, with neither Init nor a camera.
    EXPECT_FLOAT_EQ(next.SoundVolume(), 0.0f);
}

TEST_F(SoundManagerTest, TheMusicStartsTwoSecondsAfterInitOnTheClockAndOnlyOnce) {
    Start();
    Frame(1.99);
    EXPECT_EQ(audio.musicStarts, 0);
    // The total is now 2.01 seconds, just past the delay.
    Frame(0.02);
    EXPECT_EQ(audio.music, "Sounds/GameMusic");
    EXPECT_FLOAT_EQ(audio.musicVolume, 1.0f);
    Frame();
    EXPECT_EQ(audio.musicStarts, 1);
    // Destroying the manager stops the music it started.
    sound.reset();
    EXPECT_TRUE(audio.music.empty());
}

TEST_F(SoundManagerTest, TheWindIsLouderTheCloserTheViewAndScaledByTheEffectsVolume) {
    Start();
    struct Case {
        float viewSize;
        float effects;
        float wind;
    };
    // The expected levels fit 1 - view / 15, held at 0 from a view of 15 upwards, times the
    // effects volume. A view of 3 gives 0.8, and 7.5 at half volume gives 0.5 * 0.5 = 0.25.
    for (const Case c : {Case{7.5f, 1.0f, 0.5f}, Case{15.0f, 1.0f, 0.0f}, Case{20.0f, 1.0f, 0.0f},
                         Case{3.0f, 1.0f, 0.8f}, Case{7.5f, 0.5f, 0.25f}}) {
        camera.SetOrthographicSize(c.viewSize);
        sound->SetSoundVolume(c.effects);
        Frame();
        EXPECT_FLOAT_EQ(audio.Loop("Sounds/Wind").volume, c.wind) << c.viewSize;
    }
    EXPECT_TRUE(audio.Loop("Sounds/Wind").playing);
    EXPECT_TRUE(audio.Loop("Sounds/Damage").playing);
}

TEST_F(SoundManagerTest, TheDamageLoopFollowsTheWindWithALagScaledOnceByTheEffectsVolume) {
    Start();
    camera.SetOrthographicSize(7.5f);
    Frame(1.0);  // half the gap per second: a quarter of the way to 0.5
    EXPECT_FLOAT_EQ(sound->DamageLevel(), 0.25f);
    EXPECT_FLOAT_EQ(audio.Loop("Sounds/Damage").volume, 0.25f);
    sound->SetSoundVolume(0.5f);  // at once, not on the next frame
    // The level stays at 0.25 and only the output is scaled: 0.25 * 0.5 = 0.125.
    EXPECT_FLOAT_EQ(audio.Loop("Sounds/Damage").volume, 0.125f);
    // Three seconds at half the gap per second would be one and a half gaps, taking the level to
    // 0.625 if the step were not capped at the target.
    Frame(3.0);  // a long frame closes the gap and goes no further
    EXPECT_FLOAT_EQ(sound->DamageLevel(), 0.5f);
    // 0.5 * 0.5 = 0.25. Had the level followed a wind that was already scaled, the volume would be
    // applied twice and give 0.125.
    EXPECT_FLOAT_EQ(audio.Loop("Sounds/Damage").volume, 0.25f);
}

TEST_F(SoundManagerTest, EffectsShareOneSourceAndLettingGoOfATurnButtonStopsAnyOfThem) {
    Start();
    // The reference stays good while more sources are made, because the list holds pointers and
    // the state itself does not move.
    const auto& effects = audio.Effects();
    bus.Fire(signals::SkillButtonSignal{});
    EXPECT_EQ(effects.clip, "Sounds/Click");
    EXPECT_TRUE(effects.playing);
    // What stops here is the click, not a turn sound: the end of a turn stops whatever the shared
    // source is playing.
    bus.Fire(signals::HurricaneTurnEndSignal{});
    EXPECT_FALSE(effects.playing);

    bus.Fire(signals::PurchaseSkillSignal{});
    EXPECT_EQ(effects.clip, "Sounds/Purchase");
    // Turning replaces the chime; turning on while the turn sound plays
    // lets it continue.
    bus.Fire(signals::HurricaneTurnStartSignal{});
    bus.Fire(signals::HurricaneTurnStartSignal{});
    EXPECT_EQ(effects.clip, "Sounds/Turn");
    // One play each for the click, the purchase and the turn; the second turn start added none.
    EXPECT_EQ(effects.plays, 3);
    bus.Fire(signals::HurricaneTurnEndSignal{});
    bus.Fire(signals::HurricaneTurnStartSignal{});
    EXPECT_TRUE(effects.playing);
    // The source still names the turn clip after the stop, but it is no longer playing, so this
    // start has to play it again.
    EXPECT_EQ(effects.plays, 4);
}

}  // namespace
}  // namespace galewright::services
