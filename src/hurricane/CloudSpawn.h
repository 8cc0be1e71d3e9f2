#pragma once

#include <vector>

#include "platform/Pool.h"
#include "platform/Subscription.h"
#include "platform/Vector2.h"

namespace galewright::platform {
class SignalBus;
}

namespace galewright::hurricane {

class Cloud;

// The scene's pool of clouds; a cloud is spawned at a position.
using CloudPool = platform::Pool<Cloud, platform::Vector2>;

// A place on the map that releases a cloud at once and then one every 60
// simulated seconds, and ticks its living clouds.
class CloudSpawn {
  public:
    // Simulated seconds between two clouds.
    static constexpr float kSpawnIntervalSeconds = 60.0f;

    // A spawner at position; Init releases its first cloud.
    CloudSpawn(platform::Vector2 position, platform::SignalBus& signalBus);
    CloudSpawn(const CloudSpawn&) = delete;
    CloudSpawn& operator=(const CloudSpawn&) = delete;

    // Receives the pool and releases the first cloud.
    void Init(CloudPool& cloudFactory);
    // Releases a cloud when due, ticks the living ones and returns the dead
    // ones to the pool.
    void Tick();

    // Where clouds are released.
    [[nodiscard]] platform::Vector2 Position() const { return _position; }
    // The living clouds of this spawner, oldest first.
    [[nodiscard]] const std::vector<Cloud*>& Clouds() const { return _clouds; }

  private:
    void SpawnCloud();
    void ClearMap();

    platform::Vector2 _position;
    CloudPool* _cloudFactory = nullptr;
    float _spawnTimer = 0.0f;
    std::vector<Cloud*> _clouds;
    std::vector<Cloud*> _deadClouds;
    platform::SubscriptionSet _subscriptions;
};

}  // namespace galewright::hurricane
