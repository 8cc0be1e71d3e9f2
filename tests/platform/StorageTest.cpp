/*
 * Checks what the storage code leaves on disk and reports: atomic saves with a backup, the lock on
 * the data folder, resources read by path, and preferences kept in a JSON file. Tests that touch
 * the disk work in a temporary folder of their own. They prepare stale, damaged or obstructing
 * files with a plain write that goes around the atomic writer, then compare file contents and
 * results. The locking tests use real descriptors and a real child process, because the rules they
 * check are tied to the life of a descriptor or a process.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <fstream>
#include <iterator>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Resources.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::LogCapture;
using galewright::testing::TempDir;

// Writes in place, without a temporary file, lock or backup, and creates missing folders first.
// The stream is a temporary that closes at the end of its statement, so the text can be read back
// as soon as this returns.
void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

TEST(AtomicFileTest, ReplacesWholeAndKeepsThePreviousFileAsBackup) {
    TempDir dir;
    const auto file = dir.Path() / "save" / "progress.dat";
    // The "save" folder does not exist yet; the writer has to make it. The last argument asks for
    // a backup of the file being replaced.
    EXPECT_TRUE(WriteFileAtomically(file, "first", true));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".bak"));  // nothing to back up yet
    EXPECT_TRUE(WriteFileAtomically(file, "second", true));
    EXPECT_EQ(ReadWholeFile(file), "second");
    EXPECT_EQ(ReadWholeFile(file.string() + ".bak"), "first");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".tmp"));
}

TEST(AtomicFileTest, ASaveInProgressElsewhereIsLeftAloneAndLeftoversOfACrashGo) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    ASSERT_TRUE(WriteFileAtomically(file, "first", true));
    // Another process's save of the same file, still writing its temporary
    // file (under the one name every save used to share): it holds it locked.
    const std::filesystem::path busy = file.string() + ".tmp";
    // flock belongs to the open file description, so a descriptor opened here conflicts with one
    // the writer opens on the same file, even within one process. That lets this test play the
    // other process.
    const int other = ::open(busy.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::write(other, "theirs", 6), 6);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // Left by a save that died: nobody holds it.
    const std::filesystem::path dead = file.string() + ".tmp-Q1w2E3";
    // The stream has closed its descriptor and never took a lock, which is what sets this leftover
    // apart from the busy file.
    WriteText(dead, "stale");

    // This save cannot use the plain ".tmp" name, which is held, so it has to write under another
    // name, and it clears away the unlocked leftover as well.
    EXPECT_TRUE(WriteFileAtomically(file, "second", true));
    EXPECT_EQ(ReadWholeFile(file), "second");
    EXPECT_EQ(ReadWholeFile(file.string() + ".bak"), "first");
    EXPECT_EQ(ReadWholeFile(busy), "theirs");  // neither written into nor taken away
    EXPECT_FALSE(std::filesystem::exists(dead));

    ::close(other);  // that save died too
    // Closing the only descriptor released the lock, so the busy file is now a leftover like the
    // other one and goes with the next save.
    EXPECT_TRUE(WriteFileAtomically(file, "third", true));
    EXPECT_FALSE(std::filesystem::exists(busy));
    // Counting the entries also catches a temporary file of the save itself, whatever name it was
    // given.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()),
                            std::filesystem::directory_iterator()),
              2);  // the file and its backup
}

TEST(AtomicFileTest, ABackupThatCannotBeKeptIsReportedAndTheSaveStillHappens) {
    TempDir dir;
    const auto file = dir.Path() / "progress.sav";
    // A folder stands at the backup's path, and a file cannot be renamed over a folder. The file
    // inside it shows later that the obstacle was not cleared away to make room.
    WriteText(dir.Path() / "progress.sav.bak" / "notes.txt", "a folder where the backup goes");
    const auto first = WriteFileAtomically(file, "first", true);
    ASSERT_TRUE(first);
    EXPECT_EQ(first.Value().backupProblem, "");  // nothing to back up yet
    // Now there is a previous file to keep and no place for it. The result still counts as a
    // success, since the new contents were saved; the trouble is told only through backupProblem.
    const auto second = WriteFileAtomically(file, "second", true);
    ASSERT_TRUE(second);
    EXPECT_EQ(ReadWholeFile(file), "second");
    const std::string& problem = second.Value().backupProblem;
    EXPECT_NE(problem.find("progress.sav.bak"), std::string::npos) << problem;
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "progress.sav.bak" / "notes.txt"));
}

// A second game on the same data folder: the first one's lock keeps it out,
// also from within one process, and the lock goes with its process however
// that ends.
TEST(DataFolderTest, OneHolderAtATimeAndTheLockDiesWithItsProcess) {
    TempDir dir;
    const DataFolder folder(dir.Path());
    {
        // The inner block gives up the folder before the fork below. A lock still held by the
        // parent would make the child's own attempt fail.
        const DataFolder::Lock first = folder.TryLock();
        EXPECT_TRUE(first.Held()) << first.Problem();
        const DataFolder::Lock second = folder.TryLock();
        EXPECT_EQ(second.GetState(), DataFolder::Lock::State::HeldElsewhere);
        // The refusal names the process that holds the folder, which here is this very process.
        EXPECT_NE(second.Problem().find("process " + std::to_string(::getpid())), std::string::npos)
            << second.Problem();
    }
    // The pipe puts the two processes in order: the parent waits until the child has tried for the
    // lock. Without it the parent could try first, take the lock itself and turn the child away.
    std::array<int, 2> ready{};
    ASSERT_EQ(::pipe(ready.data()), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const DataFolder::Lock lock = folder.TryLock();
        // A failed assertion in the child would not reach the parent's test result, so the outcome
        // travels as one letter.
        const char held = lock.Held() ? 'y' : 'n';
        (void)::write(ready[1], &held, 1);
        ::pause();  // killed while it holds the folder
        ::_exit(0);
    }
    char held = 0;
    // Blocks until the child has written its letter.
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    EXPECT_EQ(folder.TryLock().GetState(), DataFolder::Lock::State::HeldElsewhere);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    // SIGKILL runs no destructors, so nothing in the child released the lock by itself. Waiting
    // for the child first makes sure the process is gone before the folder is tried again.
    EXPECT_TRUE(folder.TryLock().Held());
}

TEST(AtomicFileTest, ReportsAFolderThatCannotBeMade) {
    TempDir dir;
    WriteText(dir.Path() / "blocker", "a file where a folder should be");
    // The parent of the target is a regular file, so the folder cannot be created. The error has
    // to name the path, for the player or the log to be of use.
    const auto written = WriteFileAtomically(dir.Path() / "blocker" / "x.json", "{}");
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find("blocker"), std::string::npos);
}

TEST(ResourcesTest, PathsMustStayInsideTheAssetsFolder) {
    struct Case {
        const char* path;
        bool safe;
    };
    // The path is judged as text alone; none of these files exist. A single bad part spoils the
    // whole path, as ".." does after a good first folder, and an empty part is refused in the
    // middle as well as at the end.
    const Case cases[] = {
        {"Quests/Realistic/Cat1", true},
        {"Skills", true},
        {"../secret", false},
        {"Quests/../../etc", false},
        {"/etc/passwd", false},
        {"", false},
        {"Quests//Cat1", false},
        {"Quests\\Cat1", false},
        {".hidden/x", false},
        {"Quests/", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Resources::IsSafePath(c.path), c.safe) << c.path;
    }
}

TEST(ResourcesTest, LoadsAndListsByResourcePath) {
    TempDir dir;
    // "b" is written before "a", so the order of the listing below cannot come from the order of
    // creation.
    WriteText(dir.Path() / "Quests" / "Cat1" / "b.json", "{\"id\":2}");
    WriteText(dir.Path() / "Quests" / "Cat1" / "a.json", "{\"id\":1}");
    WriteText(dir.Path() / "Quests" / "Cat1" / "notes.txt", "not a quest");
    Resources resources(dir.Path());
    EXPECT_EQ(resources.LoadText("Quests/Cat1/a"), "{\"id\":1}");
    EXPECT_FALSE(resources.LoadText("Quests/Cat1/missing"));
    EXPECT_FALSE(resources.LoadText("../outside"));
    // Listed paths have no extension and start from the assets folder, so they can be passed
    // straight to LoadText. The .txt file is left out.
    EXPECT_EQ(resources.List("Quests/Cat1"),
              (std::vector<std::string>{"Quests/Cat1/a", "Quests/Cat1/b"}));
    EXPECT_TRUE(resources.List("Nowhere").empty());
    // Caught by hand because the message matters as well as the type: it has to name the missing
    // resource.
    try {
        (void)resources.RequireText("Prefabs/UI/SummaryUI");
        FAIL() << "a missing resource must throw";
    } catch (const ResourceError& e) {
        EXPECT_NE(std::string(e.what()).find("Prefabs/UI/SummaryUI"), std::string::npos);
    }
}

TEST(PreferencesTest, ValuesSurviveARestart) {
    TempDir dir;
    Log log;
    LogCapture capture(log);
    const auto file = dir.Path() / "preferences.json";
    {
        // The block ends this object before the next one opens the same file, so the values read
        // later must have come from disk.
        Preferences prefs(file, log);
        EXPECT_FLOAT_EQ(prefs.GetFloat("SoundVolume", 0.8f), 0.8f);
        prefs.SetFloat("SoundVolume", 0.25f);
        prefs.SetFloat("MusicVolume", 0.0f);
        prefs.SetFloats({{"WindowWidth", 1100.0f}, {"WindowHeight", 640.0f}});
        prefs.SetString("PlayerBoard", "first \"board\"");
        prefs.SetString("Shared", "a text");
        prefs.SetFloat("Shared", 2.0f);  // a key holds one kind at a time
    }
    Preferences reloaded(file, log);
    EXPECT_FLOAT_EQ(reloaded.GetFloat("SoundVolume", 0.8f), 0.25f);
    EXPECT_TRUE(reloaded.HasKey("MusicVolume"));
    // The fallback differs from the stored zero, so a zero mistaken for a missing value would show
    // up as 1.
    EXPECT_FLOAT_EQ(reloaded.GetFloat("MusicVolume", 1.0f), 0.0f);
    EXPECT_FLOAT_EQ(reloaded.GetFloat("WindowWidth", 0.0f), 1100.0f);
    EXPECT_FLOAT_EQ(reloaded.GetFloat("WindowHeight", 0.0f), 640.0f);
    EXPECT_EQ(reloaded.GetString("PlayerBoard", ""), "first \"board\"");
    EXPECT_EQ(reloaded.GetString("Missing", "fallback"), "fallback");
    // The later number replaced the text under this key, so asking for a text gives the fallback.
    EXPECT_EQ(reloaded.GetString("Shared", "none"), "none");
    EXPECT_FLOAT_EQ(reloaded.GetFloat("Shared", 0.0f), 2.0f);
    // Neither the file missing at the first start nor the key of another kind is worth a line in
    // the log.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(PreferencesTest, DamagedFileIsReportedAndNotOverwrittenUntilASave) {
    TempDir dir;
    Log log;
    LogCapture capture(log);
    const auto file = dir.Path() / "preferences.json";
    // The list under "MusicVolume" is valid JSON but no preference. Only that entry is reported
    // and skipped; the number beside it is still read.
    WriteText(file, "{ \"SoundVolume\": 0.5, \"MusicVolume\": [1] }");
    Preferences withBadValue(file, log);
    EXPECT_FLOAT_EQ(withBadValue.GetFloat("SoundVolume", 1.0f), 0.5f);
    EXPECT_TRUE(capture.Contains("\"MusicVolume\" is neither a number nor a text"));

    WriteText(file, "{ broken");
    Preferences broken(file, log);
    EXPECT_FLOAT_EQ(broken.GetFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_TRUE(capture.Contains("is not a JSON object"));
    // Loading a broken file falls back to defaults but leaves the text on disk, where it can still
    // be repaired by hand.
    EXPECT_EQ(ReadWholeFile(file), "{ broken");
}

}  // namespace
}  // namespace galewright::platform
