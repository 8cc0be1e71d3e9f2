#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Vector2.h"

namespace galewright::progression {
class Quest;
}

namespace galewright::sim {

// What the bot sees of the game on one tick.
struct BotView {
    platform::Vector2 position;             // the storm's centre, world units
    float heading = 0.0f;                   // degrees anticlockwise from east
    std::int32_t category = 0;              // the storm's hurricane category
    bool overWarmWater = false;             // inside the warm-water zone
    std::string areaName;                   // the map area under the storm, or ""
    std::string countryName;                // its country, or ""
    std::vector<platform::Vector2> clouds;  // live water-vapour clouds
};

// A place on the map the bot may head for: an area's centre with its name,
// country and population.
struct BotPlace {
    std::string name;
    std::string country;
    platform::Vector2 position;
    std::int64_t population = 0;
};

// Which turn button to hold.
enum class BotTurn { None, Left, Right };

// A simple player for the headless runner and the content check. It grows the
// storm on warm water and clouds until it is strong enough for the open goals
// that ask for a category, then heads for the nearest place an open goal
// names (an area, or the nearest area of a country); goals without a place
// send it to the nearest populous coast it has not crossed yet. It steers by
// holding the button that turns it toward its target.
class QuestBot {
  public:
    // places: every area of the map; warmPool: the warm-water zone's polygon.
    QuestBot(std::vector<BotPlace> places, std::vector<platform::Vector2> warmPool);

    // The button to hold this tick for the quest's open goals.
    [[nodiscard]] BotTurn Decide(const progression::Quest& quest, const BotView& view);
    // Where the bot last decided to go, if anywhere.
    [[nodiscard]] const std::optional<platform::Vector2>& Target() const { return _target; }

    // Degrees the heading may differ from the target's bearing before the
    // bot turns.
    static constexpr float kDeadBand = 4.0f;

  private:
    [[nodiscard]] std::optional<platform::Vector2> ChooseTarget(const progression::Quest& quest,
                                                                const BotView& view);
    [[nodiscard]] const BotPlace* NearestOfCountry(const std::string& country,
                                                   platform::Vector2 from) const;
    [[nodiscard]] const BotPlace* FindPlace(const std::string& name) const;
    [[nodiscard]] std::optional<platform::Vector2> GrowTarget(const BotView& view) const;
    [[nodiscard]] std::optional<platform::Vector2> CoastTarget(const BotView& view);

    std::vector<BotPlace> _places;
    std::vector<platform::Vector2> _warmPool;
    platform::Vector2 _warmCentre;
    std::vector<std::string> _crossedAreas;      // areas the storm has been over
    std::vector<std::string> _crossedCountries;  // and their countries
    std::optional<platform::Vector2> _target;
};

}  // namespace galewright::sim
