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

    // The stored form: "SkillPoints", "CompletedQuests", "PurchasedSkills", in
    // that order.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
    // Reads the stored form. Properties may come in any order; unknown ones
    // are skipped, absent ones keep their defaults, and values of the wrong
    // type are skipped too (reported in problems) rather than guessed.
    static PlayerData FromJson(const nlohmann::ordered_json& json,
                               std::vector<std::string>& problems);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};

}  // namespace galewright::progression
