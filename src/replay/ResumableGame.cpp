#include "replay/ResumableGame.h"

#include <system_error>
#include <vector>

#include "replay/ReplayReader.h"

namespace galewright::replay {

ResumeSearch FindResumableGame(const std::filesystem::path& folder, std::string_view dataVersion) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::optional<fs::path> newest;
    for (fs::directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
        // The names begin with the time the game started, so the last sorts newest.
        if (it->path().extension() == ".gwr" && (!newest || *newest < it->path())) {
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
