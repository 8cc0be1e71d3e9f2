#include <cmath>

#include "Pieces.h"

namespace galewright::tools::sounds {

namespace {

std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

}  // namespace

Stereo Click() {
    Stereo out = Stereo::Silence(FramesOf(0.09));
    Noise noise(31);
    Svf tick;
    Svf body;
    Svf soften;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // A two-millisecond tap that rings a small wooden body briefly.
        const float tap = t < 0.002 ? noise.White() * static_cast<float>(1.0 - t / 0.002) : 0.0f;
        const float ring =
            0.8f * tick.Step(tap, 2300.0f, 0.22f).band + 1.0f * body.Step(tap, 820.0f, 0.3f).band;
        const float s =
            soften.Step(ring * static_cast<float>(std::exp(-t / 0.018)), 5000.0f, 1.2f).low;
        out.left[i] = s;
        out.right[i] = s;
    }
    return out;
}

Stereo Purchase() {
    Stereo out = Stereo::Silence(FramesOf(1.8));
    struct Partial {
        double ratio;
        float amplitude;
        double decay;
    };
    // A glass-like bell: near-harmonic partials, the upper ones short.
    constexpr Partial kPartials[] = {
        {1.0, 1.0f, 0.6}, {2.0, 0.4f, 0.35}, {3.01, 0.18f, 0.2}, {4.2, 0.08f, 0.1}};
    struct Note {
        double start;
        double frequency;
        float pan;
    };
    // A rising fifth, G5 then D6: something gained.
    constexpr Note kNotes[] = {{0.0, 783.99, 0.4f}, {0.11, 1174.66, 0.6f}};
    for (const Note& n : kNotes) {
        const std::size_t first = FramesOf(n.start);
        for (const Partial& p : kPartials) {
            const double w = 2.0 * kPi * n.frequency * p.ratio / kSampleRate;
            for (std::size_t i = 0; first + i < out.Frames(); ++i) {
                const double t = static_cast<double>(i) / kSampleRate;
                const float s = p.amplitude * StrikeEnvelope(t, 0.004, p.decay) *
                                static_cast<float>(std::sin(w * static_cast<double>(i)));
                out.left[first + i] += s * (1.0f - n.pan);
                out.right[first + i] += s * n.pan;
            }
        }
    }
    out = Reverb(out, 0.8f, 0.4f, 0.35f);
    // The room fades out with the file instead of being cut off.
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const float fade = SwellEnvelope(static_cast<double>(i) / kSampleRate, 0.001, 1.2, 0.6);
        out.left[i] *= fade;
        out.right[i] *= fade;
    }
    return out;
}

Stereo Turn() {
    constexpr double kSeconds = 1.3;
    Stereo out = Stereo::Silence(FramesOf(kSeconds));
    Noise noise(41);
    Svf left;
    Svf right;
    OnePole softL;
    OnePole softR;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const float env = SwellEnvelope(t, 0.38, 0.12, kSeconds - 0.5);
        // The air rises in pitch as the whoosh swells and sinks as it fades,
        // and sweeps from one side to the other.
        const float centre = 280.0f + 1300.0f * env;
        const auto pan = static_cast<float>(0.2 + 0.6 * t / kSeconds);
        const float n = noise.White();
        // Soft, not hissing: the air's top is taken off.
        out.left[i] = softL.Step(env * left.Step(n, centre, 0.8f).band * (1.0f - pan), 3500.0f);
        out.right[i] = softR.Step(env * right.Step(n, centre * 1.05f, 0.8f).band * pan, 3500.0f);
    }
    return out;
}

}  // namespace galewright::tools::sounds
