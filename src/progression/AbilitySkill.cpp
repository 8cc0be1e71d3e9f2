/*
 * Builds an ability skill's description by passing its six rates, in a fixed order, through one
 * shared filter.
 */
#include "progression/AbilitySkill.h"

#include "progression/SkillText.h"

namespace galewright::progression {

std::string AbilitySkill::ToString() const {
    std::string text;
    const auto add = [&text](std::string_view label, float value) {
        // Zero and positive rates add no line, so a skill without negative rates gives empty text.
        if (value < 0.0f) text += SkillText::Line(label, SkillText::Percent(value));
    };
    add("Supply Use", supplyRate);
    add("Population Prepare", prepareRate);
    add("Flooding Recede", floodRecedeRate);
    add("Evacuation", evacuationRate);
    add("Prepare Confusion", prepareConfusionRate);
    add("Evacuation Confusion", evacuationConfusionRate);
    return text;
}

}  // namespace galewright::progression
