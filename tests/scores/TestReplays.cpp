/*
 * Supplies replays as byte strings, ready to be submitted. Golden reads a stored recording,
 * Rewritten parses such bytes, alters them and writes them out again, and Recorded has the
 * headless runner play a new game. Failures are reported as test expectations, and the functions
 * still return, possibly with an empty string.
 */
#include "TestReplays.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Resources.h"
#include "replay/DataVersion.h"
#include "replay/ReplayReader.h"
#include "replay/ReplayWriter.h"
#include "testing/TestSupport.h"

namespace galewright::scores::testing {

std::string TestReplays::Golden(const std::string& name) {
    // The golden folder is found from the parent of the real assets folder, with links resolved
    // first: "free-play" gives tests/golden/free-play.gwr there.
    const auto file =
        std::filesystem::canonical(galewright::testing::AssetsFolder()).parent_path() / "tests" /
        "golden" / (name + ".gwr");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    EXPECT_TRUE(in) << "cannot read " << file;
    return bytes.str();
}

std::string TestReplays::Rewritten(const std::string& bytes,
                                   const std::function<void(replay::Replay&)>& change) {
    auto read = replay::ReplayReader::Read(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.Error());
    if (!read) return {};
    replay::Replay recording = std::move(read).Value();
    // The change runs before the writer receives the header, so edits to the header reach the
    // output as well as edits to the records.
    change(recording);
    std::ostringstream out;
    replay::ReplayWriter writer(out, recording.header);
    for (const auto& record : recording.records) writer.Add(record);
    // Flush has to come before the string is taken, so that nothing the writer still holds is
    // lost.
    writer.Flush();
    return out.str();
}

std::string TestReplays::Recorded(const std::filesystem::path& folder, int ticks) {
    // The runner is built beside the tests.
    const auto runner =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "galewright-sim";
    // The name is fixed, so two recordings made in one folder share this file.
    const auto file = folder / "recorded.gwr";
    const std::string command = runner.string() + " --scenario RealisticFreeplay --ticks " +
                                std::to_string(ticks) + " --data-dir " + folder.string() +
                                " --record " + file.string() + " > /dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string TestReplays::DataVersion() {
    return replay::DataVersion::Of(platform::Resources::Locate());
}

}  // namespace galewright::scores::testing
