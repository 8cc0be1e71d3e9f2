// Writes the game's sounds into a folder (assets/Sounds): the two music
// tracks, the storm's wind and damage loops and the three interface effects,
// all made here from code with fixed seeds, each brought to its loudness and
// read back to measure what the game will hear.
//
//   galewright-sounds-gen OUTPUT_FOLDER

#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "OggFile.h"
#include "Pieces.h"

namespace {

namespace s = galewright::tools::sounds;

struct Asset {
    std::string name;
    std::function<s::Stereo()> make;
    // Loudness: the RMS in dBFS over the whole file for music and loops, and
    // over the loudest tenth of a second for the short effects.
    double targetDb;
    bool shortEffect;
    bool loop;
    bool mono;
    float quality;
    // The highest peak allowed, in dBFS: a tick is felt by its peak.
    double peakLimitDb = -1.0;
};

// The RMS of the loudest window of the given length.
double LoudestWindowRms(const s::Stereo& sound, std::size_t window) {
    double best = 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < sound.Frames(); ++i) {
        sum += static_cast<double>(sound.left[i] * sound.left[i] + sound.right[i] * sound.right[i]);
        if (i >= window) {
            const std::size_t j = i - window;
            sum -= static_cast<double>(sound.left[j] * sound.left[j] +
                                       sound.right[j] * sound.right[j]);
        }
        best = std::max(best, sum);
    }
    const auto n = static_cast<double>(std::min(window, sound.Frames()));
    return std::sqrt(std::max(0.0, best) / (2.0 * std::max(1.0, n)));
}

// The largest step between neighbouring samples inside the sound, and the
// step from its last sample back to its first.
struct Seam {
    double largestStep;
    double joinStep;
};
Seam MeasureSeam(const s::Stereo& sound) {
    Seam seam{0.0, 0.0};
    for (const auto* channel : {&sound.left, &sound.right}) {
        for (std::size_t i = 1; i < channel->size(); ++i) {
            seam.largestStep =
                std::max(seam.largestStep,
                         static_cast<double>(std::fabs((*channel)[i] - (*channel)[i - 1])));
        }
        seam.joinStep = std::max(
            seam.joinStep, static_cast<double>(std::fabs(channel->front() - channel->back())));
    }
    return seam;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    const std::size_t shortWindow = s::kSampleRate / 10;
    // Music and the loops sit at about -20 dBFS; the damage loop a little
    // under the wind it follows; effects a little above the bed they play over.
    const std::vector<Asset> assets = {
        {"GameMusic", s::GameMusic, -21.0, false, true, false, 0.1f},
        {"MenuMusic", s::MenuMusic, -21.0, false, true, false, 0.1f},
        {"Wind", s::Wind, -21.0, false, true, false, 0.1f},
        {"Damage", s::Damage, -25.0, false, true, false, 0.1f},
        {"Click", s::Click, -20.0, true, false, true, 0.3f, -6.0},
        {"Purchase", s::Purchase, -19.0, true, false, false, 0.3f},
        {"Turn", s::Turn, -21.0, true, false, false, 0.3f},
    };
    try {
        std::filesystem::create_directories(folder);
        std::printf("%-10s %9s %9s %9s %9s %8s\n", "sound", "seconds", "peak dB", "RMS dB",
                    "short dB", "KiB");
        for (const Asset& a : assets) {
            s::Stereo sound = a.make();
            // Music may start up to 50 ms late, too little to hear; an
            // ambient loop may start anywhere.
            if (a.loop) {
                const bool music = a.name.find("Music") != std::string::npos;
                sound = s::StartAtQuietPoint(sound, music ? s::kSampleRate / 20 : sound.Frames());
            }
            const s::Level level = s::Measure(sound);
            const double measured =
                a.shortEffect ? LoudestWindowRms(sound, shortWindow) : level.rms;
            const double gain = std::pow(10.0, a.targetDb / 20.0) / std::max(1e-9, measured);
            s::Normalise(sound, s::Db(level.rms * gain), a.peakLimitDb);

            const auto file = folder / (a.name + ".ogg");
            s::WriteOgg(file, sound, a.mono, a.quality);
            // What the game will hear: the file decoded again.
            const s::Stereo heard = s::ReadOgg(file);
            const s::Level l = s::Measure(heard);
            std::printf("%-10s %9.2f %9.1f %9.1f %9.1f %8.0f\n", a.name.c_str(),
                        static_cast<double>(heard.Frames()) / s::kSampleRate, s::Db(l.peak),
                        s::Db(l.rms), s::Db(LoudestWindowRms(heard, shortWindow)),
                        static_cast<double>(std::filesystem::file_size(file)) / 1024.0);
            if (a.loop) {
                const Seam seam = MeasureSeam(heard);
                std::printf("%-10s loop join step %.4f, largest step inside %.4f\n", "",
                            seam.joinStep, seam.largestStep);
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
