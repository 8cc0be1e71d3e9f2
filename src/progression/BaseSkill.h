#pragma once

#include <cstdint>
#include <string>

namespace galewright::progression {

// Colour of a skill's button once owned: r, g, b, a in 0..1.
struct SkillColor {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;
};

// The kinds of skill; each loads from its own records and is matched against
// the bought list on its own.
enum class SkillKind { Ability, Strength, Capacity };

// An upgrade of the storm, authored as data under "Skills". Its identity is
// its asset name (the file stem), which the save file lists; skillName is only
// what the player reads. Immutable once the catalogue is loaded.
class BaseSkill {
  public:
    virtual ~BaseSkill() = default;

    // The description text of the skill tree: one line per effect the player
    // gains, empty when there is none.
    [[nodiscard]] virtual std::string ToString() const = 0;
    // Applies the skill; skills act through the aggregate, so this does nothing.
    virtual void Apply() const {}
    // Which kind of skill this is.
    [[nodiscard]] virtual SkillKind Kind() const = 0;

    std::string AssetName;
    std::string skillName;
    std::string description;
    const BaseSkill* dependsOn = nullptr;
    const BaseSkill* dependsOn2 = nullptr;
    // Name of the icon's sprite.
    std::string icon;
    SkillColor OwnedColor;
    std::int32_t cost = 0;

  protected:
    BaseSkill() = default;
    BaseSkill(const BaseSkill&) = default;
    BaseSkill& operator=(const BaseSkill&) = default;
};

}  // namespace galewright::progression
