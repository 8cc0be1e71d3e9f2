#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "map/AreaRect.h"
#include "platform/RelaxedAtomic.h"
#include "workers/BaseWorker.h"
#include "workers/Published.h"

namespace galewright::damage {
class MapManager;
class PlayerArea;
}  // namespace galewright::damage

namespace galewright::workers {

class HurricanePathWorker;

// The areas in play.
using ActiveAreaList = std::vector<damage::PlayerArea*>;

// Decides which areas take part in the simulation: those whose rectangle
// overlaps the bounds of the storm's forecast, and, for good, those that have
// been flooded, so that their floods can recede and drown people after the
// storm has gone. Publishes the list whole in Complete.
class ActiveAreaWorker final : public BaseWorker {
  public:
    ActiveAreaWorker(const damage::MapManager& mapManager,
                     const HurricanePathWorker& hurricanePathWorker);
    ~ActiveAreaWorker() override;
    ActiveAreaWorker(const ActiveAreaWorker&) = delete;
    ActiveAreaWorker& operator=(const ActiveAreaWorker&) = delete;

    // The published active areas; any thread. Readers take it once per pass.
    [[nodiscard]] std::shared_ptr<const ActiveAreaList> ActiveAreas() const {
        return _published.Load();
    }
    // Forgets every area, published or not; the map is about to be replaced
    // and the worker must not hand on areas of the old one. Main thread,
    // worker parked.
    void OnMapReload();

    // Whether two rectangles overlap: on both axes each one's maximum is
    // strictly beyond the other's minimum. Rectangles that only touch, and an
    // empty rectangle, overlap nothing.
    static bool Overlaps(const map::AreaRect& a, const map::AreaRect& b);

  protected:
    // Publishes the active set as a new list, in the order areas joined it,
    // when it has changed.
    void Complete() override;
    // One rectangle test per area of the map.
    void Work() override;

  private:
    // Keeps the active set in step with the area's Active flag; index is the
    // area's place in the map's list.
    void AddActiveAreas(damage::PlayerArea& pa, std::size_t index);
    // Forgets the active set, published list aside.
    void ClearActiveSet();
    // Copies what the pass tests of every area of the map into _places.
    void GatherPlaces();

    const damage::MapManager& _mapManager;
    const HurricanePathWorker& _hurricanePathWorker;
    Published<ActiveAreaList> _published;
    // One flag per area of the map, in the map's order: whether the area is
    // in _activeOrder. The map's area ids are unique, so this is the set of
    // active ids.
    std::vector<std::uint8_t> _inActiveSet;
    // What the pass tests of each area, in the map's order, side by side:
    // its rectangles, its flood total, and its Active flag as last set.
    struct Place {
        map::AreaRect rect;
        map::AreaRect farRect;
        const platform::RelaxedAtomic<std::int64_t>* floodDamage;
        bool active;
    };
    std::vector<Place> _places;
    // The map generation the flags are for.
    std::uint64_t _mapGeneration = 0;
    ActiveAreaList _activeOrder;
    // Whether _activeOrder differs from the list last published: most passes
    // change nothing, and then the published list stays as it is.
    bool _orderChanged = false;
};

}  // namespace galewright::workers
