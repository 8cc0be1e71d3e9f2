#pragma once

#include <SDL.h>

#include <cstdint>

namespace galewright::view {

// The map's colours, kept in one place so the look stays one look: a deep
// sea, the relief of the earth texture under soft political tints, warm
// off-white borders and labels, and a warm wash over the warm-water zone.
struct MapPalette {
    // Beyond the poles of the map.
    static constexpr SDL_Color kSpace{8, 22, 44, 255};
    // Country borders and coastlines.
    static constexpr SDL_Color kCountryBorder{246, 238, 220, 200};
    // Province borders and coastlines at close zoom.
    static constexpr SDL_Color kProvinceBorder{246, 238, 220, 165};
    // Country labels and their shadow.
    static constexpr SDL_Color kLabel{250, 244, 230, 255};
    static constexpr SDL_Color kLabelShadow{12, 24, 40, 200};
    // City dots and names.
    static constexpr SDL_Color kCity{255, 250, 240, 255};
    static constexpr SDL_Color kCityRim{20, 30, 44, 220};
    static constexpr SDL_Color kCityName{235, 232, 222, 235};
    // The warm-water zone: a wash that turns the sea a brighter, tropical
    // blue, and a warm dotted edge.
    static constexpr SDL_Color kWarmWater{70, 180, 210, 34};
    static constexpr SDL_Color kWarmWaterEdge{255, 176, 96, 120};
    // The storm's track (old end, new end) and the forecast line.
    static constexpr SDL_Color kTrailOld{190, 225, 255, 20};
    static constexpr SDL_Color kTrailNew{210, 236, 255, 210};
    static constexpr SDL_Color kForecast{255, 200, 70, 230};
    // Water-vapour clouds (tint of the cloud sprites).
    static constexpr SDL_Color kCloud{232, 242, 255, 255};

    // The tint of a country's fill, chosen by its id from a small set of soft
    // colours so that neighbours usually differ.
    [[nodiscard]] static SDL_Color CountryFill(std::int32_t id);
};

}  // namespace galewright::view
