#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ISimulationStep.h"
#include "platform/RelaxedAtomic.h"
#include "platform/Subscription.h"

namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::damage {
class MapManager;
}
namespace galewright::platform {
class SignalBus;
}

namespace galewright::damage {

// The totals of one game: deaths, flood and structural damage, people
// prepared and evacuated (credited by the cities in whole numbers), the
// cities inside the storm, and the countries and provinces the storm's centre
// has crossed, in the order first reached. Ticked last in every simulation
// step; zeroed on GameResetSignal.
//
// The five damage totals are added to on the area damage worker's thread and
// read on the main thread: each is a 64-bit relaxed atomic.
class GameStatManager final : public core::ISimulationStep {
  public:
    using Counter = platform::RelaxedAtomic<std::int64_t>;

    // Empty lists and zero totals; subscribes the reset handler.
    GameStatManager(platform::SignalBus& signalBus, const MapManager& mapManager,
                    hurricane::HurricaneManager& hurricaneManager);
    GameStatManager(const GameStatManager&) = delete;
    GameStatManager& operator=(const GameStatManager&) = delete;

    // What the reset handler waits for before it zeroes the totals: the area
    // damage worker being parked, since its passes add to them.
    void SetResetGuard(std::function<void()> waitUntilAreaWorkerParked) {
        _waitUntilAreaWorkerParked = std::move(waitUntilAreaWorkerParked);
    }

    // Tells the storm whether a city is inside it and records new landfalls.
    void Tick() override;
    // Appends the country under the storm's centre if it is new.
    void UpdateCountryLandfall();
    // Appends the province under the storm's centre if it is new.
    void UpdateProvinceLandfall();

    [[nodiscard]] const std::vector<std::string>& LandfallCountries() const {
        return _landfallCountries;
    }
    [[nodiscard]] const std::vector<std::string>& LandfallProvinces() const {
        return _landfallProvinces;
    }

    Counter PopulationKilled;
    Counter FloodDamage;
    Counter StructureDamage;
    Counter Prepared;
    Counter Evacuated;
    // Set by the area damage worker's completion step; main thread only.
    std::int64_t CitiesWithinHurricane = 0;

  private:
    void OnGameReset();

    const MapManager& _mapManager;
    hurricane::HurricaneManager& _hurricaneManager;
    std::vector<std::string> _landfallCountries;
    std::vector<std::string> _landfallProvinces;
    std::function<void()> _waitUntilAreaWorkerParked;
    platform::Subscription _resetSubscription;
};

}  // namespace galewright::damage
