#pragma once

#include <cstdint>

#include "core/signals/SignalPayloads.h"

// Signals of the skill tree and the player's Hurricane Points.
namespace galewright::signals {

// A skill is to be bought (from the buy button), or has been bought (fired
// again by the progress store once recorded).
struct PurchaseSkillSignal {
    const progression::BaseSkill* const Skill;
};
// A skill button of the tree was pressed.
struct SkillButtonSignal {
    const progression::BaseSkill* const Skill;
};
// The player's points changed; Amount is the new total.
struct SkillPointChangeSignal {
    const std::int64_t Amount;
};
// Show or hide the skill tree.
struct SkillTreeUIToggleSignal {};

}  // namespace galewright::signals
