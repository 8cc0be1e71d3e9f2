#include "ui/scores/ScoreBubbleSpawner.h"

#include "damage/AreaDamage.h"
#include "ui/scores/ScoreBubblePool.h"

namespace galewright::ui::scores {

void ScoreBubbleSpawner::Spawn(platform::Vector2 position, const damage::AreaDamage& damage) {
    // The record is read once, here: the bubble keeps the figures of this report.
    _pool.Spawn({position.x, position.y},
                {damage.StructureDamage, damage.FloodDamage, damage.PopulationKilled});
}

}  // namespace galewright::ui::scores
