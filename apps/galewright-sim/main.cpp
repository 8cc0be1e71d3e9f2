// galewright-sim: plays the game headless on the manual clock and prints one
// JSON object with the outcome.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "BalanceReport.h"
#include "HeadlessRun.h"
#include "platform/CommandLine.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "platform/ScratchFolder.h"
#include "scenes/GameSceneData.h"
#include "scenes/GameStartOptions.h"

using galewright::platform::CommandLine;

namespace {

// Whether the game scene's files can be read, and if not, why. A game scene whose
// files cannot be read does not start: the director logs why and opens the
// menu instead, so the run fails later for want of a game scene (a bad cast)
// with the loader's message only in the quiet log. Reading the files again
// names the file and the place; a run that fails with readable files keeps
// its own reason.
galewright::platform::Result<void> CheckGameData(galewright::core::GameScenario scenario) {
    // The loaded data is thrown away: only whether loading throws matters here. Both kinds of
    // exception become a failure carrying the loader's own message.
    try {
        (void)galewright::scenes::GameSceneData::Load(galewright::platform::Resources::Locate(),
                                                      scenario);
    } catch (const galewright::platform::DataLoadError& e) {
        return galewright::platform::Fail(e.what());
    } catch (const galewright::platform::ResourceError& e) {
        return galewright::platform::Fail(e.what());
    }
    return {};
}

}  // namespace

// Settles the whole command line before a game is played, then takes one of two paths: the balance
// table or a single run. Exit code 2 means the command line was wrong, 1 that the work itself
// failed, and 0 success or help. Results go to stdout and complaints to stderr, so a caller can
// read the output without filtering it.
int main(int argc, char** argv) {
    CommandLine cli(
        "galewright-sim",
        "Plays Galewright headless on the manual clock and prints one JSON object. Without "
        "--scenario it plays Realistic, without --seed seed 1.",
        galewright::scenes::GameStartOptions::With({
            {"ticks", CommandLine::Kind::Count, "N", "simulation ticks to run (default 300)"},
            {"data-dir", CommandLine::Kind::Text, "DIR",
             "data folder to use (default: a scratch folder removed afterwards)"},
            {"skills", CommandLine::Kind::Text, "NAME,NAME",
             "skills the storm owns, by asset name (file names under assets/Skills)"},
            {"steer", CommandLine::Kind::Text, "SCRIPT",
             "turn buttons held per tick range, from tick up to (not including) tick: "
             "L:0-40,R:60-90"},
            {"start", CommandLine::Kind::Text, "LON,LAT,HEADING",
             "start the storm there instead of at a spawn point, heading in degrees "
             "(0 east, 90 north): -65,20,160"},
            {"campaign-skills", CommandLine::Kind::Flag, "",
             "give the storm the skills the quests before --quest give and pay for, bought by "
             "the --buyer"},
            {"buyer", CommandLine::Kind::Text, "NAME",
             "how --campaign-skills spends the points: useful (the bot's buying order, the "
             "default) or adversarial (always the least useful skill it can afford)"},
            {"progress", CommandLine::Kind::Text, "FILE",
             "save file to read and write (default: one in the data folder)"},
            {"bot", CommandLine::Kind::Flag, "",
             "let a simple player steer: toward the places of the quest's goals, or toward "
             "warm water and clouds while the storm must grow"},
            {"verbose", CommandLine::Kind::Flag, "", "copy the engine log to stderr"},
            {"balance", CommandLine::Kind::Count, "SEEDS",
             "play every quest of the campaign with the bot and --campaign-skills on seeds 1 to "
             "SEEDS (one game each, or --ticks) and print a table of how often each was "
             "completed, the median time, the time to spare and the skills bought"},
            {"jobs", CommandLine::Kind::Count, "N", "games --balance plays at once (default 4)"},
            {"record", CommandLine::Kind::Text, "FILE",
             "write the game's recording to FILE (default: a new file in replays/ of the data "
             "folder)"},
            {"replay", CommandLine::Kind::Text, "FILE",
             "play the recording in FILE instead of a new game, print the same JSON, and under "
             "\"replay\" whether it reached the totals the recording ends with"},
            {"series", CommandLine::Kind::Text, "FILE.csv",
             "also write the game's story to FILE.csv: a header line, then one row per second "
             "of game time (30 ticks) and one for the last tick, with the storm's strength, "
             "category, wind (mph) and place and the running deaths, flood and structure damage"},
        }));
    // Leaves out the program's name. The views point into argv, which outlives them.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    if (auto parsed = cli.Parse(args); !parsed) {
        std::cerr << parsed.Error() << '\n';
        return 2;
    }
    if (cli.Has("help")) {
        std::cout << cli.HelpText();
        return 0;
    }

    const auto read = galewright::scenes::GameStartOptions::Read(cli);
    if (!read) {
        std::cerr << read.Error() << '\n';
        return 2;
    }
    // A reference into read, which therefore has to stay in scope as long as game is used.
    const galewright::scenes::GameStartOptions& game = read.Value();
    galewright::sim::HeadlessOptions options;
    // Options not given fall back to the values a fresh HeadlessOptions already holds, so those
    // defaults live in one place.
    options.ticks = cli.Count("ticks", options.ticks);
    options.seed = game.seed.value_or(options.seed);
    options.verbose = cli.Has("verbose");
    options.scenario = game.scenario.value_or(options.scenario);
    options.quest = game.quest;
    options.campaignSkills = cli.Has("campaign-skills");
    // Both options decide which skills the storm owns, so only one of them may be given.
    if (options.campaignSkills && cli.Has("skills")) {
        std::cerr << cli.Conflict("campaign-skills", "skills") << '\n';
        return 2;
    }
    // Read ahead of the balance branch because --buyer is accepted with either --campaign-skills
    // or --balance. Alone it has no points to spend and is refused.
    const bool balance = cli.Has("balance");
    if (cli.Has("buyer")) {
        const std::string name = cli.Text("buyer");
        if (!options.campaignSkills && !balance) {
            std::cerr << cli.Needs("buyer", "--campaign-skills") << '\n';
            return 2;
        }
        if (name == "useful") {
            options.campaignBuyer = galewright::progression::CampaignBuyer::Useful;
        } else if (name == "adversarial") {
            options.campaignBuyer = galewright::progression::CampaignBuyer::Adversarial;
        } else {
            std::cerr << cli.InvalidValue("buyer", name, "useful or adversarial") << '\n';
            return 2;
        }
    }
    // The first option found in the list is reported and ends the program. Because --balance is in
    // it, a replay never reaches the balance branch below. An option added later that changes how
    // the game plays belongs in this list too.
    if (cli.Has("replay")) {
        // A recording settles the game by itself.
        for (const char* other : {"scenario", "quest", "seed", "ticks", "skills", "steer", "start",
                                  "campaign-skills", "bot", "record", "balance"}) {
            if (cli.Has(other)) {
                std::cerr << cli.Conflict("replay", other) << '\n';
                return 2;
            }
        }
        options.replayFile = cli.Text("replay");
    }
    if (cli.Has("record")) {
        if (cli.Has("start")) {
            std::cerr << cli.Conflict("record", "start") << '\n';
            return 2;
        }
        options.recordFile = cli.Text("record");
    }
    if (cli.Has("series")) {
        if (cli.Has("balance")) {
            std::cerr << cli.Conflict("balance", "series") << '\n';
            return 2;
        }
        options.seriesFile = cli.Text("series");
        // An empty name is refused here because the option was given: passed on, it could not be
        // told from a run without --series.
        if (options.seriesFile.empty()) {
            std::cerr << cli.InvalidValue("series", "", "a file") << '\n';
            return 2;
        }
    }
    if (cli.Has("progress")) {
        options.progressFile = cli.Text("progress");
        if (options.progressFile.empty()) {
            std::cerr << cli.InvalidValue("progress", "", "a file") << '\n';
            return 2;
        }
    }

    // The emplace creates the list before a name is added, which keeps "skills were named"
    // distinct from "no --skills at all".
    if (cli.Has("skills")) {
        options.skills.emplace();
        const std::string list = cli.Text("skills");
        std::size_t start = 0;
        while (start <= list.size()) {
            // The last name has no comma after it, so the end of the list stands in for one. For
            // "A,B" the first comma is at 1 and gives A; the next search finds none, takes 3,
            // gives B and moves start to 4, which ends the loop.
            const std::size_t comma = std::min(list.find(',', start), list.size());
            const std::string name = list.substr(start, comma - start);
            // Catches an empty list, a doubled comma and a trailing one: "A," leaves start at 2,
            // equal to the size, so the loop runs once more and finds an empty name.
            if (name.empty()) {
                std::cerr << cli.InvalidValue("skills", list, "skill names separated by commas")
                          << '\n';
                return 2;
            }
            options.skills->push_back(name);
            start = comma + 1;
        }
    }
    if (cli.Has("steer")) {
        // The parsed script holds only letters and numbers, no views into the option's text, so
        // that text need not outlive this call.
        auto script = galewright::sim::SteerScript::Parse(cli.Text("steer"));
        if (!script) {
            std::cerr << cli.Program() << ": invalid value for --steer: " << script.Error() << '\n';
            return 2;
        }
        options.steer = std::move(script).Value();
    }

    options.bot = cli.Has("bot");
    // The bot and a script would both decide which turn buttons are held, so they exclude each
    // other.
    if (options.bot && cli.Has("steer")) {
        std::cerr << cli.Conflict("bot", "steer") << '\n';
        return 2;
    }

    if (cli.Has("start")) {
        const auto start = galewright::sim::ParseStart(cli.Text("start"));
        if (!start) {
            std::cerr << cli.Program() << ": invalid value for --start: " << start.Error() << '\n';
            return 2;
        }
        options.start = start.Value();
    }

    // A bot never touches a player's progress: without --data-dir the run
    // plays in a folder of its own, removed at the end.
    const galewright::platform::ScratchFolder scratch(std::filesystem::temp_directory_path(),
                                                      "galewright-sim-");
    // This branch comes after the scratch folder is made because its games play inside it. It
    // returns on every path, so nothing below runs for a balance report.
    if (balance) {
        // The report chooses quests, seeds, skills and steering for itself, so options that would
        // fix one of them are refused. --ticks, --jobs and --buyer stay available to shape it.
        for (const char* other : {"quest", "skills", "steer", "start", "bot", "campaign-skills",
                                  "progress", "seed", "scenario", "data-dir"}) {
            if (cli.Has(other)) {
                std::cerr << cli.Conflict("balance", other) << '\n';
                return 2;
            }
        }
        if (cli.Count("balance", 1) < 1) {
            std::cerr << cli.InvalidValue("balance", "0", "at least one seed") << '\n';
            return 2;
        }
        // The fallback of 1 lets a missing --jobs pass this test. The number really used when it
        // is missing is the 4 given to Play below.
        if (cli.Count("jobs", 1) < 1) {
            std::cerr << cli.InvalidValue("jobs", "0", "at least one game") << '\n';
            return 2;
        }
        // An empty path is how a folder that could not be made shows itself. The command line was
        // fine, hence exit code 1.
        if (scratch.Path().empty()) {
            std::cerr << cli.Program() << ": cannot create a scratch data folder\n";
            return 1;
        }
        try {
            using galewright::sim::BalanceReport;
            // At 30 ticks to the second of game time, the default of 18000 gives each game up to
            // 600 seconds, or ten minutes.
            const std::int64_t ticks = cli.Count("ticks", 18000);
            const auto quests = BalanceReport::CampaignQuests(
                galewright::platform::Resources::Locate(), options.campaignBuyer);
            // The quests were prepared for the same buyer that is passed here, and Rows gets the
            // same tick limit the games were played with. Keep these pairs equal, or the table
            // would describe other games than those played.
            const auto games = BalanceReport::Play(
                quests, static_cast<std::uint64_t>(cli.Count("balance", 10)), options.campaignBuyer,
                ticks, static_cast<std::size_t>(cli.Count("jobs", 4)), scratch.Path());
            std::cout << BalanceReport::Table(BalanceReport::Rows(quests, games, ticks));
        } catch (const std::exception& e) {
            std::cerr << cli.Program() << ": " << e.what() << '\n';
            return 1;
        }
        return 0;
    }
    // The order of these tests matters: with --data-dir given, a scratch folder that could not be
    // made is no reason to stop. Otherwise the run uses the scratch folder, which lives until main
    // returns and so outlasts the game.
    if (cli.Has("data-dir")) {
        options.dataFolder = cli.Text("data-dir");
    } else if (scratch.Path().empty()) {
        std::cerr << cli.Program() << ": cannot create a scratch data folder\n";
        return 1;
    } else {
        options.dataFolder = scratch.Path();
    }

    try {
        // The JSON text is complete before any of it is written, so a run that throws leaves
        // stdout empty. The indent is 2 spaces.
        std::cout << galewright::sim::RunHeadless(options).dump(2) << '\n';
    } catch (const galewright::sim::ReplayRefused& e) {
        std::cerr << cli.Program() << ": " << e.what() << '\n';
        return 1;
    } catch (const galewright::sim::HeadlessOptionError& e) {
        std::cerr << cli.Program() << ": " << e.what() << '\n';
        return 2;
    } catch (const galewright::platform::DataLoadError& e) {
        std::cerr << cli.Program() << ": " << e.what() << '\n';
        return 1;
    } catch (const galewright::platform::ResourceError& e) {
        std::cerr << cli.Program() << ": " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        // An error without a type of its own may only be a consequence of unreadable data, such as
        // the bad cast after a scene that did not start. The files are read again for the scenario
        // played: if that fails, its message replaces this one; if it succeeds, the run's own
        // message is printed.
        const auto data = CheckGameData(options.scenario);
        std::cerr << cli.Program() << ": " << (data ? std::string(e.what()) : data.Error()) << '\n';
        return 1;
    }
    return 0;
}
