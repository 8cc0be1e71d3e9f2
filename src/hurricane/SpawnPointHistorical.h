#pragma once

#include "hurricane/SpawnPoint.h"

namespace galewright::hurricane {

// A spawn point where a real storm started, named after the quest that uses it.
class SpawnPointHistorical final : public SpawnPoint {
  public:
    using SpawnPoint::SpawnPoint;
};

}  // namespace galewright::hurricane
