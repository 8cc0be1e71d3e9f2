#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "replay/ReplayRecord.h"

namespace galewright::scores::testing {

// The replays the server's tests submit, made from the golden recordings of
// tests/golden (kept up to date with the game's data by the golden test).
class TestReplays {
  public:
    // The bytes of a golden recording ("free-play", "quest-completed").
    static std::string Golden(const std::string& name);
    // The recording written again after `change` altered it.
    static std::string Rewritten(const std::string& bytes,
                                 const std::function<void(replay::Replay&)>& change);
    // A free-play game the headless runner plays for `ticks` ticks and leaves
    // (honest, but not ended unless the storm died), recorded into `folder`.
    static std::string Recorded(const std::filesystem::path& folder, int ticks);
    // The game data version of this build.
    static std::string DataVersion();
};

}  // namespace galewright::scores::testing
