#include "workers/ActiveAreaWorker.h"

#include <algorithm>

#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "workers/HurricanePathWorker.h"

namespace galewright::workers {

ActiveAreaWorker::ActiveAreaWorker(const damage::MapManager& mapManager,
                                   const HurricanePathWorker& hurricanePathWorker)
    : _mapManager(mapManager), _hurricanePathWorker(hurricanePathWorker) {}

ActiveAreaWorker::~ActiveAreaWorker() {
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
    _activeAreas.clear();
    _activeOrder.clear();
    _published.Store(std::make_shared<const ActiveAreaList>());
}

void ActiveAreaWorker::Complete() {
    _published.Store(std::make_shared<const ActiveAreaList>(_activeOrder));
}

void ActiveAreaWorker::Work() {
    const auto path = _hurricanePathWorker.Prediction();
    const map::AreaRect& bounds = path->PathBounds;
    for (const auto& area : _mapManager.Areas()) {
        area->Active = area->AreaDamageTotal().FloodDamage > 0 ||
                       Overlaps(bounds, area->AreaRect()) || Overlaps(bounds, area->FarAreaRect());
        AddActiveAreas(*area);
    }
}

void ActiveAreaWorker::AddActiveAreas(damage::PlayerArea& pa) {
    const auto it = _activeAreas.find(pa.Id());
    if (pa.Active && it == _activeAreas.end()) {
        _activeAreas.emplace(pa.Id(), &pa);
        _activeOrder.push_back(&pa);
    } else if (!pa.Active && it != _activeAreas.end()) {
        std::erase(_activeOrder, it->second);
        _activeAreas.erase(it);
    }
}

}  // namespace galewright::workers
