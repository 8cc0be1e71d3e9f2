/*
 * Makes and shapes sound one sample at a time, then works on whole sounds. Noise and SoftSaw give
 * raw signal, the envelopes give gains to multiply it by, and the filters change its colour.
 * Noise, Svf and OnePole carry state from call to call, so each signal needs its own instance,
 * stepped in sample order. Reverb, the loop functions and Normalise take finished buffers; Reverb
 * keeps the length it is given, so silence for the ringing must be there before it runs, and
 * WrapTail can fold that tail back afterwards.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace galewright::tools::sounds {

Stereo Stereo::Silence(std::size_t frames) {
    return {std::vector<float>(frames, 0.0f), std::vector<float>(frames, 0.0f)};
}

float Noise::White() {
    // xorshift64*: plenty for sound, and the same everywhere.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    const std::uint64_t x = _state * 0x2545F4914F6CDD1Dull;
    // The top 53 bits divided by 2 to the 52nd give 0..2, and subtracting 1 centres that on zero.
    return static_cast<float>(static_cast<double>(x >> 11) / 4503599627370496.0 - 1.0);
}

float Noise::Brown() {
    // The leak keeps the sum bounded: with input within -1..1 it cannot pass 0.05 / 0.005 = 10, so
    // the result may well exceed 1.
    _brown = 0.995f * _brown + 0.05f * White();
    return _brown;
}

Svf::Out Svf::Step(float input, float cutoff, float damping) {
    // The tangent below grows without bound towards half the sample rate, so the cut-off stops at
    // 0.45 * 44100 = 19845 Hz.
    const float limited = std::clamp(cutoff, 10.0f, 0.45f * kSampleRate);
    const auto g = static_cast<float>(std::tan(kPi * static_cast<double>(limited) / kSampleRate));
    const float k = damping;
    const float a1 = 1.0f / (1.0f + g * (g + k));
    const float a2 = g * a1;
    const float a3 = g * a2;
    // _ic1 and _ic2 are the memories of two integrators. The a factors solve the feedback loop for
    // the current sample, giving v1 as band and v2 as low; the high output is what remains of the
    // input.
    const float v3 = input - _ic2;
    const float v1 = a1 * _ic1 + a2 * v3;
    const float v2 = _ic2 + a2 * _ic1 + a3 * v3;
    _ic1 = 2.0f * v1 - _ic1;
    _ic2 = 2.0f * v2 - _ic2;
    return {v2, v1, input - k * v1 - v2};
}

float OnePole::Step(float input, float cutoff) {
    // For a positive cut-off this share lies between 0 and 1, so the state approaches the input
    // without overshooting; 1000 Hz gives about 0.13 a sample.
    const auto a =
        static_cast<float>(1.0 - std::exp(-2.0 * kPi * static_cast<double>(cutoff) / kSampleRate));
    _state += a * (input - _state);
    return _state;
}

float SoftSaw(double phase, int harmonics, float bright) {
    // sin(n x) by the recurrence s(n) = 2 cos(x) s(n-1) - s(n-2): one sine
    // and one cosine per sample instead of one per harmonic.
    const double x = 2.0 * kPi * phase;
    const double c = 2.0 * std::cos(x);
    // Stands for sin(0), so the first pass yields 2 cos(x) sin(x), which is sin(2x).
    double previous = 0.0;
    double current = std::sin(x);
    double sum = 0.0;
    double weight = 1.0;
    for (int n = 1; n <= harmonics; ++n) {
        // Harmonic n has amplitude bright^(n-1) / n: at bright 0.3 the third gets 0.09 / 3 = 0.03.
        // The caller must choose a count that keeps the highest harmonic under half the sample
        // rate.
        sum += weight * current / n;
        const double next = c * current - previous;
        previous = current;
        current = next;
        weight *= static_cast<double>(bright);
    }
    return static_cast<float>(sum * 0.6);
}

// With attack 2, hold 1 and release 4 the gain is 0.5 at 1 s, 1 from 2 to 3 s, 0.5 at 5 s and 0
// from 7 s. The order of the tests also lets attack or release be zero without a division by it.
float SwellEnvelope(double t, double attack, double hold, double release) {
    if (t <= 0.0) return 0.0f;
    if (t < attack) return static_cast<float>(0.5 - 0.5 * std::cos(kPi * t / attack));
    if (t < attack + hold) return 1.0f;
    const double r = t - attack - hold;
    if (r >= release) return 0.0f;
    return static_cast<float>(0.5 + 0.5 * std::cos(kPi * r / release));
}

float StrikeEnvelope(double t, double attack, double decay) {
    if (t <= 0.0) return 0.0f;
    const double rise = t < attack ? 0.5 - 0.5 * std::cos(kPi * t / attack) : 1.0;
    // The fall starts only when the attack is over, and reaches about 0.37 one decay later. It
    // never ends by itself, so the caller decides where to stop.
    return static_cast<float>(rise * std::exp(-std::max(0.0, t - attack) / decay));
}

namespace {

// One comb of the room: a delay whose feedback is darkened each pass.
class Comb {
  public:
    explicit Comb(std::size_t length) : _buffer(length, 0.0f) {}
    float Step(float input, float feedback, float damping) {
        // Read before it is overwritten, so the delay equals the buffer's length, which must not
        // be zero. Feedback must stay below 1 for the echoes to die away.
        const float out = _buffer[_index];
        _filter = out * (1.0f - damping) + _filter * damping;
        _buffer[_index] = input + _filter * feedback;
        _index = (_index + 1) % _buffer.size();
        return out;
    }

  private:
    std::vector<float> _buffer;
    std::size_t _index = 0;
    float _filter = 0.0f;
};

// An all-pass of the room: smears the combs' echoes into a wash.
class AllPass {
  public:
    explicit AllPass(std::size_t length) : _buffer(length, 0.0f) {}
    float Step(float input) {
        const float delayed = _buffer[_index];
        // A single 1 comes out as -1 at once, then as 1, 0.5, 0.25 and so on, one delay apart.
        const float out = delayed - input;
        _buffer[_index] = input + delayed * 0.5f;
        _index = (_index + 1) % _buffer.size();
        return out;
    }

  private:
    std::vector<float> _buffer;
    std::size_t _index = 0;
};

// Runs eight combs side by side and their sum through four all-passes in turn. Spread lengthens
// every delay, which makes the two sides differ.
std::vector<float> Room(const Stereo& dry, std::size_t spread, float roomSize, float damping) {
    constexpr std::array<std::size_t, 8> kCombs{1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    constexpr std::array<std::size_t, 4> kAllPasses{556, 441, 341, 225};
    std::vector<Comb> combs;
    combs.reserve(kCombs.size());
    for (const std::size_t n : kCombs) combs.emplace_back(n + spread);
    std::vector<AllPass> allPasses;
    allPasses.reserve(kAllPasses.size());
    for (const std::size_t n : kAllPasses) allPasses.emplace_back(n + spread);
    std::vector<float> out(dry.Frames());
    for (std::size_t i = 0; i < dry.Frames(); ++i) {
        // Scaled well down because eight combs are added up and each builds on its own feedback.
        const float input = 0.015f * (dry.left[i] + dry.right[i]);
        float sum = 0.0f;
        for (auto& comb : combs) sum += comb.Step(input, roomSize, damping);
        for (auto& allPass : allPasses) sum = allPass.Step(sum);
        out[i] = sum;
    }
    return out;
}

}  // namespace

Stereo Reverb(const Stereo& dry, float roomSize, float damping, float wet) {
    const std::vector<float> left = Room(dry, 0, roomSize, damping);
    const std::vector<float> right = Room(dry, 23, roomSize, damping);
    Stereo out = dry;
    for (std::size_t i = 0; i < dry.Frames(); ++i) {
        // The dry part gives way by only half of wet: at wet 0.5 it keeps 0.75, and at wet 0 the
        // sound is unchanged.
        out.left[i] = dry.left[i] * (1.0f - 0.5f * wet) + wet * left[i];
        out.right[i] = dry.right[i] * (1.0f - 0.5f * wet) + wet * right[i];
    }
    return out;
}

// The longer sound must hold at least loopFrames + fadeFrames frames, with the fade no longer than
// the loop.
Stereo MakeSeamlessLoop(const Stereo& longer, std::size_t loopFrames, std::size_t fadeFrames) {
    Stereo out = Stereo::Silence(loopFrames);
    for (std::size_t i = 0; i < loopFrames; ++i) {
        out.left[i] = longer.left[i];
        out.right[i] = longer.right[i];
        if (i < fadeFrames) {
            // Sample i follows sample loopFrames - 1 when the loop comes round,
            // as sample loopFrames of the longer sound did.
            const double x = static_cast<double>(i) / static_cast<double>(fadeFrames);
            // The squares of the two gains add up to 1, which keeps the loudness steady where the
            // two stretches are unrelated, as in noise.
            const auto fadeIn = static_cast<float>(std::sin(0.5 * kPi * x));
            const auto fadeOut = static_cast<float>(std::cos(0.5 * kPi * x));
            out.left[i] = fadeIn * longer.left[i] + fadeOut * longer.left[loopFrames + i];
            out.right[i] = fadeIn * longer.right[i] + fadeOut * longer.right[loopFrames + i];
        }
    }
    return out;
}

Stereo WrapTail(const Stereo& longer, std::size_t loopFrames) {
    Stereo out = Stereo::Silence(loopFrames);
    for (std::size_t i = 0; i < longer.Frames(); ++i) {
        // With a loop of 100 frames, frame 230 is added to frame 30, so a tail may go round more
        // than once. loopFrames must not be zero.
        out.left[i % loopFrames] += longer.left[i];
        out.right[i % loopFrames] += longer.right[i];
    }
    return out;
}

Stereo StartAtQuietPoint(const Stereo& loop, std::size_t searchFrames) {
    std::size_t best = 0;
    float quietest = 1e9f;
    for (std::size_t i = 0; i < std::min(searchFrames, loop.Frames()); ++i) {
        const std::size_t next = (i + 1) % loop.Frames();
        // Adds the step to the next frame to the level itself, so a steep zero crossing does not
        // count as quiet. On a tie the earliest frame wins.
        const float size = std::fabs(loop.left[i]) + std::fabs(loop.right[i]) +
                           std::fabs(loop.left[next] - loop.left[i]) +
                           std::fabs(loop.right[next] - loop.right[i]);
        if (size < quietest) {
            quietest = size;
            best = i;
        }
    }
    Stereo out = Stereo::Silence(loop.Frames());
    for (std::size_t i = 0; i < loop.Frames(); ++i) {
        out.left[i] = loop.left[(best + i) % loop.Frames()];
        out.right[i] = loop.right[(best + i) % loop.Frames()];
    }
    return out;
}

Level Measure(const Stereo& sound) {
    double peak = 0.0;
    double sum = 0.0;
    for (const auto* channel : {&sound.left, &sound.right}) {
        for (const float s : *channel) {
            peak = std::max(peak, static_cast<double>(std::fabs(s)));
            sum += static_cast<double>(s) * static_cast<double>(s);
        }
    }
    // The floor of 1 gives an empty sound a level of 0 instead of a division by zero.
    const double n = 2.0 * static_cast<double>(std::max<std::size_t>(1, sound.Frames()));
    return {peak, std::sqrt(sum / n)};
}

double Db(double amplitude) {
    return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -200.0;
}

double Normalise(Stereo& sound, double targetRmsDb, double peakLimitDb) {
    const Level level = Measure(sound);
    // Silence has no level to scale from, so it is left as it is.
    if (level.rms <= 0.0) return 1.0;
    double gain = std::pow(10.0, targetRmsDb / 20.0) / level.rms;
    const double peakLimit = std::pow(10.0, peakLimitDb / 20.0);
    // With RMS 0.05, peak 0.5, a target of -20 dB and a limit of -1 dB, the gain of 2 would bring
    // the peak to 1.0, so it drops to 0.891 / 0.5 = 1.78.
    if (level.peak * gain > peakLimit) gain = peakLimit / level.peak;
    for (auto* channel : {&sound.left, &sound.right}) {
        for (float& s : *channel) s = static_cast<float>(static_cast<double>(s) * gain);
    }
    return gain;
}

}  // namespace galewright::tools::sounds
