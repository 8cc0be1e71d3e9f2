#pragma once

#include <cstdint>

namespace galewright::damage {

// What a city asks of the city-warning worker: whether the forecast cone
// covers it now. Safe to call from the area damage worker's thread.
class ICityWarnings {
  public:
    virtual ~ICityWarnings() = default;
    // True while the city with the id is warned of the storm.
    [[nodiscard]] virtual bool IsCityWarned(std::int32_t cityId) const = 0;
};

}  // namespace galewright::damage
