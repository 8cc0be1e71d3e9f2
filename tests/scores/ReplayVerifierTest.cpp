// The verifier plays a replay again with the game and stores only what that
// game reaches: an honest free-play game verifies, and every kind of replay
// that must not earn a score is refused with its reason.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestReplays.h"
#include "platform/Resources.h"
#include "scores/ReplayVerifier.h"
#include "testing/TestSupport.h"

namespace galewright::scores {
namespace {

using testing::TestReplays;

class ReplayVerifierTest : public ::testing::Test {
  protected:
    [[nodiscard]] ReplayVerifier Verifier(double budget = 60.0) const {
        return {platform::Resources::Locate(), version, dir.Path(), budget};
    }
    galewright::testing::TempDir dir;
    std::string version = TestReplays::DataVersion();
    std::string freePlay = TestReplays::Golden("free-play");
};

TEST_F(ReplayVerifierTest, AnHonestFreePlayGameEarnsTheScoreOfItsReport) {
    const Verdict verdict = Verifier().Verify(freePlay);
    ASSERT_TRUE(verdict.Verified()) << verdict.message;
    EXPECT_EQ(verdict.board, "realistic_freeplay");
    EXPECT_GT(verdict.score, 0);
    EXPECT_GT(verdict.ticks, 0);
    // The same file verifies to the same score every time.
    EXPECT_EQ(Verifier().Verify(freePlay).score, verdict.score);
}

TEST_F(ReplayVerifierTest, ATamperedReplayDoesNotReproduceItself) {
    const std::string moreDamage = TestReplays::Rewritten(freePlay, [](replay::Replay& r) {
        auto& totals = r.records.back().totals;
        totals["structure"] = totals["structure"].get<double>() * 10 + 1000;
    });
    const std::string otherSteering = TestReplays::Rewritten(freePlay, [](replay::Replay& r) {
        // The first turn the player made is never made.
        const auto turn = std::find_if(r.records.begin(), r.records.end(), [](const auto& x) {
            return x.kind == replay::ReplayRecord::Kind::Input &&
                   (x.input == replay::ReplayInput::TurnLeftDown ||
                    x.input == replay::ReplayInput::TurnRightDown);
        });
        ASSERT_NE(turn, r.records.end());
        r.records.erase(turn);
    });
    for (const std::string* bytes : {&moreDamage, &otherSteering}) {
        const Verdict verdict = Verifier().Verify(*bytes);
        EXPECT_EQ(verdict.refusal, Refusal::Mismatch) << ReasonCode(verdict.refusal);
    }
}

TEST_F(ReplayVerifierTest, RefusesWhatCannotEarnAScore) {
    const std::string quest = TestReplays::Golden("quest-completed");
    const std::string otherData = TestReplays::Rewritten(
        freePlay, [](replay::Replay& r) { r.header.dataVersion = "0123456789abcdef"; });
    const std::string threaded = TestReplays::Rewritten(
        freePlay, [](replay::Replay& r) { r.header.threadedWorkers = true; });
    const std::string cut = TestReplays::Rewritten(freePlay, [](replay::Replay& r) {
        r.records.pop_back();  // the end's record: the game was left running
    });
    // Played honestly for 300 ticks and left with the storm alive: its end
    // is written, but the game's clock never ran out.
    const std::string early = TestReplays::Recorded(dir.Path(), 300);
    const struct {
        const std::string* bytes;
        Refusal refusal;
    } cases[] = {
        {&quest, Refusal::NotFreePlay}, {&otherData, Refusal::DataVersion},
        {&threaded, Refusal::Threaded}, {&cut, Refusal::NotEnded},
        {&early, Refusal::NotEnded},
    };
    for (const auto& c : cases) {
        const Verdict verdict = Verifier().Verify(*c.bytes);
        EXPECT_EQ(verdict.refusal, c.refusal)
            << ReasonCode(c.refusal) << " expected, got " << ReasonCode(verdict.refusal) << ": "
            << verdict.message;
        EXPECT_FALSE(verdict.message.empty());
    }
    EXPECT_EQ(Verifier().Verify("GWREPLAY but not really").refusal, Refusal::Damaged);
    EXPECT_EQ(Verifier().Verify(freePlay.substr(0, freePlay.size() / 2)).refusal,
              Refusal::NotEnded);
}

TEST_F(ReplayVerifierTest, AReplayOverItsCpuBudgetIsRefused) {
    const Verdict verdict = Verifier(0.001).Verify(freePlay);
    EXPECT_EQ(verdict.refusal, Refusal::Budget) << verdict.message;
}

TEST(VerdictTest, TravelsAsJsonBetweenProcesses) {
    Verdict verdict;
    verdict.board = "global_warming_freeplay";
    verdict.score = 1234;
    verdict.ticks = 18000;
    const Verdict back = Verdict::FromJson(verdict.ToJson());
    EXPECT_TRUE(back.Verified());
    EXPECT_EQ(back.board, verdict.board);
    EXPECT_EQ(back.score, 1234);
    const Verdict refused = Verdict::FromJson(Verdict::Refused(Refusal::Mismatch, "m").ToJson());
    EXPECT_EQ(refused.refusal, Refusal::Mismatch);
    EXPECT_EQ(Verdict::FromJson({{"reason", "nonsense"}}).refusal, Refusal::Failed);
}

}  // namespace
}  // namespace galewright::scores
