#pragma once

#include <cstdint>
#include <string>

#include "platform/RelaxedAtomic.h"
#include "platform/Vector2.h"

namespace galewright::damage {

// One area's damage counters: either the changes since the area's last
// report (its interval record) or everything since the map was loaded (its
// totals). The area damage worker's thread adds to them while other threads
// read them, so each counter is a 64-bit relaxed atomic: a reader never sees
// a torn number, though it may see a pass half done.
class AreaDamage {
  public:
    using Counter = platform::RelaxedAtomic<std::int64_t>;

    // A record of one area, all counters at zero.
    AreaDamage(std::int32_t id, platform::Vector2 position, std::string name)
        : Id(id), Position(position), Name(std::move(name)) {}
    AreaDamage(const AreaDamage&) = delete;
    AreaDamage& operator=(const AreaDamage&) = delete;

    // Evacuated people as a fraction (0 to 1) of the population.
    [[nodiscard]] float EvacuatedPercentage() const;
    // Prepared people as a fraction (0 to 1) of the population.
    [[nodiscard]] float PreparedPercentage() const;
    // Deaths, flood damage or structural damage.
    [[nodiscard]] bool HasDamage() const;
    // Any damage, or people prepared or evacuated.
    [[nodiscard]] bool HasAnyDamage() const;

    // Zeroes what a report publishes: deaths, flood, structure, prepared and
    // evacuated. Deaths by cause and the health sums stay.
    void Reset();
    // The event log's rich-text line for the record: the name followed by the
    // damage, flood and death parts of at least 2 each; "" if none is.
    [[nodiscard]] std::string LogText() const;

    const std::int32_t Id = 0;
    // The area's centre in world units (z = 0).
    const platform::Vector2 Position;
    const std::string Name;

    Counter Population;
    Counter PopulationKilled;
    Counter FloodKilled;
    Counter StructureKilled;
    Counter FloodDamage;
    Counter TotalFloodHealth;
    Counter StructureDamage;
    Counter TotalStructureHealth;
    Counter Prepared;
    Counter Evacuated;
    Counter CitiesWithinHurricane;
};

// Adds to a counter that only one thread writes at a time (a load and a
// store, no read-modify-write loop); zero changes nothing.
inline void Credit(AreaDamage::Counter& counter, std::int64_t delta) {
    if (delta != 0) counter.Store(counter.Load() + delta);
}

}  // namespace galewright::damage
