#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "damage/AreaDamageInterval.h"
#include "workers/BaseWorker.h"

namespace galewright::damage {
class AreaDamage;
class GameStatManager;
class MapManager;
}  // namespace galewright::damage

namespace galewright::workers {

class ActiveAreaWorker;

// Runs the city damage model: each pass advances every city of every active
// area by one step on the worker's thread and notes which areas have started
// to change; Complete publishes the number of cities inside the storm and
// runs the areas' report intervals on the main thread.
//
// A retry reloads the map without telling the worker. The intervals and the
// queue only watch the areas' records, so the records of the replaced areas
// go with them: the next Complete drops their intervals unreported, and a new
// area with the same id gets its own interval after its first damaged pass.
class AreaWorker final : public BaseWorker {
  public:
    AreaWorker(const damage::MapManager& mapManager, const ActiveAreaWorker& activeAreaWorker,
               damage::AreaDamageInterval::Pool& areaDamageIntervalPool,
               damage::GameStatManager& gameStatManager);
    ~AreaWorker() override;
    AreaWorker(const AreaWorker&) = delete;
    AreaWorker& operator=(const AreaWorker&) = delete;

    // Areas with a live report interval, in the order they got it; main thread.
    [[nodiscard]] std::vector<std::int32_t> IntervalAreaIds() const;

  protected:
    // Publishes the count and starts, ends and ticks report intervals.
    void Complete() override;
    // Advances the cities of the active areas.
    void Work() override;

  private:
    // Queues an interval for a record that changed and has none.
    void AddAreaDamage(const std::shared_ptr<damage::AreaDamage>& ad);
    [[nodiscard]] bool HasInterval(std::int32_t areaId) const;

    const damage::MapManager& _mapManager;
    const ActiveAreaWorker& _activeAreaWorker;
    damage::AreaDamageInterval::Pool& _areaDamageIntervalPool;
    damage::GameStatManager& _gameStatManager;
    // Live intervals by area id, in registration order.
    std::vector<std::pair<std::int32_t, damage::AreaDamageInterval*>> _intervalAreaDamageTimers;
    std::vector<std::weak_ptr<damage::AreaDamage>> _createDamageIntervals;
    std::vector<std::int32_t> _removeDamageIntervals;
    std::int64_t _citiesWithinHurricane = 0;
};

}  // namespace galewright::workers
