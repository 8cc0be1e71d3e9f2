#pragma once

#include <memory>
#include <vector>

#include "map/AreaRect.h"
#include "map/Position2.h"
#include "platform/Vector2.h"
#include "workers/BaseWorker.h"
#include "workers/Published.h"

namespace galewright::hurricane {
class HurricaneManager;
class TurningManager;
}  // namespace galewright::hurricane

namespace galewright::workers {

// One published forecast: the polygon covering the track one storm radius to
// either side, its centre line, and the approximate bounds of the polygon.
struct PathPrediction {
    std::vector<map::Position2> PathVerts;
    std::vector<platform::Vector2> PathLine;
    map::AreaRect PathBounds;
};

// Forecasts where the storm goes if the player keeps the current turning
// direction: predictionPathLength steps of 50 ticks each, integrated on the
// worker's thread. The forecast is published whole in Complete.
class HurricanePathWorker final : public BaseWorker {
  public:
    HurricanePathWorker(const hurricane::HurricaneManager& hurricaneManager,
                        const hurricane::TurningManager& turningManager);
    ~HurricanePathWorker() override;
    HurricanePathWorker(const HurricanePathWorker&) = delete;
    HurricanePathWorker& operator=(const HurricanePathWorker&) = delete;

    // The current forecast (empty before the second Complete); any thread.
    [[nodiscard]] std::shared_ptr<const PathPrediction> Prediction() const {
        return _published.Load();
    }

    // Extends an extent by a point, each coordinate on its own.
    static void FindMinMax(platform::Vector2 target, platform::Vector2& min,
                           platform::Vector2& max);
    // The same with the four extent values given separately.
    static void FindMinMax(platform::Vector2 target, float& minX, float& minY, float& maxX,
                           float& maxY);

  protected:
    // Publishes the last forecast and seeds the next from the storm.
    void Complete() override;
    // Integrates the forecast and builds the polygon and its bounds.
    void Work() override;

  private:
    const hurricane::HurricaneManager& _hurricaneManager;
    const hurricane::TurningManager& _turningManager;
    Published<PathPrediction> _published;

    std::vector<platform::Vector2> _pathVerts;
    std::vector<platform::Vector2> _pathLine;
    std::vector<platform::Vector2> _topVerts;
    std::vector<platform::Vector2> _bottomVerts;
    platform::Vector2 _position;
    platform::Vector2 _size;
    map::AreaRect _bounds;
    platform::Vector2 _hPos;
    platform::Vector2 _lastPos;
    platform::Vector2 _predictVel;
    platform::Vector2 _lastPosLocal;
    platform::Vector2 _relPos;
    platform::Vector2 _max;
    platform::Vector2 _min;
};

}  // namespace galewright::workers
