#include "scores/ReplayVerifier.h"

#include <time.h>

#include <utility>

#include "core/GameScenario.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "platform/ScratchFolder.h"
#include "replay/ReplayPlayer.h"
#include "replay/ReplayReader.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/SceneDirector.h"
#include "ui/summary/SummaryUI.h"

namespace galewright::scores {

namespace {

// The CPU time the calling thread has used, in seconds.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// How many frames pass between two looks at the CPU clock.
constexpr int kFramesPerBudgetCheck = 64;

}  // namespace

ReplayVerifier::ReplayVerifier(platform::Resources resources, std::string dataVersion,
                               std::filesystem::path scratch, double cpuBudgetSeconds)
    : _resources(std::move(resources)),
      _dataVersion(std::move(dataVersion)),
      _scratch(std::move(scratch)),
      _cpuBudgetSeconds(cpuBudgetSeconds) {}

std::string ReplayVerifier::BoardOf(std::string_view scenario) {
    const auto parsed = core::ParseGameScenario(scenario);
    if (parsed == core::GameScenario::RealisticFreeplay) return "realistic_freeplay";
    if (parsed == core::GameScenario::GlobalWarmingFreeplay) return "global_warming_freeplay";
    return {};
}

Verdict ReplayVerifier::Check(const replay::Replay& replay) const {
    const auto& header = replay.header;
    if (auto playable = replay::ReplayReader::PlayableScenario(header, _dataVersion); !playable) {
        // Other game data has a reason code of its own; anything else is damage.
        return Verdict::Refused(
            header.dataVersion != _dataVersion ? Refusal::DataVersion : Refusal::Damaged,
            playable.Error());
    }
    if (BoardOf(header.scenario).empty() || header.quest) {
        return Verdict::Refused(Refusal::NotFreePlay, "a quest game (" + header.scenario +
                                                          "): only free-play games have boards");
    }
    if (header.threadedWorkers) {
        return Verdict::Refused(Refusal::Threaded,
                                "recorded with the workers on threads, so it need not replay "
                                "exactly");
    }
    // Files of the first format keep no record of the game's end: whether
    // the free-play clock ran out, the re-simulation tells.
    if (!replay.complete || replay.EndTotals() == nullptr) {
        return Verdict::Refused(Refusal::NotEnded, "the game did not reach its end");
    }
    return {};
}

Verdict ReplayVerifier::Verify(std::string_view bytes) const {
    auto read = replay::ReplayReader::Read(bytes);
    if (!read) return Verdict::Refused(Refusal::Damaged, read.Error());
    const replay::Replay& replay = read.Value();
    if (Verdict refused = Check(replay); !refused.Verified()) return refused;
    return Play(replay, BoardOf(replay.header.scenario));
}

Verdict ReplayVerifier::Play(const replay::Replay& replay, const std::string& board) const {
    const double startedAt = ThreadCpuSeconds();
    const platform::ScratchFolder folder(_scratch, "verify-");
    if (folder.Path().empty()) return Verdict::Refused(Refusal::Failed, "no scratch folder");

    platform::Log log;
    log.SetEchoToStderr(false);
    platform::ManualClock clock;
    platform::NullDevice device;
    core::PlayerGameData::ResetForNewRun();
    core::PlayerGameData::GameScenario = *core::ParseGameScenario(replay.header.scenario);
    scenes::AppServices::Platform setup{
        .log = log,
        .clock = clock,
        .device = device,
        .resources = _resources,
        .dataFolder = platform::DataFolder(folder.Path()),
        .random = platform::Random::Restore(replay.header.random),
        .writeLogFile = false,
        .deterministicWorkers = true,
        .purchasedSkills = replay.header.skills,
        .recordGames = false,
        .replay = &replay,
    };
    scenes::AppServices app(std::move(setup));
    scenes::SceneDirector director(app);
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    auto* scene = dynamic_cast<scenes::GameScene*>(director.Current());
    // Over when the free-play clock runs out; a retry starts the game anew.
    bool over = false;
    auto ended = app.Signals().Subscribe<signals::GameOverSignal>([&over] { over = true; });
    auto reset = app.Signals().Subscribe<signals::GameResetSignal>([&over] { over = false; });
    replay::ReplayPlayer* player = scene != nullptr ? scene->ReplayPlayer() : nullptr;
    if (player == nullptr) {
        core::PlayerGameData::ResetForNewRun();
        return Verdict::Refused(Refusal::Failed, "the game scene did not load");
    }
    for (int frame = 1; !player->Finished(); ++frame) {
        clock.Advance();
        director.Frame();
        if (director.Current() != scene) break;
        if (frame % kFramesPerBudgetCheck == 0 &&
            ThreadCpuSeconds() - startedAt > _cpuBudgetSeconds) {
            core::PlayerGameData::ResetForNewRun();
            return Verdict::Refused(Refusal::Budget, "the replay needs more CPU time than the " +
                                                         std::to_string(_cpuBudgetSeconds) +
                                                         " s a replay may have");
        }
    }
    Verdict verdict;
    const bool left = director.Current() != scene;
    if (left || player->Diverged() || !player->Finished() ||
        *replay.EndTotals() != scene->ReplayTotals()) {
        verdict = Verdict::Refused(Refusal::Mismatch,
                                   "playing the replay again does not reach the end it records");
    } else if (!over && !scene->HurricaneManager().Dead()) {
        // A free-play game ends when its clock runs out, or earlier when the
        // storm dies: the report then shows the score the player may post.
        verdict = Verdict::Refused(Refusal::NotEnded, "the game did not reach its end");
    } else {
        verdict.board = board;
        verdict.score =
            static_cast<std::int64_t>(ui::summary::SummaryFigures::Of(scene->MapManager()).score);
        verdict.ticks = player->TicksPlayed();
    }
    core::PlayerGameData::ResetForNewRun();
    return verdict;
}

}  // namespace galewright::scores
