/*
 * Keeps the set of areas in play in step with the storm's forecast. Work tests the forecast's
 * bounds against the data cached in _places and passes areas whose answer changed to
 * AddActiveAreas, which edits _activeOrder; Complete then publishes a copy. The cache and the
 * set's flags are matched to the map's areas by index, so a new map generation or area count makes
 * Work rebuild them.
 */
#include "workers/ActiveAreaWorker.h"

#include <algorithm>

#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "workers/HurricanePathWorker.h"

namespace galewright::workers {

ActiveAreaWorker::ActiveAreaWorker(const damage::MapManager& mapManager,
                                   const HurricanePathWorker& hurricanePathWorker)
    : _mapManager(mapManager), _hurricanePathWorker(hurricanePathWorker) {}

ActiveAreaWorker::~ActiveAreaWorker() {
    // Stopped here, while the members and overrides that a pass uses still exist.
    Stop();
}

bool ActiveAreaWorker::Overlaps(const map::AreaRect& a, const map::AreaRect& b) {
    if (a.Size.X <= 0.0f || a.Size.Y <= 0.0f || b.Size.X <= 0.0f || b.Size.Y <= 0.0f) {
        return false;
    }
    const float aMaxX = a.Position.X + a.Size.X;
    const float aMaxY = a.Position.Y + a.Size.Y;
    const float bMaxX = b.Position.X + b.Size.X;
    const float bMaxY = b.Position.Y + b.Size.Y;
    return aMaxX > b.Position.X && bMaxX > a.Position.X && aMaxY > b.Position.Y &&
           bMaxY > a.Position.Y;
}

void ActiveAreaWorker::OnMapReload() {
    ClearActiveSet();
    // Published at once, without waiting for Complete; both lists are then empty, so the change
    // flag is dropped.
    _published.Store(std::make_shared<const ActiveAreaList>());
    _orderChanged = false;
}

void ActiveAreaWorker::ClearActiveSet() {
    _inActiveSet.clear();
    if (!_activeOrder.empty()) _orderChanged = true;
    _activeOrder.clear();
}

void ActiveAreaWorker::Complete() {
    if (!_orderChanged) return;
    // A fresh copy, so readers holding the earlier list see it unchanged.
    _published.Store(std::make_shared<const ActiveAreaList>(_activeOrder));
    _orderChanged = false;
}

void ActiveAreaWorker::Work() {
    const auto path = _hurricanePathWorker.Prediction();
    const map::AreaRect& bounds = path->PathBounds;
    const auto& areas = _mapManager.Areas();
    // Areas of a map that has been replaced are never kept.
    if (_mapManager.Generation() != _mapGeneration) {
        ClearActiveSet();
        _mapGeneration = _mapManager.Generation();
        // A new map may have as many areas as the old one, which the size check below would miss,
        // leaving floodDamage pointers into replaced areas.
        _places.clear();
    }
    if (_inActiveSet.size() != areas.size()) _inActiveSet.assign(areas.size(), 0);
    if (_places.size() != areas.size()) GatherPlaces();
    for (std::size_t i = 0; i < areas.size(); ++i) {
        Place& place = _places[i];
        const bool active = place.floodDamage->Load() > 0 || Overlaps(bounds, place.rect) ||
                            Overlaps(bounds, place.farRect);
        // The area's flag and its place in the set change only with the
        // answer, so an area the answer leaves alone is not reached.
        if (active == place.active && active == (_inActiveSet[i] != 0)) continue;
        // Also reached when only the set is out of step: after a reload the flags are 0, so an
        // area whose Active is already true still gets listed.
        damage::PlayerArea& area = *areas[i];
        area.Active = active;
        place.active = active;
        AddActiveAreas(area, i);
    }
}

void ActiveAreaWorker::GatherPlaces() {
    const auto& areas = _mapManager.Areas();
    _places.clear();
    _places.reserve(areas.size());
    for (const auto& area : areas) {
        // The rectangles are copied once, so a later change to an area's rectangle goes unnoticed
        // until the next gathering; the flood total is read live through its pointer.
        _places.push_back({area->AreaRect(), area->FarAreaRect(),
                           &area->AreaDamageTotal().FloodDamage, area->Active});
    }
}

void ActiveAreaWorker::AddActiveAreas(damage::PlayerArea& pa, std::size_t index) {
    std::uint8_t& listed = _inActiveSet[index];
    if (pa.Active && listed == 0) {
        listed = 1;
        _activeOrder.push_back(&pa);
        _orderChanged = true;
    } else if (!pa.Active && listed != 0) {
        listed = 0;
        std::erase(_activeOrder, &pa);
        _orderChanged = true;
    }
}

}  // namespace galewright::workers
