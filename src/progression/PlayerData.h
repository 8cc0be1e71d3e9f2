#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace galewright::progression {

// The player's lasting progress: points in hand, completed quests and bought
// skills, each list in the order things happened.
class PlayerData {
  public:
    std::int32_t SkillPoints = 0;
    std::vector<std::int32_t> CompletedQuests;
    std::vector<std::string> PurchasedSkills;
    // The properties of the stored record that this version does not know
    // (a later version's), in their order: kept so that saving here never
    // drops what another version wrote.
    nlohmann::ordered_json OtherProperties = nlohmann::ordered_json::object();

    // The stored form: "SkillPoints", "CompletedQuests", "PurchasedSkills", in
    // that order, then the other properties as they were read.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
    // Reads the stored form. Properties may come in any order; unknown ones
    // are kept aside in OtherProperties, absent ones keep their defaults, and
    // values of the wrong type are skipped (reported in problems) rather
    // than guessed.
    static PlayerData FromJson(const nlohmann::ordered_json& json,
                               std::vector<std::string>& problems);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace galewright::progression
