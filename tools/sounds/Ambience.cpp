/*
 * Builds two looping stereo beds sample by sample from filtered noise, with slow random curves
 * steering level and pitch. Each is rendered longer than its loop by the length of the fade, and
 * both lengths then go to MakeSeamlessLoop. Seeds are fixed and the generators keep state, so the
 * order of draws is part of the sound: an extra draw changes what follows it from the same
 * generator.
 */
#include <algorithm>
#include <cmath>

#include "Pieces.h"

namespace galewright::tools::sounds {

namespace {

// Truncates to whole frames. Seconds must not be negative, as the result is unsigned.
std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

// A slowly wandering value in 0..1: random steps, smoothed twice, so that
// gusts build and fall off over a few seconds.
class Gusts {
  public:
    Gusts(std::uint64_t seed, float stepsPerSecond) : _noise(seed), _rate(stepsPerSecond) {}
    float Step() {
        // The countdown starts at zero, so the first call draws a target at once.
        if (--_countdown <= 0) {
            _target = _noise.Unit();
            // Holds each target for 0.6 to 1.4 times the mean interval: at 0.35 steps per second,
            // about 1.7 to 4 seconds. The rate must be above zero.
            _countdown = static_cast<int>(kSampleRate / _rate * (0.6f + 0.8f * _noise.Unit()));
        }
        // The clamp guarantees the 0..1 range that the callers' level and pitch formulas rely on.
        return std::clamp(_second.Step(_first.Step(_target, _rate), _rate), 0.0f, 1.0f);
    }

  private:
    Noise _noise;
    float _rate;
    float _target = 0.5f;
    int _countdown = 0;
    OnePole _first;
    OnePole _second;
};

}  // namespace

Stereo Wind() {
    constexpr double kLoopSeconds = 20.0;
    constexpr double kFadeSeconds = 3.0;
    Stereo out = Stereo::Silence(FramesOf(kLoopSeconds + kFadeSeconds));
    Gusts gusts(11, 0.35f);
    Gusts flutter(12, 2.5f);
    Noise left(13);
    Noise right(14);
    Svf bodyL;
    Svf bodyR;
    Svf airL;
    Svf airR;
    Svf whistleL;
    Svf whistleR;
    Svf rumbleL;
    Svf rumbleR;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const float g = gusts.Step();
        const float f = flutter.Step();
        const float strength = 0.2f + 0.8f * g;
        const float centre = 300.0f + 700.0f * g + 150.0f * f;
        const float whistle = 850.0f + 650.0f * g;
        // One white sample per side feeds body, air and whistle alike; the rumble draws separately
        // from the same generator.
        const float nl = left.White();
        const float nr = right.White();
        // The body of the wind: a broad band of noise that rises with the gust.
        const float bl =
            bodyL.Step(nl, centre, 0.9f).band + 0.5f * airL.Step(nl, centre * 2.3f, 1.0f).band;
        const float br = bodyR.Step(nr, centre * 1.06f, 0.9f).band +
                         0.5f * airR.Step(nr, centre * 2.2f, 1.0f).band;
        // A faint whistle in the strongest gusts.
        const float wl = whistleL.Step(nl, whistle, 0.07f).band * g * g * 0.18f;
        // Squaring keeps the whistle back until the gust is strong: g = 0.5 gives 0.045, g = 1
        // gives 0.18.
        const float wr = whistleR.Step(nr, whistle * 0.97f, 0.07f).band * g * g * 0.18f;
        // The low roar underneath.
        const float rl = rumbleL.Step(left.Brown(), 110.0f, 1.2f).low * 0.9f;
        const float rr = rumbleR.Step(right.Brown(), 110.0f, 1.2f).low * 0.9f;
        // The roar has its own floor of 0.4 against 0.2 for the rest, so it dominates in lulls.
        out.left[i] = strength * (bl + wl) + (0.4f + 0.6f * g) * rl;
        out.right[i] = strength * (br + wr) + (0.4f + 0.6f * g) * rr;
    }
    return MakeSeamlessLoop(out, FramesOf(kLoopSeconds), FramesOf(kFadeSeconds));
}

Stereo Damage() {
    constexpr double kLoopSeconds = 14.0;
    constexpr double kFadeSeconds = 2.0;
    Stereo out = Stereo::Silence(FramesOf(kLoopSeconds + kFadeSeconds));
    // Shared by every layer below, so changing the roar or rain also moves the knocks and creaks.
    Noise noise(21);
    Gusts swell(22, 0.5f);
    Gusts rainGusts(23, 1.5f);
    Svf roarL;
    Svf roarR;
    Svf rainL;
    Svf rainR;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const float s = swell.Step();
        const float r = rainGusts.Step();
        // A deep roar of air against buildings, and rain and debris hissing.
        const float roarLevel = 1.5f * (0.5f + 0.5f * s);
        // Each side draws its own sample, which keeps the roar wide instead of centred.
        out.left[i] = roarLevel * roarL.Step(noise.Brown(), 180.0f, 1.0f).low;
        out.right[i] = roarLevel * roarR.Step(noise.Brown(), 170.0f, 1.0f).low;
        const float rainLevel = 0.07f * (0.4f + 0.6f * r);
        out.left[i] += rainLevel * rainL.Step(noise.White(), 3500.0f, 1.3f).high;
        out.right[i] += rainLevel * rainR.Step(noise.White(), 3300.0f, 1.3f).high;
    }

    // Knocks of loose things striking walls: a short burst of noise ringing
    // a wooden resonance, at random times and places.
    const double total = static_cast<double>(out.Frames()) / kSampleRate;
    // Starts stop half a second before the end, leaving room for the 0.4-second ring. Gaps can be
    // as short as 0.25 seconds, so knocks may overlap and are added.
    for (double t = 0.3; t < total - 0.5; t += 0.25 + 0.9 * static_cast<double>(noise.Unit())) {
        const float pitch = 140.0f + 420.0f * noise.Unit();
        const float level = 0.4f + 0.5f * noise.Unit();
        const float pan = noise.Unit();
        Svf ring;
        const std::size_t first = FramesOf(t);
        for (std::size_t i = 0; i < FramesOf(0.4) && first + i < out.Frames(); ++i) {
            const double at = static_cast<double>(i) / kSampleRate;
            // After 4 ms the input is zero and only the filter's ringing is heard.
            const float burst = at < 0.004 ? noise.White() : 0.0f;
            const float s = level * ring.Step(burst, pitch, 0.12f).band *
                            static_cast<float>(std::exp(-at / 0.09));
            out.left[first + i] += s * (1.0f - pan);
            out.right[first + i] += s * pan;
        }
    }

    // Now and then a long creak of strained timber: a rough tone bending in
    // pitch through a narrow band.
    for (double t = 1.5; t < total - 2.0; t += 3.0 + 3.0 * static_cast<double>(noise.Unit())) {
        const float base = 70.0f + 60.0f * noise.Unit();
        const float bend = (noise.Unit() - 0.5f) * 40.0f;
        const float pan = noise.Unit();
        const double length = 0.7 + 0.6 * static_cast<double>(noise.Unit());
        Svf body;
        double phase = 0.0;
        const std::size_t first = FramesOf(t);
        for (std::size_t i = 0; i < FramesOf(length) && first + i < out.Frames(); ++i) {
            const double at = static_cast<double>(i) / kSampleRate;
            const float f = base + bend * static_cast<float>(at / length) + 6.0f * noise.White();
            // Accumulating phase keeps the wave continuous while the frequency bends and jitters.
            phase += static_cast<double>(f) / kSampleRate;
            phase -= std::floor(phase);
            const float rough = SoftSaw(phase, 18, 0.9f) * (0.7f + 0.3f * noise.Unit());
            // The three times sum to the length: for 1 second, 0.15 + 0.55 + 0.3.
            const float env = SwellEnvelope(at, 0.15, length - 0.45, 0.3);
            const float s = 0.16f * env *
                            body.Step(rough, 900.0f + 300.0f * static_cast<float>(at), 0.35f).band;
            out.left[first + i] += s * (1.0f - pan);
            out.right[first + i] += s * pan;
        }
    }
    // Reverb comes before the loop is made, so that its tail is part of what gets joined.
    return MakeSeamlessLoop(Reverb(out, 0.7f, 0.5f, 0.25f), FramesOf(kLoopSeconds),
                            FramesOf(kFadeSeconds));
}

}  // namespace galewright::tools::sounds
