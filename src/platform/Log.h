#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace galewright::platform {

// The three severities of the engine log.
enum class LogSeverity { Info, Warning, Error };

// Name of a severity as written in the log ("info", "warning", "error").
std::string_view SeverityName(LogSeverity severity);

// The engine log: every line goes to stderr (unless silenced), to the log file
// once one is open, and to any listeners. Safe to call from every thread.
class Log {
  public:
    using Listener = std::function<void(LogSeverity, std::string_view)>;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    // Appends from now on to the given file (its folder must exist).
    Result<void> OpenFile(const std::filesystem::path& file);
    // Turns copying lines to stderr on or off (tests keep their output quiet).
    void SetEchoToStderr(bool echo);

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
    std::mutex _mutex;
    std::ofstream _file;
    bool _echo = true;
    int _nextId = 1;
    std::vector<std::pair<int, Listener>> _listeners;
};

}  // namespace galewright::platform
