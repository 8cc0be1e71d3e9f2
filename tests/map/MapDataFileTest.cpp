// The map data file: what the reader refuses, and that writing is stable.
#include "map/MapDataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapDataError.h"

namespace galewright::map {
namespace {

const char* kCity =
    R"({"Id":11,"Name":"Bayport","Population":5000,"Position":{"X":1.5,"Y":-2},"Height":0.4,)"
    R"("TotalFloodHealth":35000,"TotalStructureHealth":35000})";

std::string Area(const std::string& name, const std::string& cities,
                 const std::string& position = R"({"X":1,"Y":2})",
                 const std::string& rect = R"({"Position":{"X":0,"Y":0},"Size":{"X":3,"Y":4}})") {
    return R"({"Id":5,"Name":")" + name + R"(","Country":"Gulfland","PerCapitaGDP":10000.0,)" +
           R"("Position":)" + position + R"(,"AreaType":1,"AreaRect":)" + rect + R"(,"Cities":)" +
           cities + "}";
}

TEST(MapDataFileTest, ReadsRecordsAndWritesTheSameBytesAgain) {
    const std::string text =
        "[" + Area("Gulfland", std::string("[") + kCity + "]") + "," + Area("Empty", "[]") + "]";
    const auto areas = MapDataFile::Read(text, "Maps/Test.json");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].Name, "Gulfland");
    EXPECT_EQ(areas[0].AreaType, damage::PlayerAreaType::Country);
    EXPECT_FLOAT_EQ(areas[0].AreaRect.Size.Y, 4.0f);
    ASSERT_EQ(areas[0].Cities.size(), 1u);
    EXPECT_EQ(areas[0].Cities[0].Name, "Bayport");
    EXPECT_FLOAT_EQ(areas[0].Cities[0].Height, 0.4f);
    EXPECT_TRUE(areas[1].Cities.empty());

    const std::string written = MapDataFile::Write(areas);
    EXPECT_NE(written.find(R"("Height":0.4,)"), std::string::npos) << written;
    EXPECT_EQ(written.find(R"("Id":5,"Name":"Gulfland","Country")"), 2u);
    EXPECT_EQ(MapDataFile::Write(MapDataFile::Read(written, "again")), written);
}

TEST(MapDataFileTest, RefusesMalformedFilesNamingFilePointerAndProblem) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string city = std::string("[") + kCity + "]";
    const std::vector<Case> cases = {
        {"[{", "Maps/Bad.json: not JSON"},
        {R"({"Name":"x"})", "(root): expected an array of area records"},
        {"[" + Area("A", city, "null") + "]", "/0/Position: expected a value, found none"},
        {"[" + Area("A", city, R"({"X":1})") + "]", "/0/Position/Y: expected a value"},
        {"[" + Area("A", city, R"({"X":1,"Y":2})", "null") + "]", "/0/AreaRect: expected a value"},
        {"[" + Area("A", "null") + "]", "/0/Cities: expected a value"},
        {"[" + Area("A", "{}") + "]", "/0/Cities: expected an array"},
        {"[" + Area("A", "[]") + "," + Area("A", "[]") + "]",
         "/1/Name: area name \"A\" is used twice"},
        {"[" + Area("A", std::string("[") + kCity + "," + kCity + "]") + "]",
         "/0/Cities/1/Id: city id 11 is used twice"},
        {"[" + Area("A", R"([{"Id":"eleven"}])") + "]", "/0/Cities/0/Id: expected an integer"},
    };
    for (const auto& c : cases) {
        try {
            (void)MapDataFile::Read(c.text, "Maps/Bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            EXPECT_EQ(message.rfind("Maps/Bad.json: ", 0), 0u) << message;
        }
    }
}

}  // namespace
}  // namespace galewright::map
