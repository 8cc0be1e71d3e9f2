/*
 * Loads the scene layout twice over: first the shipped assets, whose spawn points and known sea or
 * coast positions are tested against the water zone polygon, then a deliberately broken file in a
 * temporary folder. The first test pins down the map data itself, so redrawing the zone or moving
 * a spawner can fail it with no code changed. The second pins down the error text, including the
 * JSON pointer to each fault.
 */
#include "scenes/SceneLayout.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/Collider.h"
#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "testing/TestSupport.h"

namespace galewright::scenes {
namespace {

// World units of a longitude and latitude.
platform::Vector2 World(float lon, float lat) {
    // The map is 400 units wide and 200 high, so both axes scale by 10/9 and the origin stays at
    // 0, 0: Miami at -80.2, 25.8 becomes about -89.1, 28.7.
    return {lon * 400.0f / 360.0f, lat * 200.0f / 180.0f};
}

TEST(SceneLayoutTest, TheGameSceneStartsStormsOverTheWarmAtlantic) {
    const auto layout = SceneLayout::Load(platform::Resources(testing::AssetsFolder()));
    // These minimums also keep the loops below from passing without checking anything on an empty
    // list.
    ASSERT_GE(layout.spawnPoints.size(), 4u);
    ASSERT_GE(layout.cloudSpawners.size(), 8u);
    for (const auto& spawn : layout.spawnPoints) {
        EXPECT_TRUE(platform::IsPointInPolygon(spawn.position, layout.waterZone)) << spawn.name;
        // Heading roughly west or north-west.
        EXPECT_GE(spawn.rotation, 120.0f) << spawn.name;
        EXPECT_LE(spawn.rotation, 200.0f) << spawn.name;
    }
    for (const auto& spawner : layout.cloudSpawners) {
        EXPECT_TRUE(platform::IsPointInPolygon(spawner.position, layout.waterZone)) << spawner.name;
    }
    // The warm pool reaches the coasts a storm should be able to hit warm.
    for (const auto& [name, lon, lat] : {std::tuple{"Miami", -80.2f, 25.8f},
                                         {"Havana", -82.4f, 23.1f},
                                         {"New Orleans offshore", -89.5f, 28.8f},
                                         {"San Juan", -66.1f, 18.5f},
                                         {"Cancun", -86.8f, 21.2f}}) {
        EXPECT_TRUE(platform::IsPointInPolygon(World(lon, lat), layout.waterZone)) << name;
    }
    // ... but not the cold water beyond it.
    for (const auto& [name, lon, lat] : {std::tuple{"off Nova Scotia", -62.0f, 43.0f},
                                         {"off Lisbon", -12.0f, 38.7f},
                                         {"South Atlantic", -20.0f, -10.0f},
                                         {"eastern Pacific", -100.0f, 12.0f}}) {
        EXPECT_FALSE(platform::IsPointInPolygon(World(lon, lat), layout.waterZone)) << name;
    }
}

TEST(SceneLayoutTest, ProblemsAreReportedWithTheirPointers) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Scenes");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the load reads the file.
    std::ofstream(dir.Path() / "Scenes/main.json") << R"({
        "spawnPoints": [{"name": "A", "position": [1, 2], "rotation": 360},
                        {"name": "B", "position": [1, 500], "rotation": 90, "speed": 2}],
        "cloudSpawners": [{"name": "C", "position": "here"}],
        "waterZone": [[0, 0], [1, 0]]})";
    try {
        (void)SceneLayout::Load(platform::Resources(dir.Path()));
        FAIL() << "a broken layout loaded";
    } catch (const platform::DataLoadError& e) {
        const std::string message = e.what();
        // One load must gather all five faults into a single message; a loader that stopped at the
        // first would fail here. Only the start of each fault's text is matched.
        for (const char* expected : {
                 "Scenes/main.json: /spawnPoints/0/rotation: expected degrees from 0 up to",
                 "Scenes/main.json: /spawnPoints/1/position: expected a point on the map",
                 "Scenes/main.json: /spawnPoints/1/speed: unknown member",
                 "Scenes/main.json: /cloudSpawners/0/position: expected [x, y]",
                 "Scenes/main.json: /waterZone: expected an outline of at least three",
             }) {
            EXPECT_NE(message.find(expected), std::string::npos)
                << "missing: " << expected << "\nin:\n"
                << message;
        }
    }
    // A layout that does not exist throws the same error type as a malformed one, rather than
    // giving an empty layout.
    EXPECT_THROW((void)SceneLayout::Load(platform::Resources(dir.Path()), "Scenes/none"),
                 platform::DataLoadError);
}

}  // namespace
}  // namespace galewright::scenes
