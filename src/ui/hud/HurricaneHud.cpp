#include "ui/hud/HurricaneHud.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

#include <fmt/format.h>

#include "hurricane/HurricaneManager.h"
#include "platform/Routines.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/UiRoot.h"

namespace galewright::ui::hud {

using platform::ui::Label;
using platform::ui::Rect;
using platform::ui::Vec2;
using platform::ui::Widget;

namespace {

// How far from its centre (canvas units) the storm is kept clear: its drawn
// radius, but never so little that the panel sits on the eye of a storm seen
// from afar, nor so much that a storm seen close up pushes it off the screen.
constexpr float kMinReach = 24.0f;
constexpr float kMaxReach = 150.0f;
// Touching the storm or another panel at all costs as much as the worst
// heading, so a side clear of them always wins when there is one; beyond
// that, covering costs by how deep into the storm, or how much of the panel,
// it goes.
constexpr float kTouching = 2.0f;
constexpr float kCoveredWeight = 4.0f;

Vec2 SideDirection(int side) {
    const double angle = static_cast<double>(side) * std::numbers::pi / 4.0;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// Which way a side leans along one axis: a panel to the east has its left
// edge towards the storm, one to the north-east its bottom-left corner.
float Lean(float component) {
    if (component > 0.3f) return 1.0f;
    if (component < -0.3f) return -1.0f;
    return 0.0f;
}

float Area(const Rect& r) {
    return r.width * r.height;
}

// The rectangle moved inside the bounds as far as it fits.
Rect Inside(Rect r, const Rect& bounds) {
    r.x = std::clamp(r.x, bounds.x, std::max(bounds.x, bounds.x + bounds.width - r.width));
    r.y = std::clamp(r.y, bounds.y, std::max(bounds.y, bounds.y + bounds.height - r.height));
    return r;
}

// How near a rectangle comes to a point.
float Distance(const Rect& r, Vec2 p) {
    return std::hypot(std::max({r.x - p.x, 0.0f, p.x - r.Max().x}),
                      std::max({r.y - p.y, 0.0f, p.y - r.Max().y}));
}

}  // namespace

HurricaneHud::HurricaneHud(platform::ui::PrefabInstance panel, const UiContext& ui,
                           const hurricane::HurricaneManager& hurricaneManager)
    : StormPanel(panel.Bind<Widget>("StormPanel")),
      HurricaneStrength(panel.Bind<Label>("HurricaneStrength")),
      HurricaneCategory(panel.Bind<Label>("HurricaneCategory")),
      WindSpeed(panel.Bind<Widget>("WindSpeed")),
      GustSpeed(panel.Bind<Widget>("GustSpeed")),
      _panel(std::move(panel)),
      _ui(ui),
      _hurricaneManager(hurricaneManager) {
    _refresh = _ui.routines.Start([this](float deltaTime) {
        if (_panel.Root().ActiveInHierarchy()) Refresh(deltaTime);
        return true;
    });
}

HurricaneHud::~HurricaneHud() {
    _panel.Root().Destroy();
}

void HurricaneHud::Refresh(float deltaTime) {
    const hurricane::HurricaneManager& storm = _hurricaneManager;
    Widget& root = _panel.Root();
    const platform::Vector2 position = storm.position.Load();
    _ui.root.PlaceAtWorld(root, _ui.camera, {position.x, position.y});
    // The root spans the storm as drawn (never less than a small disc, as a
    // storm seen from afar is drawn): score bubbles keep off it.
    const float radius =
        std::max(storm.radius * _ui.camera.PixelsPerUnit() / _ui.root.Scale(), kMinReach);
    root.Transform().sizeDelta = {2.0f * radius, 2.0f * radius};
    const Vec2 centre = _ui.root.ScreenToCanvas(_ui.camera.WorldToScreen({position.x, position.y}));
    Place(centre, std::clamp(radius, kMinReach, kMaxReach), deltaTime);

    const float w = StormPanel.Size().x;
    const float gustStrength = storm.gustStrength;
    const float windSpeed = storm.windSpeed;
    const float gustSpeed = storm.gustSpeed;
    // Before the first reset there is no ceiling yet: the bar stays empty.
    const float windShare = storm.maxWindSpeed > 0.0f ? windSpeed / storm.maxWindSpeed : 0.0f;
    WindSpeed.Transform().sizeDelta = {w * (1.0f - gustStrength) * windShare, kBarHeight};
    // The gust part's width works out as the gust speed itself, in layout units.
    GustSpeed.Transform().sizeDelta = {gustSpeed, kBarHeight};

    // Labels parse their text when it is set, so unchanged texts are left alone.
    if (HurricaneCategory.Text() != storm.stormStatus) HurricaneCategory.SetText(storm.stormStatus);
    std::string wind = WindText(storm.TotalWindSpeed());
    if (HurricaneStrength.Text() != wind) HurricaneStrength.SetText(std::move(wind));
}

void HurricaneHud::Place(Vec2 storm, float reach, float deltaTime) {
    const Vec2 size = StormPanel.Size();
    const platform::Vector2 velocity = _hurricaneManager.velocity.Load();
    const float speed = std::hypot(velocity.x, velocity.y);
    const Vec2 heading = speed > 1e-6f ? Vec2{velocity.x / speed, velocity.y / speed} : Vec2{};
    const Vec2 canvas = _ui.root.CanvasSize();
    const Rect bounds{kGap, kGap, canvas.x - 2.0f * kGap, canvas.y - 2.0f * kGap};
    const std::vector<Rect> panels = PanelsKeptClear();

    std::array<float, kSides> costs{};
    std::array<Vec2, kSides> offsets{};
    for (int side = 0; side < kSides; ++side) {
        const Vec2 d = SideDirection(side);
        const Vec2 centre =
            storm + d * (reach + kGap) + Vec2{Lean(d.x) * size.x / 2.0f, Lean(d.y) * size.y / 2.0f};
        const Rect rect =
            Inside({centre.x - size.x / 2.0f, centre.y - size.y / 2.0f, size.x, size.y}, bounds);
        // Straight ahead costs 2 and straight behind nothing; for a storm
        // standing still every side costs the same and the panel stays put.
        float cost = 1.0f + d.x * heading.x + d.y * heading.y;
        const float nearest = Distance(rect, storm);
        if (nearest < reach) cost += kTouching + kCoveredWeight * (1.0f - nearest / reach);
        const float area = std::max(Area(rect), 1.0f);
        for (const Rect& other : panels) {
            const float overlap = Area(rect.Intersect(other));
            if (overlap > 0.0f) cost += kTouching + kCoveredWeight * overlap / area;
        }
        costs.at(static_cast<std::size_t>(side)) = cost;
        offsets.at(static_cast<std::size_t>(side)) = rect.Center() - storm;
    }
    int best = _side;
    for (int side = 0; side < kSides; ++side) {
        if (costs.at(static_cast<std::size_t>(side)) < costs.at(static_cast<std::size_t>(best))) {
            best = side;
        }
    }
    if (!_placed || costs.at(static_cast<std::size_t>(best)) <
                        costs.at(static_cast<std::size_t>(_side)) - kSideHysteresis) {
        _side = best;
    }
    const Vec2 target = offsets.at(static_cast<std::size_t>(_side));
    _offset =
        _placed ? _offset + (target - _offset) * std::min(1.0f, deltaTime * kGlideRate) : target;
    _placed = true;
    StormPanel.Transform().anchoredPosition = _offset;
}

std::vector<Rect> HurricaneHud::PanelsKeptClear() const {
    std::vector<Rect> rects;
    const std::function<void(const Widget&)> walk = [&](const Widget& parent) {
        for (const auto& child : parent.Children()) {
            if (!child->ActiveSelf() || child->Destroyed()) continue;
            if (std::find(kPanelsKeptClear.begin(), kPanelsKeptClear.end(), child->Name()) !=
                kPanelsKeptClear.end()) {
                rects.push_back(child->CanvasRect());
                continue;
            }
            walk(*child);
        }
    };
    walk(_ui.root.Root());
    return rects;
}

std::string HurricaneHud::WindText(float totalWindSpeed) {
    const float rounded = std::isfinite(totalWindSpeed) ? std::round(totalWindSpeed) : 0.0f;
    return fmt::format("{} MPH", static_cast<long long>(rounded));
}

}  // namespace galewright::ui::hud
