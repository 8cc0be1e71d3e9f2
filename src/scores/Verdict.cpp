/*
 * Translates verdicts to and from the JSON that a verifier process answers with. One table pairs
 * refusals with reason codes and is searched in both directions, so what ToJson writes FromJson
 * can read back.
 */
#include "scores/Verdict.h"

#include <array>
#include <utility>

namespace galewright::scores {

namespace {
// A new Refusal needs a row here; without one it is written as "internal" and read back as Failed.
constexpr std::array<std::pair<Refusal, std::string_view>, 9> kCodes = {{
    {Refusal::None, "verified"},
    {Refusal::Damaged, "damaged"},
    {Refusal::DataVersion, "data-version"},
    {Refusal::NotEnded, "not-ended"},
    {Refusal::NotFreePlay, "not-free-play"},
    {Refusal::Mismatch, "mismatch"},
    {Refusal::Budget, "budget"},
    {Refusal::Threaded, "threaded"},
    {Refusal::Failed, "internal"},
}};
}  // namespace

std::string_view ReasonCode(Refusal refusal) {
    for (const auto& [value, code] : kCodes) {
        if (value == refusal) return code;
    }
    return "internal";
}

std::optional<Refusal> RefusalOfCode(std::string_view code) {
    for (const auto& [value, name] : kCodes) {
        if (name == code) return value;
    }
    return std::nullopt;
}

Verdict Verdict::Refused(Refusal refusal, std::string message) {
    Verdict verdict;
    verdict.refusal = refusal;
    verdict.message = std::move(message);
    return verdict;
}

nlohmann::json Verdict::ToJson() const {
    return {{"reason", std::string(ReasonCode(refusal))},
            {"message", message},
            {"board", board},
            {"score", score},
            {"ticks", ticks}};
}

// A missing or unknown reason becomes a Failed verdict, and other missing keys take defaults. A
// value of the wrong type, or JSON that is not an object, throws a json exception, which
// VerifierProcess::Verify catches.
Verdict Verdict::FromJson(const nlohmann::json& json) {
    Verdict verdict;
    const auto refusal = RefusalOfCode(json.value("reason", std::string()));
    if (!refusal) return Refused(Refusal::Failed, "the verifier answered nonsense");
    verdict.refusal = *refusal;
    verdict.message = json.value("message", std::string());
    verdict.board = json.value("board", std::string());
    verdict.score = json.value("score", std::int64_t{0});
    verdict.ticks = json.value("ticks", std::int64_t{0});
    return verdict;
}

}  // namespace galewright::scores
