/*
 * Runs the local score service against real files: activating, naming a player, signing in,
 * posting, ranking, and meeting a file it cannot use. Games wraps a service over a folder and
 * collects its notices; a second Games on the same folder acts as a second start of the program. A
 * successful post needs the calls in order: Activate, a name, SignIn, then PostScore. Name
 * cleaning is tested on its own, and the last test has two processes write to one file.
 */
#include "platform/LocalGamesService.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <memory>

#include "platform/AtomicFile.h"
#include "platform/DataFolder.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "testing/TestSupport.h"

namespace galewright::platform {
namespace {

using galewright::testing::TempDir;

constexpr const char* kBoard = "leaderboard_realistic_scenario";

// A service over a data folder, with its settings and the notices it gave.
struct Games {
    explicit Games(const std::filesystem::path& root)
        : folder(root), settings(root / "preferences.json", log) {
        log.SetEchoToStderr(false);
    }

    // Builds the service on first use, so a test can change settings or put a file in place after
    // making Games. The notice callback captures this, so the object must stay where it is while
    // the service lives.
    LocalGamesService& Service() {
        if (!service) {
            service = std::make_unique<LocalGamesService>(
                folder, settings, log,
                [this](const std::string& /*title*/, const std::string& message) {
                    notices.push_back(message);
                });
        }
        return *service;
    }

    // Activates and signs in; false when either did not work.
    bool SignedIn(std::string_view name = "Ann") {
        Service().Activate();
        // The name comes before the sign-in, because a first sign-in without one waits for a name
        // prompt and none is set here.
        if (!Service().SetPlayerName(name)) return false;
        bool signedIn = false;
        Service().SignIn([&](bool ok) { signedIn = ok; });
        return signedIn;
    }

    // Posts and returns what the completion reported (nothing when it was
    // never called).
    std::optional<bool> Post(std::int64_t score) {
        std::optional<bool> reported;
        // The completion writes to a local, so this works only because PostScore reports before it
        // returns.
        Service().PostScore(kBoard, score, [&](bool ok) { reported = ok; });
        return reported;
    }

    [[nodiscard]] std::filesystem::path File() const {
        return folder.File(LocalGamesService::kFileName);
    }

    // The order of these members matters: settings is built with log, and service, which is given
    // folder, settings and log, must be destroyed before them.
    Log log;
    DataFolder folder;
    Preferences settings;
    std::unique_ptr<LocalGamesService> service;
    std::vector<std::string> notices;
};

std::vector<std::filesystem::path> MovedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Skips SQLite's write-ahead log, which can be moved along with its database, so that one
        // damaged database counts once.
        if (entry.path().filename().string().find(".damaged-") != std::string::npos &&
            !entry.path().string().ends_with("-wal")) {
            found.push_back(entry.path());
        }
    }
    return found;
}

// Makes an SQLite file the way another program, or a later version, would.
void WriteDatabase(const std::filesystem::path& file, const char* setup) {
    sqlite3* db = nullptr;
    // A fatal check leaves only this helper; the calling test carries on.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, setup, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed here so the file is complete on disk before a test reads its bytes or the service
    // opens it.
    sqlite3_close(db);
}

TEST(LocalGamesServiceTest, PostingWhileSignedOutFailsAndKeepsNothing) {
    TempDir dir;
    {
        Games earlier(dir.Path());  // a profile exists, but nobody signs in below
        ASSERT_TRUE(earlier.SignedIn());
    }
    // The first Games is gone, so this one knows only what the folder kept: the profile, but not
    // the signed-in state.
    Games games(dir.Path());
    games.Service().Activate();
    ASSERT_TRUE(games.Service().IsActive());
    EXPECT_FALSE(games.Service().IsAuthenticated());
    EXPECT_EQ(games.Post(500), std::optional<bool>(false));
    // Reading the board needs an active service, not a signed-in player.
    EXPECT_TRUE(games.Service().Top(kBoard, 10).empty());
}

TEST(LocalGamesServiceTest, SigningInKeepsTheNamedProfileAndItsScores) {
    TempDir dir;
    {
        Games games(dir.Path());
        ASSERT_TRUE(games.SignedIn("Rosa"));
        EXPECT_FALSE(games.Service().UserId().empty());
        EXPECT_EQ(games.Post(42), std::optional<bool>(true));
    }
    Games again(dir.Path());
    again.Service().Activate();
    // Activating alone brings the name back, ahead of the sign-in.
    EXPECT_EQ(again.Service().PlayerName(), "Rosa");
    bool signedIn = false;
    again.Service().SignIn([&](bool ok) { signedIn = ok; });
    ASSERT_TRUE(signedIn);
    const auto best = again.Service().BestOf(kBoard);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->name, "Rosa");
    EXPECT_EQ(best->score, 42);
    EXPECT_GT(best->postedAt, 0);
    EXPECT_TRUE(again.notices.empty());
}

TEST(LocalGamesServiceTest, TheFirstSignInAsksForANameAndLaterOnesDoNot) {
    TempDir dir;
    int asked = 0;
    std::function<void(const std::string&)> answer;
    auto prompt = [&](std::function<void(const std::string&)> named) {
        ++asked;
        // Keeps the answer function instead of calling it, so the test can look at the service
        // while the question is still open.
        answer = std::move(named);
    };
    {
        Games games(dir.Path());
        games.Service().SetNamePrompt(prompt);
        games.Service().Activate();
        std::optional<bool> signedIn;
        games.Service().SignIn([&](bool ok) { signedIn = ok; });
        EXPECT_EQ(asked, 1);
        EXPECT_FALSE(signedIn.has_value());  // until the player answers
        EXPECT_FALSE(games.Service().IsAuthenticated());
        // Answering finishes the pending sign-in at once. The name is cleaned on the way: outer
        // spaces go and inner runs shrink to one.
        answer("  Ada   Byron ");
        EXPECT_EQ(signedIn, std::optional<bool>(true));
        EXPECT_EQ(games.Service().PlayerName(), "Ada Byron");
        // A name that is not one is refused with the reason, the old one kept.
        const auto refused = games.Service().SetPlayerName(std::string(21, 'x'));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.Error(), "A name has at most 20 letters.");
        EXPECT_EQ(games.Service().PlayerName(), "Ada Byron");
    }
    Games again(dir.Path());
    again.Service().SetNamePrompt(prompt);
    again.Service().Activate();
    std::optional<bool> signedIn;
    again.Service().SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_EQ(signedIn, std::optional<bool>(true));
    EXPECT_EQ(asked, 1);
}

TEST(PlayerNameTest, ANameIsTrimmedAndOnlyAReadableOneOfTwentyLettersIsKept) {
    struct Case {
        std::string typed;
        std::string kept;  // empty: refused
        std::string why;
    };
    // Length is counted in letters, not bytes. SQL text is not filtered: the longer sample is
    // refused only for its 31 letters, while the 18-letter one is kept. \xC3 opens a two-byte
    // UTF-8 letter, so it is broken at the end or before a plain letter, and \xA9 is a second byte
    // with no first. The strings are joined with + because a hex escape would swallow the b of
    // "by" as another digit.
    const Case cases[] = {
        {"Rosa", "Rosa", ""},
        {"  Rosa   Maria  ", "Rosa Maria", ""},
        {"Zoë Ångström", "Zoë Ångström", ""},
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", ""},  // 20 letters, 40 bytes
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "", "A name has at most 20 letters."},
        {"", "", "A name needs at least one letter."},
        {"    ", "", "A name needs at least one letter."},
        {"Bo\tby", "", "The name has a character that cannot be shown."},
        {"Bo\xC3", "", "The name has characters that cannot be read."},
        {std::string("Bo\xC3") + "by", "", "The name has characters that cannot be read."},
        {std::string("\xA9") + "by", "", "The name has characters that cannot be read."},
        {"Robert'); DROP TABLE players;--", "", "A name has at most 20 letters."},
        {"'; DROP TABLE x;--", "'; DROP TABLE x;--", ""},
    };
    for (const Case& c : cases) {
        const auto cleaned = CleanPlayerName(c.typed);
        // No accepted name is empty, so an empty kept can stand for a refusal.
        if (c.kept.empty()) {
            ASSERT_FALSE(cleaned) << c.typed;
            EXPECT_EQ(cleaned.Error(), c.why) << c.typed;
        } else {
            ASSERT_TRUE(cleaned) << c.typed;
            EXPECT_EQ(cleaned.Value(), c.kept);
        }
    }
}

TEST(LocalGamesServiceTest, ANameWithQuotesAndSqlIsStoredLiterally) {
    TempDir dir;
    Games games(dir.Path());
    // The name passes the cleaning unchanged, so it is the storage that must treat it as plain
    // data.
    ASSERT_TRUE(games.SignedIn("'; DROP TABLE x;--"));
    ASSERT_EQ(games.Post(7), std::optional<bool>(true));
    const auto top = games.Service().Top(kBoard, 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].name, "'; DROP TABLE x;--");
}

TEST(LocalGamesServiceTest, EqualScoresShareARankAndTheNextSkipsPastThem) {
    TempDir dir;
    Games games(dir.Path());
    ASSERT_TRUE(games.SignedIn("Ann"));
    ASSERT_EQ(games.Post(300), std::optional<bool>(true));
    ASSERT_EQ(games.Post(200), std::optional<bool>(true));
    // A new name is another player, not a new label: Ann's scores keep her name. The service stays
    // signed in, so Bo can post at once.
    ASSERT_TRUE(games.Service().SetPlayerName("Bo"));
    ASSERT_EQ(games.Post(200), std::optional<bool>(true));
    ASSERT_EQ(games.Post(100), std::optional<bool>(true));

    const auto top = games.Service().Top(kBoard, 10);
    ASSERT_EQ(top.size(), 4U);
    EXPECT_EQ(top[0].rank, 1);
    EXPECT_EQ(top[1].rank, 2);
    EXPECT_EQ(top[1].name, "Ann");  // the earlier of the tied scores first
    EXPECT_EQ(top[2].rank, 2);
    EXPECT_EQ(top[2].name, "Bo");
    // A rank is one more than the number of higher scores. Three scores beat 100, so it is fourth
    // and there is no third.
    EXPECT_EQ(top[3].rank, 4);
    const auto best = games.Service().BestOf(kBoard);
    ASSERT_TRUE(best);
    // The best of the current player, Bo, not the board's 300.
    EXPECT_EQ(best->score, 200);
    EXPECT_EQ(best->rank, 2);
}

TEST(LocalGamesServiceTest, TopTenLeavesOutABestThatRanksBelowIt) {
    TempDir dir;
    Games games(dir.Path());
    ASSERT_TRUE(games.SignedIn("Ann"));
    // Posts 1000 to 1011, so the ten best end at 1002 and two of Ann's own scores fall outside.
    for (int i = 0; i < 12; ++i) ASSERT_EQ(games.Post(1000 + i), std::optional<bool>(true));
    ASSERT_TRUE(games.Service().SetPlayerName("Bo"));
    ASSERT_EQ(games.Post(7), std::optional<bool>(true));
    ASSERT_EQ(games.Post(9), std::optional<bool>(true));

    const auto top = games.Service().Top(kBoard, 10);
    ASSERT_EQ(top.size(), 10U);
    EXPECT_EQ(top.front().score, 1011);
    EXPECT_EQ(top.back().score, 1002);
    EXPECT_EQ(top.back().rank, 10);
    for (const auto& entry : top) EXPECT_EQ(entry.name, "Ann");
    const auto best = games.Service().BestOf(kBoard);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->name, "Bo");
    EXPECT_EQ(best->score, 9);
    // All twelve of Ann's scores are higher than 9. BestOf finds the rank on the whole board, not
    // within the ten that Top returns.
    EXPECT_EQ(best->rank, 13);
}

TEST(LocalGamesServiceTest, NeverActiveSettingKeepsTheServiceDownAndSignInFails) {
    TempDir dir;
    Games games(dir.Path());
    // Set before Activate, which has to heed it.
    games.settings.SetFloat(LocalGamesService::kNeverActiveSetting, 1.0f);
    games.Service().Activate();
    EXPECT_FALSE(games.Service().IsActive());
    std::optional<bool> signedIn;
    games.Service().SignIn([&](bool ok) { signedIn = ok; });
    // The completion is still called, with false, so a caller is not left waiting.
    EXPECT_EQ(signedIn, std::optional<bool>(false));
}

TEST(LocalGamesServiceTest, SignInFailsSettingMakesSignInReportFailure) {
    TempDir dir;
    Games games(dir.Path());
    games.settings.SetFloat(LocalGamesService::kSignInFailsSetting, 1.0f);
    games.Service().Activate();
    // Unlike the setting above, this one lets the service start and makes only the sign-in fail.
    ASSERT_TRUE(games.Service().IsActive());
    std::optional<bool> signedIn;
    games.Service().SignIn([&](bool ok) { signedIn = ok; });
    EXPECT_EQ(signedIn, std::optional<bool>(false));
    EXPECT_FALSE(games.Service().IsAuthenticated());
}

TEST(LocalGamesServiceTest, PostFailsSettingMakesPostingReportFailureAndKeepNothing) {
    TempDir dir;
    Games games(dir.Path());
    ASSERT_TRUE(games.SignedIn());
    // Changed after the sign-in, so the service must look the setting up when it posts, not just
    // once at the start.
    games.settings.SetFloat(LocalGamesService::kPostFailsSetting, 1.0f);
    EXPECT_EQ(games.Post(10), std::optional<bool>(false));
    EXPECT_TRUE(games.Service().Top(kBoard, 10).empty());
}

TEST(LocalGamesServiceTest, DamagedFileIsMovedAsideThePlayerToldAndAFreshOneMade) {
    TempDir dir;
    // Lacks the header every SQLite file begins with, so it cannot be opened as a database.
    const std::string garbage(8192, 'x');
    ASSERT_TRUE(WriteFileAtomically(dir.Path() / LocalGamesService::kFileName, garbage));
    Games games(dir.Path());
    ASSERT_TRUE(games.SignedIn());
    EXPECT_EQ(games.Post(5), std::optional<bool>(true));

    const auto moved = MovedAside(dir.Path());
    ASSERT_EQ(moved.size(), 1U);
    // The old file is kept byte for byte under its new name, so nothing in it is lost.
    EXPECT_EQ(ReadWholeFile(moved[0]), garbage);
    ASSERT_EQ(games.notices.size(), 1U);
    // The notice must give the full path of the moved file, so the player can find it.
    EXPECT_NE(games.notices[0].find(moved[0].string()), std::string::npos) << games.notices[0];
}

TEST(LocalGamesServiceTest, AnotherProgramsDatabaseIsMovedAsideNotTakenOver) {
    TempDir dir;
    Games games(dir.Path());
    // A sound SQLite file, so opening without an error is not enough to accept it. It sets no
    // application_id, unlike the file in the next test.
    WriteDatabase(games.File(), "CREATE TABLE notes (text TEXT); INSERT INTO notes VALUES ('hi');");
    ASSERT_TRUE(games.SignedIn());
    EXPECT_EQ(MovedAside(dir.Path()).size(), 1U);
    EXPECT_EQ(games.notices.size(), 1U);
}

TEST(LocalGamesServiceTest, NewerSchemaIsLeftUntouchedAndNothingIsKept) {
    TempDir dir;
    Games games(dir.Path());
    // Counted from the current version, so the test still holds when the schema moves on.
    const std::string newer = std::to_string(GamesDatabase::kSchemaVersion + 1);
    // The application_id marks the file as the service's own, which is why it is left in place and
    // not moved aside as another program's. user_version carries the schema number.
    WriteDatabase(games.File(),
                  ("PRAGMA application_id = 1196902227; PRAGMA user_version = " + newer +
                   "; CREATE TABLE scores_v" + newer + " (id INTEGER PRIMARY KEY);")
                      .c_str());
    const auto before = ReadWholeFile(games.File());
    // Without this, two failed reads would compare equal below and the test would prove nothing.
    ASSERT_TRUE(before);

    games.Service().Activate();
    EXPECT_FALSE(games.Service().IsActive());
    EXPECT_EQ(games.Post(5), std::optional<bool>(false));
    // Compared inside EXPECT_TRUE so that a failure prints this message and not the bytes of both
    // files.
    EXPECT_TRUE(ReadWholeFile(games.File()) == before) << "the newer file was changed";
    EXPECT_TRUE(MovedAside(dir.Path()).empty());
    ASSERT_EQ(games.notices.size(), 1U);
    EXPECT_NE(games.notices[0].find("newer version"), std::string::npos);
}

// Two game processes on one data folder post at the same time; every score
// of both is kept.
TEST(LocalGamesServiceTest, TwoProcessesPostingAtOnceLoseNoScore) {
    constexpr int kScoresEach = 1000;
    TempDir dir;
    std::array<int, 2> start{};
    // A starting gate: the children block on the read end until the parent writes, so the first
    // cannot finish before the second exists.
    ASSERT_EQ(::pipe(start.data()), 0);
    std::array<pid_t, 2> children{};
    for (std::size_t n = 0; n < children.size(); ++n) {
        children[n] = ::fork();
        ASSERT_GE(children[n], 0);
        if (children[n] == 0) {
            char go = 0;
            // The exit code tells which step failed: 2 the start signal, 3 signing in, 4 posting.
            // _exit runs no destructors, so a child does not clean up its copy of the parent's
            // TempDir.
            if (::read(start[0], &go, 1) != 1) ::_exit(2);
            // Made after the fork, because an SQLite connection must not be carried into a child
            // process. The folder is still empty, so the two also compete to create the file.
            Games games(dir.Path());
            if (!games.SignedIn(n == 0 ? "Ann" : "Bo")) ::_exit(3);
            for (int i = 0; i < kScoresEach; ++i) {
                if (games.Post(i) != std::optional<bool>(true)) ::_exit(4);
            }
            ::_exit(0);
        }
    }
    // One byte for each child, since each reads exactly one.
    const std::array<char, 2> go{'g', 'g'};
    ASSERT_EQ(::write(start[1], go.data(), go.size()), 2);
    for (const pid_t child : children) {
        int status = -1;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // This is the raw wait status, so on Linux an exit code of 3 prints as 768.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }
    ::close(start[0]);
    ::close(start[1]);

    // Opened directly, after both children have ended, to count every stored score instead of a
    // top list.
    GamesDatabase store(dir.Path() / LocalGamesService::kFileName);
    ASSERT_EQ(store.Open().status, GamesDatabase::OpenStatus::Opened);
    // Both players post the same values, 0 to 999, so equal scores must be kept as separate
    // entries to reach 2000.
    EXPECT_EQ(store.ScoreCount(kBoard), 2 * kScoresEach);
}

}  // namespace
}  // namespace galewright::platform
