// galewright-scores: the online score server (see the README's "Online
// scores"). Reads its command line, opens the store, starts the verifier pool
// and answers until SIGINT or SIGTERM.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Resources.h"
#include "replay/DataVersion.h"
#include "scores/PostgresScoreStore.h"
#include "scores/ReplayVerifier.h"
#include "scores/ScoresServer.h"
#include "scores/ServerSettings.h"
#include "scores/SqliteScoreStore.h"
#include "scores/VerifierPool.h"
#include "scores/VerifierProcess.h"

namespace {

namespace scores = galewright::scores;

// One line on stderr, stamped with the UTC time; lines of several threads never mix.
class LineLog {
  public:
    // The stamp is built in local storage: gmtime_r fills the caller's struct where gmtime would
    // share one between threads. Its 20 characters, as in 2031-05-04T06:07:08Z, fit the 32-byte
    // buffer with their terminator. The lock covers only the output, so the pieces of one line
    // stay together.
    void Write(std::string_view line) {
        const std::time_t now = std::time(nullptr);
        std::tm utc{};
        gmtime_r(&now, &utc);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &utc);
        const std::lock_guard lock(_mutex);
        std::cerr << stamp << ' ' << line << '\n';
    }

  private:
    std::mutex _mutex;
};

// Picks the store by the kind of database in the settings; the password file matters only to
// PostgreSQL. The caller owns the store. Failures leave as exceptions, which main turns into exit
// code 1.
std::unique_ptr<scores::IScoreStore> OpenStore(const scores::ServerSettings& settings) {
    if (settings.UsesSqlite()) {
        return std::make_unique<scores::SqliteScoreStore>(settings.SqlitePath());
    }
    if (!settings.passwordFile.empty()) {
        std::ifstream in(settings.passwordFile);
        std::string password;
        // Takes the first line without its newline, so a password file may end in one. A file that
        // cannot be opened or is empty stops the start here.
        if (!in || !std::getline(in, password)) {
            throw scores::StoreUnavailable("cannot read --db-password-file " +
                                           settings.passwordFile.string());
        }
        // libpq reads it from there; it never reaches a log or the command line.
        setenv("PGPASSWORD", password.c_str(), 1);
    }
    return std::make_unique<scores::PostgresScoreStore>(settings.database,
                                                        settings.limits.httpThreads);
}

}  // namespace

int main(int argc, char** argv) {
    // The views point into argv, which lasts as long as the process.
    const std::vector<std::string_view> args(argv + 1, argv + argc);
    auto parsed = scores::ServerSettings::Parse(args);
    if (!parsed) {
        std::cerr << parsed.Error() << '\n';
        // Exit code 2 stands for a command line that cannot be used or an address that cannot be
        // bound, 1 for a failure while starting or running.
        return 2;
    }
    const scores::ServerSettings& settings = parsed.Value();
    if (settings.help) {
        std::cout << settings.helpText;
        return 0;
    }
    // Child mode: checks one replay and ends with RunChild's result as exit code. It branches off
    // before the store, the signal mask and the threads, none of which it needs.
    if (!settings.verifyReplay.empty()) {
        return scores::VerifierProcess::RunChild(settings.verifyReplay, settings.dataVersion,
                                                 settings.cpuBudgetSeconds);
    }

    // A client that goes away mid-answer must not end the server; SIGINT and
    // SIGTERM are taken by a thread of their own, so every other thread
    // blocks them from the start.
    signal(SIGPIPE, SIG_IGN);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the mask of the thread that creates it, so this must come before the
    // pool, the server and the stopper. A stop signal reaching a thread that does not block it
    // would end the process at once instead of waking sigwait.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    LineLog log;
    try {
        const galewright::platform::Resources resources = galewright::platform::Resources::Locate();
        const std::string dataVersion = galewright::replay::DataVersion::Of(resources);
        // Opened before the pool and the stopper start, so OpenStore changes the environment while
        // neither can be reading it.
        std::unique_ptr<scores::IScoreStore> store = OpenStore(settings);
        log.Write(settings.UsesSqlite()
                      ? "store: SQLite " + settings.SqlitePath().string()
                      : "store: PostgreSQL " +
                            scores::PostgresScoreStore::Redacted(settings.database));

        // The process id keeps the scratch folders of two servers on one machine apart: process
        // 4711 uses galewright-scores-4711.
        const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                              ("galewright-scores-" + std::to_string(getpid()));
        // Gets the path of the running executable itself; started with verifyReplay set, that
        // program takes the RunChild branch above.
        const scores::VerifierProcess verifier(std::filesystem::read_symlink("/proc/self/exe"),
                                               dataVersion, scratch, settings.cpuBudgetSeconds);
        // The pool's job holds a reference to verifier, which is declared first and therefore
        // destroyed after the pool.
        scores::VerifierPool pool(
            settings.workers, static_cast<std::size_t>(settings.queue),
            [&verifier](const std::string& replay) { return verifier.Verify(replay); });
        const scores::ReplayVerifier checker(resources, dataVersion, scratch,
                                             settings.cpuBudgetSeconds);
        scores::ScoresServer::Options options;
        options.limits = settings.limits;
        options.dataVersion = dataVersion;
        options.certificate = settings.certificate;
        options.privateKey = settings.privateKey;
        options.log = [&log](std::string_view line) {
            log.Write(line);
        };
        scores::ScoresServer server(*store, pool, checker, options);
        auto bound = server.Bind(settings.host, settings.port);
        if (!bound) {
            std::cerr << "galewright-scores: " << bound.Error() << '\n';
            return 2;
        }
        // Started only once Bind has succeeded, because returning with an unjoined std::thread
        // would terminate the program. A signal that came earlier is still pending, since it is
        // blocked, and sigwait takes it at once.
        std::thread stopper([&server, &stopSignals, &log] {
            int received = 0;
            sigwait(&stopSignals, &received);
            log.Write("stopping on signal " + std::to_string(received));
            server.Stop();
        });
        // Names the port Bind returned, not the one asked for.
        log.Write(std::string("listening on ") + (settings.certificate.empty() ? "http" : "https") +
                  "://" + settings.host + ":" + std::to_string(bound.Value()) + " (data version " +
                  dataVersion + ", " + std::to_string(settings.workers) + " verifiers)");
        server.Run();
        // Run also ends when listening fails; the stopper still waits for its
        // signal, which stays pending for it (every thread blocks it).
        kill(getpid(), SIGTERM);
        // The stopper uses server and log, so it has to finish before they are destroyed.
        stopper.join();
        std::error_code ec;
        // The error code keeps a failed clean-up from throwing and turning an orderly stop into
        // exit code 1.
        std::filesystem::remove_all(scratch, ec);
    } catch (const scores::StoreTooNew& e) {
        // Handlers are tried in order, so the two store errors stand before the general one to get
        // the --db prefix.
        std::cerr << "galewright-scores: --db: " << e.what() << '\n';
        return 1;
    } catch (const scores::StoreUnavailable& e) {
        std::cerr << "galewright-scores: --db: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "galewright-scores: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
