#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "replay/ReplayRecord.h"

namespace galewright::replay {

// A game left before its end (Save and Exit, the window closed, the game
// killed) that can be brought back from its recording: the newest recording
// of the replays folder, when its game is not over and this game can play it
// exactly.
struct ResumableGame {
    std::filesystem::path file;
    Replay replay;
};

// What a look into the replays folder found.
struct ResumeSearch {
    // The game to continue, if any.
    std::optional<ResumableGame> game;
    // Why the newest recording cannot be continued when it looks like it
    // should (damaged, other game data, the threaded schedule); empty when
    // there is simply nothing to continue.
    std::string problem;
};

// A recording's name is the time its game began (YYYYmmdd-HHMMSS), a dash, the
// scenario, and "-N" for the N-th game begun within the same second.

// The N of a recording's name: 1 when it has none.
int RecordingNumber(const std::filesystem::path& file);

// True when recording a's game began before b's: by the time in the names,
// then the number within that second, then the whole name.
bool RecordedBefore(const std::filesystem::path& a, const std::filesystem::path& b);

// Looks at the newest recording (*.gwr, by RecordedBefore) in the folder.
ResumeSearch FindResumableGame(const std::filesystem::path& folder, std::string_view dataVersion);

}  // namespace galewright::replay
