// The map data file: what the reader refuses, and that writing is stable.
#include "map/MapDataFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/MapDataError.h"
#include "platform/Resources.h"

namespace galewright::map {
namespace {

// One sound city record. Tests reuse it in several areas of one text, which is allowed: a city id
// must be unique only within its own area.
const char* kCity =
    R"({"Id":11,"Name":"Bayport","Population":5000,"Position":{"X":1.5,"Y":-2},"Height":0.4,)"
    R"("TotalFloodHealth":35000,"TotalStructureHealth":35000})";

constexpr const char* kPosition = R"({"X":1,"Y":2})";
constexpr const char* kRect = R"({"Position":{"X":0,"Y":0},"Size":{"X":3,"Y":4}})";

// Every argument but the id goes into the text as raw JSON, so a caller can pass "null" or "{}" to
// break one field, and must escape quotes in a name itself. Two areas in one text need different
// ids, unless the clash is the point of the test.
std::string Area(const std::string& name, const std::string& cities,
                 const std::string& position = kPosition, const std::string& rect = kRect,
                 int id = 5) {
    return R"({"Id":)" + std::to_string(id) + R"(,"Name":")" + name +
           R"(","Country":"Gulfland","PerCapitaGDP":10000.0,)" + R"("Position":)" + position +
           R"(,"AreaType":1,"AreaRect":)" + rect + R"(,"Cities":)" + cities + "}";
}

TEST(MapDataFileTest, ReadsRecordsAndWritesTheSameBytesAgain) {
    const std::string text = "[" + Area("Gulfland", std::string("[") + kCity + "]") + "," +
                             Area("Empty", "[]", kPosition, kRect, 6) + "]";
    const auto areas = MapDataFile::Read(text, "Maps/Test.json");
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_EQ(areas[0].Name, "Gulfland");
    // The number 1 in AreaType is read as Country.
    EXPECT_EQ(areas[0].AreaType, map::PlayerAreaType::Country);
    EXPECT_FLOAT_EQ(areas[0].AreaRect.Size.Y, 4.0f);
    ASSERT_EQ(areas[0].Cities.size(), 1u);
    EXPECT_EQ(areas[0].Cities[0].Name, "Bayport");
    EXPECT_FLOAT_EQ(areas[0].Cities[0].Height, 0.4f);
    EXPECT_TRUE(areas[1].Cities.empty());

    const std::string written = MapDataFile::Write(areas);
    // The height is held as a float, and 0.4f widened to a double is about 0.4000000059604645. The
    // writer must give the short form, or a file would change when it is read and saved.
    EXPECT_NE(written.find(R"("Height":0.4,)"), std::string::npos) << written;
    // Position 2 is right after "[{": the writer puts no blanks in front and begins a record with
    // Id, Name and Country in that order.
    EXPECT_EQ(written.find(R"("Id":5,"Name":"Gulfland","Country")"), 2u);
    // Compares the second writing with the first, not with the hand-made input, so it holds the
    // writer to its own layout.
    EXPECT_EQ(MapDataFile::Write(MapDataFile::Read(written, "again")), written);
}

TEST(MapDataFileTest, RefusesMalformedFilesNamingFilePointerAndProblem) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const std::string city = std::string("[") + kCity + "]";
    // Places are JSON pointers with indexes from 0, and a null counts as a value that is not
    // there. Each text has one fault: the two areas named "A" have ids 5 and 6, so only the name
    // clashes, while "A" and "B" share the default id 5, so only the id does.
    const std::vector<Case> cases = {
        {"[{", "Maps/Bad.json: not JSON"},
        {R"({"Name":"x"})", "(root): expected an array of area records"},
        {"[" + Area("A", city, "null") + "]", "/0/Position: expected a value, found none"},
        {"[" + Area("A", city, R"({"X":1})") + "]", "/0/Position/Y: expected a value"},
        {"[" + Area("A", city, R"({"X":1,"Y":2})", "null") + "]", "/0/AreaRect: expected a value"},
        {"[" + Area("A", "null") + "]", "/0/Cities: expected a value"},
        {"[" + Area("A", "{}") + "]", "/0/Cities: expected an array"},
        {"[" + Area("A", "[]") + "," + Area("A", "[]", kPosition, kRect, 6) + "]",
         "/1/Name: area name \"A\" is used twice"},
        {"[" + Area("A", "[]") + "," + Area("B", "[]") + "]", "/1/Id: area id 5 is used twice"},
        {"[" + Area("A", std::string("[") + kCity + "," + kCity + "]") + "]",
         "/0/Cities/1/Id: city id 11 is used twice"},
        {"[" + Area("A", R"([{"Id":"eleven"}])") + "]", "/0/Cities/0/Id: expected an integer"},
    };
    for (const auto& c : cases) {
        // A try block is used instead of EXPECT_THROW because the message has to be looked at.
        // ADD_FAILURE is reached only when Read returns without throwing.
        try {
            (void)MapDataFile::Read(c.text, "Maps/Bad.json");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const MapDataError& e) {
            const std::string message = e.what();
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
            // rfind with position 0 can match only at the start, so this checks that the message
            // begins with the file name.
            EXPECT_EQ(message.rfind("Maps/Bad.json: ", 0), 0u) << message;
        }
    }
}

TEST(MapDataFileTest, AFileReadInPiecesIsTheFileAndItsFaultsNameTheirPlace) {
    // The committed map data is read in pieces on threads: put together in
    // order it writes back to the very text it was read from.
    const platform::Resources resources = platform::Resources::Locate();
    const std::string committed = resources.RequireText("Maps/Realistic/Realistic", ".json");
    const auto areas = MapDataFile::Read(committed, "Realistic.json");
    ASSERT_GT(areas.size(), 100u);
    // EXPECT_TRUE on the comparison keeps a failure from printing both whole texts, as EXPECT_EQ
    // would.
    EXPECT_TRUE(MapDataFile::Write(areas) == committed);

    // Names with brackets, braces, commas and escaped quotes do not cut a piece
    // short; a fault in a late area is named with its index in the whole file.
    const std::string city = std::string("[") + kCity + "]";
    std::vector<std::string> records;
    records.reserve(12);
    // The ids run from 100 to 111, and the number in each name keeps the names apart. In the JSON
    // the quote is escaped, so the brackets after it are still part of the name.
    for (int i = 0; i < 12; ++i) {
        records.push_back(
            Area("Gulf \\\"],[{" + std::to_string(i) + "}", city, kPosition, kRect, 100 + i));
    }
    // The blanks and line breaks around brackets and commas make sure that finding the records
    // does not depend on the writer's tight layout.
    const auto join = [](const std::vector<std::string>& parts) {
        std::string text = " [ ";
        for (std::size_t i = 0; i < parts.size(); ++i) text += (i == 0 ? "" : " ,\n") + parts[i];
        return text + " ]\n";
    };
    const auto read = MapDataFile::Read(join(records), "Maps/Odd.json");
    ASSERT_EQ(read.size(), 12u);
    // Record 10 is still at index 10, so the order survived, and its escaped quote came back as a
    // plain one.
    EXPECT_EQ(read[10].Name, "Gulf \"],[{10}");
    records[10] = Area("Late", city, R"({"X":1})", kRect, 110);
    // This text now has two faults: area 10 lacks Y, and area 11 repeats the name of area 3. The
    // one reported must be that of area 10.
    records[11] = Area("Gulf \\\"],[{3}", city, kPosition, kRect, 111);
    try {
        (void)MapDataFile::Read(join(records), "Maps/Bad.json");
        ADD_FAILURE() << "accepted a position without Y";
    } catch (const MapDataError& e) {
        EXPECT_NE(std::string(e.what()).find("/10/Position/Y: expected a value"), std::string::npos)
            << e.what();
    }
    // With area 10 sound again, the repeated name in area 11 is the only fault left to report.
    records[10] = Area("Late", city, kPosition, kRect, 110);
    try {
        (void)MapDataFile::Read(join(records), "Maps/Bad.json");
        ADD_FAILURE() << "accepted an area name twice";
    } catch (const MapDataError& e) {
        EXPECT_NE(std::string(e.what()).find("/11/Name: area name"), std::string::npos) << e.what();
    }
    // An id used by an area of another piece is found too.
    records[11] = Area("Last", city, kPosition, kRect, 102);
    // Id 102 already belongs to the area at index 2 (100 + 2). The name "Last" is new, so only the
    // id can be refused.
    try {
        (void)MapDataFile::Read(join(records), "Maps/Bad.json");
        ADD_FAILURE() << "accepted an area id twice";
    } catch (const MapDataError& e) {
        EXPECT_NE(std::string(e.what()).find("Maps/Bad.json: /11/Id: area id 102 is used twice"),
                  std::string::npos)
            << e.what();
    }
}

// Every number of the file has a range the game survives; each case puts one
// value of a sound file out of it.
TEST(MapDataFileTest, RefusesNumbersOutsideTheirRangesNamingThePlace) {
    const std::string good = "[" + Area("A", std::string("[") + kCity + "]") + "]";
    // The first place where "from" stands in the sound text is replaced by "to"; "expected" is the
    // whole message after the file name.
    struct Case {
        std::string from;
        std::string to;
        std::string expected;
    };
    // The numbers are reported as they were written. The two largest Population values are the
    // limits of signed and unsigned 64-bit integers and must not wrap into range. 5e3 equals 5000
    // but is refused because it is not written as an integer, and 1e39 is beyond what a float can
    // hold. 2147483648 is one more than a 32-bit id allows.
    const std::vector<Case> cases = {
        {R"("Population":5000)", R"("Population":9223372036854775807)",
         "/0/Cities/0/Population: expected an integer from 0 to 1000000000, found "
         "9223372036854775807"},
        {R"("Population":5000)", R"("Population":18446744073709551615)",
         "/0/Cities/0/Population: expected an integer from 0 to 1000000000, found "
         "18446744073709551615"},
        {R"("Population":5000)", R"("Population":-1)",
         "/0/Cities/0/Population: expected an integer from 0 to 1000000000, found -1"},
        {R"("Population":5000)", R"("Population":5e3)",
         "/0/Cities/0/Population: expected an integer, found 5e3"},
        {R"("Height":0.4)", R"("Height":1e300)",
         "/0/Cities/0/Height: expected a number from 0 to 10, found 1e300"},
        {R"("Height":0.4)", R"("Height":-0.5)",
         "/0/Cities/0/Height: expected a number from 0 to 10, found -0.5"},
        {R"("TotalFloodHealth":35000)", R"("TotalFloodHealth":-35000)",
         "/0/Cities/0/TotalFloodHealth: expected an integer from 0 to 1000000000, found -35000"},
        {R"("TotalStructureHealth":35000)", R"("TotalStructureHealth":1000000000000)",
         "/0/Cities/0/TotalStructureHealth: expected an integer from 0 to 1000000000, found "
         "1000000000000"},
        {R"("PerCapitaGDP":10000.0)", R"("PerCapitaGDP":1e39)",
         "/0/PerCapitaGDP: expected a number from 0 to 10000000, found 1e39"},
        {R"("PerCapitaGDP":10000.0)", R"("PerCapitaGDP":-1)",
         "/0/PerCapitaGDP: expected a number from 0 to 10000000, found -1"},
        {R"("Position":{"X":1,)", R"("Position":{"X":250,)",
         "/0/Position/X: expected a number from -200 to 200, found 250"},
        {R"("Position":{"X":1.5,"Y":-2})", R"("Position":{"X":1.5,"Y":-1e300})",
         "/0/Cities/0/Position/Y: expected a number from -100 to 100, found -1e300"},
        {R"("Size":{"X":3)", R"("Size":{"X":-1)",
         "/0/AreaRect/Size/X: expected a number from 0 to 400, found -1"},
        {R"("Size":{"X":3,"Y":4})", R"("Size":{"X":3,"Y":201})",
         "/0/AreaRect/Size/Y: expected a number from 0 to 200, found 201"},
        {R"("AreaRect":{"Position":{"X":0,"Y":0})", R"("AreaRect":{"Position":{"X":0,"Y":101})",
         "/0/AreaRect/Position/Y: expected a number from -100 to 100, found 101"},
        {R"("Id":5,)", R"("Id":2147483648,)",
         "/0/Id: expected an integer from -2147483648 to 2147483647, found 2147483648"},
    };
    // The unchanged text must be accepted, or a case below could be refused for some reason other
    // than its own.
    EXPECT_EQ(MapDataFile::Read(good, "Maps/Bad.json").size(), 1u);
    for (const auto& c : cases) {
        std::string text = good;
        // Only the first match is changed, so "from" has to be exact: the comma in "X":1, keeps it
        // from matching the city's 1.5, and "Id":5, does not match the city's id 11.
        const auto at = text.find(c.from);
        // Stops here when "from" is not in the text, since replace would throw out_of_range for
        // npos.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        try {
            (void)MapDataFile::Read(text, "Maps/Bad.json");
            ADD_FAILURE() << "accepted: " << c.to;
        } catch (const MapDataError& e) {
            // Compares the whole message, where the test of malformed files looks only for a part
            // of it.
            EXPECT_EQ(std::string(e.what()), "Maps/Bad.json: " + c.expected);
        }
    }
}

}  // namespace
}  // namespace galewright::map
