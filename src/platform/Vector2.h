#pragma once

#include <cmath>

namespace galewright::platform {

// A point or direction of the game's plane (world units).
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) = default;

    // Euclidean length.
    [[nodiscard]] float Length() const { return std::sqrt(x * x + y * y); }
    // Dot product.
    [[nodiscard]] constexpr float Dot(Vector2 o) const { return x * o.x + y * o.y; }
};

// Moves from current toward target by at most maxDelta; lands on target when
// it is that close.
inline Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    const Vector2 d = target - current;
    const float distance = d.Length();
    if (distance <= maxDelta || distance == 0.0f) return target;
    return current + d * (maxDelta / distance);
}

}  // namespace galewright::platform
