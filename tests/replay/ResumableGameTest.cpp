// Which recording the main page offers to continue: the newest, when its game
// is not over and this game can play it exactly; why not goes to the log.
#include <gtest/gtest.h>

#include <fstream>

#include "replay/ReplayWriter.h"
#include "replay/ResumableGame.h"
#include "testing/TestSupport.h"

namespace galewright::replay {
namespace {

// Stands for the running game's data version. A Case records the same one unless it says
// otherwise.
constexpr const char* kData = "0123456789abcdef";

// One recording placed as the newest in its folder, with what the search should make of it. The
// defaults describe a game that is passed over without a reason.
struct Case {
    const char* name;
    std::vector<ReplayRecord> records;
    std::string dataVersion = kData;
    bool threaded = false;
    bool offered = false;
    // A part of the reason logged; none when there is nothing to say.
    const char* problem = nullptr;
};

// Writes the case as a recording on disk. The stream closes on return, so a search that follows
// finds a finished file.
void Write(const std::filesystem::path& file, const Case& c) {
    ReplayHeader header;
    header.dataVersion = c.dataVersion;
    header.scenario = "Realistic";
    header.quest = 1;
    header.threadedWorkers = c.threaded;
    std::ofstream out(file, std::ios::binary);
    ReplayWriter writer(out, header);
    for (const auto& r : c.records) writer.Add(r);
    writer.Flush();
}

TEST(ResumableGame, OnlyTheNewestGameLeftBeforeItsEndIsOffered) {
    const auto tick = [](int ms) {
        return ReplayRecord::Tick(platform::UtcTime(std::chrono::milliseconds(ms)));
    };
    // End closes a recording but does not mean the quest is over; Over does. The first case holds
    // an End and is still offered, and a Retry after Over makes a game count as unfinished again.
    const ReplayRecord end = ReplayRecord::End({{"ticks", 2}});
    const std::vector<Case> cases{
        {"left mid-game", {tick(33), tick(66), end}, kData, false, true},
        {"killed mid-game", {tick(33), tick(66)}, kData, false, true},
        {"quest over", {tick(33), ReplayRecord::Over(), end}},
        {"retried after its end",
         {tick(33), ReplayRecord::Over(), ReplayRecord::Input(ReplayInput::Retry), tick(66)},
         kData,
         false,
         true},
        {"no tick yet", {}},
        {"other game data", {tick(33)}, "ffffffffffffffff", false, false, "other game data"},
        {"threaded", {tick(33)}, kData, true, false, "threads"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so the only files in it are the older game and the case
        // itself.
        testing::TempDir dir;
        // An older game left mid-way is never offered over the newest.
        Write(dir.Path() / "20260101-000000-Realistic.gwr", cases[0]);
        Write(dir.Path() / "20260102-000000-Realistic.gwr", c);
        const ResumeSearch found = FindResumableGame(dir.Path(), kData);
        EXPECT_EQ(found.game.has_value(), c.offered) << c.name;
        if (found.game) {
            EXPECT_EQ(found.game->file.filename(), "20260102-000000-Realistic.gwr") << c.name;
        }
        // With no problem given the text must be empty: a finished game or one without a tick is
        // passed over silently, while other data or threads are explained.
        if (c.problem) {
            EXPECT_NE(found.problem.find(c.problem), std::string::npos)
                << c.name << ": " << found.problem;
        } else {
            EXPECT_EQ(found.problem, "") << c.name;
        }
    }
}

// Plain text order would get the first three pairs wrong: a hyphen sorts before a dot, 10 before
// 9, and GlobalWarming before Realistic. Time comes first, then the number, whatever the scenario.
TEST(ResumableGame, RecordingsOfTheSameSecondGoByTheirNumber) {
    // Each pair is in the order its games began.
    const std::vector<std::pair<const char*, const char*>> ordered{
        {"20260102-000000-Realistic.gwr", "20260102-000000-Realistic-2.gwr"},
        {"20260102-000000-Realistic-9.gwr", "20260102-000000-Realistic-10.gwr"},
        {"20260102-000000-Realistic-3.gwr", "20260102-000000-GlobalWarming-4.gwr"},
        {"20260101-235959-Realistic-7.gwr", "20260102-000000-Realistic.gwr"},
    };
    // Checked both ways round, since a comparison that said true to everything would pass the
    // first check alone.
    for (const auto& [first, second] : ordered) {
        EXPECT_TRUE(RecordedBefore(first, second)) << first << " before " << second;
        EXPECT_FALSE(RecordedBefore(second, first)) << first << " before " << second;
    }
    // A name without a number counts as 1, which is why the next game of that second is 2.
    EXPECT_EQ(RecordingNumber("20260102-000000-Realistic.gwr"), 1);
    EXPECT_EQ(RecordingNumber("20260102-000000-Realistic-12.gwr"), 12);

    // The second game of a second is the one left mid-way; the first ended.
    testing::TempDir dir;
    const auto tick = ReplayRecord::Tick(platform::UtcTime(std::chrono::milliseconds(33)));
    Write(dir.Path() / "20260102-000000-Realistic.gwr", {"over", {tick, ReplayRecord::Over()}});
    // As text this name sorts before the finished game's, so a search by text order would take the
    // wrong file as newest and offer nothing.
    Write(dir.Path() / "20260102-000000-Realistic-2.gwr", {"left", {tick, tick}});
    const ResumeSearch found = FindResumableGame(dir.Path(), kData);
    ASSERT_TRUE(found.game) << found.problem;
    EXPECT_EQ(found.game->file.filename(), "20260102-000000-Realistic-2.gwr");
}

TEST(ResumableGame, ADamagedRecordingIsNotOfferedAndSaysWhy) {
    testing::TempDir dir;
    // The hex escape ends at the g, so a version byte of 1 follows GWREPLAY. The file passes as a
    // recording and fails later, as cut short.
    std::ofstream(dir.Path() / "20260101-000000-Realistic.gwr", std::ios::binary)
        << "GWREPLAY\x01garbage";
    const ResumeSearch found = FindResumableGame(dir.Path(), kData);
    EXPECT_FALSE(found.game);
    EXPECT_NE(found.problem.find("20260101-000000-Realistic.gwr: cut short"), std::string::npos)
        << found.problem;
    // A folder that does not exist gives no game, just as one with nothing to continue does.
    EXPECT_FALSE(FindResumableGame(dir.Path() / "none", kData).game);
}

}  // namespace
}  // namespace galewright::replay
