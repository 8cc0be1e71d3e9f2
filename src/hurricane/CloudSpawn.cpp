#include "hurricane/CloudSpawn.h"

#include "core/Consts.h"
#include "core/signals/GameSignals.h"
#include "hurricane/Cloud.h"
#include "platform/SignalBus.h"

namespace galewright::hurricane {

CloudSpawn::CloudSpawn(platform::Vector2 position, platform::SignalBus& signalBus)
    : _position(position) {
    _subscriptions.Add(signalBus.Subscribe<signals::GameResetSignal>([this] { ClearMap(); }));
}

void CloudSpawn::Init(CloudPool& cloudFactory) {
    _cloudFactory = &cloudFactory;
    SpawnCloud();
}

void CloudSpawn::SpawnCloud() {
    if (!_cloudFactory) return;
    _clouds.push_back(&_cloudFactory->Spawn(_position));
    _spawnTimer = 0.0f;
}

void CloudSpawn::Tick() {
    _spawnTimer += core::Consts::timeStep;
    if (_spawnTimer >= kSpawnIntervalSeconds) SpawnCloud();

    for (Cloud* cloud : _clouds) {
        cloud->Tick();
        if (cloud->Temperature <= 0.0f) _deadClouds.push_back(cloud);
    }
    // Dead clouds go back to the pool to be reused by later spawns.
    for (Cloud* cloud : _deadClouds) {
        std::erase(_clouds, cloud);
        _cloudFactory->Despawn(*cloud);
    }
    _deadClouds.clear();
}

void CloudSpawn::ClearMap() {
    // A retry starts the weather afresh: the old clouds go back to the pool
    // (ending any contact with the storm) and a first cloud is released again.
    for (Cloud* cloud : _clouds) _cloudFactory->Despawn(*cloud);
    _clouds.clear();
    SpawnCloud();
}

}  // namespace galewright::hurricane
