#pragma once

namespace galewright::damage {

class PlayerArea;
class PlayerCity;

// What a city asks of the city-warning worker: whether the forecast cone
// covers it now. Safe to call from the area damage worker's thread; asked by
// every city in play on every tick, so an answer takes no lock.
class ICityWarnings {
  public:
    virtual ~ICityWarnings() = default;
    // True while the city is warned of the storm.
    [[nodiscard]] virtual bool IsCityWarned(const PlayerCity& city) const = 0;
    // False only when no city of the area is warned: the area may then skip
    // its cities that nothing else wakes.
    [[nodiscard]] virtual bool MayWarnCityOf(const PlayerArea& area) const = 0;
};

}  // namespace galewright::damage
