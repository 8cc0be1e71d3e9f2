#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PolygonRaster.h"
#include "platform/Vector2.h"

namespace galewright::progression {
class Goal;
class Quest;
}  // namespace galewright::progression

namespace galewright::sim {

// What the bot sees of the game on one tick.
struct BotView {
    std::int64_t tick = 0;                  // simulation ticks since the start
    platform::Vector2 position;             // the storm's centre, world units
    float heading = 0.0f;                   // degrees anticlockwise from east
    float strength = 0.0f;                  // the storm's strength
    float maxStrength = 7.0f;               // its ceiling in this game
    std::int32_t category = 0;              // the storm's hurricane category
    float turnBudget = 100.0f;              // what is left of the turn budget, 0 to 100
    float turnSpeed = 15.0f;                // degrees per second while a button is held
    bool overWarmWater = false;             // inside the warm-water zone
    std::string areaName;                   // the map area under the storm, or ""
    std::string countryName;                // its country, or ""
    std::vector<platform::Vector2> clouds;  // live water-vapour clouds
};

// A city of a place, where the bot may aim.
struct BotCity {
    platform::Vector2 position;
    std::int64_t population = 0;
};

// A place on the map the bot may head for: an area with its name, country,
// population, centre and cities.
struct BotPlace {
    std::string name;
    std::string country;
    platform::Vector2 position;
    std::int64_t population = 0;
    std::vector<BotCity> cities;
};

// Which turn button to hold.
enum class BotTurn { None, Left, Right };

// The name of the map area at a point, empty over the sea.
using AreaAt = std::function<std::string_view(platform::Vector2)>;

// A simple player for the headless runner and the content check.
//
// Growing: while the storm is weaker than the open goals need, it feeds over
// the warm pool, heading for the nearest cloud (or, with none about, loiter
// point) whose straight path stays at sea and inside the pool. It grows with a
// margin for the land it will cross on the way to the goal's place, and as
// strong as the ceiling allows for goals that are about damage or people.
//
// Striking: place goals send it to the place (the most populous city of an
// area, the nearest area of a country); goals about damage, deaths,
// preparation or evacuation make it circle that city while it is strong
// enough, and go back to sea to grow again when it is not. Landfall and hit
// counts send it to the nearest areas (or countries) not yet crossed at the
// category asked for. It steers by holding the button that turns it toward its
// target and lets go when the turn budget is spent, until it has refilled.
class QuestBot {
  public:
    // places: every area of the map; warmPool: the warm-water zone's polygon;
    // loiterPoints: sea points inside the pool to cruise between while growing;
    // areaAt: the land test.
    QuestBot(std::vector<BotPlace> places, std::vector<platform::Vector2> warmPool,
             std::vector<platform::Vector2> loiterPoints, AreaAt areaAt);

    // The button to hold this tick for the quest's open goals.
    [[nodiscard]] BotTurn Decide(const progression::Quest& quest, const BotView& view);
    // Where the bot last decided to go, if anywhere.
    [[nodiscard]] const std::optional<platform::Vector2>& Target() const { return _target; }
    // Whether it is growing (true) or heading for its goals.
    [[nodiscard]] bool Growing() const { return !_striking; }

    // Degrees the heading may differ from the target's bearing before the
    // bot turns.
    static constexpr float kDeadBand = 4.0f;
    // Ticks between two choices of target (steering follows the target on
    // every tick).
    static constexpr std::int64_t kReplanTicks = 15;
    // Below this turn budget the bot lets go; it steers again at kRestedBudget.
    static constexpr float kSpentBudget = 1.0f;
    static constexpr float kRestedBudget = 20.0f;

  private:
    // What a straight path costs: its length over land (not counting the
    // area it leads to) and its length outside the warm pool.
    struct PathCost {
        float land = 0.0f;
        float cold = 0.0f;
    };
    [[nodiscard]] PathCost Path(platform::Vector2 from, platform::Vector2 to,
                                std::string_view destination) const;
    // Whether the straight path crosses neither land nor water outside the
    // warm pool: Path's answer with no land and no cold, given at the first
    // point that spoils it.
    [[nodiscard]] bool ClearWay(platform::Vector2 from, platform::Vector2 to) const;

    // World units of land on the straight way to a place, not counting the
    // last stretch of land (the place itself).
    [[nodiscard]] float LandOnTheWay(platform::Vector2 from, platform::Vector2 to) const;
    // The target, or a loiter point to go round by when the straight way
    // crosses much land.
    [[nodiscard]] platform::Vector2 ByWayOfTheSea(platform::Vector2 target,
                                                  const BotView& view) const;
    [[nodiscard]] std::optional<platform::Vector2> ChooseTarget(const progression::Quest& quest,
                                                                const BotView& view);
    [[nodiscard]] std::optional<platform::Vector2> StrikeTarget(const progression::Quest& quest,
                                                                const BotView& view);
    // next: where the open goals will send it once grown.
    [[nodiscard]] std::optional<platform::Vector2> GrowTarget(
        const BotView& view, std::optional<platform::Vector2> next);
    // Whether a place lies no further east than the loiter points (the cloud
    // spawners) and not far south of them: goals that name no place send the
    // bot only there, to the coasts the warm pool and its clouds lead to, not
    // east to Africa's coast or south to the Guianas and Brazil, where the
    // land is wide, the pool ends close by and a grown storm dies before its
    // goals count.
    [[nodiscard]] bool OnTheFeedingSide(const BotPlace& place) const;
    [[nodiscard]] const BotPlace* FindPlace(const std::string& name) const;
    // The best wanted place: the nearest, or by people (byPopulation), or
    // the nearest weighed a little by its people (preferLarge), which favours
    // islands large enough to cross over the smallest ones.
    [[nodiscard]] const BotPlace* BestOf(const BotView& view,
                                         const std::function<bool(const BotPlace&)>& wanted,
                                         bool byPopulation, bool preferLarge = false) const;
    // Where to aim in a place: its city nearest by sea, or (for damage) the
    // most people reachable by sea; its centre when it has no cities.
    [[nodiscard]] platform::Vector2 AimAt(const BotPlace& place, const BotView& view,
                                          bool forPeople) const;
    // At sea with no land within a little distance around.
    [[nodiscard]] bool OpenSea(platform::Vector2 point) const;
    [[nodiscard]] bool Reachable(platform::Vector2 point, const BotView& view) const;
    [[nodiscard]] const BotPlace* ImpactPlace(const progression::Goal& goal, const BotView& view);
    [[nodiscard]] bool Crossed(const std::map<std::string, std::int32_t>& crossed,
                               const std::string& name, std::int32_t category) const;
    [[nodiscard]] platform::Vector2 Orbit(platform::Vector2 hub, const BotView& view) const;
    [[nodiscard]] BotTurn Steer(const BotView& view);
    [[nodiscard]] BotTurn SteerAndHold(const BotView& view);

    std::vector<BotPlace> _places;
    std::vector<platform::Vector2> _warmPool;
    // The same polygon prepared for the paths' many tests.
    PolygonRaster _warmPoolRaster;
    std::vector<platform::Vector2> _loiterPoints;
    AreaAt _areaAt;
    // The longitude, in world units, of the easternmost loiter point...
    float _eastmostFeeding = std::numeric_limits<float>::lowest();
    // And the latitude, in world units, a little south of the southernmost.
    float _southmostFeeding = std::numeric_limits<float>::max();
    // The highest category at which the storm has been over each area and
    // each country.
    std::map<std::string, std::int32_t> _crossedAreas;
    std::map<std::string, std::int32_t> _crossedCountries;
    std::optional<platform::Vector2> _target;
    std::optional<platform::Vector2> _growAim;   // the cloud or point it grows on
    std::optional<platform::Vector2> _orbitHub;  // the city it circles, if any
    std::string _impactPlace;                    // chosen for a goal without a place
    std::string _hubPlace;                       // the place whose city it aims at
    platform::Vector2 _hub;                      // and that city
    bool _striking = false;
    bool _resting = false;
    bool _held = false;    // a turn button was held on the last tick
    bool _saving = false;  // grown, and saving turn budget to set off with
    std::int64_t _nextPlan = 0;
    std::size_t _goalsDone = 0;
    // When the strength last rose by a step, and to what.
    std::int64_t _stallTick = 0;
    float _stallStrength = 0.0f;
};

}  // namespace galewright::sim
