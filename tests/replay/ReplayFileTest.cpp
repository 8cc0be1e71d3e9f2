/*
 * Round-trips recordings through ReplayWriter and ReplayReader in memory, then cuts, damages or
 * relabels the bytes to see how reading fails. Header and Records build a fixed game, Write turns
 * it into a string, and the tests compare what Read gives back with the records that went in. The
 * data version and scenario checks take the header directly and need no bytes. The last test
 * stands apart: it works out a DataVersion from files in a temporary folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "replay/DataVersion.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "testing/TestSupport.h"

namespace galewright::replay {
namespace {

using platform::UtcTime;
using std::chrono::microseconds;

ReplayHeader Header() {
    ReplayHeader h;
    h.dataVersion = "0123456789abcdef";
    h.scenario = "Realistic";
    h.quest = 3;
    h.random = {42, 7};
    h.skills = {"Strength1", "Turning2"};
    h.start = UtcTime(microseconds(1'780'272'000'000'000));
    // Records moves the clock in multiples of 1000 microseconds, so its times fall on whole steps.
    // A test with finer times has to lower this.
    h.clockStepMicros = 1000;
    return h;
}

// A short game: ticks on an uneven clock, a pause held by a panel, a turn, a
// skill bought and the end.
std::vector<ReplayRecord> Records(const ReplayHeader& h, int ticks) {
    std::vector<ReplayRecord> out;
    UtcTime clock = h.start;
    for (int i = 0; i < ticks; ++i) {
        // Ticks 0, 7, 14 and so on come 50 ms after the one before, the others 33 ms.
        clock += microseconds(1000 * (i % 7 == 0 ? 50 : 33));
        out.push_back(ReplayRecord::Tick(clock));
        // Each input follows the tick of its index, so a game needs at least 43 ticks to hold all
        // five. With 80 ticks the list has 80 + 5 + 2 = 87 records.
        if (i == 5) out.push_back(ReplayRecord::Input(ReplayInput::TurnLeftDown));
        if (i == 9) out.push_back(ReplayRecord::Input(ReplayInput::TurnLeftUp));
        if (i == 40) out.push_back(ReplayRecord::Input(ReplayInput::PanelHeld));
        if (i == 41) out.push_back(ReplayRecord::Skill("Strength2"));
        if (i == 42) out.push_back(ReplayRecord::Input(ReplayInput::PanelReleased));
    }
    // A long pause: the wall clock goes on while no tick runs.
    out.push_back(ReplayRecord::Tick(clock + microseconds(90'000'000)));
    // The extra one counts the tick after the pause: 100 ticks asked for give a total of 101.
    out.push_back(ReplayRecord::End({{"ticks", ticks + 1}, {"deaths", 1234}}));
    return out;
}

std::string Write(const ReplayHeader& h, const std::vector<ReplayRecord>& records) {
    std::ostringstream out;
    ReplayWriter writer(out, h);
    for (const auto& r : records) writer.Add(r);
    // Flush comes before the stream is looked at, so that the byte count and the returned string
    // cover every record added.
    writer.Flush();
    EXPECT_EQ(writer.BytesWritten(), out.str().size());
    return out.str();
}

TEST(ReplayFile, ReadsBackWhatWasWritten) {
    const auto h = Header();
    const auto records = Records(h, 100);
    const auto read = ReplayReader::Read(Write(h, records));
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value().header.dataVersion, h.dataVersion);
    EXPECT_EQ(read.Value().header.quest, h.quest);
    EXPECT_EQ(read.Value().header.random.state, 42U);
    EXPECT_EQ(read.Value().header.random.increment, 7U);
    EXPECT_EQ(read.Value().header.skills, h.skills);
    EXPECT_EQ(read.Value().header.start, h.start);
    EXPECT_EQ(read.Value().records, records);
    EXPECT_TRUE(read.Value().complete);
    EXPECT_FALSE(read.Value().cutAtByte);
    EXPECT_EQ(read.Value().Ticks(), 101);
    // EndTotals gives a pointer, so the test stops here on null rather than dereference it below.
    ASSERT_NE(read.Value().EndTotals(), nullptr);
    EXPECT_EQ((*read.Value().EndTotals())["deaths"], 1234);
}

TEST(ReplayFile, SteadyTicksCostAboutAByte) {
    auto h = Header();
    // Times such as 33333 microseconds are not multiples of Header's 1000, and the records must
    // come back equal.
    h.clockStepMicros = 1;
    std::vector<ReplayRecord> records;
    UtcTime clock = h.start;
    // Each time is worked out from the start, so truncation does not add up: offsets of 33333,
    // 66666 and 100000 give steps of 33333, 33333 and 33334.
    for (int i = 0; i < 3000; ++i) {
        // The manual clock's 1/30 s: 33333 or 33334 microseconds.
        clock = h.start + microseconds((static_cast<std::int64_t>(i + 1) * 1'000'000) / 30);
        records.push_back(ReplayRecord::Tick(clock));
    }
    const std::string bytes = Write(h, records);
    // One byte for each of the 3000 ticks, and 1000 more for the header and all other overhead.
    EXPECT_LT(bytes.size(), 3000U + 1000U);
    const auto read = ReplayReader::Read(bytes);
    ASSERT_TRUE(read) << read.Error();
    EXPECT_EQ(read.Value().records, records);
}

// A file cut at any byte is refused with a reason or reads a prefix of the
// game, never more and never something else.
TEST(ReplayFile, ACutFileReadsUpToItsCutOrIsRefused) {
    const auto h = Header();
    const auto records = Records(h, 80);
    const std::string whole = Write(h, records);
    std::size_t lastCount = 0;
    // The loop stops one byte short of the whole file, so complete has to be false for every cut
    // that reads.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        const auto read = ReplayReader::Read(std::string_view(whole).substr(0, cut));
        if (!read) {
            // Refusal is accepted only until some cut has given records. From then on a longer
            // piece must read too.
            EXPECT_EQ(lastCount, 0U) << "a cut after the header was refused at " << cut;
            EXPECT_NE(read.Error().find("cut short"), std::string::npos) << read.Error();
            continue;
        }
        const auto& got = read.Value().records;
        // This has to stop the test before std::equal, which would run past the end of records if
        // more came back than went in.
        ASSERT_LE(got.size(), records.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), records.begin())) << "cut at " << cut;
        EXPECT_FALSE(read.Value().complete) << "cut at " << cut;
        EXPECT_GE(got.size(), lastCount);
        lastCount = got.size();
    }
    // Without this the test would pass even if every cut were refused or read as empty.
    EXPECT_GT(lastCount, 0U);
}

TEST(ReplayFile, RefusesADamagedBlock) {
    const auto h = Header();
    const std::string whole = Write(h, Records(h, 600));
    // Among the ticks, where a changed bit would still decode as a tick.
    for (std::size_t at = whole.size() / 2; at < whole.size() / 2 + 8; ++at) {
        // A fresh copy each time, so just one bit differs from the good file and damage does not
        // pile up over the eight positions.
        std::string bytes = whole;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        const auto read = ReplayReader::Read(bytes);
        ASSERT_FALSE(read) << "a changed byte at " << at << " was read";
        EXPECT_NE(read.Error().find("damaged"), std::string::npos) << read.Error();
    }
}

TEST(ReplayFile, RefusesAFileFromANewerGameAndOtherFiles) {
    std::string bytes = Write(Header(), {});
    // The format version is the byte at index 8, right after the eight characters GWREPLAY.
    bytes[8] = static_cast<char>(kReplayFormatVersion + 1);
    const auto future = ReplayReader::Read(bytes);
    ASSERT_FALSE(future);
    EXPECT_NE(future.Error().find("newer version"), std::string::npos) << future.Error();

    const auto other = ReplayReader::Read("{\"not\": \"a replay\"}");
    ASSERT_FALSE(other);
    EXPECT_EQ(other.Error(), "not a replay file");
}

TEST(ReplayFile, RefusesOtherGameData) {
    auto h = Header();
    EXPECT_TRUE(ReplayReader::CheckDataVersion(h, h.dataVersion));
    const auto other = ReplayReader::CheckDataVersion(h, "fedcba9876543210");
    ASSERT_FALSE(other);
    EXPECT_NE(other.Error().find("other game data"), std::string::npos) << other.Error();
    // The message must also name the version the recording was made with, not just say that it
    // differs.
    EXPECT_NE(other.Error().find(h.dataVersion), std::string::npos) << other.Error();
}

// What every reader that plays a file again checks: this game's data, and a
// scenario the game has (a name it does not know is damage).
TEST(ReplayFile, PlaysOnlyThisGamesDataAndItsScenarios) {
    auto h = Header();
    const auto playable = ReplayReader::PlayableScenario(h, h.dataVersion);
    ASSERT_TRUE(playable) << playable.Error();
    EXPECT_EQ(playable.Value(), core::GameScenario::Realistic);

    const auto other = ReplayReader::PlayableScenario(h, "fedcba9876543210");
    ASSERT_FALSE(other);
    EXPECT_NE(other.Error().find("other game data"), std::string::npos) << other.Error();

    // The data version still matches here, so only the scenario name can cause the refusal.
    h.scenario = "Atlantis";
    const auto unknown = ReplayReader::PlayableScenario(h, h.dataVersion);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.Error(), "damaged: no scenario 'Atlantis'");
}

TEST(DataVersion, ChangesWithTheSkillsButNotWithTheSounds) {
    testing::TempDir dir;
    // Makes missing folders and replaces an existing file. The unnamed stream closes at the end of
    // its statement, so the text is on disk before DataVersion::Of runs.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::filesystem::create_directories((dir.Path() / name).parent_path());
        std::ofstream(dir.Path() / name) << text;
    };
    write("Skills/Strength1.json", R"({"cost": 1})");
    write("Quests/Realistic/Cat1.json", "{}");
    write("Sounds/wind.txt", "a");
    // Built once and used for all three versions, so Of has to notice files that change after this
    // point.
    const platform::Resources resources(dir.Path());
    const std::string first = DataVersion::Of(resources);
    EXPECT_EQ(first.size(), 16U);
    write("Sounds/wind.txt", "b");
    EXPECT_EQ(DataVersion::Of(resources), first);
    // The sound file stays at its second text, already shown to make no difference, so a new
    // version can only come from the cost going from 1 to 2.
    write("Skills/Strength1.json", R"({"cost": 2})");
    EXPECT_NE(DataVersion::Of(resources), first);
}

}  // namespace
}  // namespace galewright::replay
