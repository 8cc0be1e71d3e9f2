#pragma once

#include "progression/BaseSkill.h"

namespace galewright::progression {

// The skill tree's prerequisite rule, shared by the tree and the campaign's
// buyers so that both open the same skills: a skill is open when it has no
// first prerequisite, or when either of its prerequisites is owned (one of
// two is enough). owns(skill) answers whether the storm owns a skill.
template <typename Owns>
[[nodiscard]] bool PrerequisitesMet(const BaseSkill& skill, const Owns& owns) {
    const bool first = skill.dependsOn == nullptr || owns(*skill.dependsOn);
    const bool second = skill.dependsOn2 != nullptr && owns(*skill.dependsOn2);
    return first || second;
}

}  // namespace galewright::progression
