/*
 * Converts the player's progress to and from its stored JSON record. Reading starts from a default
 * object and fills it property by property, so one bad value costs only itself and adds a message
 * to problems. Names it does not know are set aside, and writing appends them after the known
 * fields, so they survive a read and a save.
 */
#include "progression/PlayerData.h"

#include <algorithm>
#include <limits>

namespace galewright::progression {

namespace {

bool IsInt32(const nlohmann::ordered_json& v) {
    // The type is tested first because get throws on a string or a list. A number written as 3.0
    // is a floating-point value in JSON terms here and is refused too.
    if (!v.is_number_integer()) return false;
    // Read into 64 bits so that the range can be checked before narrowing: 3000000000 is held
    // exactly here and then refused.
    const auto n = v.get<std::int64_t>();
    return n >= std::numeric_limits<std::int32_t>::min() &&
           n <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

nlohmann::ordered_json PlayerData::ToJson() const {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["SkillPoints"] = SkillPoints;
    json["CompletedQuests"] = CompletedQuests;
    json["PurchasedSkills"] = PurchasedSkills;
    for (const auto& [name, value] : OtherProperties.items()) {
        // A name of our own is always written from the field above.
        if (!json.contains(name)) json[name] = value;
    }
    return json;
}

PlayerData PlayerData::FromJson(const nlohmann::ordered_json& json,
                                std::vector<std::string>& problems) {
    PlayerData data;
    if (!json.is_object()) {
        problems.emplace_back("the saved progress is not a record");
        return data;
    }
    for (const auto& [name, value] : json.items()) {
        if (name == "SkillPoints") {
            if (IsInt32(value)) {
                data.SkillPoints = value.get<std::int32_t>();
            } else {
                problems.emplace_back("SkillPoints is not a whole number");
            }
        } else if (name == "CompletedQuests") {
            if (!value.is_array()) {
                problems.emplace_back("CompletedQuests is not a list");
                // Leaves only this property at its default; the remaining ones are still read.
                continue;
            }
            for (const auto& id : value) {
                if (!IsInt32(id)) {
                    problems.emplace_back("CompletedQuests holds something that is not a quest id");
                    continue;
                }
                const auto quest = id.get<std::int32_t>();
                // A repeated id is dropped without a problem being reported, and the first
                // position counts: 4, 7, 4 becomes 4, 7.
                if (std::find(data.CompletedQuests.begin(), data.CompletedQuests.end(), quest) ==
                    data.CompletedQuests.end()) {
                    data.CompletedQuests.push_back(quest);
                }
            }
        } else if (name == "PurchasedSkills") {
            if (!value.is_array()) {
                problems.emplace_back("PurchasedSkills is not a list");
                continue;
            }
            for (const auto& skill : value) {
                if (!skill.is_string()) {
                    problems.emplace_back(
                        "PurchasedSkills holds something that is not a skill name");
                    continue;
                }
                // The name is not checked against the known skills, so one this version lacks is
                // kept and written back.
                auto asset = skill.get<std::string>();
                if (std::find(data.PurchasedSkills.begin(), data.PurchasedSkills.end(), asset) ==
                    data.PurchasedSkills.end()) {
                    data.PurchasedSkills.push_back(std::move(asset));
                }
            }
        } else {
            data.OtherProperties[name] = value;  // another version's: written back as it was
        }
    }
    return data;
}

}  // namespace galewright::progression
