#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace galewright::platform {

// The severities of the engine log. Trace is for lines written many times a
// game (one per cloud, one per report interval): they are dropped unless
// tracing is on.
enum class LogSeverity { Trace, Info, Warning, Error };

// Name of a severity as written in the log ("trace", "info", "warning", "error").
std::string_view SeverityName(LogSeverity severity);

// How large the log file may grow and how many older files are kept.
struct LogRotation {
    std::uintmax_t maxBytes = std::uintmax_t{1} << 20;  // 1 MiB
    int keptFiles = 3;
};

// The engine log: every line goes to stderr (unless silenced), to the log file
// once one is open, and to any listeners. Safe to call from every thread.
//
// The file is rotated so that a player's data folder does not fill up over
// many games: once it reaches its size limit (when it is opened, or by a
// line written) it becomes NAME.1, the older ones move up to NAME.2 and on,
// the oldest beyond the number kept is removed, and a fresh file is begun.
class Log {
  public:
    using Listener = std::function<void(LogSeverity, std::string_view)>;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends from now on to the given file (its folder must exist), rotated
    // by the rule given.
    Result<void> OpenFile(const std::filesystem::path& file, LogRotation rotation = {});
    // Turns copying lines to stderr on or off (tests keep their output quiet).
    void SetEchoToStderr(bool echo);
    // Turns trace lines on or off (off at first).
    void SetTraceEnabled(bool enabled);
    // Whether trace lines are written; lets a caller skip building one.
    [[nodiscard]] bool TraceEnabled() const;

    // Writes a trace line when tracing is on.
    void Trace(std::string_view message) { Write(LogSeverity::Trace, message); }
    // Writes an information line.
    void Info(std::string_view message) { Write(LogSeverity::Info, message); }
    // Writes a warning line.
    void Warning(std::string_view message) { Write(LogSeverity::Warning, message); }
    // Writes an error line.
    void Error(std::string_view message) { Write(LogSeverity::Error, message); }
    // Writes one line with the given severity.
    void Write(LogSeverity severity, std::string_view message);

    // Adds a listener that receives every later line; returns its id.
    int AddListener(Listener listener);
    // Removes a listener added before.
    void RemoveListener(int id);

  private:
    // Moves the full file aside and begins a new one; lock held.
    void Rotate();

    mutable std::mutex _mutex;
    std::ofstream _file;
    std::filesystem::path _path;
    LogRotation _rotation;
    std::uintmax_t _fileBytes = 0;
    bool _echo = true;
    bool _trace = false;
    int _nextId = 1;
    std::vector<std::pair<int, Listener>> _listeners;
};

}  // namespace galewright::platform
