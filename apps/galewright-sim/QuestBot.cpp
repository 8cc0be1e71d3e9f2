#include "QuestBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "progression/Quest.h"

namespace galewright::sim {

using platform::Vector2;
using progression::Goal;
using progression::GoalType;

namespace {

// Areas below this population are not worth a detour for damage or landfall.
constexpr std::int64_t kPopulousArea = 500'000;

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The category an open goal needs the storm to have when it gets there.
std::int32_t CategoryNeeded(const Goal& goal) {
    switch (goal.type) {
        case GoalType::HurricaneCategory:
        case GoalType::HitCountryWithCategory:
        case GoalType::HitAreaWithCategory:
        case GoalType::HitAreasWithCategory:
        case GoalType::HitCountriesWithCategory:
        case GoalType::HitProvincesWithCategory:
            return goal.value;
        default:
            return 0;
    }
}

// Goals whose place is one area, and goals whose place is one country.
bool AreaPlace(GoalType type) {
    using enum GoalType;
    return type == HitAreaWithCategory || type == EvacuateArea || type == TotalDamageArea ||
           type == TotalKillsArea || type == PrepareArea || type == FloodArea ||
           type == DamageArea || type == HitArea;
}
bool CountryPlace(GoalType type) {
    using enum GoalType;
    return type == HitCountryWithCategory || type == EvacuateCountry ||
           type == TotalDamageCountry || type == TotalKillsCountry || type == PrepareCountry ||
           type == FloodCountry || type == DamageCountry || type == HitCountry;
}

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Length();
}

}  // namespace

QuestBot::QuestBot(std::vector<BotPlace> places, std::vector<Vector2> warmPool)
    : _places(std::move(places)), _warmPool(std::move(warmPool)) {
    for (const auto& p : _warmPool) _warmCentre = _warmCentre + p;
    if (!_warmPool.empty()) {
        _warmCentre = _warmCentre * (1.0f / static_cast<float>(_warmPool.size()));
    }
}

const BotPlace* QuestBot::FindPlace(const std::string& name) const {
    for (const auto& place : _places) {
        if (place.name == name) return &place;
    }
    return nullptr;
}

const BotPlace* QuestBot::NearestOfCountry(const std::string& country, Vector2 from) const {
    const BotPlace* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& place : _places) {
        if (place.country != country) continue;
        const float d = Distance(place.position, from);
        if (d < bestDistance) {
            bestDistance = d;
            best = &place;
        }
    }
    return best;
}

std::optional<Vector2> QuestBot::GrowTarget(const BotView& view) const {
    // The nearest cloud, while over the warm pool; back to the pool otherwise.
    if (!view.overWarmWater && !_warmPool.empty()) return _warmCentre;
    std::optional<Vector2> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& cloud : view.clouds) {
        const float d = Distance(cloud, view.position);
        if (d < bestDistance) {
            bestDistance = d;
            best = cloud;
        }
    }
    if (best) return best;
    return _warmPool.empty() ? std::nullopt : std::optional<Vector2>(_warmCentre);
}

std::optional<Vector2> QuestBot::CoastTarget(const BotView& view) {
    // The nearest populous area of a country not crossed yet, else the nearest
    // populous area not crossed yet.
    const BotPlace* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const auto& place : _places) {
        if (place.population < kPopulousArea || Contains(_crossedAreas, place.name)) continue;
        float score = Distance(place.position, view.position);
        if (Contains(_crossedCountries, place.country)) score += 50.0f;
        if (score < bestScore) {
            bestScore = score;
            best = &place;
        }
    }
    return best ? std::optional<Vector2>(best->position) : std::nullopt;
}

std::optional<Vector2> QuestBot::ChooseTarget(const progression::Quest& quest,
                                              const BotView& view) {
    std::int32_t needed = 0;
    bool growForTropical = false;
    for (const auto& goal : quest.goals) {
        if (goal.completed) continue;
        needed = std::max(needed, CategoryNeeded(goal));
        if (goal.type == GoalType::TropicalCategory) growForTropical = true;
    }
    if (growForTropical || view.category < needed) return GrowTarget(view);

    for (const auto& goal : quest.goals) {
        if (goal.completed) continue;
        if (AreaPlace(goal.type)) {
            if (const BotPlace* place = FindPlace(goal.textValue)) return place->position;
        } else if (CountryPlace(goal.type)) {
            if (view.countryName == goal.textValue) {
                // Already there: roam its populous areas rather than sit still.
                continue;
            }
            if (const BotPlace* place = NearestOfCountry(goal.textValue, view.position)) {
                return place->position;
            }
        } else if (goal.type == GoalType::CollectWaterVapor) {
            return GrowTarget(view);
        }
    }
    for (const auto& goal : quest.goals) {
        if (!goal.completed && CountryPlace(goal.type)) {
            // Over the goal's country: move on to its next uncrossed populous area.
            const BotPlace* best = nullptr;
            float bestDistance = std::numeric_limits<float>::max();
            for (const auto& place : _places) {
                if (place.country != goal.textValue || Contains(_crossedAreas, place.name)) {
                    continue;
                }
                const float d = Distance(place.position, view.position);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = &place;
                }
            }
            if (best) return best->position;
        }
    }
    return CoastTarget(view);
}

BotTurn QuestBot::Decide(const progression::Quest& quest, const BotView& view) {
    if (!view.areaName.empty() && !Contains(_crossedAreas, view.areaName)) {
        _crossedAreas.push_back(view.areaName);
    }
    if (!view.countryName.empty() && !Contains(_crossedCountries, view.countryName)) {
        _crossedCountries.push_back(view.countryName);
    }
    _target = ChooseTarget(quest, view);
    if (!_target) return BotTurn::None;

    const Vector2 to = *_target - view.position;
    if (to.Length() < 0.5f) return BotTurn::None;
    const float bearing = std::atan2(to.y, to.x) * 180.0f / std::numbers::pi_v<float>;
    float diff = std::fmod(bearing - view.heading, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff <= -180.0f) diff += 360.0f;
    if (diff > kDeadBand) return BotTurn::Left;
    if (diff < -kDeadBand) return BotTurn::Right;
    return BotTurn::None;
}

}  // namespace galewright::sim
