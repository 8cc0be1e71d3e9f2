/*
 * Draws the warning markers for cities and areas and keeps them in two pools that reuse icons
 * instead of destroying them. Spawn takes a free entry or makes one from the prefab, fills its
 * Record and hands that out by reference; the reference is also the key by which Despawn finds the
 * entry again. Between the two calls, the pool's Refresh must run each frame, since it is what
 * moves, scales and colours the active icons. For areas it also looks up the current totals and
 * settles which cards may show.
 */
#include "ui/cityinfo/WarnedIcons.h"

#include <algorithm>

#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"
#include "ui/WarningPalette.h"
#include "ui/panels/TextExtent.h"

namespace galewright::ui::cityinfo {

using platform::ui::Image;
using platform::ui::Label;
using platform::ui::Widget;

namespace {

// A fraction, not a percentage: 250 of 1,000 people gives 0.25, which goes to SetFillAmount as it
// is. The population test keeps an empty area from dividing by zero.
float Share(std::int64_t part, std::int64_t population) {
    if (part == 0 || population <= 0) return 0.0f;
    return static_cast<float>(part) / static_cast<float>(population);
}

}  // namespace

float PreparedPercentage(const damage::AreaDamage& total) {
    return Share(total.Prepared.Load(), total.Population.Load());
}

float EvacuatedPercentage(const damage::AreaDamage& total) {
    return Share(total.Evacuated.Load(), total.Population.Load());
}

// The base reads the root before the prefab is moved into _icon, so the later lookups go through
// _icon and not the emptied parameter. The cast leaves null for a widget that is no Image, which
// Refresh tests for.
WarnedCityIcon::WarnedCityIcon(platform::ui::PrefabInstance icon, const UiContext& ui)
    : IconUI(icon.Root(), ui),
      _icon(std::move(icon)),
      // Found once: hundreds of markers are refreshed every frame.
      _sign(dynamic_cast<Image*>(_icon.Root().Find("Icon"))),
      _halo(dynamic_cast<Image*>(_icon.Root().Find("Halo"))) {}

void WarnedCityIcon::Refresh() {
    UpdateZoomScale();
    UpdatePosition();
    // The marker wears the player's palette; one drawn otherwise (no sign or
    // halo of its own) keeps its look.
    const WarningPalette& palette = Context().Palette();
    if (_sign) _sign->color = palette.warnedCity;
    if (_halo) _halo->color = palette.warnedHalo;
}

// The widgets are bound while the parameter still holds the prefab; _icon is declared last in the
// class, so the move comes after them.
WarnedAreaIcon::WarnedAreaIcon(platform::ui::PrefabInstance icon, const UiContext& ui)
    : IconUI(icon.Root(), ui),
      Card(icon.Bind<Widget>("Card")),
      Name(icon.Bind<Label>("Name")),
      PreparedImage(icon.Bind<Image>("PreparedImage")),
      EvacuatedImage(icon.Bind<Image>("EvacuatedImage")),
      _icon(std::move(icon)) {}

void WarnedAreaIcon::SetAreaName(const std::string& name) {
    Name.SetText(name);
    // Measured after SetText, so the width is the new name's. A name 40 wide would need 58 and
    // gets the minimum of 72; one 90 wide gets 108.
    Icon().Transform().sizeDelta.x = std::max(kMinWidth, TextExtent::Width(Name) + kNamePadding);
}

void WarnedAreaIcon::Refresh(const damage::AreaDamage* total) {
    UpdateZoomScale();
    UpdatePosition();
    // The name's height on screen, taken after UpdateZoomScale so that it uses this frame's scale.
    // A font size of 16 at scale 0.4 and root scale 1 gives 6.4 pixels and hides the card; at 0.5
    // it gives exactly 8 and shows it.
    const float namePixels =
        Name.FontSize() * Icon().Transform().localScale * Context().root.Scale();
    Card.SetActive(namePixels >= kMinLegiblePixels);
    const WarningPalette& palette = Context().Palette();
    PreparedImage.color = palette.prepared;
    EvacuatedImage.color = palette.evacuated;
    PreparedImage.SetFillAmount(total ? PreparedPercentage(*total) : 0.0f);
    EvacuatedImage.SetFillAmount(total ? EvacuatedPercentage(*total) : 0.0f);
}

WarnedCityIconPool::WarnedCityIconPool(platform::ui::PrefabLoader& prefabs,
                                       platform::ui::Widget& container, const UiContext& ui)
    : _prefabs(prefabs), _container(container), _ui(ui) {}

WarnedCityIconPool::~WarnedCityIconPool() = default;

workers::WarnedCityIcon& WarnedCityIconPool::Spawn(const damage::PlayerCity& city) {
    auto free =
        std::find_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e.active; });
    if (free == _entries.end()) {
        // Growing the vector may move the entries, but each icon lives on the heap behind its
        // pointer, so Records handed out earlier stay where they are. The iterator is taken afresh
        // afterwards because push_back can invalidate it.
        _entries.push_back({std::make_unique<WarnedCityIcon>(
                                _prefabs.Instantiate(WarnedCityIcon::kPrefab, _container), _ui),
                            false});
        free = std::prev(_entries.end());
    }
    free->active = true;
    WarnedCityIcon& icon = *free->icon;
    const map::Position2 p = city.Position();
    icon.Record = {city.Id(), city.Name(), {p.X, p.Y}};
    icon.Icon().SetActive(true);
    icon.Icon().SetName(city.Name());
    icon.SetWorldPosition({p.X, p.Y});
    icon.UpdateZoomScale();
    return icon.Record;
}

// Matches by the record's address, not its contents, and ignores a record that is not from this
// pool. The icon is only hidden, and a later Spawn may refill the same Record, so the caller must
// drop its reference here.
void WarnedCityIconPool::Despawn(workers::WarnedCityIcon& record) {
    for (auto& entry : _entries) {
        if (&entry.icon->Record != &record) continue;
        entry.active = false;
        entry.icon->Icon().SetActive(false);
    }
}

std::size_t WarnedCityIconPool::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e.active; }));
}

void WarnedCityIconPool::Refresh() {
    for (auto& entry : _entries) {
        if (entry.active) entry.icon->Refresh();
    }
}

WarnedAreaIconPool::WarnedAreaIconPool(platform::ui::PrefabLoader& prefabs,
                                       platform::ui::Widget& container, const UiContext& ui,
                                       const damage::MapManager& mapManager)
    : _prefabs(prefabs), _container(container), _ui(ui), _mapManager(mapManager) {}

WarnedAreaIconPool::~WarnedAreaIconPool() = default;

workers::WarnedAreaIcon& WarnedAreaIconPool::Spawn(const damage::PlayerArea& area) {
    auto free =
        std::find_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e.active; });
    if (free == _entries.end()) {
        _entries.push_back({std::make_unique<WarnedAreaIcon>(
                                _prefabs.Instantiate(WarnedAreaIcon::kPrefab, _container), _ui),
                            false});
        free = std::prev(_entries.end());
    }
    free->active = true;
    WarnedAreaIcon& icon = *free->icon;
    const map::Position2 p = area.Position();
    icon.Record = {area.Name(), {p.X, p.Y}};
    icon.Icon().SetActive(true);
    icon.Icon().SetName(area.Name());
    icon.SetAreaName(area.Name());
    icon.SetWorldPosition({p.X, p.Y});
    // A full refresh at once, so a reused card does not show the gauges of its former area.
    icon.Refresh(&area.AreaDamageTotal());
    return icon.Record;
}

void WarnedAreaIconPool::Despawn(workers::WarnedAreaIcon& record) {
    for (auto& entry : _entries) {
        if (&entry.icon->Record != &record) continue;
        entry.active = false;
        entry.icon->Icon().SetActive(false);
    }
}

// Counts entries in use, including those whose card is hidden as too small or overlapping.
std::size_t WarnedAreaIconPool::ActiveCount() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return e.active; }));
}

void WarnedAreaIconPool::Refresh() {
    // A card that would lie on one already shown is left out, as the map
    // leaves out labels that collide, until the view gives it room; the
    // pool's order decides, so the same cards win frame after frame.
    std::vector<platform::ui::Rect> shown;
    for (auto& entry : _entries) {
        if (!entry.active) continue;
        WarnedAreaIcon& icon = *entry.icon;
        const damage::PlayerArea* area = _mapManager.FindArea(icon.Record.Name);
        // Runs before the overlap test because it turns the card back on when legible, giving one
        // left out last frame a new chance. An area the map does not find gives empty gauges; the
        // icon stays active.
        icon.Refresh(area ? &area->AreaDamageTotal() : nullptr);
        if (!icon.Card.ActiveSelf()) continue;
        const platform::ui::Rect card = icon.Card.CanvasRect();
        const bool free = std::none_of(shown.begin(), shown.end(), [&card](const auto& other) {
            const platform::ui::Rect overlap = card.Intersect(other);
            // Both sides must be positive, so cards that merely touch are both shown: spans 0 to
            // 72 and 72 to 144 overlap by a width of 0.
            return overlap.width > 0.0f && overlap.height > 0.0f;
        });
        icon.Card.SetActive(free);
        // Only shown cards claim room. If A overlaps B and B overlaps C but A and C are apart, B
        // is left out and C still shows.
        if (free) shown.push_back(card);
    }
}

}  // namespace galewright::ui::cityinfo
