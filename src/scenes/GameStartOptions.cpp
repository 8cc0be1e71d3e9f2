/*
 * Turns the command-line choice of scenario, quest and seed into typed options, and a quest id
 * into a loaded quest. With declares the option names that Read looks up, so a name changed in one
 * must change in the other. Read takes the quest id as given; FindQuest is where it is checked
 * against a scenario's quests.
 */
#include "scenes/GameStartOptions.h"

#include "progression/Quest.h"
#include "progression/QuestLibrary.h"

namespace galewright::scenes {

using platform::CommandLine;

std::vector<CommandLine::Option> GameStartOptions::With(std::vector<CommandLine::Option> own) {
    std::vector<CommandLine::Option> options{
        {"scenario", CommandLine::Kind::Text, "NAME",
         "the scenario to play: Realistic, GlobalWarming, RealisticFreeplay or "
         "GlobalWarmingFreeplay"},
        {"quest", CommandLine::Kind::Count, "ID",
         "the quest of the quest scenario to play, by id, with its spawn and strength ceiling"},
        {"seed", CommandLine::Kind::Seed, "N",
         "seed of the game's random numbers, so that a game repeats"},
    };
    // The program's own entries go behind the three shared ones: two of its own make a list of
    // five.
    options.insert(options.end(), std::make_move_iterator(own.begin()),
                   std::make_move_iterator(own.end()));
    return options;
}

platform::Result<GameStartOptions> GameStartOptions::Read(const CommandLine& cli) {
    GameStartOptions out;
    if (cli.Has("scenario")) {
        const std::string name = cli.Text("scenario");
        out.scenario = core::ParseGameScenario(name);
        if (!out.scenario) {
            return platform::Fail(cli.InvalidValue(
                "scenario", name,
                "Realistic, GlobalWarming, RealisticFreeplay or GlobalWarmingFreeplay"));
        }
    }
    // Has is asked first, so an option not given stays empty and the fallback 0 is not mistaken
    // for a value.
    if (cli.Has("quest")) out.quest = cli.Count("quest", 0);
    if (cli.Has("seed")) out.seed = cli.Seed("seed", 0);
    return out;
}

platform::Result<std::shared_ptr<progression::Quest>> GameStartOptions::FindQuest(
    progression::QuestLibrary& library, core::GameScenario scenario, std::int64_t id) {
    const auto quests = library.LoadScenario(scenario);
    for (const auto& quest : quests) {
        if (quest->id == id) return quest;
    }
    const std::string name(core::ToString(scenario));
    // The empty list is handled before front() and back() are touched, since both need at least
    // one quest. With first id 1 and last id 12 the text ends in "1 to 12".
    return platform::Fail("unknown quest id " + std::to_string(id) + " for --quest" +
                          (quests.empty() ? " (" + name + " has no quests)"
                                          : " (the " + name + " quests are " +
                                                std::to_string(quests.front()->id) + " to " +
                                                std::to_string(quests.back()->id) + ")"));
}

}  // namespace galewright::scenes
