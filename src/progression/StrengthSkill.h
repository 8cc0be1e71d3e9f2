#pragma once

#include "progression/BaseSkill.h"

namespace galewright::progression {

// A skill that makes the storm more destructive.
class StrengthSkill final : public BaseSkill {
  public:
    StrengthSkill() = default;

    // One line per value above zero.
    [[nodiscard]] std::string ToString() const override;
    // Strength.
    [[nodiscard]] SkillKind Kind() const override { return SkillKind::Strength; }
    // Nothing to prepare; kept for the records' common shape.
    void Init() {}

    float StructureDamage = 0.0f;
    float FloodDamage = 0.0f;
    std::int32_t LandfallDamage = 0;
    std::int32_t DamageGrowth = 0;
};

}  // namespace galewright::progression
