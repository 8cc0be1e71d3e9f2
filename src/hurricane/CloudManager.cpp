/*
 * Runs one simulation step for each cloud spawner in the given order.
 */
#include "hurricane/CloudManager.h"

#include "hurricane/CloudSpawn.h"

namespace galewright::hurricane {

void CloudManager::Tick() {
    for (CloudSpawn* spawn : _cloudSpawns) spawn->Tick();
}

}  // namespace galewright::hurricane
