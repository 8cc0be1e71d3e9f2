/*
 * Checks that saved values come back from disk unchanged, and that a file which can't be read is
 * renamed out of the way instead of being lost. Several tests write a save through Saved, then
 * open the same path with a second SaveGameFile, so that what Load finds comes from the disk and
 * not from memory. Damage is done by changing the file directly between those two steps. Where an
 * earlier save was kept as a backup, Load falls back on it; otherwise the store starts empty.
 */
#include "platform/SaveGameFile.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/AtomicFile.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::TempDir;
using Status = SaveGameFile::LoadStatus;

constexpr const char* kPassword = "Tq6tN8hS6jXp4kTw5aMw";

// The keys are not in alphabetical order on purpose: a store that sorted them would put
// CompletedQuests first, and the comparison of dump() texts in the round trip would fail.
nlohmann::ordered_json Record(int points) {
    nlohmann::ordered_json r;
    r["SkillPoints"] = points;
    r["CompletedQuests"] = {3, 1, 2};
    r["PurchasedSkills"] = {"WarmWater1", "Vapor1"};
    return r;
}

// The file must not exist yet, since Load is expected to report Missing. The checks are EXPECT
// because a gtest ASSERT can't be used in a function that returns a value.
SaveGameFile Saved(const std::filesystem::path& file, int points,
                   const char* password = kPassword) {
    SaveGameFile save(file, {password, 1000});
    EXPECT_EQ(save.Load().status, Status::Missing);
    save.Set("player-save-2.0.0", Record(points));
    EXPECT_TRUE(save.Save());
    return save;
}

// Gives the first match, or an empty path if there is none. Directory order is unspecified, so the
// answer is only definite while the folder holds one such file.
std::filesystem::path FindMovedAside(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().find(".damaged-") != std::string::npos)
            return entry.path();
    }
    return {};
}

TEST(SaveGameFileTest, RoundTripKeepsValuesAndTheirOrderAndStoresNothingInTheClear) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    Saved(file, 10);
    const auto bytes = ReadWholeFile(file);
    ASSERT_TRUE(bytes);
    // Looks for a key and for a value, so that neither half of a record may show up as plain text.
    EXPECT_EQ(bytes->find("SkillPoints"), std::string::npos);
    EXPECT_EQ(bytes->find("WarmWater1"), std::string::npos);

    SaveGameFile reloaded(file, {kPassword, 1000});
    EXPECT_EQ(reloaded.Load().status, Status::Loaded);
    const auto value = reloaded.Get("player-save-2.0.0");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->dump(), Record(10).dump());  // same properties, same order
    EXPECT_FALSE(reloaded.Get("other"));
}

TEST(SaveGameFileTest, UnreadableFileIsMovedAsideAndTheBackupTakesOver) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    SaveGameFile save = Saved(file, 10);
    save.Set("player-save-2.0.0", Record(20));
    ASSERT_TRUE(save.Save());  // the file with 10 points is now the backup

    auto bytes = *ReadWholeFile(file);
    // XOR with 0x40 flips one bit, so the byte is sure to differ whatever it was, and the length
    // stays the same.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x40);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;

    SaveGameFile reloaded(file, {kPassword, 1000});
    const auto result = reloaded.Load();
    EXPECT_EQ(result.status, Status::RecoveredFromBackup);
    EXPECT_NE(result.problem.find("integrity check"), std::string::npos);
    EXPECT_EQ(ReadWholeFile(result.movedTo), bytes);  // the damaged file is kept as it was
    // The newer 20 points went with the damaged file; 10 proves that the backup was read.
    EXPECT_EQ((*reloaded.Get("player-save-2.0.0"))["SkillPoints"], 10);
}

TEST(SaveGameFileTest, DamagedFileWithoutBackupStartsEmptyButIsNotLost) {
    struct Case {
        const char* name;
        std::string contents;
        const char* problem;
    };
    // The last case has the right first eight letters but only one byte after them, so a matching
    // start alone must not pass for a header.
    const Case cases[] = {
        {"garbage", "this is not a save file at all", "not a Galewright save file"},
        {"empty", "", "not a Galewright save file"},
        {"truncated header", "GWSAVE01\x10", "not a Galewright save file"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto file = dir.Path() / "progress.sav";
        std::ofstream(file, std::ios::binary) << c.contents;
        SaveGameFile save(file, {kPassword, 1000});
        const auto result = save.Load();
        EXPECT_EQ(result.status, Status::Damaged) << c.name;
        EXPECT_NE(result.problem.find(c.problem), std::string::npos)
            << c.name << ": " << result.problem;
        EXPECT_EQ(ReadWholeFile(result.movedTo), c.contents) << c.name;
        EXPECT_FALSE(save.Get("player-save-2.0.0"));
        // The file was moved, not copied: nothing is left at the old path.
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

TEST(SaveGameFileTest, AFileFarLargerThanASaveIsSetAsideUnread) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    Saved(file, 10);
    // A save with a great deal appended, as a faulty disk or tool might leave it.
    std::filesystem::resize_file(file, SaveGameFile::kMaxFileSize + 1);
    SaveGameFile save(file, {kPassword, 1000});
    const auto result = save.Load();
    EXPECT_EQ(result.status, Status::Damaged);
    // One byte over the limit is enough to be turned down, and the message has to give the size
    // that was found.
    EXPECT_NE(result.problem.find(std::to_string(SaveGameFile::kMaxFileSize + 1) + " bytes"),
              std::string::npos)
        << result.problem;
    EXPECT_EQ(std::filesystem::file_size(result.movedTo), SaveGameFile::kMaxFileSize + 1);
}

TEST(SaveGameFileTest, WrongPasswordIsDetectedNotMisread) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    Saved(file, 10);
    // A wrong password ends like a broken file: the status is Damaged, no value is given out, and
    // the file is renamed.
    SaveGameFile other(file, {"AnotherPassword12345", 1000});
    const auto result = other.Load();
    EXPECT_EQ(result.status, Status::Damaged);
    EXPECT_FALSE(other.Get("player-save-2.0.0"));
    // Set aside, out of the way of the next save, where the result says.
    ASSERT_FALSE(result.movedTo.empty());
    EXPECT_EQ(FindMovedAside(dir.Path()), result.movedTo);
}

TEST(SaveGameFileTest, LeftoverOfACrashedSaveDoesNotDisturbTheLastGoodFile) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    Saved(file, 10);
    // A crash after the temporary file was begun but before the rename.
    std::ofstream(file.string() + ".tmp", std::ios::binary) << "GWSAVE01 half written";
    SaveGameFile reloaded(file, {kPassword, 1000});
    EXPECT_EQ(reloaded.Load().status, Status::Loaded);
    EXPECT_EQ((*reloaded.Get("player-save-2.0.0"))["SkillPoints"], 10);
    reloaded.Set("player-save-2.0.0", Record(11));
    EXPECT_TRUE(reloaded.Save());
    // A finished save leaves no temporary file behind, and that includes the old leftover of the
    // same name.
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(SaveGameFileTest, RefusesToSaveWithoutAPassword) {
    TempDir dir;
    SaveGameFile save(dir.Path() / "progress.sav", {"", 1000});
    // Set takes the value without complaint; the missing password only matters once Save is
    // called.
    save.Set("x", 1);
    const auto saved = save.Save();
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.Error().find("password"), std::string::npos);
}

}  // namespace
}  // namespace galewright::platform
