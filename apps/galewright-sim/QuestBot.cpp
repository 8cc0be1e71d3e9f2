#include "QuestBot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

#include "progression/GoalType.h"
#include "progression/GoalTypeRow.h"
#include "progression/Quest.h"

namespace galewright::sim {

using platform::Vector2;
using progression::Goal;
using progression::GoalGroup;
using progression::GoalMeasure;
using progression::GoalScope;
using progression::GoalType;

namespace {

// The storm's speed at the normal speed step, world units per second.
constexpr float kCruiseSpeed = 0.25f;
// Path sampling step, world units.
constexpr float kPathStep = 0.4f;
// How many of the nearest candidates get their path checked.
constexpr std::size_t kPathChecks = 10;
// Strength the storm keeps as a margin over what a goal needs, and what it
// adds per world unit of land on the way.
constexpr float kMargin = 0.3f;
constexpr float kMarginPerLand = 0.6f;
// Damage and people goals want a storm this much stronger than the least.
constexpr float kImpactMargin = 1.0f;
// Goals counting places want this much more for every place after the first.
constexpr float kMarginPerPlace = 0.4f;
// While growing, the bot turns with less budget than this only for land or
// cold water within kLookAhead world units ahead.
constexpr float kSavedBudget = 40.0f;
constexpr float kLookAhead = 5.0f;
// The turn budget it wants in hand when it sets off for its goals.
constexpr float kStrikeBudget = 70.0f;
// The turn budget used per second of turning, and a budget as good as full.
constexpr float kDepletionRate = 12.0f;
constexpr float kFullBudget = 95.0f;
// While growing, how much a world unit between a cloud and the goal's place
// counts against the cloud.
constexpr float kGoalPull = 0.5f;
// Land on the straight way to a goal, in world units, above which the bot
// looks for a way round by sea.
constexpr float kDetourLand = 1.5f;
// How far south of the southernmost loiter point, in world units, goals that
// name no place may still send the bot.
constexpr float kFeedingReachSouth = 4.0f;
// Clouds closer to land than this are left alone while growing.
constexpr float kSeaRoom = 2.0f;
// How much better another cloud must score before the bot changes course.
constexpr float kKeepBonus = 4.0f;
// The storm stops growing when its strength has not risen by kStallRise for
// kStallTicks (no skill to grow with, or the ceiling).
constexpr float kStallRise = 0.05f;
constexpr std::int64_t kStallTicks = 300;

float Distance(Vector2 a, Vector2 b) {
    return (a - b).Length();
}

float Bearing(Vector2 from, Vector2 to) {
    const Vector2 d = to - from;
    return std::atan2(d.y, d.x) * 180.0f / std::numbers::pi_v<float>;
}

// The signed turn from heading to bearing, in (-180, 180].
float TurnTo(float heading, float bearing) {
    float diff = std::fmod(bearing - heading, 360.0f);
    if (diff > 180.0f) diff -= 360.0f;
    if (diff <= -180.0f) diff += 360.0f;
    return diff;
}

// What a heading change costs in world units of travel: turning spends the
// turn budget, which refills slowly.
float TurnCost(const BotView& view, Vector2 to) {
    return std::abs(TurnTo(view.heading, Bearing(view.position, to))) / 30.0f;
}

Vector2 Direction(float degrees) {
    const float theta = degrees * std::numbers::pi_v<float> / 180.0f;
    return {std::cos(theta), std::sin(theta)};
}

// The category a goal needs the storm to have while it is tested.
std::int32_t CategoryNeeded(const Goal& goal) {
    return progression::AsksForCategory(goal.type) ? goal.value : 0;
}

// What the goal type's row says; false for a number that is no goal type.
template <typename Test>
bool RowSays(GoalType type, Test test) {
    const progression::GoalTypeRow* row = progression::FindRow(type);
    return row != nullptr && test(*row);
}

// Goals met by what the storm does to people and cities, and the least
// strength that does it: deaths and evacuations need a category 2 storm,
// preparation a tropical storm.
std::optional<float> ImpactStrength(GoalType type) {
    const progression::GoalTypeRow* row = progression::FindRow(type);
    switch (row != nullptr ? row->group : GoalGroup::Passage) {
        case GoalGroup::People:
            return 3.2f;
        case GoalGroup::Preparation:
            return 1.3f;
        case GoalGroup::Damage:
            return 1.6f;
        default:
            return std::nullopt;
    }
}

// Goals met by growing, and goals counting places crossed.
bool GrowthGoal(GoalType type) {
    return RowSays(type, [](const auto& row) { return row.group == GoalGroup::Growth; });
}
bool CountGoal(GoalType type) {
    return RowSays(type, [](const auto& row) { return row.group == GoalGroup::PlaceCount; });
}
bool CountsCountries(GoalType type) {
    return RowSays(type, [](const auto& row) {
        return row.measure == GoalMeasure::CountriesLandfall ||
               row.measure == GoalMeasure::CountriesHit;
    });
}
bool CountsProvinces(GoalType type) {
    return RowSays(type, [](const auto& row) {
        return row.measure == GoalMeasure::ProvincesLandfall ||
               row.measure == GoalMeasure::ProvincesHit;
    });
}
bool CountsTropicalCategory(GoalType type) {
    return RowSays(type,
                   [](const auto& row) { return row.measure == GoalMeasure::TropicalCategory; });
}

// Goals whose place is one area, and goals whose place is one country.
bool AreaPlace(GoalType type) {
    return RowSays(type, [](const auto& row) { return row.scope == GoalScope::Area; });
}
bool CountryPlace(GoalType type) {
    return RowSays(type, [](const auto& row) { return row.scope == GoalScope::Country; });
}

// A cheap first guess of where a place is: its nearest city, else its centre.
Vector2 NearestPoint(const BotPlace& place, Vector2 from) {
    Vector2 best = place.position;
    float bestDistance = std::numeric_limits<float>::max();
    for (const BotCity& city : place.cities) {
        const float d = Distance(city.position, from);
        if (d < bestDistance) {
            bestDistance = d;
            best = city.position;
        }
    }
    return best;
}

float SqrtPeople(std::int64_t population) {
    return std::sqrt(static_cast<float>(std::max<std::int64_t>(population, 1)));
}

}  // namespace

QuestBot::QuestBot(std::vector<BotPlace> places, std::vector<Vector2> warmPool,
                   std::vector<Vector2> loiterPoints, AreaAt areaAt)
    : _places(std::move(places)),
      _warmPool(std::move(warmPool)),
      _warmPoolRaster(_warmPool),
      _loiterPoints(std::move(loiterPoints)),
      _areaAt(std::move(areaAt)) {
    for (const Vector2 point : _loiterPoints) {
        _eastmostFeeding = std::max(_eastmostFeeding, point.x);
        _southmostFeeding = std::min(_southmostFeeding, point.y - kFeedingReachSouth);
    }
    if (_loiterPoints.empty()) _eastmostFeeding = std::numeric_limits<float>::max();
}

bool QuestBot::OnTheFeedingSide(const BotPlace& place) const {
    return place.position.x <= _eastmostFeeding && place.position.y >= _southmostFeeding;
}

QuestBot::PathCost QuestBot::Path(Vector2 from, Vector2 to, std::string_view destination) const {
    PathCost cost;
    const float length = Distance(from, to);
    const int steps = static_cast<int>(length / kPathStep);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 p = from + (to - from) * (static_cast<float>(i) * kPathStep / length);
        if (_areaAt) {
            const std::string_view area = _areaAt(p);
            if (!area.empty() && area != destination) cost.land += kPathStep;
        }
        if (!_warmPool.empty() && !_warmPoolRaster.Contains(p)) cost.cold += kPathStep;
    }
    return cost;
}

bool QuestBot::ClearWay(Vector2 from, Vector2 to) const {
    // The points Path samples, worked out as Path works them out; the warm
    // pool's grid answers faster than the map, so it is asked first.
    const float length = Distance(from, to);
    const int steps = static_cast<int>(length / kPathStep);
    for (int i = 1; i <= steps; ++i) {
        const Vector2 p = from + (to - from) * (static_cast<float>(i) * kPathStep / length);
        if (!_warmPool.empty() && !_warmPoolRaster.Contains(p)) return false;
        if (_areaAt && !_areaAt(p).empty()) return false;
    }
    return true;
}

Vector2 QuestBot::AimAt(const BotPlace& place, const BotView& view, bool forPeople) const {
    if (place.cities.empty()) return place.position;
    const auto cheap = [&](const BotCity& city) {
        const float d = Distance(city.position, view.position);
        return forPeople ? (d + 10.0f) / SqrtPeople(city.population) : d;
    };
    std::vector<std::pair<float, const BotCity*>> ranked;
    ranked.reserve(place.cities.size());
    for (const BotCity& city : place.cities) ranked.emplace_back(cheap(city), &city);
    const std::size_t checked = std::min<std::size_t>(6, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(checked),
                      ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    Vector2 best = ranked.front().second->position;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < checked; ++i) {
        const BotCity& city = *ranked[i].second;
        const PathCost path = Path(view.position, city.position, place.name);
        const float d = Distance(city.position, view.position);
        const float score =
            forPeople
                ? (d + 10.0f + path.land * 6.0f + path.cold * 4.0f) / SqrtPeople(city.population)
                : d + path.land * 4.0f + path.cold * 3.0f + TurnCost(view, city.position);
        if (score < bestScore) {
            bestScore = score;
            best = city.position;
        }
    }
    return best;
}

bool QuestBot::Reachable(Vector2 point, const BotView& view) const {
    // Not inside either turning circle, and within what the budget can turn.
    const float omega = std::max(view.turnSpeed, 1.0f) * std::numbers::pi_v<float> / 180.0f;
    const float radius = kCruiseSpeed / omega;
    const Vector2 ahead = Direction(view.heading);
    const Vector2 left{-ahead.y, ahead.x};
    if (Distance(point, view.position + left * radius) < radius * 1.2f) return false;
    if (Distance(point, view.position - left * radius) < radius * 1.2f) return false;
    const float turn = std::abs(TurnTo(view.heading, Bearing(view.position, point)));
    const float budgetPerDegree = kDepletionRate / std::max(view.turnSpeed, 1.0f);
    return turn <= kDeadBand || turn * budgetPerDegree < view.turnBudget - kSpentBudget;
}

bool QuestBot::OpenSea(Vector2 point) const {
    if (!_areaAt) return true;
    if (!_areaAt(point).empty()) return false;
    for (const float radius : {kSeaRoom * 0.5f, kSeaRoom}) {
        for (int i = 0; i < 8; ++i) {
            if (!_areaAt(point + Direction(static_cast<float>(i) * 45.0f) * radius).empty()) {
                return false;
            }
        }
    }
    return true;
}

float QuestBot::LandOnTheWay(Vector2 from, Vector2 to) const {
    // The land before the last stretch of land, which is the place itself.
    float land = 0.0f;
    float run = 0.0f;
    const float length = Distance(from, to);
    const int steps = static_cast<int>(length / kPathStep);
    for (int i = 0; i <= steps && _areaAt; ++i) {
        const Vector2 p = from + (to - from) * (static_cast<float>(i) * kPathStep / length);
        if (_areaAt(p).empty()) {
            land += run;
            run = 0.0f;
        } else {
            run += kPathStep;
        }
    }
    return land;
}

Vector2 QuestBot::ByWayOfTheSea(Vector2 target, const BotView& view) const {
    // A straight way over much land goes round by a loiter point instead, if
    // that crosses clearly less land.
    const auto cost = [](float land, float distance) {
        return land * 4.0f + distance * 0.2f;
    };
    const float direct = cost(LandOnTheWay(view.position, target), Distance(view.position, target));
    if (direct < kDetourLand * 4.0f) return target;
    Vector2 best = target;
    float bestCost = direct - kDetourLand * 4.0f;
    for (const Vector2 point : _loiterPoints) {
        if (Distance(point, view.position) < 3.0f) continue;
        const float via = cost(Path(view.position, point, {}).land + LandOnTheWay(point, target),
                               Distance(view.position, point) + Distance(point, target));
        if (via < bestCost) {
            bestCost = via;
            best = point;
        }
    }
    return best;
}

const BotPlace* QuestBot::FindPlace(const std::string& name) const {
    for (const auto& place : _places) {
        if (place.name == name) return &place;
    }
    return nullptr;
}

bool QuestBot::Crossed(const std::map<std::string, std::int32_t>& crossed, const std::string& name,
                       std::int32_t category) const {
    const auto it = crossed.find(name);
    return it != crossed.end() && it->second >= category;
}

const BotPlace* QuestBot::BestOf(const BotView& view,
                                 const std::function<bool(const BotPlace&)>& wanted,
                                 bool byPopulation, bool preferLarge) const {
    // Rank by distance and turn (or by people per unit of distance), then
    // check the paths of the best few for land and cold water.
    std::vector<std::pair<float, const BotPlace*>> ranked;
    for (const auto& place : _places) {
        if (!wanted(place)) continue;
        const Vector2 near = NearestPoint(place, view.position);
        const float distance = Distance(near, view.position) + TurnCost(view, near);
        const float score = byPopulation ? (distance + 10.0f) / SqrtPeople(place.population)
                            : preferLarge
                                ? (distance + 10.0f) / std::sqrt(SqrtPeople(place.population))
                                : distance;
        ranked.emplace_back(score, &place);
    }
    const std::size_t checked = std::min(kPathChecks, ranked.size());
    std::partial_sort(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(checked),
                      ranked.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const BotPlace* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < checked; ++i) {
        const BotPlace& place = *ranked[i].second;
        const PathCost path = Path(view.position, AimAt(place, view, byPopulation), place.name);
        const float penalty = 1.0f + (path.land * 3.0f + path.cold * 2.0f) / 10.0f;
        const float score = ranked[i].first * penalty;
        if (score < bestScore) {
            bestScore = score;
            best = &place;
        }
    }
    return best;
}

std::optional<Vector2> QuestBot::GrowTarget(const BotView& view, std::optional<Vector2> next) {
    // Clouds at sea inside the pool first, loiter points after them; a path
    // over land or cold water weighs heavily.
    std::optional<Vector2> best;
    float bestScore = std::numeric_limits<float>::max();
    bool reachableOnly = true;
    const auto consider = [&](Vector2 point, float penalty) {
        // The point it is already heading for (a cloud drifts a little) is
        // kept unless another is clearly better: changing course costs turn.
        const bool kept = _growAim && Distance(point, *_growAim) < 0.3f;
        if (kept) penalty -= kKeepBonus;
        if (reachableOnly && !kept && !Reachable(point, view)) return;
        if (!_warmPool.empty() && !_warmPoolRaster.Contains(point)) return;
        if (!OpenSea(point)) return;
        const PathCost path = Path(view.position, point, {});
        float score = Distance(point, view.position) + TurnCost(view, point) + penalty +
                      path.land * 20.0f + path.cold * 10.0f;
        if (next) score += Distance(point, *next) * kGoalPull;
        if (score < bestScore) {
            bestScore = score;
            best = point;
        }
    };
    // Without a turn that reaches anything, the best of them all.
    for (int pass = 0; pass < 2 && !best; ++pass) {
        reachableOnly = pass == 0;
        for (const Vector2 cloud : view.clouds) consider(cloud, 0.0f);
        for (const Vector2 point : _loiterPoints) {
            if (Distance(point, view.position) > 3.0f) consider(point, 6.0f);
        }
    }
    _growAim = best;
    return best;
}

const BotPlace* QuestBot::ImpactPlace(const Goal& goal, const BotView& view) {
    if (AreaPlace(goal.type)) return FindPlace(goal.textValue);
    if (CountryPlace(goal.type)) {
        if (const BotPlace* kept = FindPlace(_impactPlace);
            kept && kept->country == goal.textValue) {
            return kept;
        }
        const BotPlace* place = BestOf(
            view, [&](const BotPlace& p) { return p.country == goal.textValue; }, true);
        if (place) _impactPlace = place->name;
        return place;
    }
    // A game-wide total: the most populous coast within reach, kept once chosen.
    if (const BotPlace* kept = FindPlace(_impactPlace)) return kept;
    const BotPlace* place = BestOf(
        view, [this](const BotPlace& p) { return p.population > 0 && OnTheFeedingSide(p); }, true);
    if (place) _impactPlace = place->name;
    return place;
}

Vector2 QuestBot::Orbit(Vector2 hub, const BotView& view) const {
    // Circle the hub anticlockwise at about the storm's radius: head along the
    // tangent, bending in when too far out and out when too close.
    const float radius = std::clamp(view.strength * 0.35f, 0.6f, 1.8f);
    const float d = Distance(hub, view.position);
    const float bend = std::clamp((d - radius) * 40.0f, -60.0f, 60.0f);
    const float heading = Bearing(view.position, hub) - 90.0f + bend;
    return view.position + Direction(heading) * 3.0f;
}

std::optional<Vector2> QuestBot::StrikeTarget(const progression::Quest& quest,
                                              const BotView& view) {
    _orbitHub.reset();
    // Places to pass over first.
    for (const auto& goal : quest.goals) {
        if (goal.completed || ImpactStrength(goal.type)) continue;
        if (AreaPlace(goal.type)) {
            if (const BotPlace* place = FindPlace(goal.textValue))
                return AimAt(*place, view, false);
        } else if (CountryPlace(goal.type)) {
            // An area of the country that another open goal names is where
            // the quest sends the storm anyway (Quintana Roo for Mexico).
            for (const auto& other : quest.goals) {
                if (other.completed || !AreaPlace(other.type)) continue;
                const BotPlace* area = FindPlace(other.textValue);
                if (area && area->country == goal.textValue) return AimAt(*area, view, false);
            }
            const BotPlace* place = BestOf(
                view, [&](const BotPlace& p) { return p.country == goal.textValue; }, false);
            if (place) return AimAt(*place, view, false);
        }
    }
    // Then places not crossed yet at the category asked for; provinces in
    // the country another open goal names first, since the quest sends the
    // storm there anyway (the provinces of Cuba for damage in Cuba), rather
    // than the nearest small islands on the way.
    std::string within;
    for (const auto& goal : quest.goals) {
        if (!goal.completed && CountryPlace(goal.type)) within = goal.textValue;
    }
    for (const auto& goal : quest.goals) {
        if (goal.completed || !CountGoal(goal.type)) continue;
        const std::int32_t category = CategoryNeeded(goal);
        const bool countries = CountsCountries(goal.type);
        const auto uncrossed = [&](const BotPlace& p) {
            if (p.name == view.areaName || !OnTheFeedingSide(p)) return false;
            return countries ? !Crossed(_crossedCountries, p.country, category)
                             : !Crossed(_crossedAreas, p.name, category);
        };
        const BotPlace* place = nullptr;
        if (CountsProvinces(goal.type) && !within.empty()) {
            place = BestOf(
                view, [&](const BotPlace& p) { return p.country == within && uncrossed(p); },
                false);
        }
        // A country is crossed where it is large enough to hit: the storm
        // circles the smallest islands without passing over them.
        if (place == nullptr) place = BestOf(view, uncrossed, false, countries);
        if (place) return AimAt(*place, view, false);
    }
    // Then damage and people: circle the place's largest city.
    for (const auto& goal : quest.goals) {
        if (goal.completed || !ImpactStrength(goal.type)) continue;
        if (const BotPlace* place = ImpactPlace(goal, view)) {
            if (_hubPlace != place->name) {
                _hubPlace = place->name;
                _hub = AimAt(*place, view, true);
            }
            const Vector2 hub = _hub;
            const float radius = std::clamp(view.strength * 0.35f, 0.6f, 1.8f);
            if (Distance(hub, view.position) < radius + 1.5f) {
                _orbitHub = hub;
                return Orbit(hub, view);
            }
            return hub;
        }
    }
    return std::nullopt;
}

std::optional<Vector2> QuestBot::ChooseTarget(const progression::Quest& quest,
                                              const BotView& view) {
    // The strength the open goals need, and the strength to grow to.
    float needed = 0.0f;
    float wanted = 0.0f;
    bool growOn = false;  // a goal met by growing itself
    bool impact = false;
    bool crossesLand = false;
    float countMargin = 0.0f;
    for (const auto& goal : quest.goals) {
        if (goal.completed) continue;
        const std::int32_t category = CategoryNeeded(goal);
        if (category > 0) needed = std::max(needed, static_cast<float>(category) + 1.0f);
        if (CountsTropicalCategory(goal.type)) {
            needed = std::max(needed, static_cast<float>(goal.value) - 1.0f);
        }
        if (GrowthGoal(goal.type)) growOn = true;
        if (const auto least = ImpactStrength(goal.type)) {
            needed = std::max(needed, *least);
            impact = true;
        }
        if (CountGoal(goal.type)) {
            needed = std::max(needed, 1.5f);
            // Each place after the first is one more landfall to come through.
            const std::int32_t places = std::max(goal.value, goal.value2);
            countMargin = std::max(countMargin, kMarginPerPlace * static_cast<float>(places - 1));
        }
        if (!growOn && (category > 0 || CountGoal(goal.type) || AreaPlace(goal.type) ||
                        CountryPlace(goal.type) || ImpactStrength(goal.type))) {
            crossesLand = true;
        }
    }
    const float ceiling = view.maxStrength - 0.05f;
    needed = std::min(needed, ceiling);
    wanted = needed + (impact ? kImpactMargin : crossesLand ? kMargin : 0.0f) + countMargin;

    if (_striking && view.strength < needed) {
        _striking = false;
        _stallTick = view.tick;
        _stallStrength = view.strength;
    }
    std::optional<Vector2> strike;
    if (!_striking) strike = StrikeTarget(quest, view);
    if (!_striking && !growOn) {
        float margin = 0.0f;
        if (strike && crossesLand) margin = LandOnTheWay(view.position, *strike) * kMarginPerLand;
        // It sets off with the turn budget to head for the place.
        const bool stalled = view.tick - _stallTick > kStallTicks;
        const bool ready = view.turnBudget >= kStrikeBudget || !strike;
        const bool grown = view.strength >= std::min(wanted + margin, ceiling) ||
                           (stalled && view.strength >= needed);
        _saving = grown && !ready;
        if (grown && ready) _striking = true;
    }
    if (view.strength > _stallStrength + kStallRise) {
        _stallStrength = view.strength;
        _stallTick = view.tick;
    }
    if (_striking && !growOn) {
        const std::optional<Vector2> target = StrikeTarget(quest, view);
        return target && !_orbitHub ? ByWayOfTheSea(*target, view) : target;
    }
    _orbitHub.reset();
    return GrowTarget(view, strike);
}

BotTurn QuestBot::Steer(const BotView& view) {
    if (!_target) return BotTurn::None;
    if (_resting) {
        if (view.turnBudget < kRestedBudget) return BotTurn::None;
        _resting = false;
    }
    const Vector2 to = *_target - view.position;
    if (to.Length() < 0.5f) return BotTurn::None;
    float bearing = Bearing(view.position, *_target);
    bool urgent = false;  // land or cold water ahead while growing
    if (!_striking) {
        // While growing it keeps clear of land and cold water: of the headings
        // whose next stretch is clear, the one nearest the target's bearing.
        const auto clear = [&](float heading) {
            return ClearWay(view.position, view.position + Direction(heading) * kLookAhead);
        };
        const bool clearAhead = clear(view.heading);
        urgent = !clearAhead;
        if (!clearAhead || !clear(bearing)) {
            std::optional<float> best;
            for (const float offset : {0.0f, 20.0f, -20.0f, 40.0f, -40.0f, 60.0f, -60.0f, 90.0f,
                                       -90.0f, 120.0f, -120.0f, 150.0f, -150.0f}) {
                const float heading = view.heading + offset;
                if (!clear(heading)) continue;
                if (!best ||
                    std::abs(TurnTo(heading, bearing)) < std::abs(TurnTo(*best, bearing))) {
                    best = heading;
                }
            }
            if (best) bearing = *best;
        }
        // With the way ahead clear it keeps a reserve of turn for later.
        if (clearAhead && (_saving || view.turnBudget < kSavedBudget)) return BotTurn::None;
    }
    const float diff = TurnTo(view.heading, bearing);
    if (std::abs(diff) <= kDeadBand) return BotTurn::None;
    // A turn the budget cannot finish only spends it: fly on while it
    // refills (the target falls further behind, but the turn then goes round).
    const float turnable = (view.turnBudget - kSpentBudget) * view.turnSpeed / kDepletionRate;
    if (std::abs(diff) > turnable && view.turnBudget < kFullBudget && !_held && !urgent) {
        return BotTurn::None;
    }
    if (view.turnBudget <= kSpentBudget) {
        _resting = true;
        return BotTurn::None;
    }
    return diff > 0.0f ? BotTurn::Left : BotTurn::Right;
}

BotTurn QuestBot::SteerAndHold(const BotView& view) {
    const BotTurn turn = Steer(view);
    _held = turn != BotTurn::None;
    return turn;
}

BotTurn QuestBot::Decide(const progression::Quest& quest, const BotView& view) {
    if (!view.areaName.empty()) {
        auto& area = _crossedAreas[view.areaName];
        area = std::max(area, view.category);
        auto& country = _crossedCountries[view.countryName];
        country = std::max(country, view.category);
    }
    const auto done = static_cast<std::size_t>(std::count_if(
        quest.goals.begin(), quest.goals.end(), [](const Goal& g) { return g.completed; }));
    if (view.tick >= _nextPlan || done != _goalsDone || !_target) {
        _goalsDone = done;
        _nextPlan = view.tick + kReplanTicks;
        _target = ChooseTarget(quest, view);
    } else if (_orbitHub) {
        _target = Orbit(*_orbitHub, view);
    }
    return SteerAndHold(view);
}

}  // namespace galewright::sim
