#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ContactOwner.h"
#include "platform/PolygonBands.h"
#include "platform/Vector2.h"

namespace galewright::platform {

class ContactWorld;

// A trigger shape of the game's plane: a circle or a polygon, with a tag and
// handlers for the start and the end of a contact with another collider.
// Registered with its world for as long as it lives; it belongs to one scene
// object and is moved by it. Main thread only.
class Collider {
  public:
    using Handler = std::function<void(const Collider& other)>;
    enum class Shape { Circle, Polygon };

    // A circle (radius 0 until set) registered with the world.
    Collider(ContactWorld& world, std::string tag, ContactOwner* owner = nullptr);
    // A fixed polygon (even-odd filled) registered with the world.
    Collider(ContactWorld& world, std::string tag, std::vector<Vector2> polygon,
             ContactOwner* owner = nullptr);
    // Leaves the world without contact events: the owner is going away.
    ~Collider();
    Collider(const Collider&) = delete;
    Collider& operator=(const Collider&) = delete;

    // Places the circle; a radius of 0 or less touches nothing.
    void SetCircle(Vector2 center, float radius);
    // Turns the collider off or on. Turning it off ends its contacts at once,
    // with end events, as deactivating an object does.
    void SetEnabled(bool enabled);

    // Called when a contact with another collider starts.
    void OnContactStart(Handler handler) { _onStart = std::move(handler); }
    // Called when a contact with another collider ends.
    void OnContactEnd(Handler handler) { _onEnd = std::move(handler); }

    // The tag that other colliders' handlers test ("Hurricane").
    [[nodiscard]] std::string_view Tag() const { return _tag; }
    // The object the collider belongs to; may be null.
    [[nodiscard]] ContactOwner* Owner() const { return _owner; }
    // False while switched off: it touches nothing.
    [[nodiscard]] bool Enabled() const { return _enabled; }
    // Circle or polygon.
    [[nodiscard]] Shape GetShape() const { return _shape; }
    // The circle's centre and radius, in world units.
    [[nodiscard]] Vector2 Center() const { return _center; }
    [[nodiscard]] float Radius() const { return _radius; }
    // The polygon's corners, in world units.
    [[nodiscard]] const std::vector<Vector2>& Polygon() const { return _polygon; }
    // Order of registration; contacts are delivered in this order.
    [[nodiscard]] std::uint64_t Serial() const { return _serial; }

    // True when the two shapes overlap (two polygons never do).
    [[nodiscard]] static bool Overlaps(const Collider& a, const Collider& b);

  private:
    friend class ContactWorld;

    ContactWorld& _world;
    std::string _tag;
    ContactOwner* _owner;
    Shape _shape;
    Vector2 _center;
    float _radius = 0.0f;
    std::vector<Vector2> _polygon;
    PolygonBands _bands;  // the polygon prepared for the storm's test every tick
    Vector2 _min, _max;   // the polygon's bounding box
    bool _enabled = true;
    std::uint64_t _serial = 0;
    Handler _onStart;
    Handler _onEnd;
};

// Even-odd test of a point against a polygon.
bool IsPointInPolygon(Vector2 point, const std::vector<Vector2>& polygon);

}  // namespace galewright::platform
