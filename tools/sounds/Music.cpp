#include <algorithm>
#include <cmath>
#include <vector>

#include "Pieces.h"

namespace galewright::tools::sounds {

namespace {

double Frequency(int midiNote) {
    return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0);
}

std::size_t FramesOf(double seconds) {
    return static_cast<std::size_t>(seconds * kSampleRate);
}

struct Chord {
    std::vector<int> notes;  // lowest first
};

// The shape of one piece.
struct Score {
    std::vector<Chord> chords;
    double chordSeconds;
    double attack;
    double release;
    float padBright;
    // Pads' filter: its lowest cut-off, how far it opens and the seconds of one sweep.
    float cutoff;
    float cutoffSwing;
    double sweepSeconds;
};

// Three slightly detuned soft saws per note, spread left and right, so that
// each chord breathes rather than buzzes.
void AddPads(Stereo& out, const Score& score) {
    constexpr double kDetuneCents[] = {-7.0, 0.0, 6.0};
    constexpr float kPan[] = {0.2f, 0.5f, 0.8f};
    for (std::size_t c = 0; c < score.chords.size(); ++c) {
        const double start = static_cast<double>(c) * score.chordSeconds;
        const double hold = score.chordSeconds - score.attack;
        const std::size_t first = FramesOf(start);
        const std::size_t length = FramesOf(score.attack + hold + score.release);
        const auto& notes = score.chords[c].notes;
        for (std::size_t n = 0; n < notes.size(); ++n) {
            // Upper notes a little quieter, the lowest the warmest.
            const auto level = static_cast<float>(0.16 / (1.0 + 0.25 * static_cast<double>(n)));
            for (int v = 0; v < 3; ++v) {
                const double f = Frequency(notes[n]) * std::pow(2.0, kDetuneCents[v] / 1200.0);
                double phase = 0.13 * v + 0.07 * static_cast<double>(n);
                const int harmonics = std::max(2, std::min(12, static_cast<int>(4000.0 / f)));
                for (std::size_t i = 0; i < length && first + i < out.Frames(); ++i) {
                    const double t = static_cast<double>(i) / kSampleRate;
                    const float env = SwellEnvelope(t, score.attack, hold, score.release);
                    const float s = level * env * SoftSaw(phase, harmonics, score.padBright);
                    out.left[first + i] += s * (1.0f - kPan[v]);
                    out.right[first + i] += s * kPan[v];
                    phase += f / kSampleRate;
                    if (phase >= 1.0) phase -= 1.0;
                }
            }
        }
    }
    // One slow sweep of a gentle low-pass over the whole: the pads open and
    // close over many seconds.
    Svf left;
    Svf right;
    for (std::size_t i = 0; i < out.Frames(); ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const auto sweep =
            static_cast<float>(0.5 - 0.5 * std::cos(2.0 * kPi * t / score.sweepSeconds));
        const float cutoff = score.cutoff + score.cutoffSwing * sweep;
        out.left[i] = left.Step(out.left[i], cutoff, 1.1f).low;
        out.right[i] = right.Step(out.right[i], cutoff * 1.04f, 1.1f).low;
    }
}

// The chord's root an octave down, round and quiet, under the pads.
void AddBass(Stereo& out, const Score& score, float level) {
    for (std::size_t c = 0; c < score.chords.size(); ++c) {
        const double f = Frequency(score.chords[c].notes.front() - 12);
        const std::size_t first = FramesOf(static_cast<double>(c) * score.chordSeconds);
        const double hold = score.chordSeconds - score.attack;
        const std::size_t length = FramesOf(score.chordSeconds + score.release);
        double phase = 0.0;
        for (std::size_t i = 0; i < length && first + i < out.Frames(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const float env = SwellEnvelope(t, score.attack, hold, score.release);
            const float s = level * env * SoftSaw(phase, 3, 0.3f);
            out.left[first + i] += s;
            out.right[first + i] += s;
            phase += f / kSampleRate;
            if (phase >= 1.0) phase -= 1.0;
        }
    }
}

// A struck note with a few partials that fade faster the higher they are:
// a soft bell or a felt piano, depending on the decay.
void AddStruckNote(Stereo& out, double start, int midiNote, float level, float pan, double decay) {
    struct Partial {
        double ratio;
        float amplitude;
        double decayShare;
    };
    constexpr Partial kPartials[] = {
        {1.0, 1.0f, 1.0}, {2.0, 0.35f, 0.5}, {3.0, 0.12f, 0.3}, {4.18, 0.06f, 0.2}};
    const std::size_t first = FramesOf(start);
    const std::size_t length = FramesOf(decay * 6.0);
    const double f = Frequency(midiNote);
    for (const Partial& p : kPartials) {
        const double w = 2.0 * kPi * f * p.ratio / kSampleRate;
        for (std::size_t i = 0; i < length && first + i < out.Frames(); ++i) {
            const double t = static_cast<double>(i) / kSampleRate;
            const float env = StrikeEnvelope(t, 0.006, decay * p.decayShare);
            const auto s = level * p.amplitude * env *
                           static_cast<float>(std::sin(w * static_cast<double>(i)));
            out.left[first + i] += s * (1.0f - pan);
            out.right[first + i] += s * pan;
        }
    }
}

Stereo Render(const Score& score, double tailSeconds) {
    const double length = static_cast<double>(score.chords.size()) * score.chordSeconds;
    return Stereo::Silence(FramesOf(length + tailSeconds));
}

Stereo Finish(const Stereo& sound, const Score& score, float roomSize, float wet) {
    const std::size_t loop =
        FramesOf(static_cast<double>(score.chords.size()) * score.chordSeconds);
    return WrapTail(Reverb(sound, roomSize, 0.45f, wet), loop);
}

}  // namespace

Stereo GameMusic() {
    Score score;
    score.chords = {{{50, 57, 61, 64, 66}}, {{47, 54, 57, 61, 62}}, {{43, 50, 54, 57, 59}},
                    {{45, 52, 54, 59, 62}}, {{50, 57, 61, 64, 66}}, {{54, 57, 61, 64}},
                    {{43, 50, 54, 57, 59}}, {{52, 59, 62, 66, 67}}, {{47, 54, 57, 61, 62}},
                    {{43, 50, 54, 59, 61}}, {{50, 57, 61, 64, 66}}, {{45, 52, 57, 62, 64}}};
    score.chordSeconds = 8.0 * 60.0 / 72.0;  // two bars of four at 72 beats a minute
    score.attack = 2.2;
    score.release = 3.0;
    score.padBright = 0.72f;
    score.cutoff = 700.0f;
    score.cutoffSwing = 1300.0f;
    score.sweepSeconds = score.chordSeconds * 4.0;
    Stereo out = Render(score, 7.0);
    AddPads(out, score);
    AddBass(out, score, 0.22f);

    // The arpeggio: quarter notes through the chord's upper tones an octave
    // up, some left out, so it wanders rather than ticks.
    Noise dice(72);
    const double beat = 60.0 / 72.0;
    constexpr int kPattern[] = {0, 2, 1, 3, 2, 4, 3, 1};
    for (std::size_t c = 0; c < score.chords.size(); ++c) {
        const auto& notes = score.chords[c].notes;
        for (int b = 0; b < 8; ++b) {
            if (dice.Unit() < 0.28f) continue;
            const auto tone = static_cast<std::size_t>(kPattern[b]) % (notes.size() - 1) + 1;
            const double start = static_cast<double>(c) * score.chordSeconds + b * beat +
                                 0.012 * static_cast<double>(dice.White());
            const float level = 0.07f + 0.03f * dice.Unit();
            AddStruckNote(out, start, notes[tone] + 12, level, 0.3f + 0.4f * dice.Unit(), 0.7);
        }
    }
    return Finish(out, score, 0.86f, 0.45f);
}

Stereo MenuMusic() {
    Score score;
    score.chords = {{{45, 52, 55, 59, 60}}, {{41, 48, 52, 57}},     {{48, 55, 62, 64}},
                    {{43, 50, 52, 59}},     {{45, 52, 55, 59, 60}}, {{50, 57, 60, 64, 65}},
                    {{41, 48, 52, 55, 57}}, {{40, 47, 52, 57, 59}}, {{45, 52, 55, 59, 60}},
                    {{52, 59, 62, 67}},     {{41, 48, 52, 57}},     {{43, 50, 52, 59}}};
    score.chordSeconds = 8.0;  // two bars at 60 beats a minute
    score.attack = 3.0;
    score.release = 4.0;
    score.padBright = 0.65f;
    score.cutoff = 500.0f;
    score.cutoffSwing = 900.0f;
    score.sweepSeconds = 24.0;
    Stereo out = Render(score, 9.0);
    AddPads(out, score);
    AddBass(out, score, 0.2f);

    // A bell melody on the A minor pentatonic, a step or two at a time, with
    // rests: one note every two beats at most.
    constexpr int kScale[] = {57, 60, 62, 64, 67, 69, 72, 74, 76};
    constexpr int kScaleSize = static_cast<int>(sizeof(kScale) / sizeof(kScale[0]));
    Noise dice(60);
    int degree = 4;
    const double total = static_cast<double>(score.chords.size()) * score.chordSeconds;
    for (double t = 2.0; t < total - 1.0; t += 2.0) {
        if (dice.Unit() < 0.35f) continue;
        const int step = static_cast<int>(std::lround(static_cast<double>(dice.White()) * 2.0));
        degree = std::clamp(degree + step, 1, kScaleSize - 1);
        const float level = 0.07f + 0.03f * dice.Unit();
        AddStruckNote(out, t + 0.02 * static_cast<double>(dice.White()), kScale[degree] + 12, level,
                      0.35f + 0.3f * dice.Unit(), 1.4);
    }
    return Finish(out, score, 0.9f, 0.5f);
}

}  // namespace galewright::tools::sounds
