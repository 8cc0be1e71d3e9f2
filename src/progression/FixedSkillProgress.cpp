/*
 * Answers ownership and affordability from a name list and a point total held in memory; owning a
 * skill adds its name at most once and leaves the points unchanged.
 */
#include "progression/FixedSkillProgress.h"

#include <algorithm>

#include "progression/BaseSkill.h"

namespace galewright::progression {

FixedSkillProgress::FixedSkillProgress(std::vector<std::string> purchasedSkills,
                                       std::int32_t skillPoints)
    : _purchasedSkills(std::move(purchasedSkills)), _skillPoints(skillPoints) {}

bool FixedSkillProgress::CanPurchaseSkill(const BaseSkill& skill) const {
    const bool owned = std::find(_purchasedSkills.begin(), _purchasedSkills.end(),
                                 skill.AssetName) != _purchasedSkills.end();
    // A cost equal to the points in hand is still affordable: 3 points buy a skill of cost 3.
    return !owned && _skillPoints >= skill.cost;
}

void FixedSkillProgress::Own(std::string assetName) {
    if (std::find(_purchasedSkills.begin(), _purchasedSkills.end(), assetName) ==
        _purchasedSkills.end()) {
        _purchasedSkills.push_back(std::move(assetName));
    }
}

}  // namespace galewright::progression
