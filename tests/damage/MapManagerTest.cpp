// MapManager on the committed map of the realistic world, and on small
// fixtures where a real map cannot show the case.
#include "damage/MapManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "core/GameScenario.h"
#include "core/signals/GameSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "map/MapDataError.h"
#include "map/MapHelper.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/worldmap/MapKitFormat.h"
#include "platform/worldmap/WorldMapKit.h"
#include "testing/TestSupport.h"

namespace galewright::damage {
namespace {

using map::AreaFileData;
using map::AreaRect;
using map::CityFileData;
using map::MapDataError;
using map::MapHelper;
using map::PlayerAreaType;

// World position of a longitude and latitude.
std::array<float, 2> World(float longitude, float latitude) {
    // Degrees first become a share of the full circle or half circle, then world units, so the map
    // spans 400 by 200 units centred on 0. Longitude -90 and latitude 25 give x -100 and y about
    // 27.8.
    return {longitude / 360.0f * 400.0f, latitude / 180.0f * 200.0f};
}

// Hands back the bus it was given, so that the signals can be declared inside the constructor's
// initializer list, before the manager's constructor receives the bus.
platform::SignalBus& DeclaredBus(platform::SignalBus& bus) {
    signals::DeclareAllSignals(bus);
    return bus;
}

// One manager over a kit; the realistic kit is loaded once for all tests.
class MapManagerTest : public ::testing::Test {
  protected:
    // GoogleTest calls this once per suite, and the derived fixture below inherits it, so each of
    // the two suites loads the kit anew after the previous one has dropped it.
    static void SetUpTestSuite() {
        realKit = std::make_unique<platform::WorldMapKit>();
        realKit->LoadDefaultWorld(platform::Resources(testing::AssetsFolder()));
    }
    static void TearDownTestSuite() { realKit.reset(); }

    // GoogleTest builds the fixture without arguments, so the defaults serve the plain tests,
    // while a derived fixture can pass its own resources or kit. A null kit means the shared one.
    // The manager reads that through realKit, which must therefore be loaded before any test
    // object is built.
    explicit MapManagerTest(platform::Resources res = platform::Resources(testing::AssetsFolder()),
                            platform::WorldMapKit* kit = nullptr)
        : capture(log),
          resources(std::move(res)),
          helper(resources),
          factory([](const AreaFileData& d) { return std::make_unique<PlayerArea>(d); }),
          manager(DeclaredBus(bus), factory, helper, kit ? *kit : *realKit, resources, log) {}

    // The pointer belongs to the manager and is null where no area lies, so callers check it
    // before use.
    PlayerArea* AreaAt(float longitude, float latitude) {
        const auto p = World(longitude, latitude);
        return manager.GetCurrentArea(p[0], p[1]);
    }

    // Shared by the tests of a suite: a test that changes the kit's world must use a kit of its
    // own, or later tests would see the changed one.
    static inline std::unique_ptr<platform::WorldMapKit> realKit;
    // Members are initialised in the order declared here, whatever the initializer list says. The
    // capture needs the log, the helper needs the resources, and the manager needs nearly all of
    // them, so it has to stay last.
    platform::Log log;
    testing::LogCapture capture;
    platform::Resources resources;
    platform::SignalBus bus;
    MapHelper helper;
    MapManager::AreaFactory factory;
    MapManager manager;
};

TEST_F(MapManagerTest, RealPlacesLieInTheirAreasAndFloodByHeight) {
    manager.LoadMap();
    EXPECT_TRUE(capture.Contains("time to load data "));
    struct Case {
        std::int32_t cityId;  // GeoNames id
        const char* area;
        const char* country;
        PlayerAreaType type;
        bool floods;
    };
    // The type tells whether a country is one area, like France, or is split into provinces, like
    // Cuba. A false in the last column only skips the flood check in the loop; Mexico City's
    // height and zero flood health are checked after it.
    const Case cases[] = {
        {4164138, "Florida", "United States of America", PlayerAreaType::Province, true},  // Miami
        {4335045, "Louisiana", "United States of America", PlayerAreaType::Province, true},
        {4699066, "Texas", "United States of America", PlayerAreaType::Province, true},  // Houston
        {3553478, "Ciudad de la Habana", "Cuba", PlayerAreaType::Province, true},        // Havana
        {3530597, "Distrito Federal (Mexico)", "Mexico", PlayerAreaType::Province, false},
        {2988507, "France", "France", PlayerAreaType::Country, false},  // Paris, on its hill
    };
    for (const auto& c : cases) {
        PlayerCity* city = manager.FindPlayerCity(c.cityId);
        ASSERT_NE(city, nullptr) << c.cityId;
        PlayerArea* area = manager.FindArea(c.area);
        ASSERT_NE(area, nullptr) << c.area;
        // Compares addresses, not contents: the lookup through the area and the one through the
        // manager must reach the same city object, and the position lookup below must lead back to
        // the same area.
        EXPECT_EQ(area->FindCity(c.cityId), city) << city->Name();
        EXPECT_EQ(area->Country(), c.country);
        EXPECT_EQ(area->AreaType(), c.type);
        EXPECT_EQ(manager.GetCurrentArea(city->Position().X, city->Position().Y), area)
            << city->Name();
        EXPECT_GT(city->Height(), 0.0f) << city->Name();
        // A city that can flood has a height of at most 5 and as much flood health as structure
        // health. MapRecordTest below pins that limit: 5.0 still floods, 5.1 does not.
        if (c.floods) {
            EXPECT_LE(city->Height(), 5.0f) << city->Name();
            EXPECT_EQ(city->TotalFloodHealth(), city->TotalStructureHealth()) << city->Name();
        }
    }
    EXPECT_GT(manager.FindPlayerCity(3530597)->Height(), 8.0f);  // Mexico City
    EXPECT_EQ(manager.FindPlayerCity(3530597)->TotalFloodHealth(), 0);
    EXPECT_EQ(manager.FindPlayerCity(-1), nullptr);
}

// The areas on both sides of the date line get the rectangle of each side,
// one at each edge of the map (the Chatham Islands of New Zealand lie a
// little short of it), and the rest none beyond their own.
TEST_F(MapManagerTest, AreasAcrossTheDateLineHaveARectangleOnEachSide) {
    manager.LoadMap();
    constexpr float kEdge = 200.0f;  // half the map's width in world units
    for (const char* name : {"Fiji", "New Zealand", "Russia", "Alaska"}) {
        const PlayerArea* area = manager.FindArea(name);
        ASSERT_NE(area, nullptr) << name;
        // The near rectangle may lie on either side of the map, so the test derives the far side
        // from it instead of fixing one for each name.
        const AreaRect& near = area->AreaRect();
        const AreaRect& far = area->FarAreaRect();
        ASSERT_GT(far.Size.X, 0.0f) << name;
        const bool nearEast = near.Position.X > 0.0f;
        // Position.X is the left side of a rectangle. With the near one in the east, the far one
        // must begin near -200; with the near one in the west, its right side, position plus
        // width, must end near 200. Three units of slack let land stop a little short of the edge.
        const float farEdge = nearEast ? far.Position.X : far.Position.X + far.Size.X;
        EXPECT_NEAR(farEdge, nearEast ? -kEdge : kEdge, 3.0f) << name;
        EXPECT_LT(far.Size.X, 20.0f) << name;
    }
    for (const char* name : {"Florida", "Jamaica", "France"}) {
        ASSERT_NE(manager.FindArea(name), nullptr) << name;
        // A width of zero is how an area says that it has no second rectangle.
        EXPECT_EQ(manager.FindArea(name)->FarAreaRect().Size.X, 0.0f) << name;
    }
}

TEST_F(MapManagerTest, OpenSeaHasNoNamesAndNoAreaAndSplitCountriesAnswerWithProvinces) {
    manager.LoadMap();
    // One point in the Gulf of Mexico and one in the middle of the Atlantic. A miss is an empty
    // name from the name lookups and a null from the area lookup, not an error.
    for (const auto& [lon, lat] : {std::pair{-90.0f, 25.0f}, std::pair{-40.0f, 30.0f}}) {
        const auto p = World(lon, lat);
        EXPECT_EQ(manager.GetCountryByWorldPosition(p[0], p[1]), "");
        EXPECT_EQ(manager.GetProvinceByWorldPosition(p[0], p[1]), "");
        EXPECT_EQ(manager.GetCurrentArea(p[0], p[1]), nullptr);
    }
    PlayerArea* france = AreaAt(2.5f, 46.5f);
    ASSERT_NE(france, nullptr);
    EXPECT_EQ(france->Name(), "France");
    EXPECT_EQ(france->AreaType(), PlayerAreaType::Country);

    PlayerArea* mexican = AreaAt(-102.0f, 23.5f);
    ASSERT_NE(mexican, nullptr);
    EXPECT_EQ(mexican->Country(), "Mexico");
    EXPECT_EQ(mexican->AreaType(), PlayerAreaType::Province);
    // Mexico is split, so no area bears the country's name although the country lookup still
    // answers with it. Code that goes from a country name to an area must therefore be ready to
    // fall back on the province.
    EXPECT_EQ(manager.FindArea("Mexico"), nullptr);
    const auto p = World(-102.0f, 23.5f);
    EXPECT_EQ(manager.GetCountryByWorldPosition(p[0], p[1]), "Mexico");
    EXPECT_EQ(manager.GetProvinceByWorldPosition(p[0], p[1]), mexican->Name());
}

TEST_F(MapManagerTest, ResetRebuildsEveryAreaWithTheSameNames) {
    manager.LoadMap();
    const PlayerArea* before = manager.FindArea("Florida");
    ASSERT_NE(before, nullptr);
    const std::size_t count = manager.Areas().size();
    // Copied before the reset, because the rebuild replaces the objects and the old pointers must
    // not be read afterwards. The old city pointer is only compared by address below.
    const std::int32_t id = before->Id();
    const PlayerCity* miami = manager.FindPlayerCity(4164138);
    bus.Fire(signals::GameResetSignal{});
    const PlayerArea* after = manager.FindArea("Florida");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(manager.FindPlayerCity(4164138), miami);
    EXPECT_EQ(manager.Areas().size(), count);
    EXPECT_EQ(after->Id(), id);
    // The area's population must equal the sum over its rebuilt cities, so people counted twice or
    // left at zero by the reset would show here.
    EXPECT_EQ(after->Population(), [&] {
        std::int64_t sum = 0;
        for (const auto* city : after->Cities()) sum += city->Population();
        return sum;
    }());
}

TEST_F(MapManagerTest, GlobalWarmingHandsTheKitTheFloodedWorld) {
    // A kit of its own, since loading the map switches the kit to the flooded world and would
    // spoil the shared one. It starts with today's world, so the change of style checked below can
    // only come from LoadMap.
    platform::WorldMapKit kit;
    kit.LoadDefaultWorld(resources);
    MapManager warm(bus, factory, helper, kit, resources, log,
                    core::IsGlobalWarming(core::GameScenario::GlobalWarmingFreeplay));
    warm.LoadMap();
    EXPECT_EQ(kit.CurrentEarthStyle(), platform::EarthStyle::GlobalWarming);
    EXPECT_EQ(kit.RedrawCount(), 1);
    EXPECT_EQ(warm.FindPlayerCity(4164138), nullptr);  // Miami is under the sea
    EXPECT_NE(warm.FindPlayerCity(3530597), nullptr);  // Mexico City is not
    EXPECT_LT(kit.Cities().size(), realKit->Cities().size());
    // An area outlives the loss of a city: Florida remains although Miami is gone from it.
    EXPECT_NE(warm.FindArea("Florida"), nullptr);
}

TEST_F(MapManagerTest, EveryPositionGetsTheAreaOfItsCountryElseOfItsProvinceInBothWorlds) {
    // Left empty on purpose: nothing but the manager's own LoadMap fills it before the lookups.
    platform::WorldMapKit warmKit;
    MapManager warm(bus, factory, helper, warmKit, resources, log, true);
    warm.LoadMap();
    manager.LoadMap();
    // The fixed seed makes a failing point come up again on the next run.
    std::mt19937 random(5);
    std::uniform_real_distribution<float> jitter(-0.5f, 0.5f);
    for (MapManager* map : {&manager, &warm}) {
        // The answer by names, position by position, that whole cells skip.
        const auto byNames = [map](float x, float y) -> PlayerArea* {
            const std::string country = map->GetCountryByWorldPosition(x, y);
            // A country name without an area of its own, as with Mexico, falls through to the
            // province. An empty name is never looked up.
            if (PlayerArea* area = country.empty() ? nullptr : map->FindArea(country)) return area;
            const std::string province = map->GetProvinceByWorldPosition(x, y);
            return province.empty() ? nullptr : map->FindArea(province);
        };
        int land = 0;
        // A lattice a little finer than the grid's cells over the whole map
        // and beyond its edges, each point moved a little at random.
        for (int i = 0; i < 1300; ++i) {
            for (int j = 0; j < 300; ++j) {
                // The 1300 by 300 points run from about -201.2 to 201.8 in x and from -100.8 to
                // 100.2 in y, slightly past the map's edges at 200 and 100, so positions off the
                // map are asked about too.
                const float x = (static_cast<float>(i) + jitter(random)) * 0.31f - 201.0f;
                const float y = (static_cast<float>(j) + jitter(random)) * 0.67f - 100.5f;
                PlayerArea* expected = byNames(x, y);
                // Stops at the first mismatch, as a broken grid could otherwise report hundreds of
                // thousands of them.
                ASSERT_EQ(map->GetCurrentArea(x, y), expected) << x << ", " << y;
                land += expected != nullptr ? 1 : 0;
            }
        }
        // Without this, two lookups that both answer null everywhere would agree and pass. Of the
        // 390,000 points of each world, more than 20,000 must hit an area.
        EXPECT_GT(land, 20000);
    }
}

TEST_F(MapManagerTest, AKitGivenAnotherWorldAfterTheLoadIsAskedAboutTheNewWorld) {
    // The flooded world has as many countries and provinces as today's, so
    // only the kit's world version tells the manager its cells are stale.
    platform::WorldMapKit kit;
    kit.LoadDefaultWorld(resources);
    MapManager map(bus, factory, helper, kit, resources, log);
    map.LoadMap();
    manager.LoadMap();  // today's world, to find where the two differ
    // The world is swapped on the kit directly and LoadMap is not called again, so the manager has
    // to notice the change by itself at the next lookup.
    kit.LoadWorld(resources, platform::WorldMapKit::kGlobalWarmingFolder,
                  platform::EarthStyle::GlobalWarming);
    // Keeps the premise true: if the counts differed, a manager that compared only counts would
    // pass as well.
    ASSERT_EQ(kit.Countries().size(), realKit->Countries().size());
    ASSERT_EQ(kit.Provinces().size(), realKit->Provinces().size());
    int drowned = 0;
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 160; ++j) {
            // Covers longitudes -99 to about -9 and latitudes 9 to about 45, which takes in the
            // low coasts around the Gulf of Mexico and the Caribbean.
            const float x = static_cast<float>(i) * 0.25f - 110.0f;
            const float y = static_cast<float>(j) * 0.25f + 10.0f;
            const std::string country = map.GetCountryByWorldPosition(x, y);
            PlayerArea* expected = country.empty() ? nullptr : map.FindArea(country);
            if (expected == nullptr) {
                const std::string province = map.GetProvinceByWorldPosition(x, y);
                expected = province.empty() ? nullptr : map.FindArea(province);
            }
            ASSERT_EQ(map.GetCurrentArea(x, y), expected) << x << ", " << y;
            // Counts the points that have an area today and none in the flooded world. If there
            // were hardly any, stale cells would give the same answers and the test would prove
            // nothing.
            drowned += expected == nullptr && manager.GetCurrentArea(x, y) != nullptr ? 1 : 0;
        }
    }
    EXPECT_GT(drowned, 10);  // the worlds differ where the test looked
}

TEST_F(MapManagerTest, CommittedMapDataIsWhatTheGeneratorWritesFromTheCommittedKit) {
    const std::pair<core::GameScenario, const char*> worlds[] = {
        {core::GameScenario::Realistic, "Maps/Realistic/Realistic"},
        {core::GameScenario::GlobalWarming, "Maps/GlobalWarming/GlobalWarming"}};
    for (const auto& [scenario, resource] : worlds) {
        const bool globalWarming = core::IsGlobalWarming(scenario);
        platform::WorldMapKit kit;
        // Both rounds start from today's world, so in the second one LoadScenarioWorld has to
        // change the kit to the flooded one. The name it returns is also the resource that the
        // result is compared with.
        kit.LoadDefaultWorld(resources);
        MapManager generator(bus, factory, helper, kit, resources, log, globalWarming);
        EXPECT_EQ(generator.LoadScenarioWorld(), resource);
        // The helper is shared by both rounds, so its data is made again for the world at hand
        // before the areas are written.
        helper.GenerateMapData(globalWarming);
        testing::TempDir out;
        // Written to a temporary folder, so the run leaves the committed file alone and can
        // compare against it.
        generator.GenerateMapDataFile(out.Path());
        const auto written = platform::ReadWholeFile(out.Path() / "areas.json");
        const auto committed = resources.LoadText(resource);
        ASSERT_TRUE(written && committed) << resource;
        // Compares inside EXPECT_TRUE because EXPECT_EQ would print both whole files on a
        // mismatch.
        EXPECT_TRUE(*written == *committed) << resource << ": run make regen-maps";
    }
    EXPECT_TRUE(capture.Contains("cities: "));
}

// Made before the manager, which is given the folder.
struct FixtureFolder {
    testing::TempDir folder;
};

// A map data folder with files written by the test.
class MapFileFixtureTest : public FixtureFolder, public MapManagerTest {
  protected:
    // The folder's base class is listed first, so it is built before the manager's base and
    // destroyed after it. Swapping the two would pass on the path of a folder that does not exist
    // yet. Only the resources change; the kit is still the shared one.
    MapFileFixtureTest() : MapManagerTest(platform::Resources(folder.Path())) {}

    // Can be called again in one test to replace the file. The ASSERT leaves only this helper, not
    // the test that called it.
    void WriteMap(const std::string& text) {
        std::filesystem::create_directories(folder.Path() / "Maps" / "Realistic");
        ASSERT_TRUE(
            platform::WriteFileAtomically(folder.Path() / "Maps/Realistic/Realistic.json", text));
    }
};

TEST_F(MapFileFixtureTest, AnEmptyCitiesListGivesAnEmptyAreaAndBadFilesStopTheLoad) {
    WriteMap(R"([{"Id":1,"Name":"Quietland","Country":"Quietland","PerCapitaGDP":1000,)"
             R"("Position":{"X":0,"Y":0},"AreaType":1,)"
             R"("AreaRect":{"Position":{"X":0,"Y":0},"Size":{"X":1,"Y":1}},"Cities":[]}])");
    manager.LoadMap();
    ASSERT_EQ(manager.Areas().size(), 1u);
    EXPECT_TRUE(manager.Areas()[0]->Cities().empty());
    EXPECT_EQ(manager.Areas()[0]->Population(), 0);
    EXPECT_EQ(manager.Areas()[0]->TotalStructureHealth(), 0);

    // A record with nothing but an id is refused. The areas of the good load before it must be
    // gone too, so a failed load leaves an empty map and not the old one.
    WriteMap(R"([{"Id":1}])");
    EXPECT_THROW(manager.LoadMap(), MapDataError);
    EXPECT_TRUE(manager.Areas().empty());

    std::filesystem::remove(folder.Path() / "Maps/Realistic/Realistic.json");
    try {
        manager.LoadMap();
        // Reached only when nothing was thrown; without it, a load that wrongly succeeds would
        // pass unnoticed.
        ADD_FAILURE() << "loaded a missing map";
    } catch (const MapDataError& e) {
        EXPECT_STREQ(e.what(), "Maps/Realistic/Realistic.json: the map data file is missing");
    }
}

TEST_F(MapFileFixtureTest, AnAreaIdUsedTwiceStopsTheLoadNamingTheIdAndTheFile) {
    // Records handed over already read are checked as the file is.
    AreaFileData first;
    first.Id = 7;
    first.Name = "Northshore";
    AreaFileData second = first;
    second.Name = "Southshore";
    // No file is written in this test, so the load can only use these records. The error still
    // names the file they stand in for.
    manager.UsePreloadedMap({first, second});
    try {
        manager.LoadMap();
        ADD_FAILURE() << "loaded two areas of one id";
    } catch (const MapDataError& e) {
        EXPECT_STREQ(e.what(),
                     "Maps/Realistic/Realistic.json: area id 7 is used twice, by \"Northshore\" "
                     "and \"Southshore\"");
    }
    EXPECT_TRUE(manager.Areas().empty());

    second.Id = 8;
    // The records are handed over again after the failed load, which must not keep the manager
    // from loading a good map.
    manager.UsePreloadedMap({first, second});
    manager.LoadMap();
    EXPECT_EQ(manager.Areas().size(), 2u);
}

// The city warnings take a city found in a pass for the one its id names
// only while the map says no id is shared.
TEST_F(MapFileFixtureTest, ACityIdSharedByTwoAreasIsFoundInTheFirstAndTheIdsAreNotUnique) {
    AreaFileData first;
    first.Id = 7;
    first.Name = "Northshore";
    first.Cities.push_back({41, "Harbour", 900, {1.0f, 1.0f}, 0.5f, 10, 10});
    // Copying the whole record also copies city 41, which gives the shared id. Unlike a repeated
    // area id, this does not stop the load: the first area in order wins the lookup and
    // CityIdsUnique turns false.
    AreaFileData second = first;
    second.Id = 8;
    second.Name = "Southshore";
    second.Cities.front().Name = "Quay";
    manager.UsePreloadedMap({first, second});
    manager.LoadMap();
    EXPECT_FALSE(manager.CityIdsUnique());
    ASSERT_NE(manager.FindPlayerCity(41), nullptr);
    EXPECT_EQ(manager.FindPlayerCity(41)->Area().Name(), "Northshore");

    second.Cities.front().Id = 42;
    manager.UsePreloadedMap({first, second});
    manager.LoadMap();
    EXPECT_TRUE(manager.CityIdsUnique());
}

TEST_F(MapFileFixtureTest, GeneratorSkipsCitiesWithoutProvinceAndDefaultsMissingGdp) {
    platform::WorldMapKit kit;
    platform::MapRegion land;
    land.id = 3;
    land.name = "Tideland";
    land.country = "Tideland";
    // A square with sides of 0.1 in the kit's normalised coordinates. The province uses the same
    // ring, so both cities at 0.15 lie inside it and Lost can only fail by the province it names.
    land.rings = {{{0.1f, 0.1f}, {0.2f, 0.1f}, {0.2f, 0.2f}, {0.1f, 0.2f}}};
    platform::MapRegion shore = land;
    shore.id = 30;
    shore.name = "Shore";
    kit.SetCountriesText(platform::MapKitFormat::WriteRegions({land}), "countries");
    kit.SetProvincesText(platform::MapKitFormat::WriteRegions({shore}), "provinces");
    // No attributes at all, so the country has no GDP on record and gets the default of 1000, with
    // a line in the log.
    kit.SetCountryAttributesText(platform::MapKitFormat::WriteAttributes({}), "attributes");
    kit.SetCitiesText(
        platform::MapKitFormat::WriteCities({{1, "Harbour", 900, 0, "Shore", {0.15f, 0.15f}},
                                             {2, "Lost", 800, 0, "Nowhere", {0.15f, 0.15f}},
                                             {1, "Harbour", 900, 0, "Shore", {0.15f, 0.15f}}}),
        "cities");
    MapManager generator(bus, factory, helper, kit, resources, log);
    const auto areas = generator.GenerateMapDataFile(folder.Path());
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].Name, "Tideland");
    EXPECT_EQ(areas[0].AreaType, PlayerAreaType::Country);
    EXPECT_FLOAT_EQ(areas[0].PerCapitaGDP, 1000.0f);
    // 0.1 of the map's 400 units of width.
    EXPECT_FLOAT_EQ(areas[0].AreaRect.Size.X, 40.0f);
    // Of three entries one remains: Lost is skipped for its unknown province, and the repeated id
    // 1 is taken once.
    ASSERT_EQ(areas[0].Cities.size(), 1u);
    EXPECT_EQ(areas[0].Cities[0].TotalStructureHealth, 35000);
    EXPECT_TRUE(capture.Contains("no gdp for country Tideland"));
    EXPECT_TRUE(capture.Contains(
        "could not find country or province for city Lost that claims province Nowhere"));
    EXPECT_TRUE(std::filesystem::exists(folder.Path() / "areas.json"));
}

TEST(MapRecordTest, WealthAndHeightGiveHealthAndFloodHealth) {
    struct Case {
        float gdp;
        float height;
        std::int64_t structure;
        float mapHeight;
        std::int64_t flood;
    };
    // The structure values fit 100,000 x gdp / 75,000 held between 35,000 and 100,000: 37,500
    // gives 50,000, while 10,000 would give 13,333 and is raised to 35,000. Heights grow tenfold,
    // and flood health equals structure health up to a map height of 5.0 and is zero above it.
    const Case cases[] = {
        {10000.0f, 0.5f, 35000, 5.0f, 35000},
        {150000.0f, 0.51f, 100000, 5.1f, 0},
        {37500.0f, 0.0f, 50000, 0.0f, 50000},
        {75000.0f, 1.0f, 100000, 10.0f, 0},
    };
    const platform::MapCity city{9, "Tide Town", 1200, 0, "Coast", {0.25f, -0.1f}};
    for (const auto& c : cases) {
        const CityFileData record = MapManager::MakeCityRecord(city, c.gdp, c.height);
        EXPECT_EQ(record.TotalStructureHealth, c.structure) << c.gdp;
        EXPECT_FLOAT_EQ(record.Height, c.mapHeight);
        EXPECT_EQ(record.TotalFloodHealth, c.flood) << c.height;
        // 0.25 x 400 and -0.1 x 200: the two axes have different scales.
        EXPECT_FLOAT_EQ(record.Position.X, 100.0f);
        EXPECT_FLOAT_EQ(record.Position.Y, -20.0f);
        EXPECT_EQ(record.Population, 1200);
    }
    // The corner scales like a position, -0.5 x 400 and 0.25 x 200. The sizes 0.1 and 0.2 both
    // come out as 40 because the width is scaled by 400 and the height by 200.
    const AreaRect rect = MapManager::MapRectToWorldRect({-0.5f, 0.25f, 0.1f, 0.2f});
    EXPECT_FLOAT_EQ(rect.Position.X, -200.0f);
    EXPECT_FLOAT_EQ(rect.Position.Y, 50.0f);
    EXPECT_FLOAT_EQ(rect.Size.X, 40.0f);
    EXPECT_FLOAT_EQ(rect.Size.Y, 40.0f);
}

}  // namespace
}  // namespace galewright::damage
