/*
 * Checks the lasting queue of score posts: what is due and when, how a post ends, and what
 * outlives a restart. The queue shares one SQLite file with GamesDatabase, which has to open the
 * file first because it brings the tables up to the version the queue accepts. A post enters by
 * Add, is looked up by NextDue, and is then put off by Retry or ended by MarkSent or MarkRefused.
 * Times are passed in as milliseconds, so the tests set the clock themselves and don't sleep.
 */
#include "platform/ScorePostQueue.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <vector>

#include "platform/GamesDatabase.h"
#include "platform/Random.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::TempDir;

// Holds a zero byte in the middle and a 255, so a replay stored or read back as text, cut at the
// zero, would not compare equal.
const std::vector<std::uint8_t> kReplay{'G', 'W', 'R', 0, 1, 2, 255};

// A queue over a fresh games store in a folder.
struct Store {
    explicit Store(const std::filesystem::path& root) : file(root / "games.sqlite") {}

    // Opens the queue on first use and again after Restart, with GamesDatabase always going first
    // to create the store. Call this anew each time instead of keeping the reference, because
    // Restart destroys the queue it points to.
    ScorePostQueue& Queue() {
        if (!queue) {
            GamesDatabase database(file);
            EXPECT_NE(database.Open().status, GamesDatabase::OpenStatus::Failed);
            queue = std::make_unique<ScorePostQueue>(file);
            EXPECT_TRUE(queue->Open().Ok());
        }
        return *queue;
    }
    // As after the game quit and started again.
    void Restart() { queue.reset(); }

    std::filesystem::path file;
    std::unique_ptr<ScorePostQueue> queue;
};

TEST(ScorePostQueueTest, TheSameKeyIsKeptOnceAndAPostSurvivesARestart) {
    TempDir dir;
    Store store(dir.Path());
    ASSERT_TRUE(store.Queue().Add("game-1", "realistic_freeplay", kReplay, 1000));
    // Adding a key that is already there counts as success but changes nothing, so a caller may
    // safely repeat an Add it isn't sure of.
    ASSERT_TRUE(store.Queue().Add("game-1", "realistic_freeplay", kReplay, 2000));
    EXPECT_EQ(store.Queue().PostCount(), 1);

    store.Restart();
    // Asking at 1000 also shows that the second Add didn't move the post's time to 2000.
    const auto due = store.Queue().NextDue(1000);
    ASSERT_TRUE(due);
    EXPECT_EQ(due->key, "game-1");
    EXPECT_EQ(due->leaderboard, "realistic_freeplay");
    EXPECT_EQ(due->replay, kReplay);
    EXPECT_EQ(due->attempts, 0);
    EXPECT_EQ(store.Queue().WaitingCount(), 1);
}

TEST(ScorePostQueueTest, APutOffPostWaitsItsTimeAndCountsItsTries) {
    TempDir dir;
    Store store(dir.Path());
    ASSERT_TRUE(store.Queue().Add("k", "b", kReplay, 0));
    const auto first = store.Queue().NextDue(0);
    ASSERT_TRUE(first);
    // Retry takes a moment, not a length of time, and raises the count of tries. The post is due
    // from exactly 5000 on, not at 4999, and both facts are read back after a restart.
    ASSERT_TRUE(store.Queue().Retry(first->id, 5000));
    EXPECT_FALSE(store.Queue().NextDue(4999)) << "tried again before its time";
    EXPECT_EQ(store.Queue().NextTryAt(), std::optional<std::int64_t>(5000));
    store.Restart();
    const auto again = store.Queue().NextDue(5000);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->attempts, 1);
    ASSERT_TRUE(store.Queue().Retry(again->id, 90'000));
    // The second Retry put the post off to 90000; Hurry brings that forward to 6000.
    ASSERT_TRUE(store.Queue().Hurry(6000));
    EXPECT_TRUE(store.Queue().NextDue(6000)) << "a hurried post still waits";
}

TEST(ScorePostQueueTest, SentAndRefusedPostsEndAndARefusalIsToldOnce) {
    TempDir dir;
    Store store(dir.Path());
    ASSERT_TRUE(store.Queue().Add("sent", "b", kReplay, 0));
    ASSERT_TRUE(store.Queue().Add("refused", "b", kReplay, 1));
    // Both posts are due at 10, and the one with the earlier time comes first. NextDue leaves a
    // post in the queue, so it has to be marked before the next one can be had.
    const auto sent = store.Queue().NextDue(10);
    ASSERT_TRUE(sent && sent->key == "sent");
    ASSERT_TRUE(store.Queue().MarkSent(sent->id));
    const auto refused = store.Queue().NextDue(10);
    ASSERT_TRUE(refused && refused->key == "refused");
    ASSERT_TRUE(store.Queue().MarkRefused(refused->id, "mismatch", "The replay was changed."));
    EXPECT_FALSE(store.Queue().NextDue(1'000'000));
    EXPECT_EQ(store.Queue().WaitingCount(), 0);
    EXPECT_FALSE(store.Queue().NextTryAt());

    store.Restart();
    // A refused post no longer waits to be sent, but it stays stored, through a restart too, until
    // MarkTold is called with its id.
    auto untold = store.Queue().UntoldRefusals();
    ASSERT_EQ(untold.size(), 1U);
    EXPECT_EQ(untold[0].reason, "mismatch");
    EXPECT_EQ(untold[0].message, "The replay was changed.");
    ASSERT_TRUE(store.Queue().MarkTold(untold[0].id));
    EXPECT_TRUE(store.Queue().UntoldRefusals().empty());
}

TEST(ScorePostQueueTest, AVersionOneStoreKeepsItsScoresWhenTheQueueIsAdded) {
    TempDir dir;
    const auto file = dir.Path() / "games.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Builds a store by hand with players and scores but no table for posts, marked as version 1.
    // This SQL describes the old layout, so it must stay as it is when the current layout changes.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA application_id = 1196902227; "
                           "CREATE TABLE players (id INTEGER PRIMARY KEY, name TEXT NOT NULL "
                           "UNIQUE); CREATE TABLE profile (slot INTEGER PRIMARY KEY CHECK (slot "
                           "= 1), player_id INTEGER NOT NULL REFERENCES players (id)); "
                           "CREATE TABLE scores (id INTEGER PRIMARY KEY, leaderboard TEXT NOT "
                           "NULL, player_id INTEGER NOT NULL REFERENCES players (id), score "
                           "INTEGER NOT NULL, posted_at INTEGER NOT NULL); "
                           "INSERT INTO players VALUES (1, 'Ann'); "
                           "INSERT INTO scores VALUES (1, 'b', 1, 42, 7); PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    GamesDatabase database(file);
    // Open upgrades the store in place, which is why it must run before the queue opens the same
    // file.
    EXPECT_EQ(database.Open().status, GamesDatabase::OpenStatus::Opened);
    EXPECT_EQ(database.ScoreCount("b"), 1);
    ScorePostQueue queue(file);
    ASSERT_TRUE(queue.Open().Ok());
    EXPECT_TRUE(queue.Add("k", "b", kReplay, 0));
}

TEST(ScorePostQueueTest, AStoreOfAnotherVersionIsNotWritten) {
    TempDir dir;
    const auto file = dir.Path() / "games.sqlite";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Version 1 again, but here no GamesDatabase upgrades it, so the queue's Open has to fail and
    // a later Add must report failure.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA application_id = 1196902227; PRAGMA user_version = 1;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ScorePostQueue queue(file);
    EXPECT_FALSE(queue.Open().Ok());
    EXPECT_FALSE(queue.Add("k", "b", kReplay, 0));
}

TEST(ScorePostQueueTest, RetriesWaitTwiceAsLongEachTimeWithJitterAndHonourRetryAfter) {
    Random random(7);
    for (int attempts = 1; attempts <= 20; ++attempts) {
        // The ceiling doubles with each try after the first, up to the longest wait: after try 3
        // it is four times the first wait, and each draw must lie between two and four times it.
        std::int64_t ceiling = ScorePostQueue::kFirstRetryMs;
        for (int i = 1; i < attempts; ++i) {
            ceiling = std::min(ceiling * 2, ScorePostQueue::kLongestRetryMs);
        }
        std::int64_t lowest = ceiling;
        std::int64_t highest = 0;
        for (int draw = 0; draw < 200; ++draw) {
            const std::int64_t delay = ScorePostQueue::RetryDelayMs(attempts, std::nullopt, random);
            lowest = std::min(lowest, delay);
            highest = std::max(highest, delay);
        }
        EXPECT_GE(lowest, ceiling / 2) << "after try " << attempts;
        EXPECT_LE(highest, ceiling) << "after try " << attempts;
        EXPECT_LT(lowest, highest) << "no jitter after try " << attempts;
    }
    // A wait of 120000 asked for by the server comes back as it is, without jitter. A wait of 1
    // doesn't lengthen the usual delay.
    EXPECT_EQ(ScorePostQueue::RetryDelayMs(1, 120'000, random), 120'000);
    EXPECT_LE(ScorePostQueue::RetryDelayMs(1, 1, random), ScorePostQueue::kFirstRetryMs);
}

}  // namespace
}  // namespace galewright::platform
