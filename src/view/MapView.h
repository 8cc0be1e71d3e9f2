#pragma once

#include <SDL.h>

#include "platform/worldmap/MapRegion.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::view {

// The world rectangle a picture of the map shows (its top-left corner and
// size in world units) and its pixels per world unit.
struct MapView {
    float x0 = 0.0f;
    float yTop = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float ppu = 1.0f;

    // The picture's pixel (fractional, y down) of a world point.
    [[nodiscard]] SDL_FPoint ToPixel(float wx, float wy) const {
        return {(wx - x0) * ppu, (yTop - wy) * ppu};
    }
    // Whether a rectangle of the map kit (fractions of the world) reaches
    // into the view.
    [[nodiscard]] bool Overlaps(const platform::MapRect& m) const {
        const float rx0 = m.x * platform::WorldMapKit::kWorldWidth;
        const float ry0 = m.y * platform::WorldMapKit::kWorldHeight;
        const float rx1 = (m.x + m.width) * platform::WorldMapKit::kWorldWidth;
        const float ry1 = (m.y + m.height) * platform::WorldMapKit::kWorldHeight;
        return rx1 >= x0 && rx0 <= x0 + width && ry1 >= yTop - height && ry0 <= yTop;
    }
    // Whether any part of a region (either side of the date line) reaches into the view.
    [[nodiscard]] bool Overlaps(const platform::MapRegion& region) const {
        return Overlaps(region.bounds) ||
               (region.farBounds.width > 0.0f && Overlaps(region.farBounds));
    }
};

}  // namespace galewright::view
