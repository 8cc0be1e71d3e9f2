#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace galewright::scores {

// Why a replay earns no score; each has the reason code the API answers with.
enum class Refusal {
    None,         // verified: the score stands
    Damaged,      // not a replay, or a damaged one
    DataVersion,  // recorded with other game data
    NotEnded,     // the game did not reach its end
    NotFreePlay,  // a quest game: only free play has boards
    Mismatch,     // the re-simulation does not reach the recorded end (tampered)
    Budget,       // the re-simulation needed more CPU time than a replay may have
    Threaded,     // recorded with the workers on threads: it need not replay exactly
    Failed,       // the verifier itself failed (the server's fault, not the replay's)
};

// The API's reason code of a refusal ("damaged", "data-version", ...).
std::string_view ReasonCode(Refusal refusal);
// The refusal of a reason code; none for an unknown code.
std::optional<Refusal> RefusalOfCode(std::string_view code);

// What verifying one replay found.
struct Verdict {
    Refusal refusal = Refusal::None;
    // A line for a person: why it was refused.
    std::string message;
    // The board the replay's own scenario posts to, and the score the game's
    // end-of-game report shows for it.
    std::string board;
    std::int64_t score = 0;
    std::int64_t ticks = 0;

    [[nodiscard]] bool Verified() const { return refusal == Refusal::None; }
    // A refusal with a message.
    static Verdict Refused(Refusal refusal, std::string message);
    // The verdict as one JSON object, and back (how a verifier process answers).
    [[nodiscard]] nlohmann::json ToJson() const;
    static Verdict FromJson(const nlohmann::json& json);
};

}  // namespace galewright::scores
