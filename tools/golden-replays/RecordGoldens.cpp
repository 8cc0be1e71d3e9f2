// galewright-record-golden: records one of the golden replays of tests/golden
// from the game window itself. The window plays offscreen on the software
// renderer with its clock moving a thirtieth of a second a frame, and a
// scripted player presses keys into its event queue and uses the skill tree
// as the toolbar and the buy button would, so the recording goes through the
// window's own input, clock and recorder. Each script is checked for the end
// it is meant to reach before its file is kept.
//   galewright-record-golden quest-completed|storm-dies|free-play FILE
#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerGameData.h"
#include "core/signals/GameSignals.h"
#include "core/signals/QuestSignals.h"
#include "core/signals/SkillSignals.h"
#include "platform/Clock.h"
#include "platform/DataFolder.h"
#include "platform/LocalGamesService.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillsManager.h"
#include "replay/ReplayReader.h"
#include "scenes/GameStartOptions.h"
#include "view/GameWindow.h"

namespace gw = galewright;

namespace {

// Frames after the game's end before the player leaves, so that the result
// panel is recorded on screen too.
constexpr std::int64_t kFramesAfterEnd = 60;

void PushKey(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The window's close button twice: the game asks whether to leave, then goes.
void PushLeave() {
    for (int i = 0; i < 2; ++i) {
        SDL_Event event{};
        event.type = SDL_QUIT;
        SDL_PushEvent(&event);
    }
}

// What the scripted player did and saw.
struct Outcome {
    bool completed = false;
    bool failed = false;
    std::int64_t endedAtFrame = -1;
};

// One golden game: what it plays, what its player does at which frame, and
// the end it must reach.
struct Script {
    gw::core::GameScenario scenario = gw::core::GameScenario::Realistic;
    std::optional<std::int64_t> quest;
    std::uint64_t seed = 1;
    // The player has completed every quest of the realistic campaign: the
    // storm owns their reward skills and the points buy more (free play).
    bool campaignDone = false;
    // Frames after which the player leaves, ended or not.
    std::int64_t frames = 0;
    // The player at each frame: keys, the skill tree.
    std::function<void(std::int64_t, gw::scenes::AppServices&)> play;
    // The end the recording must show; empty when it does, else what is wrong.
    std::function<std::string(const Outcome&, const gw::replay::Replay&)> check;
};

// Buys the next skill of the campaign's useful order that the tree sells
// and the points pay for, as its buy button does; false when none can be bought.
bool BuyOne(gw::scenes::AppServices& app) {
    auto& progress = app.PlayerDataManager();
    for (const std::string_view name : gw::progression::CampaignSkills::BuyingOrder()) {
        const auto* skill = app.SkillsManager().Catalogue().Find(name);
        if (skill && progress.PrerequisitesMet(skill) && progress.CanPurchaseSkill(skill)) {
            app.Signals().Fire(gw::signals::PurchaseSkillSignal{skill});
            return true;
        }
    }
    return false;
}

std::int64_t Count(const gw::replay::Replay& replay, gw::replay::ReplayRecord::Kind kind) {
    std::int64_t n = 0;
    for (const auto& r : replay.records) n += r.kind == kind ? 1 : 0;
    return n;
}

std::int64_t SkillsBought(const gw::replay::Replay& replay) {
    return Count(replay, gw::replay::ReplayRecord::Kind::SkillBought);
}

std::map<std::string, Script, std::less<>> Scripts() {
    std::map<std::string, Script, std::less<>> scripts;
    // The first quest's storm heads out to sea; held left for a while it
    // turns round onto the Bahamas, the place the quest names.
    scripts["quest-completed"] = {gw::core::GameScenario::Realistic,
                                  1,
                                  1,
                                  false,
                                  2400,
                                  [](std::int64_t frame, gw::scenes::AppServices&) {
                                      if (frame == 2) PushKey(SDLK_LEFT, true);
                                      if (frame == 232) PushKey(SDLK_LEFT, false);
                                  },
                                  [](const Outcome& o, const gw::replay::Replay&) {
                                      return o.completed ? std::string()
                                                         : "the quest was not completed";
                                  }};
    // Fast-forwarded and held left into the cold north, the second quest's
    // storm dies.
    scripts["storm-dies"] = {
        gw::core::GameScenario::Realistic,
        2,
        2,
        false,
        3000,
        [](std::int64_t frame, gw::scenes::AppServices&) {
            if (frame == 2) PushKey(SDLK_f, true);
            if (frame == 3) PushKey(SDLK_f, false);
            if (frame == 4) PushKey(SDLK_LEFT, true);
            if (frame == 1504) PushKey(SDLK_LEFT, false);
        },
        [](const Outcome& o, const gw::replay::Replay& r) {
            if (!o.failed) return std::string("the storm did not die");
            if (!r.EndTotals() || !(*r.EndTotals())["storm"]["dead"].get<bool>()) {
                return std::string("the recording does not end on a dead storm");
            }
            return std::string();
        }};
    // Five minutes of free play, fast-forwarded, with skills bought from the
    // skill tree twice on the way: the storm crosses the Atlantic and floods
    // the coast of Venezuela, nudged once on the way.
    scripts["free-play"] = {
        gw::core::GameScenario::RealisticFreeplay,
        std::nullopt,
        3,
        true,
        4800,
        [](std::int64_t frame, gw::scenes::AppServices& app) {
            if (frame == 2) PushKey(SDLK_f, true);
            if (frame == 3) PushKey(SDLK_f, false);
            if (frame == 1000) PushKey(SDLK_a, true);
            if (frame == 1010) PushKey(SDLK_a, false);
            for (const std::int64_t at : {600, 1500}) {
                if (frame == at || frame == at + 40) {
                    app.Signals().Fire(gw::signals::SkillTreeUIToggleSignal{});
                }
                if (frame == at + 20) BuyOne(app);
            }
        },
        [](const Outcome&, const gw::replay::Replay& r) {
            if (SkillsBought(r) < 2) return std::string("fewer than two skills were bought");
            if (!r.EndTotals() || (*r.EndTotals())["flood"].get<double>() <= 0.0) {
                return std::string("the storm flooded nothing");
            }
            return std::string();
        }};
    return scripts;
}

// A data folder of the recorder's own, gone when it ends.
struct ScratchFolder {
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "galewright-golden-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("no scratch folder");
        path = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    std::filesystem::path path;
};

int Record(const Script& script, const std::filesystem::path& file) {
    gw::platform::Log log;
    log.SetEchoToStderr(false);
    ScratchFolder data;
    {
        // A player who signed in before: the game starts without asking a name.
        gw::platform::Preferences settings(data.path / "preferences.json", log);
        gw::platform::LocalGamesService games(gw::platform::DataFolder(data.path), settings, log,
                                              [](const std::string&, const std::string&) {});
        games.Activate();
        games.SignIn([](bool) {});
    }
    Outcome outcome;
    gw::view::GameWindow* running = nullptr;
    gw::view::GameWindow::Options options;
    // The frame limit ends the game by a picture nobody keeps.
    options.screenshot = (data.path / "last.png").string();
    options.screenshotFrames = script.frames;
    options.frameSeconds = gw::platform::ManualClock::kFrameSeconds;
    options.seed = script.seed;
    options.recordFile = file;
    options.beforeFrame = [&](std::int64_t frame) {
        script.play(frame, running->App());
        if (outcome.endedAtFrame >= 0 && frame == outcome.endedAtFrame + kFramesAfterEnd) {
            PushLeave();
        }
    };
    std::ostringstream out;
    gw::view::GameWindow window(log, gw::platform::Resources::Locate(),
                                gw::platform::DataFolder(data.path), std::move(options), out);
    running = &window;
    auto& app = window.App();
    gw::core::PlayerGameData::GameScenario = script.scenario;
    gw::core::PlayerGameData::CurrentQuest.reset();
    if (script.quest) {
        auto quest =
            gw::scenes::GameStartOptions::FindQuest(app.Quests(), script.scenario, *script.quest);
        if (!quest) throw std::runtime_error(quest.Error());
        gw::core::PlayerGameData::CurrentQuest = std::move(quest).Value();
    }
    if (script.campaignDone) {
        for (const auto& quest : app.Quests().LoadScenario(gw::core::GameScenario::Realistic)) {
            app.PlayerDataManager().CompleteQuest(*quest);
        }
    }
    const auto ended = [&] {
        if (outcome.endedAtFrame < 0) outcome.endedAtFrame = window.Frames();
    };
    auto completed = app.Signals().Subscribe<gw::signals::QuestCompleteSignal>([&] {
        outcome.completed = true;
        ended();
    });
    auto failed = app.Signals().Subscribe<gw::signals::QuestFailedSignal>([&] {
        outcome.failed = true;
        ended();
    });
    if (const int code = window.Run(true); code != 0) return code;

    auto read = gw::replay::ReplayReader::ReadFile(file);
    if (!read) {
        std::cerr << read.Error() << '\n';
        return 1;
    }
    std::string problem = read.Value().complete ? script.check(outcome, read.Value())
                                                : std::string("the recording has no end");
    if (!problem.empty()) {
        std::cerr << file.string() << ": " << problem << '\n';
        std::filesystem::remove(file);
        return 1;
    }
    std::cout << "recorded " << file.string() << " (" << std::filesystem::file_size(file)
              << " bytes, " << read.Value().Ticks() << " ticks, "
              << Count(read.Value(), gw::replay::ReplayRecord::Kind::Input) << " inputs, "
              << SkillsBought(read.Value()) << " skills bought)\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    const auto scripts = Scripts();
    const auto script = args.size() == 2 ? scripts.find(args[0]) : scripts.end();
    if (script == scripts.end()) {
        std::cerr << "usage: galewright-record-golden quest-completed|storm-dies|free-play FILE\n";
        return 2;
    }
    try {
        return Record(script->second, std::filesystem::path(args[1]));
    } catch (const std::exception& e) {
        std::cerr << "galewright-record-golden: " << e.what() << '\n';
        return 1;
    }
}
