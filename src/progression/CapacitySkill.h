#pragma once

#include "progression/BaseSkill.h"

namespace galewright::progression {

// A skill that makes the storm faster, more agile and better at gaining
// strength.
class CapacitySkill final : public BaseSkill {
  public:
    CapacitySkill() = default;

    // One line per value above zero.
    [[nodiscard]] std::string ToString() const override;
    // Capacity.
    [[nodiscard]] SkillKind Kind() const override { return SkillKind::Capacity; }
    // Nothing to prepare; kept for the records' common shape.
    void Init() {}

    std::int32_t TurnSpeed = 0;
    float TurnRecoveryRate = 0.0f;
    std::int32_t HurricaneVelocity = 0;
    float WaterVapor = 0.0f;
    float WaterStrength = 0.0f;
    float LandStrength = 0.0f;
};

}  // namespace galewright::progression
