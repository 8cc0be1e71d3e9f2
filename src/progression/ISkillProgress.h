#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace galewright::progression {

class BaseSkill;

// What the skills need of the player's saved progress: the points in hand and
// the asset names of the bought and the granted skills. PlayerDataManager answers from the save
// file; FixedSkillProgress answers from a list given up front.
class ISkillProgress {
  public:
    virtual ~ISkillProgress() = default;
    // Skill points in hand.
    [[nodiscard]] virtual std::int32_t SkillPoints() const = 0;
    // Asset names of the bought skills, in purchase order.
    [[nodiscard]] virtual std::span<const std::string> PurchasedSkills() const = 0;
    // Asset names of the skills owned without buying them (quest rewards).
    [[nodiscard]] virtual std::vector<std::string> GrantedSkills() const { return {}; }
    // True when the skill is not owned yet and the points pay for it.
    [[nodiscard]] virtual bool CanPurchaseSkill(const BaseSkill& skill) const = 0;
};

}  // namespace galewright::progression
