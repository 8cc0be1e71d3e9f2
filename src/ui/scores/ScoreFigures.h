#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/NumberFormat.h"
#include "ui/WarningPalette.h"

namespace galewright::ui::scores {

// One figure of a damage report as the screens word it, and the colour it is
// written in: light tones that read on the dark plates over the map, from the
// player's palette.
struct ScorePart {
    std::string text;
    const char* color;
};

// What a score bubble shows of one damage report.
struct ScoreFigures {
    std::int64_t StructureDamage = 0;
    std::int64_t FloodDamage = 0;
    std::int64_t PopulationKilled = 0;

    // The figures of at least 2, structure, flood and deaths in that order:
    // "+5,000 Damage", "+120 Flood", "+12 Deaths", in the palette's colours.
    [[nodiscard]] std::vector<ScorePart> Worded(
        const NumberFormat& format,
        const WarningPalette& palette = WarningPalette::Standard()) const {
        std::vector<ScorePart> parts;
        const auto add = [&](std::int64_t value, const char* kind, const char* color) {
            if (value >= 2) parts.push_back({"+" + format.Grouped(value) + " " + kind, color});
        };
        add(StructureDamage, "Damage", palette.structureText);
        add(FloodDamage, "Flood", palette.floodText);
        add(PopulationKilled, "Deaths", palette.deathsText);
        return parts;
    }
};

}  // namespace galewright::ui::scores
