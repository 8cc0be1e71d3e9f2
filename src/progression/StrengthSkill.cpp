/*
 * Builds the skill's text from its four bonuses in a fixed order; with none above zero the result
 * is an empty string.
 */
#include "progression/StrengthSkill.h"

#include "progression/SkillText.h"

namespace galewright::progression {

std::string StrengthSkill::ToString() const {
    std::string text;
    const auto add = [&text](std::string_view label, float value) {
        if (value > 0.0f) text += SkillText::Line(label, "+" + SkillText::Number(value));
    };
    add("Structure Damage", StructureDamage);
    add("Flood Damage", FloodDamage);
    // Whole-number bonuses are turned into floats so one helper formats them too.
    add("Landfall Damage", static_cast<float>(LandfallDamage));
    add("Damage Growth", static_cast<float>(DamageGrowth));
    return text;
}

}  // namespace galewright::progression
