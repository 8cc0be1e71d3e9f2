#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "core/Consts.h"
#include "platform/Collider.h"
#include "platform/Subscription.h"
#include "platform/Vector2.h"

namespace galewright::platform {
class ContactWorld;
class SignalBus;
}  // namespace galewright::platform

namespace galewright::hurricane {

class HurricaneManager;
class IPathLineSource;

// The storm's scene object: every rendered frame it moves to the model's
// centre, scales to its radius, extends the trail of its track and copies the
// predicted path into its path line. It carries the "Hurricane" collider that
// clouds and the warm-water zone react to; its identity is what cloud signals
// name as the storm.
class HurricaneController final : public platform::ContactOwner {
  public:
    // The tag that clouds and the water zone look for.
    static constexpr const char* kTag = "Hurricane";
    // Points of the path line.
    static constexpr std::size_t kPathLinePoints =
        static_cast<std::size_t>(core::Consts::predictionPathLength);
    // The trail takes a new point once the storm has moved this far (world
    // units), like a trail drawer's minimum vertex distance.
    static constexpr float kTrailMinVertexDistance = 0.1f;
    // The oldest trail points are dropped beyond this many.
    static constexpr std::size_t kTrailMaxPoints = 6000;

    // Registers the storm's collider (empty until the model is known).
    explicit HurricaneController(platform::ContactWorld& contacts);
    HurricaneController(const HurricaneController&) = delete;
    HurricaneController& operator=(const HurricaneController&) = delete;

    // Receives the collaborators; the trail stays off until the game is ready.
    // pathWorker may be null while the game has no path predictor.
    void Init(platform::SignalBus& signalBus, const HurricaneManager& hurricaneManager,
              const IPathLineSource* pathWorker = nullptr);
    // Connects the path predictor later (or another one); null disconnects it.
    void SetPathWorker(const IPathLineSource* pathWorker) { _pathWorker = pathWorker; }
    // Moves the collider to the model's centre and radius (every tick).
    void FollowModel();
    // One rendered frame: position, scale, trail, path line.
    void Frame();
    // Copies predicted points into the path line in order; with fewer than
    // kPathLinePoints the remaining line points keep their previous positions,
    // and points beyond the line's length are ignored.
    void ApplyPathLine(std::span<const platform::Vector2> points);
    // Clears the trail and turns it on.
    void Reset();

    // The storm's "Hurricane" collider.
    [[nodiscard]] const platform::Collider& Collider() const { return _collider; }
    // True once the game is ready: the track is drawn from then on.
    [[nodiscard]] bool TrailEnabled() const { return _trailEnabled; }
    // Where the object stands (world units), as of the last frame.
    [[nodiscard]] platform::Vector2 Position() const { return _position; }
    // The object's scale in x and y (the storm's radius), as of the last frame.
    [[nodiscard]] platform::Vector2 Scale() const { return _scale; }
    // The storm's track since the game was ready or last retried, oldest first.
    [[nodiscard]] const std::vector<platform::Vector2>& Trail() const { return _trail; }
    // All points of the path line.
    [[nodiscard]] const std::array<platform::Vector2, kPathLinePoints>& PathLinePoints() const {
        return _pathLine;
    }
    // How many leading path-line points have ever been given a prediction;
    // the others still stand at their initial place and are not drawn.
    [[nodiscard]] std::size_t PathLinePointsSet() const { return _pathLineSet; }

    // Set by the model's reset: the trail is cleared on the next frame.
    bool ResetTrail = false;

  private:
    void ClearTrail();
    void ExtendTrail();

    platform::Collider _collider;
    const HurricaneManager* _hurricaneManager = nullptr;
    const IPathLineSource* _pathWorker = nullptr;
    bool _trailEnabled = false;
    platform::Vector2 _position;
    platform::Vector2 _scale{1.0f, 1.0f};
    std::vector<platform::Vector2> _trail;
    std::array<platform::Vector2, kPathLinePoints> _pathLine{};
    std::size_t _pathLineSet = 0;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::hurricane
