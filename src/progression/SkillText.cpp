#include "progression/SkillText.h"

#include <fmt/format.h>

namespace galewright::progression {

std::string SkillText::Number(float value) {
    // The shortest text that reads back as the authored 32-bit value.
    return fmt::format("{}", value);
}

std::string SkillText::Percent(float value) {
    return fmt::format("{:.2f}%", static_cast<double>(value) * 100.0);
}

std::string SkillText::Line(std::string_view label, std::string_view shownValue) {
    return fmt::format("{} <color=green>{}</color>\n", label, shownValue);
}

}  // namespace galewright::progression
