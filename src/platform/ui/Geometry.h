#pragma once

#include <algorithm>

namespace galewright::platform::ui {

// A point or an offset. In the widget tree y grows upwards, as in the world;
// on screen (window pixels) y grows downwards.
struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    // Component-wise product, for scaling by a pair of fractions.
    friend constexpr Vec2 operator*(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
    friend constexpr bool operator==(Vec2 a, Vec2 b) = default;
};

// An axis-aligned rectangle: its minimum corner and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // The corner with the largest coordinates.
    [[nodiscard]] constexpr Vec2 Max() const { return {x + width, y + height}; }
    // The minimum corner.
    [[nodiscard]] constexpr Vec2 Min() const { return {x, y}; }
    // The middle of the rectangle.
    [[nodiscard]] constexpr Vec2 Center() const { return {x + width / 2.0f, y + height / 2.0f}; }
    // True when the point lies inside or on the edge.
    [[nodiscard]] constexpr bool Contains(Vec2 p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    // The overlap of two rectangles (empty size when they do not meet).
    [[nodiscard]] constexpr Rect Intersect(const Rect& o) const {
        const float x0 = std::max(x, o.x);
        const float y0 = std::max(y, o.y);
        const float x1 = std::min(x + width, o.x + o.width);
        const float y1 = std::min(y + height, o.y + o.height);
        return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    friend constexpr bool operator==(const Rect& a, const Rect& b) = default;
};

}  // namespace galewright::platform::ui
