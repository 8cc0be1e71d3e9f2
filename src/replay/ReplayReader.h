#pragma once

#include <filesystem>
#include <string_view>

#include "core/GameScenario.h"
#include "platform/Result.h"
#include "replay/ReplayRecord.h"

namespace galewright::replay {

// Reads a recording back. A file is refused, with a message that says which,
// when it is not a replay, comes from a newer game, or is damaged (a block
// whose checksum does not match, a record that makes no sense). A file cut
// short inside a block reads up to the last whole block, marked so.
class ReplayReader {
  public:
    // The recording held by the bytes, or why it is refused.
    static platform::Result<Replay> Read(std::string_view bytes);
    // The recording in the file, or why it cannot be read or is refused.
    static platform::Result<Replay> ReadFile(const std::filesystem::path& file);
    // Refuses a recording made with other game data than this game's.
    static platform::Result<void> CheckDataVersion(const ReplayHeader& header,
                                                   std::string_view current);
    // The scenario of a recording this game can play again: one made with
    // this game's data (its current data version) that names a scenario the
    // game has. Every reader that plays a file asks this one question.
    static platform::Result<core::GameScenario> PlayableScenario(const ReplayHeader& header,
                                                                 std::string_view current);
};

}  // namespace galewright::replay
