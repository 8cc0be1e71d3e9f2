#pragma once

#include "platform/ui/Color.h"

namespace galewright::ui {

// The colours that carry a meaning of their own: the warned cities' markers,
// the gauges of people prepared and evacuated, and the three kinds of damage
// in the score bubbles and the event log. Two sets: the game's own, and one
// whose colours stay apart for players who tell red from green poorly (a
// blue–orange scheme that also differs in lightness).
struct WarningPalette {
    // A warned city's marker and the halo round it.
    platform::ui::Color warnedCity;
    platform::ui::Color warnedHalo;
    // The share of an area's people prepared, and evacuated.
    platform::ui::Color prepared;
    platform::ui::Color evacuated;
    // Damage figures as rich-text colours (#RRGGBB).
    const char* structureText;
    const char* floodText;
    const char* deathsText;

    // The game's own colours.
    [[nodiscard]] static const WarningPalette& Standard() {
        static constexpr WarningPalette kStandard{{242, 181, 68, 255},
                                                  {242, 181, 68, 85},
                                                  {95, 211, 198, 255},
                                                  {242, 181, 68, 255},
                                                  "#F2B544",
                                                  "#6FB8F2",
                                                  "#F27B6B"};
        return kStandard;
    }
    // Colours a red–green colour-blind player tells apart: orange markers, a
    // light blue against a deep orange on the gauges, and damage in orange,
    // light blue and a bright yellow of three different lightnesses.
    [[nodiscard]] static const WarningPalette& ColourSafe() {
        static constexpr WarningPalette kSafe{
            {230, 159, 0, 255}, {230, 159, 0, 85}, {143, 208, 255, 255},
            {213, 94, 0, 255},  "#E69F00",         "#8FD0FF",
            "#F0E442"};
        return kSafe;
    }
};

}  // namespace galewright::ui
