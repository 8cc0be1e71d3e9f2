#pragma once

#include <filesystem>
#include <string>

#include "scores/Verdict.h"

namespace galewright::scores {

// Verifies a replay in a process of its own: the server's executable run with
// --verify-replay (RunVerifierChild). A game played there cannot disturb
// another one or the server, the process's CPU limit backs the thread's
// budget, and a replay that crashes the game costs one process.
class VerifierProcess {
  public:
    // The executable to run, the game data's version it checks against,
    // where the replays are written for it, and the CPU seconds each may use.
    VerifierProcess(std::filesystem::path executable, std::string dataVersion,
                    std::filesystem::path scratch, double cpuBudgetSeconds);

    // Runs one verification and waits for its verdict.
    [[nodiscard]] Verdict Verify(const std::string& replay) const;

    // The child's side: sets its CPU limit, verifies the file with the game
    // data found beside the executable, and prints the verdict as JSON.
    // Returns the process's exit status.
    static int RunChild(const std::filesystem::path& replayFile, const std::string& dataVersion,
                        double cpuBudgetSeconds);

  private:
    std::filesystem::path _executable;
    std::string _dataVersion;
    std::filesystem::path _scratch;
    double _cpuBudgetSeconds;
};

}  // namespace galewright::scores
