#include "progression/QuestLibrary.h"

#include <algorithm>

#include "platform/JsonFields.h"
#include "platform/Resources.h"

namespace galewright::progression {

namespace {

std::optional<QuestType> ParseQuestType(std::string_view name) {
    if (name == "Goals") return QuestType::Goals;
    if (name == "Freeplay") return QuestType::Freeplay;
    return std::nullopt;
}

std::string Stem(std::string_view resourcePath) {
    const auto slash = resourcePath.rfind('/');
    return std::string(slash == std::string_view::npos ? resourcePath
                                                       : resourcePath.substr(slash + 1));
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
    if (!json) fields.ThrowIfProblems();
    auto quest = std::make_shared<Quest>();
    quest->assetName = std::move(assetName);
    const std::string root;
    if (!json->is_object()) {
        fields.Problem(
            root, "expected a quest object, found " + std::string(platform::JsonTypeName(*json)));
        fields.ThrowIfProblems();
    }
    quest->id = fields.RequireInt(*json, root, "id").value_or(0);
    if (json->contains("id") && quest->id <= 0 && fields.Ok()) {
        fields.Problem("/id", "expected a positive quest id, found " + std::to_string(quest->id));
    }
    const std::string typeName = fields.OptionalString(*json, root, "type", "Goals");
    if (const auto type = ParseQuestType(typeName)) {
        quest->type = *type;
    } else {
        fields.Problem("/type", "expected \"Goals\" or \"Freeplay\", found \"" + typeName + "\"");
    }
    quest->maxstrength = fields.RequireInt(*json, root, "maxstrength").value_or(0);
    if (json->contains("maxstrength") && quest->maxstrength <= 0) {
        fields.Problem("/maxstrength", "expected a maximum strength above 0");
    }
    quest->questName = fields.RequireString(*json, root, "questName").value_or("");
    quest->skillPoints = fields.RequireInt(*json, root, "skillPoints").value_or(0);
    if (quest->skillPoints < 0) fields.Problem("/skillPoints", "expected 0 or more points");
    quest->historicalSpawn = fields.OptionalBool(*json, root, "historicalSpawn", false);
    if (json->contains("rewardSkills")) {
        if (const nlohmann::json* skills = fields.RequireArray(*json, root, "rewardSkills")) {
            for (std::size_t i = 0; i < skills->size(); ++i) {
                const nlohmann::json& name = (*skills)[i];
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

    if (const nlohmann::json* goals = fields.RequireArray(*json, root, "goals")) {
        for (std::size_t i = 0; i < goals->size(); ++i) {
            const std::string at = "/goals/" + std::to_string(i);
            const nlohmann::json& g = (*goals)[i];
            Goal goal;
            goal.name = fields.RequireString(g, at, "name").value_or("");
            const auto typeText = fields.RequireString(g, at, "type");
            if (typeText) {
                if (const auto type = ParseGoalType(*typeText)) {
                    goal.type = *type;
                } else {
                    fields.Problem(at + "/type", "unknown goal type \"" + *typeText + "\"");
                }
            }
            goal.value = fields.OptionalInt(g, at, "value", 0);
            goal.value2 = fields.OptionalInt(g, at, "value2", 0);
            goal.textValue = fields.OptionalString(g, at, "textValue");
            if (typeText && ParseGoalType(*typeText) && NeedsPlace(goal.type) &&
                goal.textValue.empty()) {
                fields.Problem(at + "/textValue",
                               "a " + *typeText + " goal needs the name of a place");
            }
            for (const Goal& other : quest->goals) {
                if (!goal.name.empty() && other.name == goal.name) {
                    fields.Problem(at + "/name", "another goal of this quest is already named \"" +
                                                     goal.name + "\"");
                }
            }
            quest->goals.push_back(std::move(goal));
        }
    }
    fields.ThrowIfProblems();
    return quest;
}

std::vector<std::shared_ptr<Quest>> QuestLibrary::LoadFolder(std::string_view folder) {
    std::vector<std::shared_ptr<Quest>> quests;
    std::vector<std::string> problems;
    for (const std::string& path : _resources.List(folder)) {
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
        for (int category = 1; category <= kRealisticCategories; ++category) {
            auto quests = LoadFolder(RealisticFolder(category));
            all.insert(all.end(), quests.begin(), quests.end());
        }
    } else if (scenario == core::GameScenario::GlobalWarming) {
        all = LoadFolder(GlobalWarmingFolder(1));
    }
    return all;
}

}  // namespace galewright::progression
