#pragma once

#include <string>
#include <string_view>

namespace galewright::progression {

// The number formats of the skill descriptions.
class SkillText {
  public:
    SkillText() = delete;
    // "{0}": the default number format (3, 0.5, 2.25).
    static std::string Number(float value);
    // "{0:P}": the value times 100 with two decimals and a percent sign.
    static std::string Percent(float value);
    // One description line with the value in green markup.
    static std::string Line(std::string_view label, std::string_view shownValue);
};

}  // namespace galewright::progression
