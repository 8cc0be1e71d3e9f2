/*
 * Plays one game without a window and reports it as a JSON object. RunHeadless settles the
 * options, which a recording partly overrides, builds the services and the game scene, and
 * subscribes to the signals that count and time events. It then steps frame by frame, steered by a
 * recording, the quest bot or a script, and the helpers above it turn the end state into the
 * report. The scenario and the quest pass through the process-wide PlayerGameData, so they must be
 * set before the scene loads, and two runs must not overlap in one process.
 */
#include "HeadlessRun.h"

#include "BotSteering.h"
#include "SeriesCsv.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "core/signals/GameSignals.h"
#include "core/signals/HurricaneSignals.h"
#include "core/signals/QuestSignals.h"
#include "damage/AreaDamage.h"
#include "damage/GameStatManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "damage/StormSeries.h"
#include "hurricane/Cloud.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/CurrentQuestRules.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningManager.h"
#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"
#include "progression/CampaignSkills.h"
#include "progression/Goal.h"
#include "progression/PlayerDataManager.h"
#include "progression/Quest.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "replay/DataVersion.h"
#include "replay/ReplayReader.h"
#include "scenes/AppServices.h"
#include "scenes/GameScene.h"
#include "scenes/GameStartOptions.h"
#include "scenes/SceneDirector.h"
#include "scenes/SceneLayout.h"
#include "workers/CityWarnWorker.h"

namespace galewright::sim {

namespace {

// Presses and releases the scene's turn buttons as the script says. Releasing
// either button releases both, so a button still wanted is pressed again.
class ScriptedSteering {
  public:
    ScriptedSteering(const SteerScript& script, scenes::GameScene& scene)
        : _script(script), _scene(scene) {}

    // Compares what the script wants at this tick with what was last sent, so a button held for
    // 100 ticks is pressed once. Called before the frame that plays the tick.
    void Before(std::int64_t tick) {
        const bool left = _script.Held('L', tick);
        const bool right = _script.Held('R', tick);
        // Both flags are cleared with the release, so the checks below see a button the script
        // still holds as not pressed and press it again within the same call.
        if ((_left && !left) || (_right && !right)) {
            _scene.TurnLeft().PointerUp();
            _left = _right = false;
        }
        if (left && !_left) {
            _scene.TurnLeft().PointerDown();
            _left = true;
        }
        if (right && !_right) {
            _scene.TurnRight().PointerDown();
            _right = true;
        }
    }

  private:
    // Held by reference: the script and the scene must outlive this object.
    const SteerScript& _script;
    scenes::GameScene& _scene;
    bool _left = false;
    bool _right = false;
};

// Turns a failed lookup into a HeadlessOptionError, so an unknown quest counts as a wrong option.
std::shared_ptr<progression::Quest> FindQuest(scenes::AppServices& app, core::GameScenario scenario,
                                              std::int64_t id) {
    auto quest = scenes::GameStartOptions::FindQuest(app.Quests(), scenario, id);
    if (!quest) throw HeadlessOptionError(quest.Error());
    return std::move(quest).Value();
}

// What the campaign's bot owns when it starts the quest.
std::vector<std::string> CampaignSkillsFor(const platform::Resources& resources,
                                           const HeadlessOptions& options) {
    if (!options.quest) {
        throw HeadlessOptionError("--campaign-skills needs --quest (the skills depend on it)");
    }
    // Loads a library of its own because the skills are needed to build AppServices, before the
    // app's library exists.
    progression::QuestLibrary library(resources);
    const auto campaign = progression::CampaignSkills::CampaignOrder(
        library.LoadScenario(core::GameScenario::Realistic),
        library.LoadScenario(core::GameScenario::GlobalWarming));
    // The option holds 64 bits and the campaign's ids 32. Clamping keeps a large number from
    // wrapping onto a real quest: 4294967297 would become 1 by the cast alone, but becomes
    // 2147483647 here.
    const auto id = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(*options.quest, 0, std::numeric_limits<std::int32_t>::max()));
    return progression::CampaignSkills::OwnedAt(progression::SkillCatalogue::Load(resources),
                                                campaign, id, options.campaignBuyer);
}

// The quest being played; its result comes from the quest tracker.
nlohmann::ordered_json QuestJson(const std::shared_ptr<progression::Quest>& quest) {
    // Without a quest the report holds a JSON null.
    if (!quest) return nullptr;
    nlohmann::ordered_json q;
    q["id"] = quest->id;
    q["name"] = quest->questName;
    q["asset"] = quest->assetName;
    q["maxstrength"] = quest->maxstrength;
    q["skillPoints"] = quest->skillPoints;
    q["historicalSpawn"] = quest->historicalSpawn;
    q["goals"] = quest->goals.size();
    return q;
}

nlohmann::ordered_json TrackPoint(std::int64_t tick, const hurricane::HurricaneManager& storm) {
    const auto p = storm.position.Load();
    // The braces make a JSON array of four: tick, x, y and strength.
    return {tick, p.x, p.y, storm.strength.Load()};
}

// Puts the storm at a longitude and latitude with a heading, keeping the
// speed its spawn point gave it.
void PlaceStorm(scenes::GameScene& scene, const HeadlessOptions::Start& start) {
    auto& storm = scene.HurricaneManager();
    const float theta = start.heading * (std::numbers::pi_v<float> / 180.0f);
    // Read before the velocity is replaced below, as only the direction is to change.
    const float speed = storm.velocity.Load().Length();
    // The map spans 400 units for 360 degrees of longitude and 200 for 180 of latitude, so
    // longitude -72 and latitude 27 become x -80 and y 30.
    storm.position.Store({start.longitude / 360.0f * 400.0f, start.latitude / 180.0f * 200.0f});
    // Heading 0 points along positive x and 90 along positive y.
    storm.velocity.Store(platform::Vector2{std::cos(theta), std::sin(theta)} * speed);
    // The turning manager keeps the heading in degrees separately, so it has to be set along with
    // the velocity.
    scene.TurningManager().TurningDirection = start.heading;
}

// The game totals, the landfalls, the warned cities, the worst-hit city and
// the areas that took damage (most deaths first).
nlohmann::ordered_json DamageReport(scenes::GameScene& scene, std::int64_t reports) {
    const auto& stats = scene.GameStatManager();
    nlohmann::ordered_json out;
    out["deaths"] = stats.PopulationKilled.Load();
    out["flood"] = stats.FloodDamage.Load();
    out["structure"] = stats.StructureDamage.Load();
    out["prepared"] = stats.Prepared.Load();
    out["evacuated"] = stats.Evacuated.Load();
    out["landfallCountries"] = stats.LandfallCountries();
    out["landfallProvinces"] = stats.LandfallProvinces();
    out["warnedCitiesAtEnd"] = scene.CityWarnWorker().WarnedCities().size();
    out["reports"] = reports;

    const damage::PlayerCity* worst = nullptr;
    // Pairs compare by their first part first: deaths decide, and damage matters only between
    // cities with equal deaths.
    const auto harm = [](const damage::PlayerCity& c) {
        return std::pair(c.PopulationKilled.Load(), c.StructuralDamage + c.TotalFloodDamage);
    };
    std::vector<const damage::PlayerArea*> hit;
    for (const auto& area : scene.MapManager().Areas()) {
        if (area->AreaDamageTotal().HasDamage()) hit.push_back(area.get());
        for (const damage::PlayerCity* city : area->Cities()) {
            // Cities without damage are passed over, so a storm that harmed none leaves worst null
            // and the report says null.
            if (city->StructuralDamage + city->TotalFloodDamage <= 0.0f) continue;
            // The strict comparison keeps the first city found when two are equal.
            if (worst == nullptr || harm(*city) > harm(*worst)) worst = city;
        }
    }
    if (worst != nullptr) {
        out["worstHitCity"] = {
            {"name", worst->Name()},
            {"area", worst->Area().Name()},
            {"deaths", static_cast<std::int64_t>(worst->PopulationKilled.Load())},
            {"structure", static_cast<std::int64_t>(worst->StructuralDamage.Load())},
            {"flood", static_cast<std::int64_t>(worst->TotalFloodDamage.Load())}};
    } else {
        out["worstHitCity"] = nullptr;
    }
    // The stable sort leaves areas with equal deaths in map order, so equal runs give equal
    // reports.
    std::stable_sort(hit.begin(), hit.end(), [](const auto* a, const auto* b) {
        return a->AreaDamageTotal().PopulationKilled > b->AreaDamageTotal().PopulationKilled;
    });
    nlohmann::ordered_json areas = nlohmann::ordered_json::array();
    for (const damage::PlayerArea* area : hit) {
        const damage::AreaDamage& t = area->AreaDamageTotal();
        areas.push_back({{"name", area->Name()},
                         {"deaths", t.PopulationKilled.Load()},
                         {"structure", t.StructureDamage.Load()},
                         {"flood", t.FloodDamage.Load()},
                         {"prepared", t.Prepared.Load()},
                         {"evacuated", t.Evacuated.Load()}});
    }
    out["areas"] = std::move(areas);
    const damage::PlayerArea* under = scene.HurricaneManager().CurrentArea;
    out["areaUnderStorm"] = under ? under->Name() : std::string();
    return out;
}

// The places the storm has been over, each with the highest category it had
// there: the run's own record, kept apart from the quest tracker's.
struct PlacesCrossed {
    std::map<std::int32_t, std::int32_t> areas;
    std::map<std::string, std::int32_t> countries;
    std::map<std::string, std::int32_t> provinces;

    // Files the storm's present place under its area, country and province. Over no area it
    // records nothing. Calling it twice for one tick does no harm, since Keep stores a maximum.
    void Observe(scenes::GameScene& scene) {
        const auto& storm = scene.HurricaneManager();
        const damage::PlayerArea* area = storm.CurrentArea.Load();
        if (area == nullptr) return;
        const std::int32_t category = storm.category.Load();
        const auto p = storm.position.Load();
        Keep(areas, area->Id(), category);
        Keep(countries, area->Country(), category);
        Keep(provinces, scene.MapManager().GetProvinceByWorldPosition(p.x, p.y), category);
    }
    // Categories 1, 3 and 2 at the same place leave 3, whatever the order of the visits.
    template <typename Key>
    static void Keep(std::map<Key, std::int32_t>& places, const Key& key, std::int32_t category) {
        auto [it, added] = places.try_emplace(key, category);
        if (!added) it->second = std::max(it->second, category);
    }
    // Counts places, not visits: a place kept at 3 counts for category 2 or 3 but not for 4.
    template <typename Key>
    static std::int64_t AtLeast(const std::map<Key, std::int32_t>& places, std::int32_t category) {
        return std::count_if(places.begin(), places.end(),
                             [category](const auto& place) { return place.second >= category; });
    }
};

// Damage, deaths and people of the areas, summed.
nlohmann::ordered_json Sum(const std::vector<const damage::PlayerArea*>& areas) {
    // An empty list gives zeros, which is what GoalTotals reports for a name that matches no area
    // or no country.
    std::int64_t deaths = 0, flood = 0, structure = 0, prepared = 0, evacuated = 0;
    for (const damage::PlayerArea* area : areas) {
        const damage::AreaDamage& t = area->AreaDamageTotal();
        deaths += t.PopulationKilled.Load();
        flood += t.FloodDamage.Load();
        structure += t.StructureDamage.Load();
        prepared += t.Prepared.Load();
        evacuated += t.Evacuated.Load();
    }
    return {{"deaths", deaths},
            {"flood", flood},
            {"structure", structure},
            {"prepared", prepared},
            {"evacuated", evacuated}};
}

// What the run itself knows at the moment a goal is reached, read from the
// storm, the game's totals and the areas (not from the quest tracker), so that
// a content check can see whether the goal was really met: the storm's
// category and place, the game's totals and landfalls, the clouds drained, the
// totals of the area and of the country the goal names, and the places
// crossed at the goal's category.
nlohmann::ordered_json GoalTotals(scenes::GameScene& scene, const progression::Goal& goal,
                                  std::int64_t cloudsDrained, const PlacesCrossed& crossed) {
    const auto& storm = scene.HurricaneManager();
    const auto& stats = scene.GameStatManager();
    const damage::PlayerArea* under = storm.CurrentArea.Load();
    nlohmann::ordered_json t;
    t["category"] = storm.category.Load();
    t["tropicalStormCategory"] = storm.tropicalStormCategory.Load();
    t["area"] = under ? under->Name() : std::string();
    t["country"] = under ? under->Country() : std::string();
    t["deaths"] = stats.PopulationKilled.Load();
    t["flood"] = stats.FloodDamage.Load();
    t["structure"] = stats.StructureDamage.Load();
    t["prepared"] = stats.Prepared.Load();
    t["evacuated"] = stats.Evacuated.Load();
    t["landfallCountries"] = stats.LandfallCountries().size();
    t["landfallProvinces"] = stats.LandfallProvinces().size();
    t["cloudsDrained"] = cloudsDrained;
    // The text may name an area or a country, so both are tried and summed apart. For a goal
    // without text the two fields are left out.
    if (!goal.textValue.empty()) {
        std::vector<const damage::PlayerArea*> area, country;
        for (const auto& a : scene.MapManager().Areas()) {
            if (a->Name() == goal.textValue) area.push_back(a.get());
            if (a->Country() == goal.textValue) country.push_back(a.get());
        }
        t["inArea"] = Sum(area);
        t["inCountry"] = Sum(country);
    }
    // The goal's value is used as the lowest category that counts, whatever the type of the goal.
    t["placesHit"] = {{"areas", PlacesCrossed::AtLeast(crossed.areas, goal.value)},
                      {"countries", PlacesCrossed::AtLeast(crossed.countries, goal.value)},
                      {"provinces", PlacesCrossed::AtLeast(crossed.provinces, goal.value)}};
    return t;
}

bool ParseNumber(std::string_view text, float& value) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use, so the end is checked to refuse 12x.
    // It also accepts inf and nan, which isfinite turns away.
    return ec == std::errc() && ptr == end && !text.empty() && std::isfinite(value);
}

}  // namespace

// Reads three plain numbers such as -72,27,290. Spaces and plus signs are refused, because
// from_chars skips neither.
platform::Result<HeadlessOptions::Start> ParseStart(std::string_view text) {
    float values[3] = {};
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The first two fields end at a comma and the third runs to the end of the text. With
        // 1,2,3,4 the third field is 3,4, which is no number, so the text is refused.
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        // The missing comma is tested first, so the substring is taken only between known
        // positions.
        if (comma == std::string_view::npos ||
            !ParseNumber(text.substr(start, comma - start), values[i])) {
            return platform::Fail("expected LON,LAT,HEADING in degrees, got '" + std::string(text) +
                                  "'");
        }
        start = comma + 1;
    }
    if (start <= text.size()) {
        return platform::Fail("expected three numbers LON,LAT,HEADING, got '" + std::string(text) +
                              "'");
    }
    // The limits themselves are allowed, so heading 360 is accepted as well as 0.
    if (values[0] < -180.0f || values[0] > 180.0f || values[1] < -90.0f || values[1] > 90.0f ||
        values[2] < 0.0f || values[2] > 360.0f) {
        return platform::Fail(
            "longitude -180 to 180, latitude -90 to 90 and heading 0 to 360 expected, got '" +
            std::string(text) + "'");
    }
    return HeadlessOptions::Start{values[0], values[1], values[2]};
}

nlohmann::ordered_json RunHeadless(const HeadlessOptions& given) {
    // A copy, because a recording replaces some of the options below.
    HeadlessOptions options = given;
    std::optional<replay::Replay> recording;
    const platform::Resources resources = platform::Resources::Locate();
    if (!given.replayFile.empty()) {
        auto read = replay::ReplayReader::ReadFile(given.replayFile);
        if (!read) throw ReplayRefused(read.Error());
        recording = std::move(read).Value();
        const auto& header = recording->header;
        // The recording is held against the data version of the resources in use, and a refusal
        // ends the run before anything is built.
        const auto scenario =
            replay::ReplayReader::PlayableScenario(header, replay::DataVersion::Of(resources));
        if (!scenario) throw ReplayRefused(given.replayFile.string() + ": " + scenario.Error());
        if (header.threadedWorkers) {
            std::cerr << "galewright-sim: " << given.replayFile.string()
                      << ": recorded with the workers on threads, so it need not replay exactly\n";
        }
        // Scenario, quest and skills come from the recording whatever the caller asked for.
        // Campaign skills are switched off, as they would otherwise replace the recorded ones
        // further down.
        options.scenario = scenario.Value();
        options.quest = header.quest;
        options.skills = header.skills;
        options.campaignSkills = false;
    }
    platform::Log log;
    log.SetEchoToStderr(options.verbose);
    // Moves only when the loop advances it, so a run does not depend on the speed of the machine.
    platform::ManualClock clock;
    platform::NullDevice device;

    // Clears what an earlier run in this process left behind; the scenario and the quest are set
    // after it, or they would be lost again.
    core::PlayerGameData::ResetForNewRun();
    core::PlayerGameData::GameScenario = options.scenario;

    // Left empty, it means the skills of the saved progress, which the report then reads from the
    // data manager.
    std::optional<std::vector<std::string>> skills = options.skills;
    if (options.campaignSkills) skills = CampaignSkillsFor(resources, options);
    // A replay restores the generator's recorded state instead of using the seed. The log, clock,
    // device and recording are declared before the app, so they outlive it.
    scenes::AppServices app(
        {log, clock, device, resources, platform::DataFolder(options.dataFolder),
         recording ? platform::Random::Restore(recording->header.random)
                   : platform::Random(options.seed),
         true, true, skills, options.progressFile, nullptr, false, !recording && !options.start,
         options.recordFile, recording ? &*recording : nullptr});
    // Checks the names given by the caller or the recording against the app's catalogue, which is
    // why it waits for the app. Skills worked out for the campaign come from the catalogue
    // already.
    for (const std::string& name : options.skills.value_or(std::vector<std::string>{})) {
        if (!app.SkillsManager().Catalogue().Find(name)) {
            throw HeadlessOptionError("unknown skill '" + name +
                                      "' for --skills (expected the asset name of a skill, the "
                                      "file name under Skills/ without .json)");
        }
    }
    progression::PlayerDataManager& progress = app.PlayerDataManager();
    // The game shows these in a dialog; here the player reads them on stderr.
    progress.SetNoticeHandler([](const progression::SaveNotice& notice) {
        std::cerr << "galewright-sim: " << notice.title << ": " << notice.message << '\n';
    });
    if (options.quest) {
        // Chosen before the scene loads, as the menu does: the spawn and the
        // strength ceiling come from it.
        core::PlayerGameData::CurrentQuest = FindQuest(app, options.scenario, *options.quest);
    }

    std::int64_t cloudsDrained = 0;
    std::optional<std::int64_t> diedAtTick;
    scenes::SceneDirector director(app);
    // The load is requested and applied straight away, so the scene exists before the signals are
    // subscribed and the first frame runs.
    director.LoadSceneAsync(core::kGameSceneName);
    director.ApplyPendingLoad();
    // The cast throws std::bad_cast if the current scene is not a game scene.
    auto& scene = dynamic_cast<scenes::GameScene&>(*director.Current());
    core::GameManager& game = scene.GameManager();
    auto drained = app.Signals().Subscribe<signals::CloudDrainedSignal>([&] { ++cloudsDrained; });
    // Remembers the tick of the failure, which later decides between failed and open in the
    // quest's outcome.
    auto died = app.Signals().Subscribe<signals::QuestFailedSignal>(
        [&] { diedAtTick = game.SimulationTicks(); });
    // Records a completed quest and pays its points, as the completion panel
    // does in the game.
    auto completed = app.Signals().Subscribe<signals::QuestCompleteSignal>(
        [&](const signals::QuestCompleteSignal& signal) {
            if (signal.Quest) progress.CompleteQuest(*signal.Quest);
        });

    std::int64_t damageReports = 0;
    auto reported = app.Signals().Subscribe<signals::AreaDamageSignal>([&] { ++damageReports; });
    // Needs the loaded scene, whose spawn point supplies the speed, and comes before the track's
    // first point so that the track begins at the chosen place.
    if (options.start) PlaceStorm(scene, *options.start);

    // The story's rows go out as they are taken, so a long game's file keeps
    // one a second however the scene's own series thins itself.
    std::ofstream series;
    // No sample has a negative tick, so the closing check writes the last sample even if the sink
    // never ran.
    std::int64_t lastSeriesTick = -1;
    if (!options.seriesFile.empty()) {
        series.open(options.seriesFile, std::ios::trunc);
        if (!series) throw std::runtime_error("cannot write " + options.seriesFile.string());
        series << SeriesCsv::Header();
        // Notes the tick of each row written, so the end of the run can tell whether the scene's
        // last sample is already in the file.
        scene.StormSeries().SetSecondSink([&](const damage::StormSample& sample) {
            series << SeriesCsv::Row(sample);
            lastSeriesTick = sample.tick;
        });
    }

    const hurricane::HurricaneManager& storm = scene.HurricaneManager();
    nlohmann::ordered_json track = nlohmann::ordered_json::array();
    track.push_back(TrackPoint(0, storm));
    ScriptedSteering steering(options.steer, scene);
    // Built only on request, since its constructor reads the whole map and loads the layout.
    std::optional<BotSteering> bot;
    if (options.bot) bot.emplace(scene, resources);
    std::optional<std::int64_t> completedAtTick;
    // A second subscription to the same signal: the one above records the quest in the progress,
    // this one keeps the tick for the report.
    auto questDone = app.Signals().Subscribe<signals::QuestCompleteSignal>(
        [&] { completedAtTick = game.SimulationTicks(); });
    // The areas the storm passed over, in order, each new one when it enters.
    nlohmann::ordered_json areasCrossed = nlohmann::ordered_json::array();
    const damage::PlayerArea* lastArea = nullptr;
    // Each goal's tick and the run's totals when it was reached; the tracker
    // tests goals after the storm's step, so this tick's place counts too.
    PlacesCrossed crossed;
    // Keyed by the goal's address, by which the report looks its goals up again; a repeated signal
    // for a goal replaces its entry.
    std::map<const progression::Goal*, std::pair<std::int64_t, nlohmann::ordered_json>> reached;
    auto goalDone = app.Signals().Subscribe<signals::GoalCompleteSignal>(
        [&](const signals::GoalCompleteSignal& signal) {
            if (signal.Goal == nullptr) return;
            crossed.Observe(scene);
            // The totals are taken inside the handler because the storm moves on and the numbers
            // grow afterwards.
            reached[signal.Goal] = {game.SimulationTicks(),
                                    GoalTotals(scene, *signal.Goal, cloudsDrained, crossed)};
        });

    // One rendered frame of 1/30 s per step: at normal speed that is one
    // simulation tick, so the count is exact; the run ends early if the game
    // stops (game over) or leaves the scene.
    constexpr std::int64_t kTrackEvery = 250;
    // Counted apart from the ticks, since a frame need not equal one tick at other speeds.
    std::int64_t frames = 0;
    replay::ReplayPlayer* player = scene.ReplayPlayer();
    // An optional hook for the caller, run after everything is set up and before any input or
    // frame.
    if (options.beforeFirstTick) options.beforeFirstTick();
    // A replay runs until its player has finished, without regard to options.ticks. Any other run
    // stops at the tick limit or when the game is no longer playing.
    while (player ? !player->Finished()
                  : game.SimulationTicks() < options.ticks && game.Playing()) {
        // A replay's inputs come from its recording, in the scene's frame.
        if (bot && !player) {
            // With both a bot and a script given, the bot steers and the script is ignored.
            bot->Before();
        } else if (!player) {
            steering.Before(game.SimulationTicks());
        }
        // The clock moves before the frame, so the frame finds its share of time already passed.
        clock.Advance();
        director.Frame();
        ++frames;
        if (director.Current() != &scene) break;
        crossed.Observe(scene);
        const damage::PlayerArea* area = storm.CurrentArea.Load();
        // Over open sea area is null and becomes lastArea, so leaving an area and coming back adds
        // a second entry, while staying in it adds none.
        if (area && area != lastArea) {
            areasCrossed.push_back({game.SimulationTicks(), area->Name(), area->Country()});
        }
        lastArea = area;
        if (game.SimulationTicks() % kTrackEvery == 0) {
            track.push_back(TrackPoint(game.SimulationTicks(), storm));
        }
    }
    // Adds the end point unless the loop has just stored it: 1000 ticks end with the point at
    // 1000, and 1010 ticks get one more at 1010.
    if (game.SimulationTicks() % kTrackEvery != 0) {
        track.push_back(TrackPoint(game.SimulationTicks(), storm));
    }
    if (series.is_open()) {
        // The sink refers to series and lastSeriesTick, which are destroyed before the scene, so
        // it is taken off here.
        scene.StormSeries().SetSecondSink(nullptr);
        // The last tick between two whole seconds ends the file, so its last
        // row holds the game's totals.
        const auto& samples = scene.StormSeries().Samples();
        // Compared by tick, so a last sample that already went out through the sink is not written
        // twice.
        if (!samples.empty() && samples.back().tick != lastSeriesTick) {
            series << SeriesCsv::Row(samples.back());
        }
        // Stream errors stick, so one check after the flush also finds a row that failed to be
        // written earlier, as on a full disk.
        series.flush();
        if (!series) throw std::runtime_error("cannot write " + options.seriesFile.string());
    }

    nlohmann::ordered_json out;
    out["ticks"] = game.SimulationTicks();
    out["frames"] = frames;
    // Null for a replay, whose random numbers did not start from this seed.
    out["seed"] = recording ? nlohmann::ordered_json() : nlohmann::ordered_json(options.seed);
    out["scenario"] = std::string(core::ToString(options.scenario));
    out["playing"] = game.Playing();
    out["fastForward"] = game.FastForward();
    out["simulatedSeconds"] =
        static_cast<double>(game.SimulationTicks()) * static_cast<double>(core::Consts::timeStep);
    // The manual clock's time, which counts frames and not the real time the run took.
    out["wallClockSeconds"] = clock.Time();

    const auto& mapManager = scene.MapManager();
    std::size_t cities = 0;
    for (const auto& area : mapManager.Areas()) cities += area->Cities().size();
    nlohmann::ordered_json map;
    map["areas"] = mapManager.Areas().size();
    map["cities"] = cities;
    map["earthTexture"] = scene.WorldMap().EarthTexturePath();
    out["map"] = std::move(map);
    // Skills set for the run are reported as given; otherwise the list comes from the saved
    // progress.
    if (skills) {
        out["skills"] = *skills;
    } else {
        // The saved ones: bought, then those the completed quests gave.
        std::vector<std::string> owned(progress.PurchasedSkills().begin(),
                                       progress.PurchasedSkills().end());
        for (std::string& name : progress.GrantedSkills()) owned.push_back(std::move(name));
        out["skills"] = owned;
    }
    const core::PlayedScenario& played = scene.Played();
    out["quest"] = QuestJson(played.quest);
    // Free play has no outcome, so the result is added only for a quest that is really played. The
    // balance report reads its outcome and tick from here.
    if (const auto& quest = played.quest; quest && !played.FreePlay()) {
        nlohmann::ordered_json result;
        // Completion is tested first, so a storm that dies after completing its quest still counts
        // as completed, with the tick of the completion.
        result["outcome"] = completedAtTick ? "completed" : diedAtTick ? "failed" : "open";
        result["tick"] = completedAtTick ? nlohmann::ordered_json(*completedAtTick)
                         : diedAtTick    ? nlohmann::ordered_json(*diedAtTick)
                                         : nlohmann::ordered_json();
        nlohmann::ordered_json goals = nlohmann::ordered_json::array();
        for (const auto& row : scene.HeadlessPorts()->GoalRows().Rows()) {
            if (!row.goal) continue;
            // A goal for which no signal came has no entry and gets null for its tick and totals.
            const auto done = reached.find(row.goal);
            const bool known = done != reached.end();
            goals.push_back({{"name", row.goal->name},
                             {"type", std::string(progression::ToString(row.goal->type))},
                             {"completed", row.goal->completed},
                             {"value", row.goal->value},
                             {"value2", row.goal->value2},
                             {"textValue", row.goal->textValue},
                             {"tick", known ? nlohmann::ordered_json(done->second.first)
                                            : nlohmann::ordered_json()},
                             {"totals", known ? done->second.second : nlohmann::ordered_json()}});
        }
        result["goals"] = std::move(goals);
        out["quest"]["result"] = std::move(result);
    }

    // Where the storm started: the quest's historical point when it has one.
    const auto* spawn = scene.SpawnManager().StartFor(hurricane::CurrentQuestRules(played));
    const auto position = storm.position.Load();
    const auto velocity = storm.velocity.Load();
    nlohmann::ordered_json s;
    s["spawn"] = spawn ? spawn->Name() : "";
    s["position"] = {position.x, position.y};
    s["velocity"] = {velocity.x, velocity.y};
    s["heading"] = scene.TurningManager().TurningDirection.Load();
    s["turnBudget"] = scene.TurningManager().TurnAmountRemaining;
    s["strength"] = storm.strength.Load();
    s["category"] = storm.category.Load();
    s["tropicalStormCategory"] = storm.tropicalStormCategory.Load();
    s["status"] = storm.stormStatus;
    s["windSpeed"] = storm.windSpeed.Load();
    s["totalWindSpeed"] = storm.TotalWindSpeed();
    s["overWarmWater"] = storm.WaterTemp() > 0.0f;
    s["dead"] = storm.Dead();
    s["diedAtTick"] = diedAtTick ? nlohmann::ordered_json(*diedAtTick) : nlohmann::ordered_json();
    s["track"] = std::move(track);
    s["areasCrossed"] = std::move(areasCrossed);
    out["storm"] = std::move(s);

    std::size_t cloudsAlive = 0;
    for (const auto& spawner : scene.CloudSpawns()) cloudsAlive += spawner->Clouds().size();
    out["cloudsAlive"] = cloudsAlive;
    out["cloudsDrained"] = cloudsDrained;
    out["damage"] = DamageReport(scene, damageReports);

    // The runner always writes the progress back, so the file holds the
    // record even when the game changed nothing.
    if (!options.progressFile.empty()) progress.Save();
    // Read after the save above, so the report describes the progress as it stands at the very
    // end.
    nlohmann::ordered_json saved;
    saved["skillPoints"] = progress.SkillPoints();
    saved["completedQuests"] = progress.SaveData().CompletedQuests;
    saved["purchasedSkills"] = progress.SaveData().PurchasedSkills;
    saved["notices"] = progress.Notices().size();
    out["progress"] = std::move(saved);
    if (recording) {
        const nlohmann::ordered_json replayed = scene.ReplayTotals();
        // Null when the recording holds no end totals; matched and recordedTotals are then null
        // too, so null means not comparable, as opposed to false.
        const nlohmann::ordered_json* recorded = recording->EndTotals();
        nlohmann::ordered_json r;
        r["file"] = given.replayFile.string();
        r["ticksRecorded"] = player->TicksRecorded();
        r["complete"] = recording->complete;
        // Kept beside the totals because a replay can stray on the way and still end on equal
        // numbers; matched needs both no divergence and equal totals.
        r["diverged"] = player->Diverged();
        r["cutAtByte"] = recording->cutAtByte ? nlohmann::ordered_json(*recording->cutAtByte)
                                              : nlohmann::ordered_json();
        // Without its end there is nothing to hold the replay to.
        r["matched"] = recorded
                           ? nlohmann::ordered_json(!player->Diverged() && *recorded == replayed)
                           : nlohmann::ordered_json();
        r["recordedTotals"] = recorded ? *recorded : nlohmann::ordered_json();
        r["replayedTotals"] = replayed;
        out["replay"] = std::move(r);
    }
    return out;
}

}  // namespace galewright::sim
