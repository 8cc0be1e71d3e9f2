#pragma once

#include <cstdint>
#include <string>

#include "progression/AbilitySkill.h"

namespace galewright::progression {

// One ability skill bought again and again at a growing price.
class AbilityCounter {
  public:
    // Starts at the skill's first price with nothing bought.
    explicit AbilityCounter(const AbilitySkill& skill)
        : _skill(skill), _currentPrice(skill.startPrice) {}

    // Counts one more purchase and raises the price by the skill's factor.
    void Increment() {
        _count += 1;
        _currentPrice = _currentPrice * _skill.priceIncrease;
    }

    // The price of the next purchase.
    [[nodiscard]] std::int32_t CurrentPrice() const { return _currentPrice; }
    // Purchases so far.
    [[nodiscard]] std::int32_t Count() const { return _count; }
    // The skill's shown name.
    [[nodiscard]] const std::string& SkillName() const { return _skill.skillName; }
    // Each rate of the skill times the number bought.
    [[nodiscard]] float SupplyRate() const { return Times(_skill.supplyRate); }
    [[nodiscard]] float PrepareRate() const { return Times(_skill.prepareRate); }
    [[nodiscard]] float FloodRecedeRate() const { return Times(_skill.floodRecedeRate); }
    [[nodiscard]] float EvacuationRate() const { return Times(_skill.evacuationRate); }
    [[nodiscard]] float PrepareConfusionRate() const { return Times(_skill.prepareConfusionRate); }
    [[nodiscard]] float EvacuationConfusionRate() const {
        return Times(_skill.evacuationConfusionRate);
    }

  private:
    [[nodiscard]] float Times(float rate) const { return rate * static_cast<float>(_count); }

    const AbilitySkill& _skill;
    std::int32_t _currentPrice;
    std::int32_t _count = 0;
};

}  // namespace galewright::progression
