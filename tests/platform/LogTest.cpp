// The engine log's file rotation and its trace lines.
#include "platform/Log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/AtomicFile.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::LogCapture;
using galewright::testing::TempDir;

// A file that is missing or unreadable reads as empty text, so a rotation that went wrong shows up
// as a failed comparison with the expected lines.
std::string Read(const std::filesystem::path& file) {
    return ReadWholeFile(file).value_or("");
}

// The number grows with age: game.log.1 was moved aside last, game.log.2 before it.
std::filesystem::path Older(const std::filesystem::path& file, int age) {
    return file.string() + "." + std::to_string(age);
}

TEST(LogTest, AFullFileMovesAsideAndOnlyTheNewestOlderFilesAreKept) {
    TempDir dir;
    const auto file = dir.Path() / "game.log";
    Log log;
    log.SetEchoToStderr(false);
    // Each line is "[info] line N\n": 14 bytes, so three lines fill a file.
    ASSERT_TRUE(log.OpenFile(file, {40, 2}));
    for (int i = 0; i < 10; ++i) log.Info("line " + std::to_string(i));
    EXPECT_EQ(Read(file), "[info] line 9\n");
    EXPECT_EQ(Read(Older(file, 1)), "[info] line 6\n[info] line 7\n[info] line 8\n");
    EXPECT_EQ(Read(Older(file, 2)), "[info] line 3\n[info] line 4\n[info] line 5\n");
    EXPECT_FALSE(std::filesystem::exists(Older(file, 3)));
}

TEST(LogTest, AFileAlreadyFullWhenOpenedIsMovedAsideAndAShortOneIsAppendedTo) {
    TempDir dir;
    const auto file = dir.Path() / "game.log";
    // The temporary stream closes at the end of this statement, so the 50 bytes are on disk before
    // the log looks at the file's size.
    std::ofstream(file) << std::string(50, 'x');
    Log log;
    log.SetEchoToStderr(false);
    ASSERT_TRUE(log.OpenFile(file, {40, 3}));
    log.Warning("new game");
    EXPECT_EQ(Read(file), "[warning] new game\n");
    EXPECT_EQ(Read(Older(file, 1)), std::string(50, 'x'));

    Log again;
    again.SetEchoToStderr(false);
    // The file holds 19 bytes, under the limit of 40, so it is continued and no second older file
    // appears.
    ASSERT_TRUE(again.OpenFile(file, {40, 3}));
    again.Info("more");
    EXPECT_EQ(Read(file), "[warning] new game\n[info] more\n");
    EXPECT_FALSE(std::filesystem::exists(Older(file, 2)));
}

TEST(LogTest, TraceLinesAreWrittenOnlyWhileTracingIsOn) {
    TempDir dir;
    const auto file = dir.Path() / "game.log";
    Log log;
    const LogCapture capture(log);
    ASSERT_TRUE(log.OpenFile(file));
    log.Trace("dropped");
    EXPECT_FALSE(log.TraceEnabled());
    log.SetTraceEnabled(true);
    log.Trace("kept");
    EXPECT_EQ(Read(file), "[trace] kept\n");
    // A listener gets the severity and the bare text, without the "[trace] " prefix written to the
    // file.
    EXPECT_EQ(capture.Lines(),
              (std::vector<std::pair<LogSeverity, std::string>>{{LogSeverity::Trace, "kept"}}));
}

}  // namespace
}  // namespace galewright::platform
