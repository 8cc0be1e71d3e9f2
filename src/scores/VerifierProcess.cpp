/*
 * Verifies a replay in a child process, so that a crash or runaway simulation does not take the
 * server down. Verify writes the bytes to a temporary file, starts the executable on it and reads
 * its standard output through a pipe; RunChild is the child's half, which limits its own CPU time,
 * verifies the file and prints the verdict as JSON. The way the child ended is looked at first,
 * and its answer is parsed only if no signal stopped it.
 */
#include "scores/VerifierProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <system_error>
#include <vector>

#include "platform/Resources.h"
#include "scores/ReplayVerifier.h"

extern char** environ;  // NOLINT: the process's environment, handed to the child as it is

namespace galewright::scores {

namespace {

// A file of the replay's bytes for the child to read, removed afterwards.
class ReplayFile {
  public:
    // On failure the object still exists but Ok is false, so the caller must ask before using
    // Path. A folder that cannot be created shows up as a failing mkstemp.
    ReplayFile(const std::filesystem::path& folder, const std::string& bytes) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        // mkstemp replaces the X's in place with a unique name, so it needs a string it can write
        // to.
        std::string pattern = (folder / "replay-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        std::size_t written = 0;
        while (written < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
            if (n <= 0 && errno != EINTR) break;
            if (n > 0) written += static_cast<std::size_t>(n);
        }
        ::close(fd);
        // Kept even after a short write, so that the destructor removes the partial file.
        _path = pattern;
        _ok = written == bytes.size();
    }
    ~ReplayFile() {
        std::error_code ec;
        if (!_path.empty()) std::filesystem::remove(_path, ec);
    }
    ReplayFile(const ReplayFile&) = delete;
    ReplayFile& operator=(const ReplayFile&) = delete;
    [[nodiscard]] bool Ok() const { return _ok; }
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
    bool _ok = false;
};

// Seconds past the thread's budget before the kernel stops the child: the
// map's load and the process's start come on top of the game's ticks.
constexpr double kProcessMarginSeconds = 5.0;

}  // namespace

VerifierProcess::VerifierProcess(std::filesystem::path executable, std::string dataVersion,
                                 std::filesystem::path scratch, double cpuBudgetSeconds)
    : _executable(std::move(executable)),
      _dataVersion(std::move(dataVersion)),
      _scratch(std::move(scratch)),
      _cpuBudgetSeconds(cpuBudgetSeconds) {}

Verdict VerifierProcess::Verify(const std::string& replay) const {
    // Lives until Verify returns, which is after the child has been waited for.
    const ReplayFile file(_scratch, replay);
    if (!file.Ok()) return Verdict::Refused(Refusal::Failed, "cannot write the replay to verify");
    int out[2] = {-1, -1};
    // Close-on-exec keeps both ends out of children that other threads start meanwhile; one
    // holding the write end would delay the end of input here. The copy made by dup2 stays open in
    // our child.
    if (::pipe2(out, O_CLOEXEC) != 0) return Verdict::Refused(Refusal::Failed, "no pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    const std::string budget = std::to_string(_cpuBudgetSeconds);
    std::vector<std::string> args = {_executable.string(),
                                     "--verify-replay",
                                     file.Path().string(),
                                     "--data-version",
                                     _dataVersion,
                                     "--cpu-budget",
                                     budget};
    // These pointers lead into the strings of args, which must not change or go away before the
    // spawn. The list ends with a null pointer.
    std::vector<char*> argv;
    argv.reserve(args.size() + 1);
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    // posix_spawn returns the error number itself and does not report through errno.
    const int spawned =
        posix_spawn(&child, _executable.c_str(), &actions, nullptr, argv.data(), environ);
    // The parent's write end is closed next, or the read loop below would never see the end of
    // input.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        return Verdict::Refused(Refusal::Failed, "cannot start the verifier: " +
                                                     std::generic_category().message(spawned));
    }
    std::string answer;
    char buffer[4096];
    // The pipe is drained before the wait: a child blocked on a full pipe would never exit.
    for (;;) {
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n > 0) {
            answer.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // SIGXCPU comes at the soft CPU limit set in RunChild, SIGKILL at the hard one.
        if (signal == SIGXCPU || signal == SIGKILL) {
            return Verdict::Refused(Refusal::Budget,
                                    "the replay needs more CPU time than a "
                                    "replay may have");
        }
        return Verdict::Refused(Refusal::Failed,
                                "the verifier stopped on signal " + std::to_string(signal));
    }
    try {
        // The exit code is not consulted. A child that ended without an answer leaves nothing to
        // parse and so gives a Failed verdict.
        return Verdict::FromJson(nlohmann::json::parse(answer));
    } catch (const nlohmann::json::exception&) {
        return Verdict::Refused(Refusal::Failed, "the verifier answered nothing readable");
    }
}

int VerifierProcess::RunChild(const std::filesystem::path& replayFile,
                              const std::string& dataVersion, double cpuBudgetSeconds) {
    // Rounded up to whole seconds, which is what the limit takes: a budget of 60 gives 65 for the
    // soft limit and 67 for the hard one, a budget of 10.2 gives 16 and 18.
    const auto limit = static_cast<rlim_t>(std::ceil(cpuBudgetSeconds + kProcessMarginSeconds));
    const rlimit cpu{limit, limit + 2};
    // The limit covers the calling process as a whole, so this must run in the child and not in
    // the server.
    setrlimit(RLIMIT_CPU, &cpu);
    Verdict verdict;
    try {
        std::string bytes;
        bool readAll = false;
        if (std::FILE* in = std::fopen(replayFile.c_str(), "rb")) {
            char buffer[65536];
            std::size_t n = 0;
            while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) bytes.append(buffer, n);
            // A read error also ends the loop, so only ferror tells it from the end of the file.
            // An empty file counts as read.
            readAll = std::ferror(in) == 0;
            std::fclose(in);
        }
        if (!readAll) {
            verdict = Verdict::Refused(Refusal::Failed, "cannot read " + replayFile.string());
        } else {
            const ReplayVerifier verifier(platform::Resources::Locate(), dataVersion,
                                          replayFile.parent_path(), cpuBudgetSeconds);
            verdict = verifier.Verify(bytes);
        }
    } catch (const std::exception& e) {
        verdict = Verdict::Refused(Refusal::Failed, e.what());
    }
    // The parent parses all of standard output as one JSON text, so nothing else may be printed
    // there.
    std::cout << verdict.ToJson().dump() << '\n';
    std::cout.flush();
    // Zero means that the verdict was written out, even if it is a refusal.
    return std::cout ? 0 : 1;
}

}  // namespace galewright::scores
