#pragma once

#include <cstdint>
#include <vector>

// The building blocks of the game's sounds: noise, a band-limited oscillator,
// a filter that may move while it runs, envelopes, a small room, and the
// joins and levels that make a loop or a set of sounds sit together.
namespace galewright::tools::sounds {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;

// Two channels of samples, nominally within -1..1.
struct Stereo {
    std::vector<float> left;
    std::vector<float> right;

    // Silence of the given length in samples.
    static Stereo Silence(std::size_t frames);
    // Number of sample frames.
    [[nodiscard]] std::size_t Frames() const { return left.size(); }
};

// A small, seeded generator: the same seed gives the same sounds on every
// machine, so regenerating the files changes nothing.
class Noise {
  public:
    explicit Noise(std::uint64_t seed) : _state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    // A uniform value in -1..1.
    float White();
    // A uniform value in 0..1.
    float Unit() { return 0.5f * (White() + 1.0f); }
    // Noise with most of its energy low, for rumble and gusts (leaky sum).
    float Brown();

  private:
    std::uint64_t _state;
    float _brown = 0.0f;
};

// A state-variable filter (trapezoidal form) that stays stable while its
// frequency and resonance change every sample.
class Svf {
  public:
    struct Out {
        float low;
        float band;
        float high;
    };
    // Filters one sample at a cut-off in Hz and a damping (0.05 resonant .. 1.4 soft).
    Out Step(float input, float cutoff, float damping);

  private:
    float _ic1 = 0.0f;
    float _ic2 = 0.0f;
};

// One pole low-pass, for smoothing control signals and gentle darkening.
class OnePole {
  public:
    // Moves toward the input with a cut-off in Hz.
    float Step(float input, float cutoff);

  private:
    float _state = 0.0f;
};

// A saw made of its first harmonics, so that pads stay free of aliasing
// whistles; bright is the share of upper harmonics kept (0..1).
float SoftSaw(double phase, int harmonics, float bright);

// Attack, hold and release as a smooth (raised-cosine) rise and fall; t in
// seconds from the note's start.
float SwellEnvelope(double t, double attack, double hold, double release);

// A plucked or struck note: a quick rise, then an exponential fall with the
// given time constant.
float StrikeEnvelope(double t, double attack, double decay);

// A room of comb and all-pass filters, different on each side so that a
// mono source spreads.
Stereo Reverb(const Stereo& dry, float roomSize, float damping, float wet);

// A loop that joins without a click: the extra seconds beyond the loop's
// length are faded into its start with an equal-power cross-fade.
Stereo MakeSeamlessLoop(const Stereo& longer, std::size_t loopFrames, std::size_t fadeFrames);

// Folds whatever rings on beyond the end back onto the start, for music
// whose last chord leads into its first.
Stereo WrapTail(const Stereo& longer, std::size_t loopFrames);

// Turns a loop round so that it starts at the quietest moment within its
// first samples (both sides near zero): a lossy encoder handles the file's
// two ends best where the sound is small there.
Stereo StartAtQuietPoint(const Stereo& loop, std::size_t searchFrames);

// Peak and root-mean-square level of both channels, as linear amplitudes.
struct Level {
    double peak;
    double rms;
};
// The level of a sound, measured over all of it.
Level Measure(const Stereo& sound);
// Scales a sound to a target RMS in dBFS, then lower if its peak would pass
// the peak limit in dBFS; returns the gain applied.
double Normalise(Stereo& sound, double targetRmsDb, double peakLimitDb);
// Decibels of a linear amplitude (full scale is 0 dB).
double Db(double amplitude);

}  // namespace galewright::tools::sounds
