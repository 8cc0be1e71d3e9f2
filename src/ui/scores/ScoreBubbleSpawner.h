#pragma once

#include "damage/IScoreBubblePool.h"

namespace galewright::ui::scores {

class ScoreBubblePool;

// The damage accounting's way to the bubbles: each report it passes on
// becomes a bubble over the area with the record's figures.
class ScoreBubbleSpawner final : public damage::IScoreBubblePool {
  public:
    explicit ScoreBubbleSpawner(ScoreBubblePool& pool) : _pool(pool) {}

    void Spawn(platform::Vector2 position, const damage::AreaDamage& damage) override;

  private:
    ScoreBubblePool& _pool;
};

}  // namespace galewright::ui::scores
