// The reader of the game's own map data layout: it reads what the plain
// reader reads, and gives nothing for a text it must leave to that reader.
#include "map/CompactMapDataReader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapDataError.h"
#include "map/MapDataFile.h"
#include "map/MapDataReader.h"
#include "platform/Resources.h"

namespace galewright::map {
namespace {

std::string City(int id, const std::string& name = "Bayport",
                 const std::string& population = "5000") {
    return R"({"Id":)" + std::to_string(id) + R"(,"Name":")" + name + R"(","Population":)" +
           population +
           R"(,"Position":{"X":1.5,"Y":-2},"Height":0.4,"TotalFloodHealth":35000,)"
           R"("TotalStructureHealth":35000})";
}

std::string Area(int id, const std::string& name, const std::string& cities,
                 const std::string& x = "1") {
    return R"({"Id":)" + std::to_string(id) + R"(,"Name":")" + name +
           R"(","Country":"Gulfland","PerCapitaGDP":10000.0,"Position":{"X":)" + x +
           R"(,"Y":2},"AreaType":1,"AreaRect":{"Position":{"X":0,"Y":0},"Size":{"X":3,"Y":4}},)"
           R"("Cities":[)" +
           cities + "]}";
}

std::string Text(const std::vector<std::string>& areas) {
    std::string text = "[";
    for (std::size_t i = 0; i < areas.size(); ++i) text += (i == 0 ? "" : ",") + areas[i];
    return text + "]";
}

// The records as the writer writes them: equal text, equal records, down to
// every float's bits.
std::string Plain(const std::string& text) {
    return MapDataFile::Write(MapDataReader::ReadWhole(text, "plain.json"));
}

TEST(CompactMapDataReaderTest, ReadsTheGamesFilesAsThePlainReaderDoes) {
    const platform::Resources resources = platform::Resources::Locate();
    for (const char* file : {"Maps/Realistic/Realistic", "Maps/GlobalWarming/GlobalWarming"}) {
        const std::string text = resources.RequireText(file, ".json");
        const auto areas = CompactMapDataReader::Read(text);
        ASSERT_TRUE(areas.has_value()) << file;
        EXPECT_TRUE(MapDataFile::Write(*areas) == Plain(text)) << file;
    }
    // Names of other scripts and with the characters a piece is cut at, a city
    // list left empty, and enough areas to be read in pieces.
    std::vector<std::string> areas;
    for (int i = 0; i < 3000; ++i) {
        const std::string name = i % 2 == 0 ? "Bahía ]},{ Île " + std::to_string(i)
                                            : "\xE6\x9D\xB1\xF0\x9F\x8C\x80 " + std::to_string(i);
        areas.push_back(Area(i, name, i % 7 == 0 ? "" : City(1) + "," + City(2, name), "-1.25e1"));
    }
    const std::string big = Text(areas);
    ASSERT_GT(big.size(), 4u * 64 * 1024);
    const auto read = CompactMapDataReader::Read(big);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(MapDataFile::Write(*read) == Plain(big));
    EXPECT_EQ(CompactMapDataReader::Read("[]")->size(), 0u);
}

TEST(CompactMapDataReaderTest, LeavesFaultsAndOtherLayoutsToThePlainReader) {
    const std::string good = Text({Area(5, "A", City(11)), Area(6, "B", City(11))});
    ASSERT_TRUE(CompactMapDataReader::Read(good).has_value());
    // Each breaks one rule of the file: the plain reader names it.
    const std::vector<std::string> faults = {
        Text({Area(5, "A", City(11)), Area(6, "A", "")}),
        Text({Area(5, "A", City(11)), Area(5, "B", "")}),
        Text({Area(5, "A", City(11) + "," + City(11))}),
        Text({Area(5, "A", City(11, "Bay", "5000.0"))}),
        Text({Area(5, "A", City(11, "Bay", "05000"))}),
        Text({Area(5, "A", City(11, "Bay", "-1"))}),
        Text({Area(5, "A", City(11, "Bay", "1000000001"))}),
        Text({Area(5, "A", "", "200.5")}),
        Text({Area(5, "A", "", "1e999")}),
        Text({Area(5, "A", "", "1.")}),
        Text({Area(5, "A", City(11, "Bay\x01"))}),
        Text({Area(5, "A\xC0\x80", "")}),
        Text({Area(5, "A\xED\xA0\x80", "")}),
        Text({Area(5, "A\xF4\x90\x80\x80", "")}),
        Text({Area(5, "A\xE6\x9D", "")}),
        Text({Area(5, "A", "")}) + "]",
        Text({Area(5, "A", "")}).substr(0, 40) + "]",
        Text({Area(5, "A", City(11))}).insert(8, "2147483648"),
    };
    for (const auto& text : faults) {
        EXPECT_FALSE(CompactMapDataReader::Read(text).has_value()) << text;
        EXPECT_THROW((void)MapDataFile::Read(text, "bad.json"), MapDataError) << text;
    }
    // Sound files laid out otherwise: the plain reader reads them.
    const std::vector<std::string> others = {
        " " + good,
        Text({Area(5, R"(A \"quoted\")", City(11))}),
        Text({Area(5, "A", "")}).insert(7, " "),
    };
    for (const auto& text : others) {
        EXPECT_FALSE(CompactMapDataReader::Read(text).has_value()) << text;
        EXPECT_EQ(MapDataFile::Write(MapDataFile::Read(text, "other.json")), Plain(text)) << text;
    }
}

}  // namespace
}  // namespace galewright::map
