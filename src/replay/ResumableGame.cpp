/*
 * Finds the recording to continue by name alone, then reads only that one file. RecordedBefore
 * orders the names, with RecordingNumber settling games of the same second. An older unfinished
 * game is not considered when the newest cannot be continued.
 */
#include "replay/ResumableGame.h"

#include <system_error>
#include <vector>

#include "replay/ReplayReader.h"

namespace galewright::replay {

namespace {

// The length of the time that begins a recording's name.
constexpr std::size_t kStampLength = 15;

}  // namespace

int RecordingNumber(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    // In "YYYYmmdd-HHMMSS-coast-2" the last dash is at 21 and the number is 2; without the "-2" it
    // is at 15, and the result is 1.
    const std::size_t dash = stem.rfind('-');
    // The time's own dash (at 8) and the scenario's are not a game's number.
    if (dash == std::string::npos || dash <= kStampLength || dash + 1 == stem.size()) return 1;
    int number = 0;
    for (std::size_t i = dash + 1; i < stem.size(); ++i) {
        const char c = stem[i];
        // Tested before the multiplication, so number can reach 10,000,009 at most and never
        // overflows.
        if (c < '0' || c > '9' || number > 1'000'000) return 1;
        number = number * 10 + (c - '0');
    }
    return number;
}

bool RecordedBefore(const std::filesystem::path& a, const std::filesystem::path& b) {
    const std::string nameA = a.filename().string();
    const std::string nameB = b.filename().string();
    const std::string_view stampA = std::string_view(nameA).substr(0, kStampLength);
    const std::string_view stampB = std::string_view(nameB).substr(0, kStampLength);
    // The stamp has a fixed width with the year first, so text order is time order.
    if (stampA != stampB) return stampA < stampB;
    const int numberA = RecordingNumber(a);
    const int numberB = RecordingNumber(b);
    // Compared as numbers, 10 comes after 2; as text it would come before.
    if (numberA != numberB) return numberA < numberB;
    return nameA < nameB;
}

ResumeSearch FindResumableGame(const std::filesystem::path& folder, std::string_view dataVersion) {
    namespace fs = std::filesystem;
    // With the error code a missing folder throws nothing: the loop ends at once and the result is
    // empty.
    std::error_code ec;
    std::optional<fs::path> newest;
    for (fs::directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
        if (it->path().extension() == ".gwr" && (!newest || RecordedBefore(*newest, it->path()))) {
            newest = it->path();
        }
    }
    if (!newest) return {};
    auto read = ReplayReader::ReadFile(*newest);
    if (!read) return {std::nullopt, read.Error()};
    Replay& replay = read.Value();
    if (replay.GameOver() || replay.Ticks() == 0) return {};
    const std::string name = newest->string() + ": ";
    if (auto playable = ReplayReader::PlayableScenario(replay.header, dataVersion); !playable) {
        return {std::nullopt, name + playable.Error()};
    }
    if (replay.header.threadedWorkers) {
        return {std::nullopt, name +
                                  "played with the workers on threads, so it does not replay "
                                  "exactly"};
    }
    return {ResumableGame{*newest, std::move(replay)}, {}};
}

}  // namespace galewright::replay
