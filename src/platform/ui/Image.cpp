/*
 * Works out which part of an image its fill leaves visible, as a convex fan of vertices with
 * matching texture coordinates. FillShape picks the shape; Quad and Radial send each vertex
 * through At, which measures it against the whole rectangle, so a partial fill crops the picture
 * instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace galewright::platform::ui {

namespace {

FillVertex At(const Rect& r, Vec2 p) {
    // A side of zero length gives coordinate 0 instead of a division by zero. Since y points up
    // but v points down, the bottom edge gets v = 1.
    const float u = r.width > 0.0f ? (p.x - r.x) / r.width : 0.0f;
    const float v = r.height > 0.0f ? 1.0f - (p.y - r.y) / r.height : 0.0f;
    return {p, {u, v}};
}

std::vector<FillVertex> Quad(const Rect& whole, const Rect& part) {
    return {At(whole, {part.x, part.y}), At(whole, {part.x + part.width, part.y}),
            At(whole, {part.x + part.width, part.y + part.height}),
            At(whole, {part.x, part.y + part.height})};
}

// Where a ray from the middle of the rectangle at an angle leaves it.
Vec2 BoundaryPoint(const Rect& r, float angle) {
    const Vec2 c = r.Center();
    const float dx = std::cos(angle);
    const float dy = std::sin(angle);
    const float hw = r.width / 2.0f;
    const float hh = r.height / 2.0f;
    // A ray almost parallel to a pair of sides gets a huge distance, so the other pair decides in
    // min.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

std::vector<FillVertex> Radial(const Rect& r, float amount, bool clockwise) {
    constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
    constexpr float kTop = std::numbers::pi_v<float> / 2.0f;
    const float sweep = amount * kTwoPi;
    // Angles are measured along the sweep from the top; the corners are where
    // the outline bends, so they must be vertices of the fan.
    std::vector<float> steps{0.0f};
    const float hw = r.width / 2.0f;
    const float hh = r.height / 2.0f;
    for (const Vec2 corner : {Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}, Vec2{hw, -hh}}) {
        const float angle = std::atan2(corner.y, corner.x);
        float along = clockwise ? kTop - angle : angle - kTop;
        // Wraps into one turn: clockwise in a square, the top-left corner lies at -45 degrees,
        // which becomes 315.
        along = std::fmod(along + 2.0f * kTwoPi, kTwoPi);
        if (along > 0.0f && along < sweep) steps.push_back(along);
    }
    // A clockwise half fill of a square gives steps 0, 45, 135 and 180 degrees: with the centre,
    // five vertices.
    steps.push_back(sweep);
    std::sort(steps.begin(), steps.end());

    std::vector<FillVertex> fan{At(r, r.Center())};
    for (const float along : steps) {
        const float angle = clockwise ? kTop - along : kTop + along;
        fan.push_back(At(r, BoundaryPoint(r, angle)));
    }
    return fan;
}

}  // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

std::vector<FillVertex> Image::FillShape(const Rect& r) const {
    const float f = fillMethod == FillMethod::None ? 1.0f : _fillAmount;
    if (f <= 0.0f) return {};
    switch (fillMethod) {
        case FillMethod::None:
            return Quad(r, r);
        case FillMethod::Horizontal: {
            const float w = r.width * f;
            // Width 200 at fill 0.25 from the right gives w = 50 and x = r.x + 150. An origin
            // other than Right fills from the left.
            const float x = fillOrigin == FillOrigin::Right ? r.x + r.width - w : r.x;
            return Quad(r, {x, r.y, w, r.height});
        }
        case FillMethod::Vertical: {
            const float h = r.height * f;
            const float y = fillOrigin == FillOrigin::Top ? r.y + r.height - h : r.y;
            return Quad(r, {r.x, y, r.width, h});
        }
        case FillMethod::Radial:
            return Radial(r, f, clockwise);
    }
    return {};
}

}  // namespace galewright::platform::ui
