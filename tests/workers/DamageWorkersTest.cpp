// The four workers on the real map of the realistic world, run inline by the
// deterministic worker manager; the storm's numbers are set by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/Consts.h"
#include "damage/AreaDamageInterval.h"
#include "damage/DamageFixture.h"
#include "hurricane/HurricaneManager.h"
#include "map/Utility.h"
#include "workers/ActiveAreaWorker.h"
#include "workers/AreaWorker.h"
#include "workers/CityWarnWorker.h"
#include "workers/HurricanePathWorker.h"
#include "workers/IWarnedIconPools.h"
#include "workers/WorkerManager.h"

namespace galewright::workers {
namespace {

// Count the icons the city warning worker has out, as the screens' pools
// would hold them.
class CountingCityIcons final : public IWarnedCityIconPool {
  public:
    WarnedCityIcon& Spawn(const damage::PlayerCity& /*city*/) override {
        ++_active;
        return _icon;
    }
    void Despawn(WarnedCityIcon& /*icon*/) override { --_active; }
    [[nodiscard]] std::size_t ActiveCount() const override { return _active; }

  private:
    WarnedCityIcon _icon;
    std::size_t _active = 0;
};
class CountingAreaIcons final : public IWarnedAreaIconPool {
  public:
    WarnedAreaIcon& Spawn(const damage::PlayerArea& /*area*/) override {
        ++_active;
        return _icon;
    }
    void Despawn(WarnedAreaIcon& /*icon*/) override { --_active; }
    [[nodiscard]] std::size_t ActiveCount() const override { return _active; }

  private:
    WarnedAreaIcon _icon;
    std::size_t _active = 0;
};

platform::Vector2 World(float longitude, float latitude) {
    return {longitude / 360.0f * 400.0f, latitude / 180.0f * 200.0f};
}

class WorkersTest : public damage::testing::DamageTest {
  protected:
    WorkersTest()
        : worldFactory([this](const map::AreaFileData& d) {
              return std::make_unique<damage::PlayerArea>(d, worldCityFactory.get());
          }),
          world(bus, worldFactory, helper, kit, resources, log),
          path(*storm, *turning),
          active(world, path),
          warn(areaIcons, cityIcons, path, world, active),
          intervals(damage::AreaDamageInterval::MakePool(bus, clock, log)),
          area(world, active, *intervals, *stats) {
        Skills({});
        worldCollaborators = std::make_unique<damage::CityCollaborators>(
            damage::CityCollaborators{warn, *storm, *citySkills, *stats, clock});
        worldCityFactory = std::make_unique<damage::PlayerArea::CityFactory>(
            [this](damage::PlayerArea& a, const map::CityFileData& data) {
                return std::make_unique<damage::PlayerCity>(a, data, worldCollaborators.get());
            });
        kit.LoadDefaultWorld(resources);
        world.LoadMap();
        manager.Start();
    }

    // The storm east of Miami heading west, category 1 and small enough that
    // it touches no city: the forecast warns the coast ahead of it.
    void StormOffMiami() {
        storm->position.Store(World(-76.5f, 25.8f));
        storm->velocity.Store({-0.25f, 0.0f});
        turning->TurningDirection = 180.0f;
        storm->radius = 0.4f;
        storm->category = 1;
    }

    void Ticks(int n) {
        for (int i = 0; i < n; ++i) {
            clock.Advance();
            manager.Tick();
        }
    }

    std::unique_ptr<damage::CityCollaborators> worldCollaborators;
    std::unique_ptr<damage::PlayerArea::CityFactory> worldCityFactory;
    damage::MapManager::AreaFactory worldFactory;
    damage::MapManager world;
    CountingCityIcons cityIcons;
    CountingAreaIcons areaIcons;
    HurricanePathWorker path;
    ActiveAreaWorker active;
    CityWarnWorker warn;
    std::unique_ptr<damage::AreaDamageInterval::Pool> intervals;
    AreaWorker area;
    WorkerManager manager{{&path, &active, &warn, &area}, WorkerManager::Mode::Deterministic};
};

TEST_F(WorkersTest, AStraightTrackGivesABandOfTwoRadiiFromOneRadiusBehindTheStorm) {
    const float y = 5.0f, r = 1.5f;
    storm->position.Store({0.0f, y});
    storm->velocity.Store({0.25f, 0.0f});  // what heading 0 keeps it at
    turning->TurningDirection = 0.0f;
    storm->radius = r;

    Ticks(1);  // Complete on empty results seeds the first forecast
    const auto before = path.Prediction();
    EXPECT_TRUE(before->PathVerts.empty());
    EXPECT_EQ(before->PathBounds.Size.X, 0.0f);
    EXPECT_TRUE(warn.WarnedCities().empty());

    Ticks(1);
    const auto forecast = path.Prediction();
    ASSERT_EQ(forecast->PathVerts.size(), 60u);
    ASSERT_EQ(forecast->PathLine.size(), 15u);
    const float stepLength = 50 * 0.032f * 0.25f;
    EXPECT_NEAR(forecast->PathLine.front().x, stepLength, 1e-4f);
    EXPECT_NEAR(forecast->PathLine.back().x, 15 * stepLength, 1e-3f);
    for (std::size_t i = 0; i < 60; ++i) {
        EXPECT_NEAR(forecast->PathVerts[i].Y, i < 30 ? y - r : y + r, 1e-4f) << i;
    }
    EXPECT_NEAR(forecast->PathVerts.front().X, -r, 1e-4f);  // right edge, start of the track
    EXPECT_NEAR(forecast->PathVerts[29].X, 15 * stepLength, 1e-3f);
    EXPECT_NEAR(forecast->PathVerts[30].X, 15 * stepLength, 1e-3f);  // left edge, back
    EXPECT_NEAR(forecast->PathVerts.back().X, -r, 1e-4f);
    const map::AreaRect& bounds = forecast->PathBounds;
    EXPECT_NEAR(bounds.Size.X, 15 * stepLength + 2 * r, 1e-3f);
    EXPECT_NEAR(bounds.Size.Y, 2 * r, 1e-4f);
    EXPECT_NEAR(bounds.Position.Y + bounds.Size.Y / 2, y, 1e-4f);
    // The old forecast stays whole for whoever still holds it.
    EXPECT_TRUE(before->PathVerts.empty());
}

TEST_F(WorkersTest, AStillStormHasNoBackwardOffsetAndItsForecastBendsTowardTheHeading) {
    storm->position.Store({2.0f, 3.0f});
    storm->velocity.Store({0.0f, 0.0f});
    storm->radius = 1.0f;
    turning->TurningDirection = 90.0f;
    Ticks(2);
    const auto forecast = path.Prediction();
    ASSERT_EQ(forecast->PathVerts.size(), 60u);
    // The track starts at the storm's centre and runs north.
    EXPECT_NEAR(forecast->PathVerts.front().X, 3.0f, 1e-4f);  // right of a northward track
    EXPECT_NEAR(forecast->PathVerts.front().Y, 3.0f, 1e-4f);
    EXPECT_NEAR(forecast->PathVerts.back().X, 1.0f, 1e-4f);
    EXPECT_GT(forecast->PathLine.back().y, forecast->PathLine.front().y);
    EXPECT_NEAR(forecast->PathLine.back().x, 2.0f, 1e-4f);
}

// The forecast's track is the storm stepped toward its aim fifty times a
// point, to the last bit, whether the velocity starts at the aim, off it in one
// component only, or far from it.
TEST_F(WorkersTest, TheForecastTrackStepsTheVelocityTowardTheAimOnEverySubStep) {
    const float heading = 30.0f;
    turning->TurningDirection = heading;
    const platform::Vector2 aim = storm->ForecastAim(heading);
    for (const platform::Vector2 start :
         {aim, platform::Vector2{aim.x, aim.y + 0.02f}, platform::Vector2{aim.x + 0.3f, aim.y},
          platform::Vector2{-0.2f, -0.1f}}) {
        storm->position.Store({2.0f, 3.0f});
        storm->velocity.Store(start);
        storm->radius = 1.0f;
        Ticks(2);
        const auto forecast = path.Prediction();
        platform::Vector2 position{2.0f, 3.0f};
        platform::Vector2 velocity = start;
        ASSERT_EQ(forecast->PathLine.size(), 15u);
        for (std::size_t point = 0; point < 15; ++point) {
            for (int i = 0; i < 50; ++i) {
                hurricane::HurricaneManager::StepTowardAim(aim, velocity);
                position = position + velocity * core::Consts::timeStep;
            }
            ASSERT_EQ(forecast->PathLine[point].x, position.x) << point;
            ASSERT_EQ(forecast->PathLine[point].y, position.y) << point;
        }
    }
}

TEST(ActiveAreaOverlap, RectanglesThatOnlyTouchOrAreEmptyDoNotOverlap) {
    const map::AreaRect bounds{{10.0f, 10.0f}, {5.0f, 5.0f}};
    struct Case {
        map::AreaRect area;
        bool overlaps;
    };
    const Case cases[] = {
        {{{5.0f, 10.0f}, {5.0f, 5.0f}}, false},   // entirely left, touching the left edge
        {{{5.0f, 10.0f}, {5.01f, 5.0f}}, true},   // just over it
        {{{10.0f, 15.0f}, {5.0f, 5.0f}}, false},  // touching the top edge
        {{{11.0f, 11.0f}, {1.0f, 1.0f}}, true},   // inside
        {{{0.0f, 0.0f}, {40.0f, 40.0f}}, true},   // around
        {{{12.0f, 12.0f}, {0.0f, 0.0f}}, false},  // empty
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ActiveAreaWorker::Overlaps(bounds, c.area), c.overlaps) << c.area.Position.X;
        EXPECT_EQ(ActiveAreaWorker::Overlaps(c.area, bounds), c.overlaps) << c.area.Position.X;
    }
    EXPECT_FALSE(ActiveAreaWorker::Overlaps(map::AreaRect{}, map::AreaRect{{-1, -1}, {2, 2}}));
}

TEST_F(WorkersTest, AFloodedAreaStaysActiveWithTheStormOnTheOtherSideOfTheWorld) {
    storm->position.Store(World(90.0f, -5.0f));  // Indian Ocean, heading west
    storm->velocity.Store({-0.25f, 0.0f});
    turning->TurningDirection = 180.0f;
    Ticks(3);
    EXPECT_TRUE(active.ActiveAreas()->empty());
    damage::PlayerArea* florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);
    florida->AreaDamageTotal().FloodDamage = 1;
    Ticks(2);
    ASSERT_EQ(active.ActiveAreas()->size(), 1u);
    EXPECT_EQ(active.ActiveAreas()->front(), florida);
}

TEST_F(WorkersTest, WarningsFollowTheForecastAndWithdrawnWarningsRemoveTheirIcons) {
    StormOffMiami();
    Ticks(4);  // path, then active areas, then a warning pass, then applied
    const auto warned = warn.WarnedCities();
    ASSERT_FALSE(warned.empty());
    EXPECT_EQ(cityIcons.ActiveCount(), warned.size());
    EXPECT_EQ(areaIcons.ActiveCount(), warn.WarnedAreas().size());
    EXPECT_NE(std::find(warn.WarnedAreas().begin(), warn.WarnedAreas().end(), "Florida"),
              warn.WarnedAreas().end());
    for (const auto id : warned) {
        EXPECT_TRUE(warn.IsCityWarned(id));
        const damage::PlayerCity* city = world.FindPlayerCity(id);
        ASSERT_NE(city, nullptr);
        EXPECT_TRUE(warn.IsCityWarned(*city));
        EXPECT_TRUE(city->Area().Active);
    }
    Ticks(30);
    const damage::PlayerCity* someCity = world.FindPlayerCity(warned.front());
    EXPECT_GT(someCity->PreparedPopulation, 0.0f);
    // Flooded, its area stays in play after the storm has gone: its cities go
    // on ticking, and only the withdrawn warning can stop their preparing.
    world.FindArea(someCity->Area().Name())->AreaDamageTotal().FloodDamage = 1;

    // The storm turns away over the open Atlantic: every warning and icon goes.
    storm->position.Store(World(-40.0f, 35.0f));
    storm->velocity.Store({0.0f, 0.25f});
    turning->TurningDirection = 90.0f;
    Ticks(4);
    EXPECT_TRUE(warn.WarnedCities().empty());
    EXPECT_TRUE(warn.WarnedAreas().empty());
    EXPECT_EQ(cityIcons.ActiveCount(), 0u);
    EXPECT_EQ(areaIcons.ActiveCount(), 0u);
    EXPECT_FALSE(warn.IsCityWarned(warned.front()));
    EXPECT_FALSE(warn.IsCityWarned(*someCity));
    ASSERT_TRUE(someCity->Area().Active);
    const float prepared = someCity->PreparedPopulation;
    Ticks(10);
    EXPECT_EQ(someCity->PreparedPopulation, prepared);  // kept, but no longer growing
}

// Every city of the areas in play that lies inside the forecast is warned and
// no other, in the order of the areas and their cities, whether its area
// lies wholly inside the forecast's extent, across its edge or outside it.
TEST_F(WorkersTest, TheWarnedCitiesAreExactlyThoseOfTheAreasInPlayInsideTheForecast) {
    // Over the Mona Passage heading west along the Greater Antilles.
    StormOffMiami();
    storm->position.Store(World(-67.5f, 18.5f));
    storm->radius = 4.0f;
    Ticks(8);  // the forecast is the same from pass to pass by now
    const auto prediction = path.Prediction();
    std::vector<std::int32_t> expected;
    std::set<std::string> areasInside;
    std::size_t areasOutside = 0;
    for (const damage::PlayerArea* a : *active.ActiveAreas()) {
        bool any = false;
        for (const damage::PlayerCity* city : a->Cities()) {
            if (map::Utility::IsPointInPolygon(city->Position(), prediction->PathVerts)) {
                expected.push_back(city->Id());
                any = true;
            }
        }
        if (any) areasInside.insert(a->Name());
        if (!any) ++areasOutside;
    }
    ASSERT_GE(areasInside.size(), 4u);
    ASSERT_GT(areasOutside, 3u);
    std::vector<std::int32_t> warned = warn.WarnedCities();
    std::sort(warned.begin(), warned.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(warned, expected);
    EXPECT_EQ(std::set(warn.WarnedAreas().begin(), warn.WarnedAreas().end()), areasInside);
}

TEST_F(WorkersTest, AfterARetryTheNewMapsCitiesAreWarnedAndTheOldIconsGo) {
    world.SetResetGuard([this] {
        manager.WaitUntilAllParked();
        active.OnMapReload();
    });
    StormOffMiami();
    Ticks(4);
    const auto before = warn.WarnedCities();
    ASSERT_FALSE(before.empty());
    world.Reset();  // the cities warned a moment ago are gone with their map
    for (int tick = 0; tick < 4; ++tick) {
        Ticks(1);
        // Whatever is warned is warned on the cities in play now.
        const auto now = warn.WarnedCities();
        EXPECT_EQ(cityIcons.ActiveCount(), now.size());
        for (const auto id : now) {
            const damage::PlayerCity* city = world.FindPlayerCity(id);
            ASSERT_NE(city, nullptr);
            EXPECT_TRUE(warn.IsCityWarned(*city)) << city->Name() << " after " << tick;
        }
    }
    const auto after = warn.WarnedCities();
    EXPECT_EQ(std::set(after.begin(), after.end()), std::set(before.begin(), before.end()));
}

TEST_F(WorkersTest, AnAreaThatOnlyPreparesCyclesThroughItsReportInterval) {
    StormOffMiami();
    const damage::PlayerArea* florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);
    const auto hasInterval = [&] {
        const auto ids = area.IntervalAreaIds();
        return std::find(ids.begin(), ids.end(), florida->Id()) != ids.end();
    };
    int frames = 0;
    while (!hasInterval() && frames < 60) {
        Ticks(1);
        ++frames;
    }
    ASSERT_TRUE(hasInterval());
    EXPECT_GT(florida->AreaDamage().Prepared, 0);
    EXPECT_FALSE(florida->AreaDamage().HasDamage());

    int reports = 0;
    auto sub = bus.Subscribe<signals::AreaDamageSignal>([&] { ++reports; });
    Ticks(89);  // 3 s after it was made, less one frame: still waiting
    EXPECT_TRUE(hasInterval());
    Ticks(1);  // fires, finds no damage, ends itself: still registered
    EXPECT_TRUE(hasInterval());
    Ticks(1);  // removed in the next Complete ...
    EXPECT_FALSE(hasInterval());
    Ticks(1);  // ... and made again after the next pass, preparation still there
    EXPECT_TRUE(hasInterval());
    EXPECT_EQ(reports, 0);
    EXPECT_GT(florida->AreaDamage().Prepared, 0);
}

TEST_F(WorkersTest, ARetryDropsTheOldAreasReportsAndTheNewAreaGetsItsIntervalAtOnce) {
    // A category 3 storm sitting on Miami.
    storm->position.Store(World(-80.2f, 25.8f));
    storm->velocity.Store({-0.25f, 0.0f});
    turning->TurningDirection = 180.0f;
    storm->radius = 1.0f;
    storm->strength = 4.5f;
    storm->category = 3;
    const auto watched = [this](const damage::PlayerArea* a) {
        bool found = false;
        intervals->ForEachActive([&](const damage::AreaDamageInterval& interval) {
            found = found || interval.Record().get() == &a->AreaDamage();
        });
        return found;
    };
    const damage::PlayerArea* florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);
    for (int i = 0; i < 60 && !watched(florida); ++i) Ticks(1);
    ASSERT_TRUE(watched(florida));
    Ticks(20);  // more damage, not yet reported
    ASSERT_TRUE(florida->AreaDamage().HasDamage());

    // The retry reloads the map as the scene does: every worker parked, the
    // active list forgotten. The old areas and their records are gone.
    std::vector<const damage::AreaDamage*> reported;
    auto sub = bus.Subscribe<signals::AreaDamageSignal>(
        std::function<void(const signals::AreaDamageSignal&)>(
            [&](const signals::AreaDamageSignal& s) { reported.push_back(s.AreaDamage); }));
    manager.WaitUntilAllParked();
    active.OnMapReload();
    world.Reset();
    florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);

    // The new Florida is damaged in the second pass and watched after it, not
    // kept waiting for the old interval's next firing.
    Ticks(3);
    EXPECT_TRUE(watched(florida));
    Ticks(90);
    ASSERT_FALSE(reported.empty());
    for (const damage::AreaDamage* r : reported) {
        const damage::PlayerArea* owner = world.FindArea(r->Name);
        ASSERT_NE(owner, nullptr);
        EXPECT_EQ(&owner->AreaDamage(), r) << r->Name << ": a record of the old map";
    }
}

// Three areas meet under the storm: a pass counts every city within its
// radius in each, the total is published, and every pass counts afresh.
TEST_F(WorkersTest, TheCitiesUnderTheStormAreCountedAcrossAreasAfreshInEveryPass) {
    const platform::Vector2 centre = World(-85.0f, 31.0f);  // Florida, Alabama and Georgia
    const float radius = 1.0f;
    storm->position.Store(centre);
    storm->velocity.Store({-0.25f, 0.0f});
    turning->TurningDirection = 180.0f;
    storm->radius = radius;
    storm->strength = 100.0f;  // every area's first pass already does whole damage
    std::int64_t inside = 0;
    std::set<std::string> areasUnder;
    for (const auto& a : world.Areas()) {
        for (const damage::PlayerCity* city : a->Cities()) {
            const float dx = city->Position().X - centre.x;
            const float dy = city->Position().Y - centre.y;
            if (dx * dx + dy * dy <= radius * radius) {
                ++inside;
                areasUnder.insert(a->Name());
            }
        }
    }
    ASSERT_GE(areasUnder.size(), 3u);

    Ticks(4);  // path, active areas, a pass, its count published
    EXPECT_EQ(stats->CitiesWithinHurricane, inside);
    std::int64_t perArea = 0;
    for (const auto& a : world.Areas()) perArea += a->AreaDamageTotal().CitiesWithinHurricane;
    EXPECT_EQ(perArea, inside);
    // The three areas were first damaged in that one pass: their report
    // intervals were made in the order of the active list.
    std::vector<std::int32_t> firstDamaged;
    for (const damage::PlayerArea* a : *active.ActiveAreas()) {
        if (areasUnder.contains(a->Name())) firstDamaged.push_back(a->Id());
    }
    EXPECT_EQ(area.IntervalAreaIds(), firstDamaged);
    Ticks(5);
    EXPECT_EQ(stats->CitiesWithinHurricane, inside);

    // Out at sea, no city is under it, though the flooded areas still play.
    storm->position.Store(World(-60.0f, 25.0f));
    Ticks(4);
    EXPECT_FALSE(active.ActiveAreas()->empty());
    EXPECT_EQ(stats->CitiesWithinHurricane, 0);
}

TEST_F(WorkersTest, AnAreaTheForecastLeavesIsOutOfPlayUntilTheForecastReturns) {
    StormOffMiami();
    damage::PlayerArea* florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);
    const auto playing = [&](const damage::PlayerArea* a) {
        const auto list = active.ActiveAreas();
        return std::find(list->begin(), list->end(), a) != list->end();
    };
    Ticks(3);
    ASSERT_TRUE(playing(florida));
    EXPECT_TRUE(florida->Active);

    // Away over the Indian Ocean: nothing was flooded, so every area goes.
    storm->position.Store(World(90.0f, -5.0f));
    Ticks(3);
    EXPECT_TRUE(active.ActiveAreas()->empty());
    EXPECT_FALSE(florida->Active);

    StormOffMiami();
    Ticks(3);
    EXPECT_TRUE(playing(florida));
}

// The active set forgotten while the map stays (a reload that kept it): the
// areas still under the forecast come back into play at the next pass.
TEST_F(WorkersTest, AreasStillUnderTheForecastReturnAfterTheActiveSetIsForgotten) {
    StormOffMiami();
    const damage::PlayerArea* florida = world.FindArea("Florida");
    ASSERT_NE(florida, nullptr);
    Ticks(3);
    const auto before = active.ActiveAreas();
    ASSERT_NE(std::find(before->begin(), before->end(), florida), before->end());
    active.OnMapReload();
    EXPECT_TRUE(active.ActiveAreas()->empty());
    Ticks(2);
    const auto after = active.ActiveAreas();
    EXPECT_NE(std::find(after->begin(), after->end(), florida), after->end());
}

// An area on both sides of the date line is in play with the storm over either
// side: Fiji's eastern islands lie at the map's western edge, a whole map's
// width from the rectangle of its main islands.
TEST_F(WorkersTest, AStormOverTheFarSideOfTheDateLinePutsTheAreaThereInPlay) {
    damage::PlayerArea* fiji = world.FindArea("Fiji");
    ASSERT_NE(fiji, nullptr);
    const map::AreaRect& far = fiji->FarAreaRect();
    ASSERT_GT(far.Size.X, 0.0f);
    storm->position.Store({far.Position.X + far.Size.X / 2.0f, far.Position.Y + far.Size.Y / 2.0f});
    storm->velocity.Store({0.25f, 0.0f});  // east, away from the main islands
    turning->TurningDirection = 0.0f;
    storm->radius = 0.4f;
    Ticks(3);
    const auto list = active.ActiveAreas();
    EXPECT_NE(std::find(list->begin(), list->end(), fiji), list->end());
    EXPECT_TRUE(fiji->Active);
}

}  // namespace
}  // namespace galewright::workers
