// The game's story as CSV from the headless runner, held to the run's own
// JSON: the rows a second apart, the strength at the track's ticks and the
// last row's totals.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HeadlessRun.h"
#include "SeriesCsv.h"
#include "core/PlayerGameData.h"
#include "testing/TestSupport.h"

namespace galewright::sim {
namespace {

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream in(line);
    for (std::string cell; std::getline(in, cell, ',');) cells.push_back(cell);
    return cells;
}

class SeriesCsvTest : public ::testing::Test {
  protected:
    ~SeriesCsvTest() override { core::PlayerGameData::ResetForNewRun(); }
    testing::TempDir dir;
};

TEST_F(SeriesCsvTest, TheRowsAreTheRunsSecondsWithItsStrengthAndEndOnItsTotals) {
    HeadlessOptions options;
    // Ashore on Hispaniola, then grown again over the sea and ashore on the
    // American coast, where the deaths begin.
    options.scenario = core::GameScenario::RealisticFreeplay;
    options.seed = 7;
    options.ticks = 4510;
    options.skills =
        std::vector<std::string>{"WarmWaterFeeding", "DeepWarmWater",    "GulfStreamFury",
                                 "VaporEngine",      "MoistureConveyor", "FeedingFrenzy"};
    options.start = HeadlessOptions::Start{-70.0f, 14.0f, 95.0f};
    options.dataFolder = dir.Path() / "data";
    options.seriesFile = dir.Path() / "story.csv";
    const auto out = RunHeadless(options);

    std::ifstream in(options.seriesFile);
    std::string header;
    ASSERT_TRUE(std::getline(in, header));
    EXPECT_EQ(header + "\n", SeriesCsv::Header());
    const std::vector<std::string> columns = Split(header);
    const auto column = [&columns](const std::string& name) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (columns[i] == name) return i;
        }
        ADD_FAILURE() << "no column " << name;
        return std::size_t{0};
    };
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(Split(line));

    // A row each whole second, then the last tick between two.
    ASSERT_EQ(rows.size(), 151u);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_EQ(rows[i].size(), columns.size()) << "row " << i;
        const std::int64_t tick =
            i + 1 < rows.size() ? static_cast<std::int64_t>(i + 1) * 30 : 4510;
        EXPECT_EQ(std::stoll(rows[i][column("tick")]), tick);
        EXPECT_NEAR(std::stod(rows[i][column("seconds")]), static_cast<double>(tick) / 30.0, 1e-3);
    }

    // The JSON's track holds the storm every 250 ticks: every 750 it meets a
    // row, whose strength is the same number.
    std::size_t met = 0;
    for (const auto& point : out["storm"]["track"]) {
        const std::int64_t tick = point[0];
        if (tick == 0 || tick % 30 != 0) continue;
        const auto& row = rows[static_cast<std::size_t>(tick / 30 - 1)];
        EXPECT_EQ(std::stof(row[column("strength")]), point[3].get<float>()) << "tick " << tick;
        ++met;
    }
    EXPECT_EQ(met, 6u);

    const auto& last = rows.back();
    const auto& damage = out["damage"];
    EXPECT_GT(damage["deaths"].get<std::int64_t>(), 0);
    EXPECT_EQ(std::stoll(last[column("deaths")]), damage["deaths"].get<std::int64_t>());
    EXPECT_EQ(std::stoll(last[column("flood_damage")]), damage["flood"].get<std::int64_t>());
    EXPECT_EQ(std::stoll(last[column("structure_damage")]),
              damage["structure"].get<std::int64_t>());
    EXPECT_EQ(std::stof(last[column("strength")]), out["storm"]["strength"].get<float>());
    EXPECT_EQ(std::stoi(last[column("category")]), out["storm"]["category"].get<int>());
    EXPECT_EQ(std::stof(last[column("wind_mph")]), out["storm"]["windSpeed"].get<float>());
}

TEST_F(SeriesCsvTest, AFileThatCannotBeWrittenStopsTheRunSayingSo) {
    HeadlessOptions options;
    options.ticks = 5;
    options.dataFolder = dir.Path() / "data";
    options.seriesFile = dir.Path() / "missing" / "story.csv";
    try {
        (void)RunHeadless(options);
        FAIL() << "the run went on";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("story.csv"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace galewright::sim
