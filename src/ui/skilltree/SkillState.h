#pragma once

#include <cstdint>

#include "progression/BaseSkill.h"
#include "progression/PlayerDataManager.h"

namespace galewright::ui::skilltree {

// What a skill is to the player at this moment, as its button and the
// description area show it. Only an affordable skill can be bought; the
// others say why not.
enum class SkillState : std::int32_t {
    Owned,         // bought, or given by a completed quest
    QuestReward,   // a quest's reward gives it, so it is never sold
    Locked,        // it needs a prerequisite the storm does not own yet
    Affordable,    // open, and the points pay for it
    TooExpensive,  // open, but the points fall short
};

// The state of a skill under the player's progress. A locked skill stays
// locked whatever the points: the prerequisite is what the player must see
// first.
[[nodiscard]] inline SkillState StateOf(const progression::BaseSkill& skill,
                                        const progression::PlayerDataManager& progress) {
    if (progress.HasSkill(&skill)) return SkillState::Owned;
    if (progress.RewardingQuest(skill.AssetName) != nullptr) return SkillState::QuestReward;
    if (!progress.PrerequisitesMet(&skill)) return SkillState::Locked;
    return progress.CanPurchaseSkill(&skill) ? SkillState::Affordable : SkillState::TooExpensive;
}

}  // namespace galewright::ui::skilltree
