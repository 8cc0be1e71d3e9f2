/*
 * Turns a tap on the map into a card about a city or an area. Pick stores the choice as a kind, an
 * area name, a city id and a pinned world position; Refresh looks the place up again from these,
 * rewrites the labels and puts the card beside the pin. A place that can no longer be found closes
 * the card, while one that is merely out of view only hides it.
 */
#include "ui/cityinfo/PlaceInspector.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "platform/ui/Label.h"
#include "platform/ui/OrthographicCamera.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"

namespace galewright::ui::cityinfo {

using platform::ui::Label;
using platform::ui::Vec2;
using platform::ui::Widget;

namespace {

// How far above its place the card's lower edge hangs (reference units), so
// the place itself stays in sight.
constexpr float kLift = 16.0f;

// The cast drops the fraction, so 12.9 people count as 12.
std::int64_t Whole(float counter) {
    return static_cast<std::int64_t>(counter);
}

void Set(Label& label, std::string text) {
    if (label.Text() != text) label.SetText(std::move(text));
}

}  // namespace

std::string PlaceInspector::PlaceName(const std::string& area, const std::string& country) {
    const std::string suffix = " (" + country + ")";
    // With country "USA", "Georgia (USA)" becomes "Georgia". The size test is strict so that a
    // name consisting of the suffix alone is not cut to nothing.
    if (area.size() > suffix.size() && area.ends_with(suffix)) {
        return area.substr(0, area.size() - suffix.size());
    }
    return area;
}

// Filled by position, so this list and the one for an area must both keep the order of the fields
// in Figures.
PlaceInspector::Figures PlaceInspector::Of(const damage::PlayerCity& city) {
    return {city.Population(),
            Whole(city.PreparedPopulation),
            Whole(city.PopulationEvacuated),
            Whole(city.PopulationKilled),
            Whole(city.TotalFloodDamage),
            city.TotalFloodHealth(),
            Whole(city.StructuralDamage),
            city.TotalStructureHealth()};
}

PlaceInspector::Figures PlaceInspector::Of(const damage::PlayerArea& area) {
    const damage::AreaDamage& total = area.AreaDamageTotal();
    return {total.Population.Load(),      total.Prepared.Load(),
            total.Evacuated.Load(),       total.PopulationKilled.Load(),
            total.FloodDamage.Load(),     total.TotalFloodHealth.Load(),
            total.StructureDamage.Load(), total.TotalStructureHealth.Load()};
}

std::string PlaceInspector::WithShare(const NumberFormat& numbers, std::int64_t part,
                                      std::int64_t whole) {
    std::string text = numbers.Grouped(part);
    // Without a positive whole there is no share to give, and the division below would have a zero
    // divisor.
    if (whole <= 0) return text;
    const double percent = 100.0 * static_cast<double>(part) / static_cast<double>(whole);
    // 3 of 1000 is 0.3% and reads "3 (<1%)" rather than a misleading 0%; 5 of 1000 is exactly
    // 0.5%, which lround takes up to 1%.
    if (part > 0 && percent < 0.5) return text + " (<1%)";
    return text + " (" + std::to_string(std::lround(percent)) + "%)";
}

PlaceInspector::PlaceInspector(platform::ui::PrefabInstance panel, const UiContext& ui,
                               const damage::MapManager& mapManager, NumberFormat numbers)
    : Panel(panel.Bind<Widget>("Panel")),
      Title(panel.Bind<Label>("Title")),
      Where(panel.Bind<Label>("Where")),
      Population(panel.Bind<Label>("Population")),
      Prepared(panel.Bind<Label>("Prepared")),
      Evacuated(panel.Bind<Label>("Evacuated")),
      Deaths(panel.Bind<Label>("Deaths")),
      Flood(panel.Bind<Label>("Flood")),
      Structure(panel.Bind<Label>("Structure")),
      _instance(std::move(panel)),
      _ui(ui),
      _mapManager(mapManager),
      _numbers(std::move(numbers)) {
    _instance.Root().SetActive(false);
}

PlaceInspector::Kind PlaceInspector::Pick(Vec2 pixel) {
    const Vec2 world = _ui.camera.ScreenToWorld(pixel);
    const damage::PlayerArea* area = _mapManager.GetCurrentArea(world.x, world.y);
    if (area == nullptr) {
        Close();
        return _kind;
    }
    // The nearest of the area's cities close enough to the tap in pixels, so
    // a city is as easy to hit at every zoom.
    const float reach = kPickPixels / _ui.camera.PixelsPerUnit();
    const damage::PlayerCity* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const damage::PlayerCity* city : area->Cities()) {
        const map::Position2 p = city->Position();
        const float distance = std::hypot(p.X - world.x, p.Y - world.y);
        // A city exactly at the reach still counts, and of two equally near the one listed first
        // wins.
        if (distance <= reach && distance < best) {
            best = distance;
            nearest = city;
        }
    }
    _areaName = area->Name();
    if (nearest != nullptr) {
        _kind = Kind::City;
        _cityId = nearest->Id();
        // A city's card hangs from the city itself, not from the slightly different point that was
        // tapped; an area's card hangs from the tap.
        _pin = {nearest->Position().X, nearest->Position().Y};
    } else {
        _kind = Kind::Area;
        _pin = world;
    }
    _instance.Root().SetActive(true);
    Refresh();
    // Read after Refresh, which may have closed the card and set the kind back to None.
    return _kind;
}

void PlaceInspector::Close() {
    // The old name and id stay behind; Area and City test the kind before they use them.
    _kind = Kind::None;
    _instance.Root().SetActive(false);
}

const damage::PlayerArea* PlaceInspector::Area() const {
    return _kind == Kind::None ? nullptr : _mapManager.FindArea(_areaName);
}

const damage::PlayerCity* PlaceInspector::City() const {
    const damage::PlayerArea* area = Area();
    return _kind == Kind::City && area != nullptr ? area->FindCity(_cityId) : nullptr;
}

void PlaceInspector::Refresh() {
    if (_kind == Kind::None) return;
    const damage::PlayerArea* area = Area();
    const damage::PlayerCity* city = City();
    // The missing city needs its own test, or the code below would show the whole area's figures
    // under a choice that is still a city.
    if (area == nullptr || (_kind == Kind::City && city == nullptr)) {
        Close();
        return;
    }
    const std::string name = PlaceName(area->Name(), area->Country());
    if (city != nullptr) {
        Set(Title, city->Name());
        // Where the area is the whole country, its name is written once instead of twice.
        Set(Where,
            area->Name() == area->Country() ? area->Country() : name + ", " + area->Country());
        Show(Of(*city));
    } else {
        Set(Title, name);
        Set(Where, area->AreaType() == map::PlayerAreaType::Province
                       ? "Province of " + area->Country()
                       : std::string("Country"));
        Show(Of(*area));
    }

    // Above its place (below it near the top), kept whole on the screen near
    // the edges. With its place out of view the card waits unseen: pushed
    // into a corner it would cover the controls there and point at nothing.
    Widget& card = _instance.Root();
    const Vec2 size = card.Transform().sizeDelta;
    const Vec2 canvas = _ui.root.CanvasSize();
    const Vec2 place = _ui.root.ScreenToCanvas(_ui.camera.WorldToScreen(_pin));
    const bool inView =
        place.x >= 0.0f && place.x <= canvas.x && place.y >= 0.0f && place.y <= canvas.y;
    // Decided anew on each Refresh with the kind left as it is, so the card returns when the map
    // is moved back to its place.
    card.SetActive(inView);
    if (!inView) return;
    Vec2 at{place.x, place.y + kLift};
    // On a canvas 1080 high, a card of 200 above a place at 900 would reach 1116, so its lower
    // edge goes to 900 - 16 - 200 = 684 instead.
    if (at.y + size.y > canvas.y) at.y = place.y - kLift - size.y;
    // Here x is the card's middle: 300 wide on a canvas of 1920, it stays within 150 to 1770. The
    // inner max keeps the upper bound from falling below the lower one, which std::clamp requires,
    // when the card is wider than the canvas.
    at.x = std::clamp(at.x, size.x / 2.0f, std::max(size.x / 2.0f, canvas.x - size.x / 2.0f));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, canvas.y - size.y));
    card.SetCanvasPosition(at);
}

// People are shown as shares of the population, damage as shares of the matching health total.
void PlaceInspector::Show(const Figures& f) {
    Set(Population, "Population: " + _numbers.Grouped(f.population));
    Set(Prepared, "Prepared: " + WithShare(_numbers, f.prepared, f.population));
    Set(Evacuated, "Evacuated: " + WithShare(_numbers, f.evacuated, f.population));
    Set(Deaths, "Deaths: " + WithShare(_numbers, f.deaths, f.population));
    Set(Flood, "Flood damage: " + WithShare(_numbers, f.flood, f.floodHealth));
    Set(Structure, "Structure damage: " + WithShare(_numbers, f.structure, f.structureHealth));
}

}  // namespace galewright::ui::cityinfo
