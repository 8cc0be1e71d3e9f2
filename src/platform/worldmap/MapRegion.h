#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace galewright::platform {

// A position in the kit's map coordinates: the whole map spans [-0.5, 0.5) on
// both axes, x east and y north.
struct MapPoint {
    float x = 0.0f;
    float y = 0.0f;
};

// An axis-aligned rectangle in map coordinates (minimum corner and size).
struct MapRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// A country or a province of the kit: its polygons as closed rings (outer
// rings and holes alike; inside is decided by the even-odd rule) and the
// triangles that fill them for drawing.
//
// A region on both sides of the date line (Fiji, Russia, the Aleutians of the
// United States) has two rectangles, one on each side, instead of one as wide
// as the map: bounds holds the side with its centre, farBounds the other.
struct MapRegion {
    std::int32_t id = 0;
    std::string name;
    // The country that a province belongs to; for a country its own name.
    std::string country;
    MapPoint center;
    MapRect bounds;
    // The rectangle of its part across the date line; empty (no width) when
    // the region keeps to one side.
    MapRect farBounds;
    std::vector<std::vector<MapPoint>> rings;
    // Indices into the rings' vertices taken one ring after another, three per
    // triangle.
    std::vector<std::uint32_t> triangles;
};

// A city of the kit.
struct MapCity {
    std::int32_t id = 0;
    std::string name;
    std::int32_t population = 0;
    // Index of the city's country in the kit's country list.
    std::int32_t countryIndex = 0;
    std::string province;
    MapPoint position;
};

}  // namespace galewright::platform
