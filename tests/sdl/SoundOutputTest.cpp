#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/signals/SignalCatalogue.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/ui/OrthographicCamera.h"
#include "services/SoundManager.h"
#include "testing/TestSupport.h"

namespace galewright::platform::sdl {
namespace {

// One second of the mixer's output: 44.1 kHz, two channels of 16 bits.
constexpr std::uintmax_t kSecondBytes = std::uintmax_t{44100} * 2 * 2;

// SDL's file-writing sound driver, writing as fast as it can into a file of
// the test's folder, for as long as the object lives.
class DiskAudio {
  public:
    explicit DiskAudio(const std::filesystem::path& file) : _file(file) {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    ~DiskAudio() {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
    DiskAudio(const DiskAudio&) = delete;
    DiskAudio& operator=(const DiskAudio&) = delete;

    // Bytes written so far (0 before the file exists).
    [[nodiscard]] std::uintmax_t Written() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(_file, ec);
        return ec ? 0 : size;
    }
    // Waits until the driver has written past the given size; false if it stalls.
    [[nodiscard]] bool WaitFor(std::uintmax_t bytes) const {
        for (int i = 0; i < 20000 && Written() < bytes; ++i) SDL_Delay(1);
        return Written() >= bytes;
    }

  private:
    std::filesystem::path _file;
};

// The RMS (full scale 1) of 16-bit samples of a file from a byte offset on.
double Rms(const std::filesystem::path& file, std::uintmax_t offset, std::uintmax_t bytes) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::vector<std::int16_t> samples(bytes / 2);
    in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(bytes));
    double sum = 0.0;
    for (const std::int16_t s : samples) sum += (s / 32768.0) * (s / 32768.0);
    return std::sqrt(sum / static_cast<double>(std::max<std::size_t>(1, samples.size())));
}

class SoundOutputTest : public ::testing::Test {
  protected:
    SoundOutputTest() { signals::DeclareAllSignals(bus); }

    // A second of what the game scene's sound writes with the camera at a view
    // size and the effects at a volume, once both are applied.
    double WrittenRms(float viewSize, float effectsVolume) {
        const auto file = dir.Path() / ("out-" + std::to_string(++runs) + ".raw");
        DiskAudio disk(file);
        Resources resources(testing::AssetsFolder());
        SdlAudio audio(log, resources);
        EXPECT_TRUE(audio.Available());
        Preferences preferences(dir.Path() / "preferences.json", log);
        ManualClock clock;
        ui::OrthographicCamera camera;
        camera.SetOrthographicSize(viewSize);
        services::SoundManager sound(audio, preferences, clock, &camera,
                                     services::SoundManager::GameClips());
        sound.SetSoundVolume(effectsVolume);
        sound.Init(bus);
        clock.Advance();
        sound.Frame();
        // Skips what may have been mixed before the frame, and the driver's buffer.
        const std::uintmax_t from = disk.Written() + kSecondBytes / 4;
        EXPECT_TRUE(disk.WaitFor(from + kSecondBytes));
        return Rms(file, from, kSecondBytes);
    }

    Log log;
    testing::TempDir dir;
    SignalBus bus;
    int runs = 0;
};

TEST_F(SoundOutputTest, AZoomedInStormWritesLouderWindThanAWideViewAndNoEffectsVolumeSilence) {
    const double zoomedIn = WrittenRms(3.0f, 1.0f);
    const double wide = WrittenRms(15.0f, 1.0f);
    const double muted = WrittenRms(3.0f, 0.0f);
    EXPECT_GT(zoomedIn, 0.02);  // about -25 dBFS of wind at four fifths of its volume
    EXPECT_EQ(wide, 0.0);
    EXPECT_EQ(muted, 0.0);
}

TEST_F(SoundOutputTest, AMissingSoundIsNamedOnceAndOnlySilenced) {
    testing::LogCapture capture(log);
    DiskAudio disk(dir.Path() / "out.raw");
    Resources resources(testing::AssetsFolder());
    SdlAudio audio(log, resources);
    auto source = audio.CreateSource();
    source->Play("Sounds/NoSuchSound", true);
    source->Play("Sounds/NoSuchSound", false);
    audio.PlayEffect("Sounds/NoSuchSound", 1.0f);
    EXPECT_FALSE(source->IsPlaying());
    ASSERT_EQ(capture.Lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("Sounds/NoSuchSound"));
}

// Every loop, decoded as the game decodes it, joins its end to its start
// without a jump larger than the sound's own steps, and without silence there.
TEST_F(SoundOutputTest, EveryLoopJoinsItsEndToItsStartWithoutAJumpOrAGap) {
    DiskAudio disk(dir.Path() / "out.raw");
    Resources resources(testing::AssetsFolder());
    SdlAudio audio(log, resources);
    ASSERT_TRUE(audio.Available());
    for (const char* loop : {"Wind", "Damage", "GameMusic", "MenuMusic"}) {
        const auto file = testing::AssetsFolder() / "Sounds" / (std::string(loop) + ".ogg");
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        ASSERT_NE(chunk, nullptr) << loop << ": " << Mix_GetError();
        const auto* samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
        const std::size_t frames = chunk->alen / 4;
        const std::size_t edge = 44100 / 50;  // 20 ms at each end
        for (std::size_t channel = 0; channel < 2; ++channel) {
            auto at = [&](std::size_t frame) {
                return samples[frame * 2 + channel] / 32768.0;
            };
            double steps = 0.0;
            double level = 0.0;
            double startLevel = 0.0;
            double endLevel = 0.0;
            for (std::size_t i = 1; i < frames; ++i) {
                steps += (at(i) - at(i - 1)) * (at(i) - at(i - 1));
                level += at(i) * at(i);
                if (i < edge) startLevel += at(i) * at(i);
                if (i >= frames - edge) endLevel += at(i) * at(i);
            }
            const double stepRms = std::sqrt(steps / static_cast<double>(frames));
            const double rms = std::sqrt(level / static_cast<double>(frames));
            const double join = std::fabs(at(0) - at(frames - 1));
            EXPECT_LT(join, 4.0 * stepRms) << loop << " channel " << channel;
            EXPECT_GT(std::sqrt(startLevel / edge), 0.1 * rms) << loop << " starts silent";
            EXPECT_GT(std::sqrt(endLevel / edge), 0.1 * rms) << loop << " ends silent";
        }
        Mix_FreeChunk(chunk);
    }
}

}  // namespace
}  // namespace galewright::platform::sdl
