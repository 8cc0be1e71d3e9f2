// The API end to end on loopback, on SQLite and on a real PostgreSQL: a
// player registers, posts a replay the server verifies by playing it, and
// finds it ranked; tampered, foreign and unfinished replays, oversize bodies
// and a flood from one token are refused while other players go on.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerHarness.h"
#include "TestReplays.h"
#include "TestStores.h"

namespace galewright::scores {
namespace {

using nlohmann::json;
using testing::ServerHarness;
using testing::TestReplays;

// Talks to a running server as a game client would: Register yields a token, Submit sends a replay
// under that token and a key, and plain GETs read the boards. The tests check the HTTP answers and
// then look into the store behind the server. Most let the server verify real replays; the last
// two hand ServerHarness a function that makes up the verdict, to control how long verifying takes
// and what it scores. Each server is local to its test and so is gone before the fixture's store.
constexpr const char* kBoard = "/v1/boards/realistic_freeplay";

class ScoresServerTest : public ::testing::TestWithParam<const char*> {
  protected:
    ScoresServerTest() : test(GetParam()), store(test.Open()) {}

    // Comes before store, which is opened from it in the constructor's list.
    testing::TestStore test;
    std::unique_ptr<IScoreStore> store;
    // A finished game that verifies; the refused replays are made by altering or cutting this one.
    std::string freePlay = TestReplays::Golden("free-play");
};

TEST_P(ScoresServerTest, VerifiesRanksAndTiesSubmittedReplays) {
    ServerHarness server(*store);
    const auto health = server.Client()->Get("/v1/health");
    // A request that got no answer gives an empty result, so the tests assert it before reading
    // status or body where a failure is to be reported cleanly.
    ASSERT_TRUE(health);
    EXPECT_EQ(ServerHarness::Body(health)["dataVersion"], server.DataVersion());

    const std::string ana = server.Register("Ana");
    const std::string ben = server.Register("Ben");
    const auto posted = server.Submit(ana, "game-1", freePlay);
    ASSERT_TRUE(posted);
    // 201 means newly stored; the repeat below gets 200.
    ASSERT_EQ(posted->status, 201) << posted->body;
    const json score = ServerHarness::Body(posted);
    EXPECT_EQ(score["board"], "realistic_freeplay");
    EXPECT_GT(score["score"].get<std::int64_t>(), 0);
    EXPECT_EQ(score["rank"], 1);

    // The same key again answers the same and stores nothing new.
    const auto again = server.Submit(ana, "game-1", freePlay);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->status, 200);
    // The whole body is compared, so the id, score and rank must all come back as they were.
    EXPECT_EQ(ServerHarness::Body(again), score);
    EXPECT_EQ(store->SubmissionCount(), 1);

    // Ben's equal score shares the rank and comes after Ana's earlier one.
    const auto tie = server.Submit(ben, "game-1", freePlay);
    ASSERT_TRUE(tie);
    ASSERT_EQ(tie->status, 201) << tie->body;
    EXPECT_EQ(ServerHarness::Body(tie)["rank"], 1);
    const json top =
        ServerHarness::Body(server.Client()->Get(std::string(kBoard) + "/top?count=5"));
    // Two players are on the board, although three submissions were sent.
    EXPECT_EQ(top["total"], 2);
    ASSERT_EQ(top["entries"].size(), 2U);
    EXPECT_EQ(top["entries"][0]["name"], "Ana");
    EXPECT_EQ(top["entries"][1]["name"], "Ben");
    EXPECT_EQ(top["entries"][1]["rank"], 1);
    EXPECT_EQ(top["entries"][1]["score"], score["score"]);

    // The offset skips Ana's row and leaves Ben's, although both share rank 1.
    const json page =
        ServerHarness::Body(server.Client()->Get(std::string(kBoard) + "/page?offset=1&count=1"));
    ASSERT_EQ(page["entries"].size(), 1U);
    EXPECT_EQ(page["entries"][0]["name"], "Ben");
    // Lower case finds Ben, and radius 0 leaves out his neighbours.
    const json around =
        ServerHarness::Body(server.Client()->Get(std::string(kBoard) + "/around/ben?radius=0"));
    ASSERT_EQ(around["entries"].size(), 1U);
    EXPECT_EQ(around["entries"][0]["name"], "Ben");
    // This path carries no name: the bearer token alone says whose entry is wanted.
    const auto me =
        server.Client()->Get(std::string(kBoard) + "/me", {{"Authorization", "Bearer " + ben}});
    ASSERT_TRUE(me);
    EXPECT_EQ(me->status, 200);
    EXPECT_EQ(ServerHarness::Body(me)["entry"]["rank"], 1);
}

TEST_P(ScoresServerTest, RefusesReplaysThatCannotEarnAScore) {
    ServerLimits limits;
    // Large enough for the replays in the table, which must reach the verifier to get their 422,
    // and too small for the 300 KiB body further down.
    limits.maxReplayBytes = 256 * 1024;
    ServerHarness server(*store, limits);
    const std::string ana = server.Register("Ana");
    // Only the deaths in the last record change. The steering is untouched, so playing it again
    // gives the old total and the two disagree.
    const std::string tampered = TestReplays::Rewritten(freePlay, [](replay::Replay& r) {
        auto& totals = r.records.back().totals;
        totals["deaths"] = totals["deaths"].get<double>() + 5000;
    });
    const std::string otherData = TestReplays::Rewritten(
        freePlay, [](replay::Replay& r) { r.header.dataVersion = "0123456789abcdef"; });
    // The cut loses the end of the game. What is left still reads as a replay, so the reason is
    // not-ended.
    const std::string unended = freePlay.substr(0, freePlay.size() / 2);
    const struct {
        const std::string* body;
        int status;
        const char* reason;
    } cases[] = {
        {&tampered, 422, "mismatch"},
        {&otherData, 422, "data-version"},
        {&unended, 422, "not-ended"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // A fresh key for each row, k1 to k3, keeps one answer from standing in for another.
        const auto answer = server.Submit(ana, "k" + std::to_string(++n), *c.body);
        ASSERT_TRUE(answer) << c.reason;
        EXPECT_EQ(answer->status, c.status) << answer->body;
        EXPECT_EQ(ServerHarness::Body(answer)["reason"], c.reason) << answer->body;
    }
    // These bytes are no replay either, yet the answer is 413 and not 422: the size is judged
    // before the content.
    const auto oversize = server.Submit(ana, "big", std::string(300 * 1024, 'x'));
    ASSERT_TRUE(oversize);
    EXPECT_EQ(oversize->status, 413);
    EXPECT_EQ(ServerHarness::Body(oversize)["reason"], "too-large");
    const auto noToken = server.Submit("not-a-token", "k", freePlay);
    ASSERT_TRUE(noToken);
    EXPECT_EQ(noToken->status, 401);
    EXPECT_EQ(ServerHarness::Body(noToken)["reason"], "token");
    // Token and replay are both good here, so the 400 can only come from the key.
    const auto badKey = server.Submit(ana, "no spaces allowed", freePlay);
    ASSERT_TRUE(badKey);
    EXPECT_EQ(badKey->status, 400);
    // Nothing refused was stored.
    EXPECT_EQ(store->SubmissionCount(), 0);
    // Registering alone doesn't put Ana on the board.
    EXPECT_EQ(ServerHarness::Body(server.Client()->Get(std::string(kBoard) + "/top"))["total"], 0);
}

TEST_P(ScoresServerTest, NamesAreCheckedAndStoredLiterally) {
    ServerHarness server(*store);
    const std::string name = "O'Neil\";DROP TABLE--";
    // Sent with spaces around it; the answer must hold the name without them.
    const auto registered = server.Client()->Post(
        "/v1/players", json{{"name", "  " + name + " "}}.dump(), "application/json");
    ASSERT_TRUE(registered);
    ASSERT_EQ(registered->status, 201) << registered->body;
    EXPECT_EQ(ServerHarness::Body(registered)["player"]["name"], name);
    const std::string token = ServerHarness::Body(registered)["token"];
    // At six bits a character, 32 bytes need 256 / 6, rounded up to 43 characters.
    EXPECT_GE(token.size(), 43U);  // 32 random bytes
    ASSERT_EQ(server.Submit(token, "g", freePlay)->status, 201);
    // The name holds quotes, a semicolon and a space, so it is percent-encoded to fit in a path.
    const json around = ServerHarness::Body(server.Client()->Get(
        std::string(kBoard) + "/around/" + ServerHarness::Encoded(name) + "?radius=1"));
    ASSERT_EQ(around["entries"].size(), 1U) << around.dump();
    EXPECT_EQ(around["entries"][0]["name"], name);

    // The first row differs from the stored name only in case and is taken. Three spaces trim to
    // nothing, and 30 letters are too long where the 20 characters above were not. The 80 brackets
    // are valid JSON, 40 arrays deep, and still refused. The 5000 letters fail on the size of the
    // body before the rule for names is reached.
    const struct {
        std::string body;
        int status;
        const char* reason;
    } cases[] = {
        {json{{"name", "o'neil\";drop TABLE--"}}.dump(), 409, "name-taken"},
        {json{{"name", "   "}}.dump(), 400, "name"},
        {json{{"name", std::string(30, 'a')}}.dump(), 400, "name"},
        {json{{"name", 5}}.dump(), 400, "request"},
        {"not json", 400, "request"},
        {std::string(40, '[') + std::string(40, ']'), 400, "request"},
        {json{{"name", std::string(5000, 'a')}}.dump(), 413, "too-large"},
    };
    for (const auto& c : cases) {
        const auto answer = server.Client()->Post("/v1/players", c.body, "application/json");
        ASSERT_TRUE(answer);
        // Cut to 60 characters, so that the row with 5000 letters doesn't flood the log.
        EXPECT_EQ(answer->status, c.status) << c.body.substr(0, 60) << ": " << answer->body;
        EXPECT_EQ(ServerHarness::Body(answer)["reason"], c.reason) << answer->body;
    }
    // Numbers out of range are refused, not clamped. The last row asks for a player who doesn't
    // exist here and still gets 400 instead of 404, so the radius is checked before the name is
    // looked up.
    const struct {
        std::string path;
        int status;
        const char* reason;
    } reads[] = {
        {"/v1/boards/campaign/top", 404, "board"},
        {std::string(kBoard) + "/around/Nobody", 404, "player"},
        {std::string(kBoard) + "/top?count=101", 400, "request"},
        {std::string(kBoard) + "/page?offset=-1", 400, "request"},
        {std::string(kBoard) + "/around/Ana?radius=26", 400, "request"},
    };
    for (const auto& r : reads) {
        const auto answer = server.Client()->Get(r.path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, r.status) << r.path;
        EXPECT_EQ(ServerHarness::Body(answer)["reason"], r.reason) << r.path;
    }
    // The board exists and the token is good, but this player has only scored on the other board.
    // The reason tells this 404 from those for an unknown board or player.
    const auto noScore = server.Client()->Get("/v1/boards/global_warming_freeplay/me",
                                              {{"Authorization", "Bearer " + token}});
    ASSERT_TRUE(noScore);
    EXPECT_EQ(noScore->status, 404);
    EXPECT_EQ(ServerHarness::Body(noScore)["reason"], "no-score");
}

TEST_P(ScoresServerTest, AFloodFromOneTokenIsRefusedWhileOthersGoOn) {
    ServerLimits limits;
    limits.tokenBurst = 3;
    // One request regained in 1000 seconds, so nothing comes back while the test runs and exactly
    // the burst of 3 gets through.
    limits.tokenPerSecond = 0.001;
    ServerHarness server(*store, limits);
    const std::string flooder = server.Register("Flood");
    const std::string other = server.Register("Other");
    const std::string junk = "GWREPLAY junk";
    for (int i = 0; i < 3; ++i) {
        // The junk is refused by the verifier, not by the limit, and still uses up the allowance.
        EXPECT_EQ(server.Submit(flooder, "f" + std::to_string(i), junk)->status, 422) << i;
    }
    for (int i = 3; i < 8; ++i) {
        const auto refused = server.Submit(flooder, "f" + std::to_string(i), junk);
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->status, 429) << i;
        EXPECT_EQ(ServerHarness::Body(refused)["reason"], "rate");
        // A missing or non-numeric header makes stoi throw, which fails the test too.
        EXPECT_GE(std::stoi(refused->get_header_value("Retry-After")), 1);
    }
    // Both players reach the server over loopback, so what sets them apart is the token, and this
    // one's allowance is still unspent.
    const auto unaffected = server.Submit(other, "o", freePlay);
    ASSERT_TRUE(unaffected);
    EXPECT_EQ(unaffected->status, 201) << unaffected->body;
}

TEST_P(ScoresServerTest, AFullVerifierQueueAnswersBusy) {
    // One verifier, held until released, and no room to wait.
    std::promise<void> release;
    // Shared, so that the function can be copied and can wait more than once: after the release,
    // later verifications pass straight through.
    const std::shared_future<void> released = release.get_future().share();
    ServerHarness server(*store, {}, 1, 0, [released](const std::string&) {
        released.wait();
        Verdict verdict;
        verdict.board = "realistic_freeplay";
        verdict.score = 42;
        return verdict;
    });
    const std::string ana = server.Register("Ana");
    // Submit returns only when the verdict is in, so the first post needs a thread of its own. The
    // loop below waits until the pool has it; otherwise the second post could take the verifier
    // instead.
    std::thread first([&] { EXPECT_EQ(server.Submit(ana, "first", freePlay)->status, 201); });
    while (server.Pool().InFlight() == 0) std::this_thread::yield();
    const auto busy = server.Submit(ana, "second", freePlay);
    ASSERT_TRUE(busy);
    EXPECT_EQ(busy->status, 503);
    EXPECT_EQ(ServerHarness::Body(busy)["reason"], "busy");
    EXPECT_GE(std::stoi(busy->get_header_value("Retry-After")), 1);
    // Has to come before the join, since the first post can't finish until the verifier is let go.
    release.set_value();
    first.join();
    // Tried again once the verifier is free, it goes through.
    EXPECT_EQ(server.Submit(ana, "second", freePlay)->status, 201);
    EXPECT_EQ(store->SubmissionCount(), 2);
}

// Players posting at once, each request on a connection of its own: the HTTP
// threads, the rate limits, the verifier pool and the store share the load,
// and every score lands once. This is where the server's threads meet, so it
// is the test ThreadSanitizer watches them in.
TEST_P(ScoresServerTest, PlayersPostingAtOnceAllLandOnceOnTheBoard) {
    constexpr int kPlayers = 4;
    constexpr int kPosts = 3;
    // No game is played: each verification scores one more than the last.
    std::atomic<int> verified = 0;
    // Two verifiers with room for all 12 posts to wait, so none of them is answered busy.
    ServerHarness server(*store, {}, 2, kPlayers * kPosts, [&verified](const std::string&) {
        Verdict verdict;
        verdict.board = "realistic_freeplay";
        // The atomic increment hands out 1 to 12 once each, whichever thread asks, so no two
        // submissions tie.
        verdict.score = ++verified;
        return verdict;
    });
    // Holds each thread until all four have arrived, so that registering overlaps as well.
    std::latch start(kPlayers);
    std::vector<std::thread> players;
    players.reserve(kPlayers);
    for (int p = 0; p < kPlayers; ++p) {
        players.emplace_back([&, p] {
            start.arrive_and_wait();
            const std::string token = server.Register("Player" + std::to_string(p));
            for (int i = 0; i < kPosts; ++i) {
                // All players use the keys k0 to k2, which must not collide between them.
                const auto posted = server.Submit(token, "k" + std::to_string(i), freePlay);
                EXPECT_TRUE(posted && posted->status == 201) << (posted ? posted->body : "");
                // Reads the board between posts, so that reads overlap with the other players'
                // writes.
                const auto top = server.Client()->Get(std::string(kBoard) + "/top");
                EXPECT_TRUE(top && top->status == 200);
            }
        });
    }
    // The lambdas use the server, latch and constants of this scope, and the counts below hold
    // only when every post is done.
    for (std::thread& player : players) player.join();

    EXPECT_EQ(store->SubmissionCount(), kPlayers * kPosts);
    const json board = ServerHarness::Body(server.Client()->Get(std::string(kBoard) + "/top"));
    ASSERT_EQ(board["entries"].size(), std::size_t{kPlayers}) << board.dump();
    std::set<std::string> names;
    // With distinct scores the ranks run 1, 2, 3, 4 without a gap, whichever player holds which.
    for (int rank = 1; rank <= kPlayers; ++rank) {
        const json& entry = board["entries"][rank - 1];
        EXPECT_EQ(entry["rank"], rank);
        names.insert(entry["name"].get<std::string>());
    }
    // The last verdict given out, 4 * 3 = 12, is the highest and must have reached the board.
    EXPECT_EQ(board["entries"][0]["score"], kPlayers * kPosts);
    // A set drops duplicates, so four names mean that no player has two rows.
    EXPECT_EQ(names.size(), std::size_t{kPlayers});
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoresServerTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace galewright::scores
