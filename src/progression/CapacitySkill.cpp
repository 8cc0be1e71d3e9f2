/*
 * Builds the skill's description from its own values in a fixed order, passing each through one
 * helper that drops zero and negative values, so a skill with nothing set gives an empty string.
 */
#include "progression/CapacitySkill.h"

#include "progression/SkillText.h"

namespace galewright::progression {

std::string CapacitySkill::ToString() const {
    std::string text;
    const auto add = [&text](std::string_view label, float value) {
        if (value > 0.0f) text += SkillText::Line(label, "+" + SkillText::Number(value));
    };
    add("Turn Speed", static_cast<float>(TurnSpeed));
    add("Turn Recovery", TurnRecoveryRate);
    add("Velocity", static_cast<float>(HurricaneVelocity));
    add("Water Vapour", WaterVapor);
    add("Strength Over Water", WaterStrength);
    add("Land Strength", LandStrength);
    return text;
}

}  // namespace galewright::progression
