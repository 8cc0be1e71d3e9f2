#pragma once

#include "progression/BaseSkill.h"

namespace galewright::progression {

// A skill that weakens the cities' defences. Every rate is a fraction added to
// 1 by the city model, so the useful values are negative.
class AbilitySkill final : public BaseSkill {
  public:
    AbilitySkill() = default;

    // One "{0:P}" line per rate below zero.
    [[nodiscard]] std::string ToString() const override;
    // Ability.
    [[nodiscard]] SkillKind Kind() const override { return SkillKind::Ability; }

    std::int32_t startPrice = 25;
    std::int32_t priceIncrease = 2;
    float supplyRate = 0.0f;
    float prepareRate = 0.0f;
    float floodRecedeRate = 0.0f;
    float evacuationRate = 0.0f;
    float prepareConfusionRate = 0.0f;
    float evacuationConfusionRate = 0.0f;
};

}  // namespace galewright::progression
