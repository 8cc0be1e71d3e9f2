/*
 * Reads quest files into shared Quest objects and refuses broken ones. LoadScenario picks the
 * folders, LoadFolder reads each file in one, and Parse checks a single file, with ReadGoals doing
 * its goals. Problems are collected along the way and thrown together as a DataLoadError, so one
 * run reports many mistakes. Two maps outlive the calls: one returns the same Quest for a path
 * already loaded, the other keeps ids unique across folders. CheckPlaces is a separate step for
 * quests already loaded, because it needs the place names of the scenario's map.
 */
#include "progression/QuestLibrary.h"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"
#include "platform/Resources.h"

namespace galewright::progression {

namespace {

using Json = nlohmann::json;

// Ids stay small enough that the browser's page arithmetic on them cannot
// overflow.
constexpr std::int32_t kHighestQuestId = 1'000'000;
// The storm's category table ends at strength 12: above it a storm has no
// category and no wind.
constexpr std::int32_t kHighestCeiling = 12;
// The highest hurricane category and tropical-storm category the table has.
constexpr std::int32_t kHighestCategory = 10;
constexpr std::int32_t kHighestTropicalCategory = 2;
// More than the whole campaign pays; keeps the player's total far from overflow.
constexpr std::int32_t kMostSkillPoints = 1000;
constexpr std::int32_t kMostInt = std::numeric_limits<std::int32_t>::max();

// The keys Parse reads. A new quest field must be listed here as well, or files that use it are
// rejected.
constexpr std::array<std::string_view, 8> kQuestKeys{
    "id",          "type",         "questName",       "maxstrength",
    "skillPoints", "rewardSkills", "historicalSpawn", "goals"};

// Matches the exact spelling, including case; an empty result lets Parse report the text it found.
std::optional<QuestType> ParseQuestType(std::string_view name) {
    if (name == "Goals") return QuestType::Goals;
    if (name == "Freeplay") return QuestType::Freeplay;
    return std::nullopt;
}

// The part after the last slash, or the whole path when there is none:
// "Quests/Realistic/Cat1/Storm" gives "Storm".
std::string Stem(std::string_view resourcePath) {
    const auto slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath
                                                       : resourcePath.substr(slash + 1));
}

// The keys a goal of the type reads; any other is a mistake, such as a
// place given to a goal that measures the whole map.
std::vector<std::string_view> GoalKeys(std::optional<GoalType> type) {
    // With an unknown type every optional key is accepted, so a misspelled type is reported once
    // and not again for each key that belongs to the intended type.
    std::vector<std::string_view> keys{"name", "type"};
    if (!type || HasValue(*type)) keys.emplace_back("value");
    if (!type || HasValue2(*type)) keys.emplace_back("value2");
    if (!type || NeedsPlace(*type)) keys.emplace_back("textValue");
    return keys;
}

// The highest value the type's threshold can be reached with.
std::int32_t HighestValue(GoalType type) {
    // The category limit fits the highest ceiling: category 10 needs a ceiling of 10 + 2 = 12,
    // which is kHighestCeiling.
    if (type == GoalType::TropicalCategory) return kHighestTropicalCategory;
    return AsksForCategory(type) ? kHighestCategory : kMostInt;
}

// The lowest maxstrength with which the goal can be reached. A storm's
// strength stays below its ceiling, and category c begins at strength c + 1
// (a tropical storm at 1), so category c needs a ceiling of c + 2.
std::int32_t CeilingNeeded(const Goal& goal) {
    // Tropical category 2 needs a ceiling of 2, and lower values need 1. Below, category 3 needs 3
    // + 2 = 5, while category 0 falls through to 1, the lowest ceiling a file may give.
    if (goal.type == GoalType::TropicalCategory) {
        return goal.value >= kHighestTropicalCategory ? 2 : 1;
    }
    if (AsksForCategory(goal.type) && goal.value >= 1) return goal.value + 2;
    return 1;
}

// Appends the goals to the quest and reports mistakes through fields. A goal with a bad value is
// still appended, which does no harm because Parse throws before handing the quest out.
// ceilingKnown is false when maxstrength itself was bad; comparing goals with its fallback of 0
// would only add misleading problems.
void ReadGoals(platform::JsonFields& fields, const Json& goals, Quest& quest, bool ceilingKnown) {
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const std::string at = "/goals/" + std::to_string(i);
        const Json& g = goals[i];
        if (!g.is_object()) {
            fields.Problem(
                at, "expected a goal object, found " + std::string(platform::JsonTypeName(g)));
            continue;
        }
        Goal goal;
        goal.name = fields.RequireString(g, at, "name").value_or("");
        const auto typeText = fields.RequireString(g, at, "type");
        std::optional<GoalType> type;
        if (typeText) {
            type = ParseGoalType(*typeText);
            if (!type) fields.Problem(at + "/type", "unknown goal type \"" + *typeText + "\"");
        }
        fields.RejectUnknown(g, at, GoalKeys(type));
        if (!type) continue;
        goal.type = *type;
        // Stays true for types that take no value. It turns false when a required value is missing
        // or invalid, so that the fallback 0 is not judged against the ceiling.
        bool valueKnown = true;
        if (HasValue(goal.type)) {
            const auto value = fields.RequireInt(g, at, "value", 0, HighestValue(goal.type));
            valueKnown = value.has_value();
            goal.value = value.value_or(0);
        }
        if (HasValue2(goal.type)) {
            goal.value2 = fields.RequireInt(g, at, "value2", 0, kMostInt).value_or(0);
        }
        if (NeedsPlace(goal.type)) {
            goal.textValue = fields.RequireString(g, at, "textValue").value_or("");
            if (g.contains("textValue") && goal.textValue.empty()) {
                fields.Problem(at + "/textValue",
                               "a " + *typeText + " goal needs the name of a place");
            }
        }
        const std::int32_t needed = CeilingNeeded(goal);
        // A category 3 goal in a quest with maxstrength 4 needs 5, so the problem is filed under
        // /maxstrength and names the goal that asks for more.
        if (ceilingKnown && valueKnown && quest.maxstrength < needed) {
            const std::string what = goal.type == GoalType::TropicalCategory
                                         ? std::string("a tropical storm")
                                         : fmt::format("category {}", goal.value);
            fields.Problem("/maxstrength",
                           fmt::format("expected at least {}, which {} ({}) needs, found {}",
                                       needed, at, what, quest.maxstrength));
        }
        // Runs before the goal is appended, so it is compared with earlier goals and not with
        // itself.
        for (const Goal& other : quest.goals) {
            if (!goal.name.empty() && other.name == goal.name) {
                fields.Problem(at + "/name",
                               "another goal of this quest is already named \"" + goal.name + "\"");
            }
        }
        quest.goals.push_back(std::move(goal));
    }
}

}  // namespace

std::string QuestLibrary::RealisticFolder(int category) {
    return "Quests/Realistic/Cat" + std::to_string(category);
}

std::string QuestLibrary::GlobalWarmingFolder(int page) {
    return "Quests/GlobalWarming/Page" + std::to_string(page);
}

std::shared_ptr<Quest> QuestLibrary::Parse(std::string_view text, const std::string& file,
                                           std::string assetName) {
    platform::JsonFields fields(file);
    const auto json = fields.Parse(text);
    // The code below dereferences json, so this relies on fields.Parse having recorded a problem
    // whenever it returns nothing.
    if (!json) fields.ThrowIfProblems();
    auto quest = std::make_shared<Quest>();
    quest->assetName = std::move(assetName);
    const std::string root;
    if (!json->is_object()) {
        fields.Problem(
            root, "expected a quest object, found " + std::string(platform::JsonTypeName(*json)));
        fields.ThrowIfProblems();
    }
    fields.RejectUnknown(*json, root, kQuestKeys);
    // Ids start at 1, which leaves 0 free: PlayerDataManager's completion event holds 0 until a
    // quest is completed.
    quest->id = fields.RequireInt(*json, root, "id", 1, kHighestQuestId).value_or(0);
    const std::string typeName = fields.OptionalString(*json, root, "type", "Goals");
    if (const auto type = ParseQuestType(typeName)) {
        quest->type = *type;
    } else {
        fields.Problem("/type", "expected \"Goals\" or \"Freeplay\", found \"" + typeName + "\"");
    }
    const auto ceiling = fields.RequireInt(*json, root, "maxstrength", 1, kHighestCeiling);
    quest->maxstrength = ceiling.value_or(0);
    quest->questName = fields.RequireString(*json, root, "questName").value_or("");
    quest->skillPoints =
        fields.RequireInt(*json, root, "skillPoints", 0, kMostSkillPoints).value_or(0);
    quest->historicalSpawn = fields.OptionalBool(*json, root, "historicalSpawn", false);
    // The key is optional, so RequireArray is asked only when it is there. Names are checked for
    // being non-empty and unlisted so far; whether such a skill exists is not checked here.
    if (json->contains("rewardSkills")) {
        if (const Json* skills = fields.RequireArray(*json, root, "rewardSkills")) {
            for (std::size_t i = 0; i < skills->size(); ++i) {
                const Json& name = (*skills)[i];
                const std::string at = "/rewardSkills/" + std::to_string(i);
                if (!name.is_string() || name.get<std::string>().empty()) {
                    fields.Problem(at, "expected the asset name of a skill");
                } else if (std::find(quest->rewardSkills.begin(), quest->rewardSkills.end(),
                                     name.get<std::string>()) != quest->rewardSkills.end()) {
                    fields.Problem(at, "\"" + name.get<std::string>() + "\" is listed twice");
                } else {
                    quest->rewardSkills.push_back(name.get<std::string>());
                }
            }
        }
    }
    if (const Json* goals = fields.RequireArray(*json, root, "goals")) {
        ReadGoals(fields, *goals, *quest, ceiling.has_value());
    }
    // Past this point the quest had no problems, so callers never receive one holding fallback
    // values.
    fields.ThrowIfProblems();
    return quest;
}

void QuestLibrary::CheckPlaces(std::span<const std::shared_ptr<Quest>> quests,
                               const Places& places) const {
    std::vector<std::string> problems;
    for (const auto& quest : quests) {
        std::string file = quest->assetName + ".json";
        // The map leads from path to quest, so finding a quest's file takes a scan by pointer. A
        // quest that is not in the map keeps the shorter name made from its asset name.
        for (const auto& [path, loaded] : _byResourcePath) {
            if (loaded == quest) file = path + ".json";
        }
        platform::JsonFields fields(file);
        for (std::size_t i = 0; i < quest->goals.size(); ++i) {
            const Goal& goal = quest->goals[i];
            if (!NeedsPlace(goal.type)) continue;
            const bool area = IsAreaGoal(goal.type);
            const auto& names = area ? places.areas : places.countries;
            if (!names.contains(goal.textValue)) {
                fields.Problem("/goals/" + std::to_string(i) + "/textValue",
                               fmt::format("expected the name of {} on the scenario's map, "
                                           "found \"{}\"",
                                           area ? "an area" : "a country", goal.textValue));
            }
        }
        problems.insert(problems.end(), fields.Problems().begin(), fields.Problems().end());
    }
    if (!problems.empty()) throw platform::DataLoadError(problems);
}

std::vector<std::shared_ptr<Quest>> QuestLibrary::LoadFolder(std::string_view folder) {
    std::vector<std::shared_ptr<Quest>> quests;
    std::vector<std::string> problems;
    for (const std::string& path : _resources.List(folder)) {
        // Returning the loaded instance keeps its run-time flags shared by everyone who holds it.
        // Parsing the file again would also fail below, as its id would already be registered to
        // itself.
        if (auto it = _byResourcePath.find(path); it != _byResourcePath.end()) {
            quests.push_back(it->second);
            continue;
        }
        const std::string name = path + ".json";
        const auto text = _resources.LoadText(path);
        if (!text) {
            problems.push_back(name + ": cannot be read");
            continue;
        }
        try {
            auto quest = Parse(*text, name, Stem(path));
            // The id map spans all folders loaded so far: if two files use id 7, the later one is
            // refused and the message names the earlier.
            if (const auto [it, added] = _fileById.try_emplace(quest->id, name); !added) {
                problems.push_back(fmt::format("{}: /id: quest id {} is already used by {}", name,
                                               quest->id, it->second));
                continue;
            }
            // Stored before the push_back below, which moves the pointer away. Quests stored here
            // stay loaded even if another file makes this call throw.
            _byResourcePath.emplace(path, quest);
            quests.push_back(std::move(quest));
        } catch (const platform::DataLoadError& e) {
            problems.insert(problems.end(), e.Problems().begin(), e.Problems().end());
        }
    }
    if (!problems.empty()) throw platform::DataLoadError(problems);
    std::stable_sort(quests.begin(), quests.end(),
                     [](const auto& a, const auto& b) { return a->id < b->id; });
    return quests;
}

std::vector<std::shared_ptr<Quest>> QuestLibrary::LoadScenario(core::GameScenario scenario) {
    std::vector<std::shared_ptr<Quest>> all;
    if (scenario == core::GameScenario::Realistic) {
        // Each folder is sorted by id on its own, so the list runs by category first: id 9 in Cat1
        // comes before id 4 in Cat2. A broken folder throws at once, and later categories are not
        // read.
        for (int category = 1; category <= kRealisticCategories; ++category) {
            auto quests = LoadFolder(RealisticFolder(category));
            all.insert(all.end(), quests.begin(), quests.end());
        }
    } else if (scenario == core::GameScenario::GlobalWarming) {
        all = LoadFolder(GlobalWarmingFolder(1));
    }
    // Still empty for any other scenario, which is not an error.
    return all;
}

}  // namespace galewright::progression
