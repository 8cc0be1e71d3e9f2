// The card of a place tapped on the map, in a whole game on the widget tree:
// what a tap picks, the numbers it shows, how it follows the map and how it
// closes.
#include <gtest/gtest.h>

#include <cmath>

#include "damage/AreaDamage.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "platform/input/InputRouter.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRoot.h"
#include "platform/ui/Widget.h"
#include "scenes/GameScene.h"
#include "scenes/GameScreens.h"
#include "testing/ScreenedApp.h"
#include "ui/NumberFormat.h"
#include "ui/cityinfo/PlaceInspector.h"

namespace galewright::scenes {
namespace {

using platform::input::PointerPhase;
using platform::ui::Vec2;
using ui::cityinfo::PlaceInspector;
using Kind = PlaceInspector::Kind;

class PlaceInspectorTest : public ::testing::Test, public testing::ScreenedApp {
  protected:
    void SetUp() override {
        StartGame();
        ASSERT_NE(Game().Screens(), nullptr);
        inspector = Game().Screens()->Inspector();
        ASSERT_NE(inspector, nullptr);
        // The window's input chain: widgets first, then the map's taps.
        router.Add(root);
        router.Add(keys);
        router.Add(taps);
        camera.SetOrthographicSize(1.0f);
        Frame();
    }

    // A click at a window pixel, and the frame that reads it.
    void Tap(Vec2 pixel) {
        router.OnPointer({PointerPhase::Down, platform::input::kMousePointer, pixel.x, pixel.y});
        router.OnPointer({PointerPhase::Up, platform::input::kMousePointer, pixel.x, pixel.y});
        Frame();
    }
    // A click on a world point, with the camera looking at it.
    void TapWorld(Vec2 world) {
        camera.SetPosition(world);
        Tap(camera.WorldToScreen(world));
    }
    // A city with no other city close by, and an area's point with no city
    // near it.
    damage::PlayerCity& LoneCity() {
        for (const auto& area : Game().MapManager().Areas()) {
            for (damage::PlayerCity* city : area->Cities()) {
                if (Alone(*area, city->Position(), city)) return *city;
            }
        }
        throw std::logic_error("no lone city");
    }
    const damage::PlayerArea& AreaAwayFromCities(Vec2& point) {
        const auto& map = Game().MapManager();
        for (const auto& area : map.Areas()) {
            const map::Position2 p = area->Position();
            if (map.GetCurrentArea(p.X, p.Y) == area.get() && Alone(*area, p, nullptr)) {
                point = {p.X, p.Y};
                return *area;
            }
        }
        throw std::logic_error("no area away from its cities");
    }
    static bool Alone(const damage::PlayerArea& area, map::Position2 at,
                      const damage::PlayerCity* self) {
        for (const damage::PlayerCity* other : area.Cities()) {
            if (other == self) continue;
            if (std::hypot(other->Position().X - at.X, other->Position().Y - at.Y) < 0.2f) {
                return false;
            }
        }
        return true;
    }
    static const std::string& Text(const platform::ui::Label& label) { return label.Text(); }

    platform::input::InputRouter router;
    PlaceInspector* inspector = nullptr;
    ui::NumberFormat numbers = ui::NumberFormat::FromEnvironment();
};

// The cold South Atlantic, where no area lies.
constexpr Vec2 kOpenSea{-20.0f, -30.0f};

TEST_F(PlaceInspectorTest, ATapPicksACityAnAreaOrOnTheSeaNothing) {
    EXPECT_FALSE(inspector->IsOpen());
    const damage::PlayerCity& city = LoneCity();
    TapWorld({city.Position().X, city.Position().Y});
    ASSERT_EQ(inspector->Showing(), Kind::City);
    EXPECT_EQ(inspector->City(), &city);
    EXPECT_TRUE(inspector->Panel.ActiveInHierarchy());
    EXPECT_EQ(Text(inspector->Title), city.Name());
    EXPECT_NE(Text(inspector->Where).find(city.Area().Country()), std::string::npos);

    Vec2 point;
    const damage::PlayerArea& area = AreaAwayFromCities(point);
    TapWorld(point);
    ASSERT_EQ(inspector->Showing(), Kind::Area);
    EXPECT_EQ(inspector->Area(), &area);
    EXPECT_EQ(Text(inspector->Title), area.Name());

    TapWorld(kOpenSea);
    EXPECT_FALSE(inspector->IsOpen());
    EXPECT_FALSE(inspector->Panel.ActiveInHierarchy());
}

TEST_F(PlaceInspectorTest, ACardNamesItsCountryOnce) {
    // A province named with its country, to tell it from the country Georgia.
    const damage::PlayerArea* georgia =
        Game().MapManager().FindArea("Georgia (United States of America)");
    ASSERT_NE(georgia, nullptr);
    ASSERT_FALSE(georgia->Cities().empty());
    const damage::PlayerCity& city = *georgia->Cities().front();
    TapWorld({city.Position().X, city.Position().Y});
    ASSERT_EQ(inspector->Showing(), Kind::City);
    EXPECT_EQ(Text(inspector->Where), "Georgia, United States of America");
    EXPECT_EQ(PlaceInspector::PlaceName("Georgia", "Georgia"), "Georgia");
    EXPECT_EQ(PlaceInspector::PlaceName("Florida (United States of America)", "Canada"),
              "Florida (United States of America)");
}

TEST_F(PlaceInspectorTest, TheCardShowsTheModelsNumbersAsTheyChange) {
    damage::PlayerCity& city = LoneCity();
    TapWorld({city.Position().X, city.Position().Y});
    const std::int64_t people = city.Population();
    const std::int64_t quarter = people / 4;
    const std::int64_t tenth = people / 10;
    const std::int64_t halfFlood = city.TotalFloodHealth() / 2;
    city.PreparedPopulation.Store(static_cast<float>(quarter));
    city.PopulationEvacuated.Store(static_cast<float>(tenth));
    city.PopulationKilled.Store(3.0f);
    city.TotalFloodDamage.Store(static_cast<float>(halfFlood));
    city.StructuralDamage.Store(0.0f);
    inspector->Refresh();
    // As the city credits its area: whole people, whole damage.
    const auto whole = [](float counter) {
        return static_cast<std::int64_t>(counter);
    };
    EXPECT_EQ(Text(inspector->Population), "Population: " + numbers.Grouped(people));
    EXPECT_EQ(Text(inspector->Prepared),
              "Prepared: " + numbers.Grouped(whole(city.PreparedPopulation)) + " (25%)");
    EXPECT_EQ(Text(inspector->Evacuated),
              "Evacuated: " + numbers.Grouped(whole(city.PopulationEvacuated)) + " (10%)");
    EXPECT_EQ(Text(inspector->Deaths), "Deaths: 3 (<1%)");
    EXPECT_EQ(Text(inspector->Flood),
              "Flood damage: " + numbers.Grouped(whole(city.TotalFloodDamage)) + " (50%)");
    EXPECT_EQ(Text(inspector->Structure), "Structure damage: 0 (0%)");

    Vec2 point;
    const damage::PlayerArea& area = AreaAwayFromCities(point);
    TapWorld(point);
    damage::AreaDamage& total = area.AreaDamageTotal();
    total.Prepared.Store(total.Population.Load() / 2);
    total.PopulationKilled.Store(12345);
    total.StructureDamage.Store(total.TotalStructureHealth.Load() / 5);
    inspector->Refresh();
    EXPECT_EQ(Text(inspector->Population), "Population: " + numbers.Grouped(area.Population()));
    EXPECT_EQ(Text(inspector->Prepared),
              "Prepared: " + numbers.Grouped(total.Population.Load() / 2) + " (50%)");
    EXPECT_EQ(Text(inspector->Deaths),
              "Deaths: " + PlaceInspector::WithShare(numbers, 12345, total.Population.Load()));
    EXPECT_EQ(
        Text(inspector->Structure),
        "Structure damage: " + numbers.Grouped(total.TotalStructureHealth.Load() / 5) + " (20%)");
}

TEST_F(PlaceInspectorTest, TheCardFollowsItsPlaceWhenTheMapMoves) {
    const damage::PlayerCity& city = LoneCity();
    const Vec2 at{city.Position().X, city.Position().Y};
    TapWorld(at);
    ASSERT_EQ(inspector->Showing(), Kind::City);
    const auto placeOnCanvas = [&] {
        return root.ScreenToCanvas(camera.WorldToScreen(at));
    };
    const auto cardBottom = [&] {
        const platform::ui::Rect r = inspector->Panel.CanvasRect();
        return Vec2{r.x + r.width / 2.0f, r.y};
    };
    const Vec2 before = cardBottom();
    const float lift = before.y - placeOnCanvas().y;
    EXPECT_NEAR(before.x, placeOnCanvas().x, 0.5f);
    EXPECT_GT(lift, 0.0f);  // above its place, which stays in sight

    camera.SetPosition({at.x + 0.3f, at.y + 0.2f});
    Frame();
    const Vec2 after = cardBottom();
    EXPECT_NEAR(after.x, placeOnCanvas().x, 0.5f);
    EXPECT_NEAR(after.y - placeOnCanvas().y, lift, 0.5f);
    EXPECT_LT(after.x, before.x);  // the view went right, so the card went left

    // Out of view the card waits unseen, never pushed over the controls at
    // the edge; back in view it shows again.
    camera.SetPosition({at.x + 10.0f, at.y});
    Frame();
    EXPECT_TRUE(inspector->IsOpen());
    EXPECT_FALSE(inspector->Panel.ActiveInHierarchy());
    // Near the top of the view it hangs below its place instead.
    camera.SetPosition({at.x, at.y - 0.9f});
    Frame();
    ASSERT_TRUE(inspector->Panel.ActiveInHierarchy());
    EXPECT_LT(inspector->Panel.CanvasRect().Max().y, placeOnCanvas().y);
}

TEST_F(PlaceInspectorTest, EscapeOrATapElsewhereClosesItAndATapOnAWidgetOrADragNeverPicks) {
    const damage::PlayerCity& city = LoneCity();
    const Vec2 at{city.Position().X, city.Position().Y};
    TapWorld(at);
    ASSERT_TRUE(inspector->IsOpen());
    // On the card itself: a widget, so the map under it is not picked.
    const platform::ui::Rect card = root.CanvasToScreen(inspector->Panel.CanvasRect());
    Tap({card.x + card.width / 2.0f, card.y + card.height / 2.0f});
    EXPECT_EQ(inspector->Showing(), Kind::City);

    // The back key closes the card first, without asking to leave.
    keys.OnKey({platform::input::Key::Escape, true, false});
    Frame();
    EXPECT_FALSE(inspector->IsOpen());
    const auto* leave = root.Root().FindByName("LeaveGameDialog");
    ASSERT_NE(leave, nullptr);
    EXPECT_FALSE(leave->ActiveSelf());

    TapWorld(at);
    ASSERT_TRUE(inspector->IsOpen());
    TapWorld(kOpenSea);
    EXPECT_FALSE(inspector->IsOpen());

    // A drag over the city moves the map and opens nothing.
    camera.SetPosition(at);
    const Vec2 pixel = camera.WorldToScreen(at);
    router.OnPointer({PointerPhase::Down, platform::input::kMousePointer, pixel.x, pixel.y});
    router.OnPointer({PointerPhase::Move, platform::input::kMousePointer, pixel.x + 60, pixel.y});
    router.OnPointer({PointerPhase::Up, platform::input::kMousePointer, pixel.x, pixel.y});
    Frame();
    EXPECT_FALSE(inspector->IsOpen());
}

}  // namespace
}  // namespace galewright::scenes
