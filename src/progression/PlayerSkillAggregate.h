#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/RelaxedAtomic.h"

namespace galewright::progression {

class AbilitySkill;
class CapacitySkill;
class StrengthSkill;

// The summed effect of the bought skills: sixteen numbers that the simulation
// reads instead of looking at skills. One instance for the whole run.
//
// Worker threads read the fields while the main thread may recompute them, so
// each field is an atomic 32-bit value, and a recomputation sums into locals
// and stores each field once: a reader sees every field either before or after
// the recomputation, never a partial sum.
class PlayerSkillAggregate {
  public:
    PlayerSkillAggregate() = default;
    PlayerSkillAggregate(const PlayerSkillAggregate&) = delete;
    PlayerSkillAggregate& operator=(const PlayerSkillAggregate&) = delete;

    // Recomputes the six ability fields from the bought ability skills.
    void SetAbilities(std::span<const std::unique_ptr<AbilitySkill>> skills,
                      std::span<const std::string> purchasedSkills);
    // Recomputes the four strength fields from the bought strength skills.
    void SetStrengths(std::span<const std::unique_ptr<StrengthSkill>> skills,
                      std::span<const std::string> purchasedSkills);
    // Recomputes the six capacity fields from the bought capacity skills.
    void SetCapacity(std::span<const std::unique_ptr<CapacitySkill>> skills,
                     std::span<const std::string> purchasedSkills);

    platform::RelaxedAtomic<float> supplyRateAbility;
    platform::RelaxedAtomic<float> prepareRateAbility;
    platform::RelaxedAtomic<float> floodRecedeRateAbility;
    platform::RelaxedAtomic<float> evacuationRateAbility;
    platform::RelaxedAtomic<float> prepareRateConfusionAbility;
    platform::RelaxedAtomic<float> evacuationRateConfusionAbility;

    platform::RelaxedAtomic<std::int32_t> TurnSpeed;
    platform::RelaxedAtomic<float> TurnRecoveryRate;
    platform::RelaxedAtomic<std::int32_t> HurricaneVelocity;
    platform::RelaxedAtomic<float> WaterVapor;
    platform::RelaxedAtomic<float> WaterStrength;
    platform::RelaxedAtomic<float> LandStrength;

    platform::RelaxedAtomic<float> StructureDamage;
    platform::RelaxedAtomic<float> FloodDamage;
    platform::RelaxedAtomic<float> LandfallDamage;
    platform::RelaxedAtomic<float> DamageGrowth;
};

}  // namespace galewright::progression
