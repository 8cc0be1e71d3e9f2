#include "workers/HurricanePathWorker.h"

#include <algorithm>
#include <cmath>

#include "core/Consts.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"

namespace galewright::workers {

using platform::Vector2;

namespace {

constexpr int kSubSteps = 50;

// The unit vector, or zero for a vector too short to have a direction.
Vector2 Normalized(Vector2 v) {
    const float length = v.Length();
    return length > 0.00001f ? v * (1.0f / length) : Vector2{};
}

}  // namespace

HurricanePathWorker::HurricanePathWorker(const hurricane::HurricaneManager& hurricaneManager,
                                         const hurricane::TurningManager& turningManager)
    : _hurricaneManager(hurricaneManager), _turningManager(turningManager) {
    const auto steps = static_cast<std::size_t>(core::Consts::predictionPathLength);
    _pathVerts.reserve(steps * 4);
    _pathLine.reserve(steps);
    _topVerts.reserve(steps * 2);
    _bottomVerts.reserve(steps * 2);
}

HurricanePathWorker::~HurricanePathWorker() {
    Stop();
}

void HurricanePathWorker::FindMinMax(Vector2 target, Vector2& min, Vector2& max) {
    FindMinMax(target, min.x, min.y, max.x, max.y);
}

void HurricanePathWorker::FindMinMax(Vector2 target, float& minX, float& minY, float& maxX,
                                     float& maxY) {
    if (target.x > maxX) maxX = target.x;
    if (target.y > maxY) maxY = target.y;
    if (target.x < minX) minX = target.x;
    if (target.y < minY) minY = target.y;
}

void HurricanePathWorker::Complete() {
    auto prediction = std::make_shared<PathPrediction>();
    prediction->PathVerts.reserve(_pathVerts.size());
    for (const Vector2 v : _pathVerts) prediction->PathVerts.push_back({v.x, v.y});
    prediction->PathLine = _pathLine;
    prediction->PathBounds = _bounds;
    _published.Store(std::move(prediction));

    _pathLine.clear();
    _pathVerts.clear();

    const Vector2 velocity = _hurricaneManager.velocity.Load();
    _predictVel = velocity;
    _hPos = _hurricaneManager.position.Load();
    _lastPos = _hPos;
    _lastPosLocal = {};
    _relPos = {};
    _position = {};
    _topVerts.clear();
    _bottomVerts.clear();
    _max = {};
    _min = {};

    // The track starts one radius behind the storm.
    const Vector2 back = Normalized(velocity) * _hurricaneManager.radius.Load();
    _lastPos = _lastPos - back;
    _lastPosLocal = _lastPosLocal - back;
}

void HurricanePathWorker::Work() {
    // The aim follows the turning direction, the speed setting and the
    // skills, none of which the forecast changes: one reading holds for the
    // whole pass, and the main thread's later changes wait for the next.
    const Vector2 aim = _hurricaneManager.ForecastAim(_turningManager.TurningDirection);
    // Once the velocity has reached a finite aim, a step toward it gives the
    // aim back unchanged, so the rest of the pass skips the step.
    const bool aimFinite = std::isfinite(aim.x) && std::isfinite(aim.y);
    bool reached = false;
    // The integration runs on locals, which stay in registers: the same
    // arithmetic in the same order as on the members.
    Vector2 velocity = _predictVel;
    Vector2 position = _hPos;
    for (int step = 0; step < core::Consts::predictionPathLength; ++step) {
        for (int i = 0; i < kSubSteps; ++i) {
            if (!reached) {
                reached = aimFinite && velocity.x == aim.x && velocity.y == aim.y;
                if (reached) {
                    velocity = aim;
                } else {
                    hurricane::HurricaneManager::StepTowardAim(aim, velocity);
                }
            }
            position = position + velocity * core::Consts::timeStep;
        }
        _predictVel = velocity;
        _hPos = position;
        _pathLine.push_back(_hPos);

        const Vector2 d = _hPos - _lastPos;
        const Vector2 n = Normalized(d);
        _relPos = _relPos + d;

        const float r = _hurricaneManager.radius.Load();
        const Vector2 right{n.y * r, -n.x * r};
        const Vector2 left{-n.y * r, n.x * r};
        FindMinMax(_lastPosLocal + left, _min, _max);
        FindMinMax(_lastPosLocal + right, _min, _max);
        FindMinMax(_relPos + left, _min, _max);
        FindMinMax(_relPos + right, _min, _max);

        const Vector2 p1 = _lastPos + left;
        const Vector2 p2 = _lastPos + right;
        const Vector2 p3 = _hPos + left;
        const Vector2 p4 = _hPos + right;
        _position = _position + (((p1 + p2) + p3) + p4);

        _topVerts.push_back(p2);
        _topVerts.push_back(p4);
        _bottomVerts.push_back(p1);
        _bottomVerts.push_back(p3);

        _lastPos = _hPos;
        _lastPosLocal = _relPos;
    }

    std::reverse(_bottomVerts.begin(), _bottomVerts.end());
    _pathVerts.assign(_topVerts.begin(), _topVerts.end());
    _pathVerts.insert(_pathVerts.end(), _bottomVerts.begin(), _bottomVerts.end());

    _size = _max - _min;
    _position = _position * (1.0f / static_cast<float>(_pathVerts.size()));
    _bounds.Position = {_position.x - _size.x * 0.5f, _position.y - _size.y * 0.5f};
    _bounds.Size = {_size.x, _size.y};
}

}  // namespace galewright::workers
