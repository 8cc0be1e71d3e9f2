/*
 * Turns a list of owned skill names into the totals the simulation reads. Each of the three
 * setters walks the names, looks them up among the skills of its own kind and adds up what it
 * finds. A setter leaves the other kinds' fields alone, so after a change to the list all three
 * must run for the totals to agree with it. Sums start from zero in each call, so an empty list
 * clears the fields.
 */
#include "progression/PlayerSkillAggregate.h"

#include "progression/AbilitySkill.h"
#include "progression/CapacitySkill.h"
#include "progression/StrengthSkill.h"

namespace galewright::progression {

namespace {

// The first skill of the list whose asset name is the name (exact match).
template <typename Skill>
const Skill* FindByAssetName(std::span<const std::unique_ptr<Skill>> skills,
                             const std::string& name) {
    for (const auto& skill : skills) {
        // The pointer is borrowed from the list's unique_ptr, so it must not outlive the list's
        // owner; the setters use it only within one loop pass.
        if (skill->AssetName == name) return skill.get();
    }
    return nullptr;
}

}  // namespace

void PlayerSkillAggregate::SetAbilities(std::span<const std::unique_ptr<AbilitySkill>> skills,
                                        std::span<const std::string> purchasedSkills) {
    float supply = 0.0f, prepare = 0.0f, recede = 0.0f, evacuation = 0.0f;
    float prepareConfusion = 0.0f, evacuationConfusion = 0.0f;
    // A name listed twice counts twice, since nothing here drops duplicates: a supplyRate of 0.25
    // entered twice adds 0.5.
    for (const auto& name : purchasedSkills) {
        const AbilitySkill* skill = FindByAssetName(skills, name);
        if (!skill) continue;  // another kind's skill, or one no longer in the catalogue
        supply += skill->supplyRate;
        prepare += skill->prepareRate;
        recede += skill->floodRecedeRate;
        evacuation += skill->evacuationRate;
        prepareConfusion += skill->prepareConfusionRate;
        evacuationConfusion += skill->evacuationConfusionRate;
    }
    supplyRateAbility = supply;
    prepareRateAbility = prepare;
    floodRecedeRateAbility = recede;
    evacuationRateAbility = evacuation;
    prepareRateConfusionAbility = prepareConfusion;
    evacuationRateConfusionAbility = evacuationConfusion;
}

void PlayerSkillAggregate::SetStrengths(std::span<const std::unique_ptr<StrengthSkill>> skills,
                                        std::span<const std::string> purchasedSkills) {
    float structure = 0.0f, flood = 0.0f, landfall = 0.0f, growth = 0.0f;
    for (const auto& name : purchasedSkills) {
        const StrengthSkill* skill = FindByAssetName(skills, name);
        if (!skill) continue;
        structure += skill->StructureDamage;
        flood += skill->FloodDamage;
        // Converted before adding, because this total and the growth below are kept as float.
        landfall += static_cast<float>(skill->LandfallDamage);
        growth += static_cast<float>(skill->DamageGrowth);
    }
    StructureDamage = structure;
    FloodDamage = flood;
    LandfallDamage = landfall;
    DamageGrowth = growth;
}

void PlayerSkillAggregate::SetCapacity(std::span<const std::unique_ptr<CapacitySkill>> skills,
                                       std::span<const std::string> purchasedSkills) {
    // Whole-number totals, matching the int32 fields they are stored in; the other four are float.
    std::int32_t turnSpeed = 0, velocity = 0;
    float recovery = 0.0f, vapor = 0.0f, water = 0.0f, land = 0.0f;
    for (const auto& name : purchasedSkills) {
        const CapacitySkill* skill = FindByAssetName(skills, name);
        if (!skill) continue;
        turnSpeed += skill->TurnSpeed;
        recovery += skill->TurnRecoveryRate;
        velocity += skill->HurricaneVelocity;
        vapor += skill->WaterVapor;
        water += skill->WaterStrength;
        land += skill->LandStrength;
    }
    TurnSpeed = turnSpeed;
    TurnRecoveryRate = recovery;
    HurricaneVelocity = velocity;
    WaterVapor = vapor;
    WaterStrength = water;
    LandStrength = land;
}

}  // namespace galewright::progression
