#pragma once

#include <vector>

#include "progression/ISkillProgress.h"

namespace galewright::progression {

// Progress given up front (the headless runner's --skills, tests): a fixed
// list of bought skills and a number of points, used instead of the saved ones.
class FixedSkillProgress final : public ISkillProgress {
  public:
    // The bought skills' asset names and the points in hand.
    explicit FixedSkillProgress(std::vector<std::string> purchasedSkills = {},
                                std::int32_t skillPoints = 0);

    // The interface's three questions, answered from the fixed list.
    [[nodiscard]] std::int32_t SkillPoints() const override { return _skillPoints; }
    [[nodiscard]] std::span<const std::string> PurchasedSkills() const override {
        return _purchasedSkills;
    }
    [[nodiscard]] bool CanPurchaseSkill(const BaseSkill& skill) const override;
    // Adds a skill to the bought ones, as a replay's purchase during the game does.
    void Own(std::string assetName);

  private:
    std::vector<std::string> _purchasedSkills;
    std::int32_t _skillPoints;
};

}  // namespace galewright::progression
