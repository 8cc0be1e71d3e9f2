/*
 * Tests colliders for overlap and keeps each one registered with its ContactWorld from
 * construction to destruction. Two circles are compared directly; a circle and a polygon go
 * through the polygon's box, then an inside test on its bands, then the distance to each edge. Two
 * polygons never overlap here. The distance comparisons are strict, so a circle that merely
 * touches from outside does not count.
 */
#include "platform/Collider.h"

#include <algorithm>
#include <limits>

#include "platform/ContactWorld.h"

namespace galewright::platform {

namespace {

// Squared distance from p to the segment ab.
float SquaredDistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a;
    const float lengthSquared = ab.Dot(ab);
    // Position of the nearest point along ab; a segment of zero length uses a. For a = (0, 0), b =
    // (4, 0), p = (6, 1) this is 24 / 16 = 1.5, clamped to 1, so the squared distance is measured
    // from b: 4 + 1 = 5.
    float t = lengthSquared > 0.0f ? (p - a).Dot(ab) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vector2 d = p - (a + ab * t);
    return d.Dot(d);
}

bool CircleOverlapsPolygon(const Collider& circle, const Collider& polygon,
                           const PolygonBands& bands) {
    const Vector2 c = circle.Center();
    const float r = circle.Radius();
    const auto& points = polygon.Polygon();
    if (r <= 0.0f || points.size() < 3) return false;
    // A circle wholly inside may be far from every edge, so the edge loop alone would miss it.
    if (bands.Contains(c)) return true;
    const float r2 = r * r;
    for (std::size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        if (SquaredDistanceToSegment(c, points[j], points[i]) < r2) return true;
    }
    return false;
}

}  // namespace

bool IsPointInPolygon(Vector2 point, const std::vector<Vector2>& polygon) {
    bool inside = false;
    // For an empty polygon j wraps around, but the loop body never runs and the answer is false.
    for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        if (PlaneEvenOdd::Crosses(polygon[i], polygon[j], point)) inside = !inside;
    }
    return inside;
}

Collider::Collider(ContactWorld& world, std::string tag, ContactOwner* owner)
    : _world(world), _tag(std::move(tag)), _owner(owner), _shape(Shape::Circle) {
    _world.Register(*this);
}

Collider::Collider(ContactWorld& world, std::string tag, std::vector<Vector2> polygon,
                   ContactOwner* owner)
    : _world(world),
      _tag(std::move(tag)),
      _owner(owner),
      _shape(Shape::Polygon),
      _polygon(std::move(polygon)),
      _bands(_polygon) {
    // Starting inverted lets the first corner set both bounds; with no corners the box stays
    // inverted and Overlaps rejects ordinary circles.
    constexpr float big = std::numeric_limits<float>::max();
    _min = {big, big};
    _max = {-big, -big};
    for (const Vector2 p : _polygon) {
        _min = {std::min(_min.x, p.x), std::min(_min.y, p.y)};
        _max = {std::max(_max.x, p.x), std::max(_max.y, p.y)};
    }
    // Registered last, when the box is ready for Overlaps.
    _world.Register(*this);
}

Collider::~Collider() {
    _world.Unregister(*this);
}

void Collider::SetCircle(Vector2 center, float radius) {
    _center = center;
    _radius = radius;
}

void Collider::SetEnabled(bool enabled) {
    // A repeated call changes nothing, so contacts end only on the switch from enabled to
    // disabled. Overlaps itself does not look at this flag.
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (!enabled) _world.EndContactsOf(*this);
}

bool Collider::Overlaps(const Collider& a, const Collider& b) {
    if (a._shape == Shape::Circle && b._shape == Shape::Circle) {
        if (a._radius <= 0.0f || b._radius <= 0.0f) return false;
        const Vector2 d = a._center - b._center;
        const float r = a._radius + b._radius;
        // Squares avoid a root: radii 1 and 2 with centres 3 apart give 9 < 9, no overlap.
        return d.Dot(d) < r * r;
    }
    if (a._shape == Shape::Polygon && b._shape == Shape::Polygon) return false;
    const Collider& circle = a._shape == Shape::Circle ? a : b;
    const Collider& polygon = a._shape == Shape::Circle ? b : a;
    // Cheap rejection by the polygon's box before the exact test.
    const Vector2 c = circle._center;
    const float r = circle._radius;
    if (c.x + r < polygon._min.x || c.x - r > polygon._max.x || c.y + r < polygon._min.y ||
        c.y - r > polygon._max.y) {
        return false;
    }
    return CircleOverlapsPolygon(circle, polygon, polygon._bands);
}

}  // namespace galewright::platform
