// The world-map kit's file format and its grid lookup, on small fixtures.
#include "platform/worldmap/WorldMapKit.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Resources.h"
#include "platform/worldmap/MapKitError.h"
#include "platform/worldmap/MapKitFormat.h"
#include "platform/worldmap/RegionGrid.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

// A concave "C" with a hole in its back, crossing several grid cells, and a
// small square province elsewhere.
std::vector<MapRegion> Fixture() {
    MapRegion c;
    c.id = 7;
    c.name = "Notchland";
    c.country = "Notchland";
    c.center = {0.01f, 0.01f};
    c.rings = {{{0.0f, 0.0f},
                {0.03f, 0.0f},
                {0.03f, 0.005f},
                {0.01f, 0.005f},
                {0.01f, 0.015f},
                {0.03f, 0.015f},
                {0.03f, 0.02f},
                {0.0f, 0.02f}},
               {{0.002f, 0.008f}, {0.002f, 0.012f}, {0.006f, 0.012f}, {0.006f, 0.008f}}};
    c.triangles = {0, 1, 2};
    MapRegion square;
    square.id = -3;
    square.name = "Square Isle";
    square.country = "Notchland";
    square.center = {-0.2f, 0.1f};
    square.rings = {{{-0.21f, 0.09f}, {-0.19f, 0.09f}, {-0.19f, 0.11f}, {-0.21f, 0.11f}}};
    return {c, square};
}

bool EvenOdd(const MapRegion& region, MapPoint p) {
    bool inside = false;
    for (const auto& ring : region.rings) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            if ((ring[i].y > p.y) != (ring[j].y > p.y) &&
                p.x < ring[i].x +
                          (ring[j].x - ring[i].x) * (p.y - ring[i].y) / (ring[j].y - ring[i].y)) {
                inside = !inside;
            }
        }
    }
    return inside;
}

TEST(MapKitFormatTest, RegionsCitiesAndAttributesSurviveAWriteAndARead) {
    const auto regions = Fixture();
    const auto read = MapKitFormat::ReadRegions(MapKitFormat::WriteRegions(regions), "fixture");
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0].name, "Notchland");
    EXPECT_EQ(read[1].id, -3);
    ASSERT_EQ(read[0].rings.size(), 2u);
    EXPECT_FLOAT_EQ(read[0].rings[0][4].y, 0.015f);
    EXPECT_EQ(read[0].triangles, (std::vector<std::uint32_t>{0, 1, 2}));
    EXPECT_FLOAT_EQ(read[1].bounds.x, -0.21f);
    EXPECT_FLOAT_EQ(read[1].bounds.height, 0.02f);

    const std::vector<MapCity> cities = {
        {42, "Port Notch", 12345, 0, "Square Isle", {-0.2f, 0.1f}}};
    const auto readCities = MapKitFormat::ReadCities(MapKitFormat::WriteCities(cities), "c");
    ASSERT_EQ(readCities.size(), 1u);
    EXPECT_EQ(readCities[0].province, "Square Isle");
    EXPECT_EQ(readCities[0].population, 12345);

    const auto attributes = MapKitFormat::ReadAttributes(
        MapKitFormat::WriteAttributes({{"Notchland", {{"gdp", "12000"}}}}), "a");
    EXPECT_EQ(attributes.at("Notchland").at("gdp"), "12000");
}

// Read bounds: an island group on both sides of the date line gets one
// rectangle on each side (its centre's first) instead of one as wide as the
// map, whether its rings reach the line or only lie near it; a region on one
// side, or spanning the map in one ring, keeps a single rectangle.
TEST(MapKitFormatTest, BoundsAreSplitAtTheDateLine) {
    const auto square = [](float x0, float y0, float x1, float y1) {
        return std::vector<MapPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    };
    MapRegion isles;
    isles.name = "Date Isles";
    isles.center = {0.495f, -0.1f};
    isles.rings = {square(0.49f, -0.11f, 0.5f, -0.09f), square(-0.5f, -0.12f, -0.497f, -0.1f)};
    MapRegion oneSide = isles;
    oneSide.name = "East Isles";
    oneSide.rings = {square(0.3f, -0.11f, 0.5f, -0.09f), square(0.1f, -0.12f, 0.2f, -0.1f)};
    MapRegion near = isles;
    near.name = "Near Isles";
    near.center = {-0.48f, 0.2f};
    near.rings = {square(0.46f, 0.2f, 0.49f, 0.21f), square(-0.49f, 0.19f, -0.47f, 0.22f)};
    MapRegion band = isles;
    band.name = "Band";
    band.center = {0.0f, -0.45f};
    band.rings = {square(-0.5f, -0.5f, 0.5f, -0.4f), square(-0.3f, -0.39f, -0.2f, -0.38f)};
    const auto read =
        MapKitFormat::ReadRegions(MapKitFormat::WriteRegions({isles, oneSide, band, near}), "f");
    ASSERT_EQ(read.size(), 4u);
    // Coordinates come back to the kit's grid of millionths.
    constexpr float kStep = 1e-6f;
    EXPECT_NEAR(read[0].bounds.x, 0.49f, kStep);
    EXPECT_NEAR(read[0].bounds.width, 0.01f, kStep);
    EXPECT_NEAR(read[0].farBounds.x, -0.5f, kStep);
    EXPECT_NEAR(read[0].farBounds.width, 0.003f, kStep);
    EXPECT_NEAR(read[0].farBounds.y, -0.12f, kStep);
    EXPECT_NEAR(read[3].bounds.x, -0.49f, kStep);
    EXPECT_NEAR(read[3].bounds.width, 0.02f, kStep);
    EXPECT_NEAR(read[3].farBounds.x, 0.46f, kStep);
    EXPECT_NEAR(read[3].farBounds.width, 0.03f, kStep);
    for (std::size_t i : {1u, 2u}) {
        EXPECT_EQ(read[i].farBounds.width, 0.0f) << read[i].name;
    }
    EXPECT_NEAR(read[1].bounds.width, 0.4f, kStep);
    EXPECT_NEAR(read[2].bounds.width, 1.0f, kStep);
}

TEST(MapKitFormatTest, AMalformedFileNamesTheFileTheLineAndTheProblem) {
    const std::string good = MapKitFormat::WriteRegions(Fixture());
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"galewright-map-cities 1\n0\n", "line 1: expected the header"},
        {"galewright-map-regions 1\nmany\n", "line 2: expected the number of regions"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t0\n2 0 0 1 1\n",
         "line 4: expected a ring"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\n", "line 3: expected a region line with 7"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t2\t0\n3 0 0 1 0 0 1\n",
         "expected a ring line, found the end of the file"},
        {good.substr(0, good.size() / 2), "fixture.txt: line"},
        // Counts no file of this length could hold, which must not reach reserve().
        {"galewright-map-regions 1\n100000000000\n5\tA\tA\t0\t0\t0\t0\n",
         "line 2: expected the number of regions from 0 to the 1 lines that follow, found "
         "100000000000"},
        {"galewright-map-regions 1\n2\n5\tA\tA\t0\t0\t0\t0\n",
         "line 2: expected the number of regions from 0 to the 1 lines that follow, found 2"},
        {"galewright-map-regions 1\n-1\n", "line 2: expected the number of regions from 0"},
        // Coordinates: steps that would overflow a sum, vertices and centres off the map.
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t0\n"
         "3 9223372036854775807 0 9223372036854775807 0 0 1\n",
         "line 4: expected a coordinate step from -1000000 to 1000000, found "
         "9223372036854775807"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t0\n3 400000 0 200000 0 0 1\n",
         "line 4: expected vertex 1 on the map (from -500000 to 500000 each way), found 600000 "
         "0"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t0\n3 0 -300000 1 -300000 0 1\n",
         "line 4: expected vertex 1 on the map (from -500000 to 500000 each way), found 1 "
         "-600000"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t-500001\t0\t0\n",
         "line 3: expected the centre y from -500000 to 500000, found -500001"},
        // Triangles: an index of no vertex, fewer indices than the count, a
        // ring's trailing space.
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t3\n3 0 0 1 0 0 1\n0 1 3\n",
         "line 5: expected a triangle index of a vertex"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t3\n3 0 0 1 0 0 1\n0 1\n",
         "line 5: expected 3 triangle indices"},
        {"galewright-map-regions 1\n1\n5\tA\tA\t0\t0\t1\t0\n3 0 0 1 0 0 1 \n",
         "line 4: expected a ring of at least 3 vertices with 6 numbers"},
    };
    for (const auto& c : cases) {
        try {
            (void)MapKitFormat::ReadRegions(c.text, "fixture.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapKitError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("fixture.txt"), std::string::npos) << e.what();
        }
    }
    const std::vector<Case> cityCases = {
        {"galewright-map-cities 1\n1\n1\tX\tlots\t0\tP\t0\t0\n",
         "line 3: expected the population as a number, found \"lots\""},
        {"galewright-map-cities 1\n1\n1\tX\t-5\t0\tP\t0\t0\n",
         "line 3: expected the population from 0 to 2147483647, found -5"},
        {"galewright-map-cities 1\n1\n1\tX\t5\t-1\tP\t0\t0\n",
         "line 3: expected the country index from 0 to 2147483647, found -1"},
        {"galewright-map-cities 1\n1\n1\tX\t5\t0\tP\t500001\t0\n",
         "line 3: expected the x position from -500000 to 500000, found 500001"},
        {"galewright-map-cities 1\n4611686018427387904\n",
         "line 2: expected the number of cities from 0 to the 0 lines that follow"},
    };
    for (const auto& c : cityCases) {
        try {
            (void)MapKitFormat::ReadCities(c.text, "cities.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapKitError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("cities.txt: " + c.expected, 0), 0u) << e.what();
        }
    }
    const std::vector<Case> attributeCases = {
        {"galewright-map-attributes 1\n99999999999\n", "line 2: expected the number of countries"},
        // A line may end in CR LF, but a carriage return inside it would be
        // cut from a value the next time the file is written and read.
        {"galewright-map-attributes 1\r\n1\r\nX\tgdp=\r\r\n",
         "line 3: expected a country line, found a carriage return inside the line"},
    };
    for (const auto& c : attributeCases) {
        try {
            (void)MapKitFormat::ReadAttributes(c.text, "a.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapKitError& e) {
            EXPECT_EQ(std::string(e.what()).rfind("a.txt: " + c.expected, 0), 0u) << e.what();
        }
    }
    // The last line may go without its line break.
    EXPECT_EQ(
        MapKitFormat::ReadCities("galewright-map-cities 1\n1\n1\tX\t5\t0\tP\t0\t0", "c.txt").size(),
        1u);
    EXPECT_EQ(
        MapKitFormat::ReadAttributes("galewright-map-attributes 1\r\n1\r\nX\tgdp=1\r\n", "a.txt")
            .at("X")
            .at("gdp"),
        "1");
}

TEST(RegionGridTest, AgreesWithTheEvenOddRuleInsideNotchesHolesAndAcrossCells) {
    const auto regions = MapKitFormat::ReadRegions(MapKitFormat::WriteRegions(Fixture()), "f");
    const RegionGrid grid(regions);
    int inside = 0;
    // A lattice finer than the grid cells and offset from the vertices.
    for (int i = 0; i < 400; ++i) {
        for (int j = 0; j < 300; ++j) {
            const MapPoint p{-0.005f + 0.0000971f * static_cast<float>(i),
                             -0.003f + 0.0000873f * static_cast<float>(j)};
            const int expected = EvenOdd(regions[0], p) ? 0 : -1;
            ASSERT_EQ(grid.RegionAt(p), expected) << p.x << ", " << p.y;
            inside += expected == 0 ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(grid.RegionAt({-0.2f, 0.1f}), 1);
    EXPECT_EQ(grid.RegionAt({0.02f, 0.01f}), -1);   // in the notch
    EXPECT_EQ(grid.RegionAt({0.004f, 0.01f}), -1);  // in the hole
    EXPECT_EQ(grid.RegionAt({0.5f, 0.0f}), -1);     // off the map
    EXPECT_EQ(RegionGrid().RegionAt({0.0f, 0.0f}), -1);
}

TEST(MapKitFormatTest, ALargeFileReadInPiecesIsTheFileAndItsFaultsNameTheirLine) {
    // The committed countries (few regions, large ones) and provinces (many)
    // are read in pieces on threads: put together in order they write back
    // to the very text they were read from.
    const Resources resources = Resources::Locate();
    for (const char* file : {"Maps/Realistic/countries110", "Maps/Realistic/provinces10"}) {
        const std::string text = resources.RequireText(file, ".txt");
        const auto regions = MapKitFormat::ReadRegions(text, file);
        ASSERT_GT(regions.size(), 200u) << file;
        EXPECT_TRUE(MapKitFormat::WriteRegions(regions) == text) << file;
    }

    // Many small regions with one bad ring far down: the fault is found on
    // its own line, as a reading from the top finds it.
    std::vector<MapRegion> many;
    for (int i = 0; i < 3000; ++i) {
        MapRegion square = Fixture()[1];
        square.id = i;
        square.name = "Isle " + std::to_string(i);
        many.push_back(square);
    }
    std::string damaged = MapKitFormat::WriteRegions(many);
    // Region 2500's ring is its line 2 + 2500 * 2 + 2 (header, count, then a
    // region line and a ring line each).
    const std::string ring = "\n4 -210000 90000 20000 0 0 20000 -20000 0\n";
    const auto at = damaged.find(ring, damaged.find("Isle 2500\t"));
    ASSERT_NE(at, std::string::npos);
    damaged.replace(at, ring.size(), "\n4 -210000 90000 20000 0 0 20000 -20000\n");
    try {
        (void)MapKitFormat::ReadRegions(damaged, "many.txt");
        ADD_FAILURE() << "accepted a ring with a number missing";
    } catch (const MapKitError& e) {
        EXPECT_NE(std::string(e.what()).find("many.txt: line 5004: expected a ring"),
                  std::string::npos)
            << e.what();
    }
    // A region more than the count says, in the middle: read from the top,
    // the count's regions are taken and the last one is left over.
    std::string extra = MapKitFormat::WriteRegions(many);
    extra.insert(extra.find("1700\tIsle 1700\t"), "1\tStray\tStray\t0\t0\t0\t0\n");
    const auto read = MapKitFormat::ReadRegions(extra, "extra.txt");
    ASSERT_EQ(read.size(), 3000u);
    EXPECT_EQ(read[1700].name, "Stray");
    EXPECT_EQ(read.back().name, "Isle 2998");
}

TEST(RegionGridTest, TheCountingPassBuildsTheGridTheFullSortBuilds) {
    // The committed world has regions that share cells, holes and cells
    // wholly inside one region: every case the grouping order could change.
    const Resources resources = Resources::Locate();
    for (const char* file : {"Maps/Realistic/countries110", "Maps/Realistic/provinces10"}) {
        const auto regions = MapKitFormat::ReadRegions(resources.RequireText(file, ".txt"), file);
        ASSERT_GT(regions.size(), 100u) << file;
        EXPECT_TRUE(RegionGrid(regions, RegionGrid::RecordOrder::ByCell) ==
                    RegionGrid(regions, RegionGrid::RecordOrder::Comparison))
            << file;
    }
    const auto fixture = Fixture();
    EXPECT_TRUE(RegionGrid(fixture) == RegionGrid(fixture, RegionGrid::RecordOrder::Comparison));
    EXPECT_FALSE(RegionGrid(fixture) == RegionGrid(std::span(fixture).first(1)));
}

TEST(WorldMapKitTest, ConvertsPositionsAndLooksUpByNameAndPosition) {
    EXPECT_FLOAT_EQ(WorldMapKit::WorldToMap(200.0f, -50.0f, 3.0f).x, 0.5f);
    EXPECT_FLOAT_EQ(WorldMapKit::WorldToMap(200.0f, -50.0f, 3.0f).y, -0.25f);
    EXPECT_FLOAT_EQ(WorldMapKit::MapToWorld({-0.25f, 0.1f}, 0.0f)[0], -100.0f);
    EXPECT_FLOAT_EQ(WorldMapKit::MapToWorld({-0.25f, 0.1f}, 0.0f)[1], 20.0f);

    WorldMapKit kit;
    const auto regions = Fixture();
    kit.SetCountriesText(MapKitFormat::WriteRegions({regions[0]}), "countries");
    kit.SetProvincesText(MapKitFormat::WriteRegions({regions[1]}), "provinces");
    kit.SetCountryAttributesText(MapKitFormat::WriteAttributes({{"Notchland", {{"gdp", "9"}}}}),
                                 "a");
    ASSERT_NE(kit.CountryAt({0.001f, 0.001f}), nullptr);
    EXPECT_EQ(kit.CountryAt({0.001f, 0.001f})->name, "Notchland");
    EXPECT_EQ(kit.ProvinceAt({0.001f, 0.001f}), nullptr);
    EXPECT_EQ(kit.ProvinceAt({-0.2f, 0.1f})->name, "Square Isle");
    EXPECT_NE(kit.Province("Square Isle", "Notchland"), nullptr);
    EXPECT_EQ(kit.Province("Square Isle", "Elsewhere"), nullptr);
    EXPECT_EQ(kit.CountryAttribute(*kit.Country(0), "gdp"), "9");
    EXPECT_EQ(kit.CountryAttribute(*kit.Country(0), "pop_est"), std::nullopt);
    EXPECT_EQ(kit.Country(1), nullptr);

    EXPECT_EQ(kit.EarthTexturePath(), "Maps/Realistic/EarthScenic");
    kit.SetEarthStyle(EarthStyle::GlobalWarming);
    EXPECT_EQ(kit.EarthTexturePath(), "Maps/GlobalWarming/EarthScenic");
}

TEST(WorldMapKitTest, ALoadedWorldIsItsFilesReadInTurnAndTheFirstBrokenFileIsReported) {
    // The files are read on threads of their own: the world they give is the
    // one that reading them one after the other gives.
    const Resources assets = Resources::Locate();
    WorldMapKit loaded;
    loaded.LoadDefaultWorld(assets);
    WorldMapKit inTurn;
    const auto text = [&assets](std::string_view file) {
        return assets.RequireText(std::string(WorldMapKit::kDefaultWorldFolder) + std::string(file),
                                  WorldMapKit::kTextExtension);
    };
    inTurn.SetCountriesText(text(WorldMapKit::kCountriesFile), "countries");
    inTurn.SetProvincesText(text(WorldMapKit::kProvincesFile), "provinces");
    inTurn.SetCitiesText(text(WorldMapKit::kCitiesFile), "cities");
    inTurn.SetCountryAttributesText(text(WorldMapKit::kAttributesFile), "attributes");
    const auto regions = [](std::span<const MapRegion> list) {
        return MapKitFormat::WriteRegions({list.begin(), list.end()});
    };
    EXPECT_TRUE(regions(loaded.Countries()) == regions(inTurn.Countries()));
    EXPECT_TRUE(regions(loaded.Provinces()) == regions(inTurn.Provinces()));
    EXPECT_TRUE(MapKitFormat::WriteCities({loaded.Cities().begin(), loaded.Cities().end()}) ==
                MapKitFormat::WriteCities({inTurn.Cities().begin(), inTurn.Cities().end()}));
    EXPECT_TRUE(loaded.CountryGrid() == inTurn.CountryGrid());
    EXPECT_TRUE(loaded.ProvinceGrid() == inTurn.ProvinceGrid());
    ASSERT_GT(loaded.Countries().size(), 200u);
    for (const MapRegion& country : loaded.Countries()) {
        for (const char* key : {"gdp", "pop_est", "iso_a3"}) {
            EXPECT_EQ(loaded.CountryAttribute(country, key), inTurn.CountryAttribute(country, key))
                << country.name << " " << key;
        }
    }

    // A world of four small files, some of them broken: the problem told is
    // the first broken file's, in the order countries, provinces, cities,
    // attributes, however the threads finish.
    const auto fixture = Fixture();
    const std::string good[] = {
        MapKitFormat::WriteRegions({fixture[0]}), MapKitFormat::WriteRegions({fixture[1]}),
        MapKitFormat::WriteCities({MapCity{1, "Notchtown", 500, 0, "Square Isle", {0.0f, 0.0f}}}),
        MapKitFormat::WriteAttributes({{"Notchland", {{"gdp", "9"}}}})};
    const std::string_view files[] = {WorldMapKit::kCountriesFile, WorldMapKit::kProvincesFile,
                                      WorldMapKit::kCitiesFile, WorldMapKit::kAttributesFile};
    testing::TempDir folder;
    const std::filesystem::path world = folder.Path() / "Maps" / "Realistic";
    std::filesystem::create_directories(world);
    const auto write = [&](std::size_t broken) {
        for (std::size_t i = 0; i < 4; ++i) {
            const std::string contents =
                i >= broken ? good[i].substr(0, good[i].size() - 3) : good[i];
            ASSERT_TRUE(WriteFileAtomically(world / (std::string(files[i]) + ".txt"), contents));
        }
    };
    for (std::size_t broken = 0; broken < 4; ++broken) {
        // Every file from the first broken one on is broken.
        write(broken);
        WorldMapKit kit;
        try {
            kit.LoadDefaultWorld(Resources(folder.Path()));
            ADD_FAILURE() << "loaded a broken " << files[broken];
        } catch (const MapKitError& e) {
            const std::string expected = "Maps/Realistic/" + std::string(files[broken]) + ".txt: ";
            EXPECT_EQ(std::string(e.what()).rfind(expected, 0), 0u) << e.what();
        }
    }
    write(4);
    WorldMapKit kit;
    kit.LoadDefaultWorld(Resources(folder.Path()));
    ASSERT_EQ(kit.Cities().size(), 1u);
    EXPECT_EQ(kit.Cities()[0].name, "Notchtown");
    EXPECT_EQ(kit.CountryAttribute(kit.Countries()[0], "gdp"), "9");
}

}  // namespace
}  // namespace galewright::platform
