/*
 * Runs the score sender against a fake server on this computer, with a queue and a secrets file in
 * a temporary folder, and looks at both ends: what the server kept and what still waits in the
 * queue. The sender tests put games in with Keep, then call SendDue with a time of their choice,
 * so long waits pass at once. SendDue registers the player's name when it has to, posts what is
 * due, and returns notices meant for the player. The last test stands apart and checks which typed
 * server addresses are accepted.
 */
#include "platform/ScoreSender.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "platform/GamesDatabase.h"
#include "platform/Log.h"
#include "platform/ScorePostQueue.h"
#include "platform/ScoreServerSecrets.h"
#include "testing/FakeScoreServer.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::FakeScoreServer;
using galewright::testing::TempDir;

// The queue sees only bytes, but the fake server takes the score out of this JSON to rank the
// game, which the board test relies on.
std::vector<std::uint8_t> Game(std::int64_t score,
                               const std::string& board = "realistic_freeplay") {
    const std::string text = nlohmann::json{{"board", board}, {"score", score}}.dump();
    return {text.begin(), text.end()};
}

// A port on 127.0.0.1 that nothing listens on: connecting is refused.
int ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so bind lets the system pick a free one and getsockname tells which. The
    // socket is closed without ever listening.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof(address);
    (void)::bind(fd, reinterpret_cast<sockaddr*>(&address), size);
    (void)::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    const int port = ntohs(address.sin_port);
    ::close(fd);
    return port;
}

ScoreServerAddress AddressOf(const std::string& typed) {
    auto parsed = ScoreServerAddress::Parse(typed);
    EXPECT_TRUE(parsed) << typed;
    // Value() would throw on a failed parse, so once the failure is recorded an empty address is
    // returned and the test can go on.
    return parsed ? parsed.Value() : ScoreServerAddress{};
}

// A sender over a fresh store, talking to a fake server as "Ann".
struct Sending {
    explicit Sending(const std::filesystem::path& root)
        : database(root / "games.sqlite"),
          queue(root / "games.sqlite"),
          secrets(root / "scores.sav", "abcdefghij0123456789", 1000) {
        log.SetEchoToStderr(false);
        // The order matters: the database creates the tables the queue's Open checks for, and the
        // sender is built on a queue that is already open.
        EXPECT_NE(database.Open().status, GamesDatabase::OpenStatus::Failed);
        EXPECT_TRUE(queue.Open().Ok());
        sender = std::make_unique<ScoreSender>(queue, secrets, log, Random(3),
                                               ScoreServerClient::Timeouts{2, 5, 5});
        sender->SetServer(AddressOf(server.Address()));
        sender->SetPlayerName("Ann");
    }
    // The time is when the post first falls due; left at 0, it goes out with SendDue(0).
    bool Keep(const std::string& key, std::int64_t score, std::int64_t nowMs = 0) {
        return queue.Add(key, "realistic_freeplay", Game(score), nowMs);
    }

    FakeScoreServer server;
    Log log;
    GamesDatabase database;
    ScorePostQueue queue;
    ScoreServerSecrets secrets;
    // Declared last, so it is destroyed first, while the queue, secrets and log it was given still
    // exist.
    std::unique_ptr<ScoreSender> sender;
};

TEST(ScoreSenderTest, APostIsSentOnceAndTheSameGameAgainIsNotSentAgain) {
    TempDir dir;
    Sending s(dir.Path());
    ASSERT_TRUE(s.Keep("game-1", 500));
    // An empty list means there is nothing to tell the player. The name was registered on the way,
    // without a call for it here.
    EXPECT_TRUE(s.sender->SendDue(0).empty());
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.server.ScorePosts(), 1);
    EXPECT_EQ(s.queue.WaitingCount(), 0);
    EXPECT_TRUE(s.sender->Reachable());

    // The same game handed over again (its key) is kept once and never sent again.
    ASSERT_TRUE(s.Keep("game-1", 500, 10));
    EXPECT_TRUE(s.sender->SendDue(1'000'000).empty());
    EXPECT_EQ(s.server.ScorePosts(), 1);
    EXPECT_EQ(s.server.Registered(), std::vector<std::string>{"Ann"}) << "registered twice";
}

TEST(ScoreSenderTest, ABusyServerIsAskedAgainNoSoonerThanItsRetryAfter) {
    TempDir dir;
    Sending s(dir.Path());
    // The 30 is a Retry-After in seconds, while the queue counts in milliseconds, so nothing may
    // go out before 30000. The planned answer serves one post only; the next is treated normally.
    s.server.PlanAnswer({503, "busy", "The server is busy.", 30});
    ASSERT_TRUE(s.Keep("game-1", 500));
    EXPECT_TRUE(s.sender->SendDue(0).empty());
    EXPECT_EQ(s.server.ScorePosts(), 1);
    EXPECT_EQ(s.queue.WaitingCount(), 1);
    EXPECT_TRUE(s.sender->Reachable()) << "a busy server still answered";
    // The wait may be longer than asked, so the test takes the next time from the queue further
    // down instead of assuming 30000.
    EXPECT_GE(s.queue.NextTryAt().value_or(0), 30'000);

    (void)s.sender->SendDue(29'999);
    EXPECT_EQ(s.server.ScorePosts(), 1) << "asked again before Retry-After";
    (void)s.sender->SendDue(*s.queue.NextTryAt());
    // Two posts reached the server but one game was kept: the busy answer stored nothing.
    EXPECT_EQ(s.server.ScorePosts(), 2);
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.queue.WaitingCount(), 0);
}

TEST(ScoreSenderTest, AnUnreachableServerIsTriedAgainLaterWithGrowingWaits) {
    TempDir dir;
    Sending s(dir.Path());
    s.sender->SetServer(AddressOf("http://127.0.0.1:" + std::to_string(ClosedPort())));
    ASSERT_TRUE(s.Keep("game-1", 500));
    std::int64_t now = 0;
    std::int64_t previousWait = 0;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        (void)s.sender->SendDue(now);
        EXPECT_FALSE(s.sender->Reachable());
        // If the post had vanished from the queue, the -1 would make the wait negative and fail
        // the lower bound below.
        const std::int64_t next = s.queue.NextTryAt().value_or(-1);
        const std::int64_t wait = next - now;
        // The shift doubles the ceiling with each try: at attempt 3 it is four times the first
        // wait, so the wait must lie between two and four times that.
        EXPECT_GE(wait, (ScorePostQueue::kFirstRetryMs << (attempt - 1)) / 2) << attempt;
        EXPECT_LE(wait, ScorePostQueue::kFirstRetryMs << (attempt - 1)) << attempt;
        if (attempt > 1) {
            EXPECT_GT(wait, previousWait / 2);
        }
        EXPECT_FALSE(s.queue.NextDue(next - 1)) << "due before its wait after try " << attempt;
        previousWait = wait;
        // Moves the clock to the exact moment the post is due, so the next round tries it again at
        // once.
        now = next;
    }
    // The server comes back: the post goes at its next try.
    s.sender->SetServer(AddressOf(s.server.Address()));
    (void)s.sender->SendDue(now);
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.queue.WaitingCount(), 0);
}

TEST(ScoreSenderTest, ARefusalEndsThePostAndIsReportedWithTheServersReason) {
    TempDir dir;
    Sending s(dir.Path());
    s.server.PlanAnswer({422, "mismatch", "The replay does not reproduce its game.", -1});
    ASSERT_TRUE(s.Keep("game-1", 500));
    // Due at 1, after game-1 at 0, so the planned refusal is sure to meet game-1. One SendDue call
    // handles both.
    ASSERT_TRUE(s.Keep("game-2", 600, 1));
    const auto notices = s.sender->SendDue(10);
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].kind, ScoreSender::Notice::Kind::Refused);
    EXPECT_NE(notices[0].text.find("The replay does not reproduce its game."), std::string::npos);
    // The refusal ends only that post; the next one is sent.
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.queue.WaitingCount(), 0);
    EXPECT_TRUE(s.sender->SendDue(10'000'000).empty());
    EXPECT_EQ(s.server.ScorePosts(), 2);
    // SendDue reports the refusal once but doesn't mark it as told. It stays in the queue until
    // someone passes the notice's postId to MarkTold.
    const auto untold = s.queue.UntoldRefusals();
    ASSERT_EQ(untold.size(), 1U);
    EXPECT_EQ(untold[0].reason, "mismatch");
    EXPECT_EQ(untold[0].id, notices[0].postId);
}

TEST(ScoreSenderTest, ATakenNameIsToldOnceAndTheScoresWaitForAnotherName) {
    TempDir dir;
    Sending s(dir.Path());
    s.server.TakeName("Ann");
    ASSERT_TRUE(s.Keep("game-1", 500));
    auto notices = s.sender->SendDue(0);
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_EQ(notices[0].kind, ScoreSender::Notice::Kind::NameTaken);
    EXPECT_NE(notices[0].text.find("Ann"), std::string::npos);
    // A taken name is no fault of the score, so the post is put off and not ended as a refusal
    // would be.
    EXPECT_EQ(s.queue.WaitingCount(), 1);
    // The same name is not offered again, and nobody is told twice.
    EXPECT_TRUE(s.sender->SendDue(*s.queue.NextTryAt()).empty());
    // No score is posted without a registered name, so the server has seen none so far.
    EXPECT_EQ(s.server.ScorePosts(), 0);

    s.sender->SetPlayerName("Bo");
    // The post was put off to a later time; Hurry makes it due at 1, where the next call finds it.
    ASSERT_TRUE(s.queue.Hurry(1));
    EXPECT_TRUE(s.sender->SendDue(1).empty());
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.server.Registered(), std::vector<std::string>{"Bo"});
}

TEST(ScoreSenderTest, ATokenTheServerNoLongerKnowsIsReplacedAndThePostGoes) {
    TempDir dir;
    Sending s(dir.Path());
    ASSERT_TRUE(s.Keep("game-1", 500));
    (void)s.sender->SendDue(0);
    // The server now knows neither the name nor the token, while the sender still holds the old
    // token from the first post.
    s.server.ForgetEverything();
    ASSERT_TRUE(s.Keep("game-2", 700, 1));
    // One call does it all: the old token is turned down, the name is registered again and the
    // post goes through, with nothing to tell the player.
    EXPECT_TRUE(s.sender->SendDue(1).empty());
    EXPECT_EQ(s.server.Registered(), (std::vector<std::string>{"Ann", "Ann"}));
    // Only game-2 counts, as game-1 was forgotten with the rest.
    EXPECT_EQ(s.server.KeptGames(), 1U);
    EXPECT_EQ(s.queue.WaitingCount(), 0);
}

TEST(ScoreSenderTest, ABoardReadGivesTheTopThePlayersBestAndTheRowsAroundIt) {
    TempDir dir;
    Sending s(dir.Path());
    for (int i = 0; i < 14; ++i) {
        // Scores fall from 10000 for P0 to 8700 for P13 in steps of 100. Ann's 8950 comes between
        // P10 with 9000 and P11 with 8900, so eleven are ahead of her and she is 12th.
        s.server.AddScore({"realistic_freeplay", "P" + std::to_string(i), 10'000 - i * 100, i});
    }
    ASSERT_TRUE(s.Keep("game-1", 8'950));
    (void)s.sender->SendDue(0);
    const auto read = s.sender->ReadBoard("realistic_freeplay");
    ASSERT_TRUE(read.read);
    ASSERT_EQ(read.top.size(), 10U);
    EXPECT_EQ(read.top[0].name, "P0");
    EXPECT_EQ(read.top[0].rank, 1);
    // Rank 12 is outside the ten rows of the top, so the player's best has to come separately.
    ASSERT_TRUE(read.best);
    EXPECT_EQ(read.best->name, "Ann");
    EXPECT_EQ(read.best->rank, 12);
    ASSERT_EQ(read.around.size(), 5U);
    // Five rows with the player in the middle: two above her, two below.
    EXPECT_EQ(read.around[2].name, "Ann");

    s.sender->SetServer(AddressOf("http://127.0.0.1:" + std::to_string(ClosedPort())));
    EXPECT_FALSE(s.sender->ReadBoard("realistic_freeplay").read);
    EXPECT_FALSE(s.sender->Reachable());
}

TEST(ScoreServerAddressTest, PlainHttpIsOnlyForThisComputer) {
    struct Case {
        const char* typed;
        bool ok;
        const char* origin;
    };
    // Spaces around the text and a closing slash are dropped, and https without a port gets 443.
    // Plain http needs the whole host to be this computer: a name that merely begins like the
    // loopback address is refused, and so is a machine on the local network. Ports must lie
    // between 1 and 65535.
    const Case cases[] = {
        {"http://127.0.0.1:8080", true, "http://127.0.0.1:8080"},
        {"  http://localhost:9000/ ", true, "http://localhost:9000"},
        {"http://[::1]:8080", true, "http://[::1]:8080"},
        {"https://scores.example.org", true, "https://scores.example.org:443"},
        {"https://scores.example.org:8443", true, "https://scores.example.org:8443"},
        {"http://scores.example.org", false, ""},
        {"http://192.168.1.4:8080", false, ""},
        {"http://127.0.0.1.example.org", false, ""},
        {"ftp://127.0.0.1", false, ""},
        {"127.0.0.1:8080", false, ""},
        {"https://scores.example.org/v1", false, ""},
        {"https://scores.example.org:0", false, ""},
        {"https://scores.example.org:99999", false, ""},
        {"https://", false, ""},
    };
    for (const Case& c : cases) {
        const auto parsed = ScoreServerAddress::Parse(c.typed);
        EXPECT_EQ(parsed.Ok(), c.ok) << c.typed;
        // Value() throws on a failed parse, and the refused cases carry no origin worth comparing.
        if (parsed && c.ok) {
            EXPECT_EQ(parsed.Value().Origin(), c.origin) << c.typed;
        }
    }
}

}  // namespace
}  // namespace galewright::platform
