#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SteerScript.h"
#include "core/GameScenario.h"
#include "platform/Result.h"
#include "progression/CampaignSkills.h"

namespace galewright::sim {

// What one headless game is played with.
struct HeadlessOptions {
    std::int64_t ticks = 300;
    std::uint64_t seed = 1;
    core::GameScenario scenario = core::GameScenario::Realistic;
    std::filesystem::path dataFolder;  // where the run may write (log, preferences)
    bool verbose = false;              // echo the engine log to stderr
    // Asset names of the storm's bought skills; without them, the saved ones.
    std::optional<std::vector<std::string>> skills;
    SteerScript steer;  // turn buttons held per tick range
    bool bot = false;   // the quest bot steers instead of a script
    // Where the storm starts instead of its spawn point, and its heading.
    struct Start {
        float longitude = 0.0f;
        float latitude = 0.0f;
        float heading = 0.0f;  // degrees, 0 east, 90 north
    };
    std::optional<Start> start;
    // The quest of the scenario to play, by id; without it, the scene's own.
    std::optional<std::int64_t> quest;
    // Give the storm the skills the campaign's quests before this one give
    // and pay for, bought by campaignBuyer (needs quest; replaces skills).
    bool campaignSkills = false;
    progression::CampaignBuyer campaignBuyer = progression::CampaignBuyer::Useful;
    // The save file to read and write; without it, one in the data folder.
    std::filesystem::path progressFile;
    // Where the game's recording goes; without it, replays/ in the data
    // folder. A game placed by start is not recorded.
    std::filesystem::path recordFile;
    // A recording to play instead of the options above (but the data folder).
    std::filesystem::path replayFile;
    // Where the game's story goes as CSV, a row a second of game time and one
    // for the last tick; nothing is written without it.
    std::filesystem::path seriesFile;
    // Called once the scene is loaded and the steering made, just before the
    // first tick: lets a benchmark time the play apart from the load.
    std::function<void()> beforeFirstTick;
};

// A recording that cannot be played: not a replay, damaged, from a newer
// game or from other game data.
class ReplayRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An option that names something the game does not have (an unknown skill or
// quest).
class HeadlessOptionError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Plays one game scene on the manual clock for the given number of simulation
// ticks (fewer if the game stops first) and returns what it knows as JSON.
// Throws HeadlessOptionError for an unknown skill name or quest id, and
// ReplayRefused for a recording it will not play, and std::runtime_error when
// the series file cannot be written. A replay's JSON has a
// "replay" member telling whether it reached the totals its recording ends with.
nlohmann::ordered_json RunHeadless(const HeadlessOptions& options);

// Parses "LON,LAT,HEADING" (degrees; longitude -180 to 180, latitude -90 to
// 90, heading 0 to 360).
platform::Result<HeadlessOptions::Start> ParseStart(std::string_view text);

}  // namespace galewright::sim
