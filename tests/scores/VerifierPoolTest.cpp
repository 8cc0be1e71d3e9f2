// The verifier pool's bounds and the rate limits: the parts of the server
// that make a flood cost a fixed amount of work.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <stdexcept>

#include "scores/RateLimiter.h"
#include "scores/VerifierPool.h"

namespace galewright::scores {
namespace {

TEST(VerifierPoolTest, RefusesAtOnceWhenEveryWorkerIsBusyAndTheQueueFull) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::latch started(2);
    VerifierPool pool(2, 1, [&](const std::string& replay) {
        started.count_down();
        released.wait();
        Verdict verdict;
        verdict.score = static_cast<std::int64_t>(replay.size());
        return verdict;
    });
    auto first = pool.Submit("a");
    auto second = pool.Submit("bb");
    ASSERT_TRUE(first && second);
    started.wait();  // both workers hold a replay
    auto waiting = pool.Submit("ccc");
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(pool.Submit("dddd"));
    EXPECT_EQ(pool.InFlight(), 3U);
    release.set_value();
    EXPECT_EQ(first->get().score, 1);
    EXPECT_EQ(second->get().score, 2);
    EXPECT_EQ(waiting->get().score, 3);
}

TEST(VerifierPoolTest, AVerifierThatThrowsRefusesTheReplayAsFailed) {
    VerifierPool pool(1, 4,
                      [](const std::string&) -> Verdict { throw std::runtime_error("broken"); });
    auto verdict = pool.Submit("x");
    ASSERT_TRUE(verdict);
    const Verdict got = verdict->get();
    EXPECT_EQ(got.refusal, Refusal::Failed);
    EXPECT_EQ(got.message, "broken");
}

TEST(RateLimiterTest, EachKeyHasItsBurstThenWaitsForItsRate) {
    RateLimiter limiter(0.5, 3);
    const auto start = RateLimiter::Clock::time_point();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(limiter.Take("flood", start), 0) << i;
    EXPECT_EQ(limiter.Take("flood", start), 2);  // one request back every two seconds
    EXPECT_EQ(limiter.Take("other", start), 0);
    EXPECT_EQ(limiter.Take("flood", start + std::chrono::milliseconds(1500)), 1);
    EXPECT_EQ(limiter.Take("flood", start + std::chrono::seconds(2)), 0);
}

TEST(RateLimiterTest, ForgetsIdleKeysInsteadOfGrowing) {
    RateLimiter limiter(1.0, 1, 2);
    const auto start = RateLimiter::Clock::time_point();
    EXPECT_EQ(limiter.Take("a", start), 0);
    EXPECT_EQ(limiter.Take("b", start), 0);
    // "a" and "b" have refilled by now: they are forgotten, not kept.
    EXPECT_EQ(limiter.Take("c", start + std::chrono::seconds(5)), 0);
    EXPECT_EQ(limiter.Take("b", start + std::chrono::seconds(5)), 0);
    EXPECT_GT(limiter.Take("b", start + std::chrono::seconds(5)), 0);
}

}  // namespace
}  // namespace galewright::scores
