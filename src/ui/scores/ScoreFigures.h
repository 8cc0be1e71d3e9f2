#pragma once

#include <cstdint>

namespace galewright::ui::scores {

// What a score bubble shows of one damage report.
struct ScoreFigures {
    std::int64_t StructureDamage = 0;
    std::int64_t FloodDamage = 0;
    std::int64_t PopulationKilled = 0;
};

}  // namespace galewright::ui::scores
