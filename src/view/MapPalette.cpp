#include "view/MapPalette.h"

#include <array>

namespace galewright::view {

SDL_Color MapPalette::CountryFill(std::int32_t id) {
    // Sand, sage, rose, lavender, peach, moss and clay: soft enough that the
    // relief shows through.
    static constexpr std::array<SDL_Color, 7> kFills{{
        {236, 214, 160, 64},
        {168, 204, 150, 64},
        {232, 168, 160, 60},
        {190, 176, 226, 60},
        {244, 188, 132, 62},
        {150, 190, 120, 60},
        {214, 150, 120, 58},
    }};
    const auto hash = static_cast<std::uint32_t>(id) * 2654435761u;
    return kFills[(hash >> 16) % kFills.size()];
}

}  // namespace galewright::view
