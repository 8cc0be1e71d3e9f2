// The storage suite, run alike on the embedded SQLite store and on a real
// PostgreSQL: ranks and ties, one best per player, unique names, literal
// names, repeated submissions and a submission killed half-way.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "TestStores.h"
#include "scores/PlayerToken.h"

namespace galewright::scores {
namespace {

// Runs each test once per store named at the end, through the IScoreStore interface alone.
// TestStore opens the store for the name; Player and Post fill it, and Page, Around, BestOf and
// FindSubmission read it back. Posting times are small numbers chosen by the test, so the order of
// ties doesn't hang on a clock. One test closes the store and opens it again to see what outlived
// a killed process.
constexpr const char* kBoard = "realistic_freeplay";

class ScoreStoreTest : public ::testing::TestWithParam<const char*> {
  protected:
    ScoreStoreTest() : test(GetParam()), store(test.Open()) {}

    // Hashes the name itself in place of a token, which gives each name a hash of its own. A
    // refused name fails the test and returns 0, so the empty result is never read.
    std::int64_t Player(const std::string& name) {
        const auto added = store->AddPlayer(name, PlayerToken::Hash(name), 1);
        EXPECT_TRUE(added) << name;
        return added ? added->id : 0;
    }
    // Without a key each call is a new submission; a test of repeats passes the key itself. The id
    // after the key is drawn anew on every call, even for a repeated key.
    StoredScore Post(std::int64_t player, std::int64_t score, std::int64_t at,
                     const std::string& key = PlayerToken::NewSubmissionId()) {
        return store->AddScore(
            {kBoard, player, key, PlayerToken::NewSubmissionId(), score, at, "ab", 18000});
    }

    // Declared before store, which is opened from it and so is also destroyed first.
    testing::TestStore test;
    std::unique_ptr<IScoreStore> store;
};

TEST_P(ScoreStoreTest, RanksEachPlayersBestWithSharedRanksForTies) {
    const auto ana = Player("Ana");
    const auto ben = Player("Ben");
    const auto cy = Player("Cy");
    const auto dee = Player("Dee");
    Post(ana, 100, 10);
    Post(ben, 200, 11);
    Post(cy, 200, 12);
    Post(dee, 50, 13);
    Post(ana, 80, 14);  // below her best: the board keeps 100
    // Raises Dee from 50 to 100, level with Ana. A rank is one more than the number of better
    // scores: Ben and Cy have 200, so 2 + 1 = 3.
    const StoredScore ties = Post(dee, 100, 15);
    EXPECT_EQ(ties.rank, 3);  // two better scores ahead, Ana's equal one not

    const BoardPage top = store->Page(kBoard, 0, 10);
    // Counts players, not submissions: six posts by four players.
    EXPECT_EQ(top.total, 4);
    ASSERT_EQ(top.entries.size(), 4U);
    // Ranks run 1, 1, 3, 3, with no 2 after the tie. Within each tie the earlier post stands
    // first: Ben at 11 before Cy at 12, Ana at 10 before Dee at 15.
    const std::vector<std::tuple<int, std::string, std::int64_t>> expected = {
        {1, "Ben", 200}, {1, "Cy", 200}, {3, "Ana", 100}, {3, "Dee", 100}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(top.entries[i].rank, std::get<0>(expected[i])) << i;
        EXPECT_EQ(top.entries[i].name, std::get<1>(expected[i])) << i;
        EXPECT_EQ(top.entries[i].score, std::get<2>(expected[i])) << i;
    }
    // The time belongs to the best score: Ana's 80 posted at 14 leaves it at 10.
    EXPECT_EQ(top.entries[2].postedAt, 10);

    // Skips one row and takes two. Ranks still count the whole board, not the page.
    const BoardPage second = store->Page(kBoard, 1, 2);
    ASSERT_EQ(second.entries.size(), 2U);
    EXPECT_EQ(second.entries[0].name, "Cy");
    EXPECT_EQ(second.entries[0].rank, 1);  // tied with Ben, before the page
    EXPECT_EQ(second.entries[1].name, "Ana");
    EXPECT_EQ(second.entries[1].rank, 3);
    // A count past the end gives the rows that are left, here Dee's alone; an offset equal to the
    // total gives an empty page.
    const BoardPage last = store->Page(kBoard, 3, 5);
    ASSERT_EQ(last.entries.size(), 1U);
    EXPECT_EQ(last.entries[0].rank, 3);  // tied with Ana
    EXPECT_TRUE(store->Page(kBoard, 4, 5).entries.empty());

    // The name is found whatever its ASCII case, and radius 1 adds one neighbour on each side.
    const auto around = store->Around(kBoard, "ana", 1);
    ASSERT_TRUE(around);
    ASSERT_EQ(around->entries.size(), 3U);
    EXPECT_EQ(around->entries[0].name, "Cy");
    EXPECT_EQ(around->entries[1].name, "Ana");
    EXPECT_EQ(around->entries[2].name, "Dee");
    // Nothing stands above Ben, and the missing rows are not made up from below: Ben and the two
    // after him make 3, not 5.
    const auto atTop = store->Around(kBoard, "Ben", 2);
    ASSERT_TRUE(atTop);
    EXPECT_EQ(atTop->entries.size(), 3U);
    EXPECT_FALSE(store->Around(kBoard, "Nobody", 2));
    // Ana exists but has no score on this board, which gives the same empty answer as an unknown
    // name.
    EXPECT_FALSE(store->Around("global_warming_freeplay", "Ana", 2));

    const auto best = store->BestOf(kBoard, dee);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->rank, 3);
    EXPECT_EQ(best->score, 100);
    EXPECT_FALSE(store->BestOf("global_warming_freeplay", dee));
}

TEST_P(ScoreStoreTest, NamesAreUniqueIgnoringAsciiCase) {
    Player("Ana");
    // The hash is a new one, so only the name can be the cause of the refusal.
    EXPECT_FALSE(store->AddPlayer("ANA", PlayerToken::Hash("other"), 2));
    // Only ASCII letters are folded, so the accented letter makes this another name.
    EXPECT_TRUE(store->AddPlayer("Ána", PlayerToken::Hash("third"), 2));
}

TEST_P(ScoreStoreTest, KeepsNamesWithQuotesAndSqlLiterally) {
    const std::string name = "Ro'bert\"); DROP TABLE players;--";
    const auto id = Player(name);
    Post(id, 7, 1);
    const BoardPage top = store->Page(kBoard, 0, 10);
    ASSERT_EQ(top.entries.size(), 1U);
    EXPECT_EQ(top.entries[0].name, name);
    const auto around = store->Around(kBoard, name, 0);
    ASSERT_TRUE(around);
    EXPECT_EQ(around->entries.at(0).name, name);
    // Adding one more player shows that the table named in the text is still there.
    EXPECT_TRUE(store->AddPlayer("after", PlayerToken::Hash("after"), 3));
}

TEST_P(ScoreStoreTest, FindsPlayersByTheHashOfTheirTokenOnly) {
    const std::string token = PlayerToken::New();
    const auto added = store->AddPlayer("Ana", PlayerToken::Hash(token), 1);
    ASSERT_TRUE(added);
    const auto found = store->PlayerByTokenHash(PlayerToken::Hash(token));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, added->id);
    EXPECT_EQ(found->name, "Ana");
    EXPECT_FALSE(store->PlayerByTokenHash(PlayerToken::Hash(token + "x")));
    // The lookup takes the hash and doesn't hash for its caller, so the bare token finds nobody.
    EXPECT_FALSE(store->PlayerByTokenHash(token));
}

TEST_P(ScoreStoreTest, AKeyUsedAgainReturnsTheFirstAnswerAndStoresNothing) {
    const auto ana = Player("Ana");
    const StoredScore first = Post(ana, 100, 1, "key-1");
    EXPECT_FALSE(first.repeated);
    // A better score under a used key changes nothing: the answer still says 100, not 999.
    const StoredScore again = Post(ana, 999, 2, "key-1");
    EXPECT_TRUE(again.repeated);
    EXPECT_EQ(again.id, first.id);
    EXPECT_EQ(again.score, 100);
    EXPECT_EQ(again.rank, first.rank);
    EXPECT_EQ(store->SubmissionCount(), 1);
    const auto found = store->FindSubmission(ana, "key-1");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, first.id);
    // Another player's same key is another submission.
    Post(Player("Ben"), 5, 3, "key-1");
    EXPECT_EQ(store->SubmissionCount(), 2);
}

TEST_P(ScoreStoreTest, AServerKilledMidSubmissionLeavesNoPartialRows) {
    const auto ana = Player("Ana");
    // Closed before the fork, since neither a SQLite nor a PostgreSQL connection may be carried
    // into a child process and used there.
    store.reset();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The server's process dies between the submission's first row and
        // the board's change, as a kill -9 would stop it.
        auto doomed = test.Open([] { std::raise(SIGKILL); });
        doomed->AddScore({kBoard, ana, "k", "id", 100, 1, "ab", 18000});
        // Reached only if the hook didn't fire. It leaves without running the rest of the test a
        // second time in the child, and the parent then sees a normal exit.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Proves that the child died by a signal; the empty store below would otherwise say nothing
    // about a submission cut short.
    ASSERT_TRUE(WIFSIGNALED(status));
    store = test.Open();
    EXPECT_EQ(store->SubmissionCount(), 0);
    EXPECT_EQ(store->Page(kBoard, 0, 10).total, 0);
    EXPECT_FALSE(store->FindSubmission(ana, "k"));
    // The same submission goes through afterwards.
    EXPECT_FALSE(Post(ana, 100, 2, "k").repeated);
    // Ana was stored before the kill and her id still serves; only the broken submission was
    // undone.
    EXPECT_EQ(store->SubmissionCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Stores, ScoreStoreTest, ::testing::Values("sqlite", "postgresql"));

}  // namespace
}  // namespace galewright::scores
