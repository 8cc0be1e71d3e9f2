#pragma once

#include <span>
#include <vector>

#include "platform/ui/Geometry.h"

namespace galewright::progression {
class BaseSkill;
}

namespace galewright::ui::skilltree {

// Where one skill's button goes in its tab.
struct SkillSlot {
    const progression::BaseSkill* skill = nullptr;
    // Rows from the top: 0 for skills without a prerequisite in the tab,
    // else one below the lowest of its prerequisites.
    int tier = 0;
    // The button's centre relative to the middle of the tab.
    platform::ui::Vec2 position;
};

// Lays one tab's skills out as a tree that grows downwards: tiers by the
// depth of their prerequisites, and inside a tier the skills ordered and
// placed under their prerequisites, spaced so that buttons never overlap.
// A line that skips a tier gets a free slot in each tier it passes, so no
// line runs across a button.
class SkillTreeLayout {
  public:
    SkillTreeLayout() = delete;

    // The slots of the skills in the order given (the order also breaks ties
    // inside a tier). spacing: centre to centre, across and between tiers.
    // Prerequisites outside the list are ignored; a loop of prerequisites is
    // cut where it closes.
    [[nodiscard]] static std::vector<SkillSlot> Arrange(
        std::span<const progression::BaseSkill* const> skills, platform::ui::Vec2 spacing);
};

}  // namespace galewright::ui::skilltree
