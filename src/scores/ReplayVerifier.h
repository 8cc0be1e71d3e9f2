#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Resources.h"
#include "replay/ReplayRecord.h"
#include "scores/Verdict.h"

namespace galewright::scores {

// Decides what a submitted replay is worth by playing it again with the game
// itself, headless and on the manual clock, on the calling thread. The score
// is the one the end-of-game report would show for the re-simulated game,
// never a number the client sent. The game keeps class-wide state of the run
// it plays (core::PlayerGameData), so a process verifies one replay at a time:
// the server runs each in a process of its own (VerifierProcess).
class ReplayVerifier {
  public:
    // The game data the replays must have been recorded with, where a game may
    // write while it is played (a scratch folder per replay is made under it),
    // and the thread CPU time one replay may take.
    ReplayVerifier(platform::Resources resources, std::string dataVersion,
                   std::filesystem::path scratch, double cpuBudgetSeconds);

    // The board a free-play scenario (by its name in a replay) posts to; empty
    // for a quest scenario or an unknown name.
    static std::string BoardOf(std::string_view scenario);
    // What the recording's header and records alone refuse, before any play.
    [[nodiscard]] Verdict Check(const replay::Replay& replay) const;
    // Reads, checks and re-simulates the replay file's bytes.
    [[nodiscard]] Verdict Verify(std::string_view bytes) const;

  private:
    [[nodiscard]] Verdict Play(const replay::Replay& replay, const std::string& board) const;

    platform::Resources _resources;
    std::string _dataVersion;
    std::filesystem::path _scratch;
    double _cpuBudgetSeconds;
};

}  // namespace galewright::scores
