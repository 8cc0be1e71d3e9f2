/*
 * Each log line is written to stderr, the open file and the listeners under one mutex, so lines
 * from different threads never mix. OpenFile takes the file's starting size and Write adds to that
 * count; whichever finds it at the limit calls Rotate, which relies on its caller holding the
 * mutex. Listeners also run with the mutex held, so a listener must not call back into the log.
 */
#include "platform/Log.h"

#include <algorithm>
#include <iostream>

namespace galewright::platform {

std::string_view SeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Trace:
            return "trace";
        case LogSeverity::Info:
            return "info";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
    }
    return "info";
}

namespace {

std::filesystem::path Older(const std::filesystem::path& file, int age) {
    std::filesystem::path older = file;
    older += "." + std::to_string(age);
    return older;
}

}  // namespace

Result<void> Log::OpenFile(const std::filesystem::path& file, LogRotation rotation) {
    std::lock_guard lock(_mutex);
    _file.close();
    _file.clear();
    _path = file;
    _rotation = rotation;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    _fileBytes = ec ? 0 : size;
    if (_fileBytes >= _rotation.maxBytes) {
        Rotate();
    } else {
        _file.open(file, std::ios::app);
    }
    // Checked after either branch, so a failed open inside Rotate is reported here too.
    if (!_file) return Fail("cannot open the log file " + file.string());
    return {};
}

void Log::Rotate() {
    _file.close();
    _file.clear();
    // A file that cannot be moved is written over rather than grown.
    std::error_code ec;
    std::filesystem::remove(Older(_path, _rotation.keptFiles), ec);
    // Goes from oldest to newest so that each rename lands on a name just freed: with three kept,
    // .3 is removed, .2 becomes .3, .1 becomes .2. Errors are ignored, since a young log has gaps
    // in the row.
    for (int age = _rotation.keptFiles - 1; age >= 1; --age) {
        std::filesystem::rename(Older(_path, age), Older(_path, age + 1), ec);
    }
    if (_rotation.keptFiles > 0) std::filesystem::rename(_path, Older(_path, 1), ec);
    _file.open(_path, std::ios::trunc);
    _fileBytes = 0;
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

void Log::SetTraceEnabled(bool enabled) {
    std::lock_guard lock(_mutex);
    _trace = enabled;
}

bool Log::TraceEnabled() const {
    std::lock_guard lock(_mutex);
    return _trace;
}

void Log::Write(LogSeverity severity, std::string_view message) {
    std::lock_guard lock(_mutex);
    if (severity == LogSeverity::Trace && !_trace) return;
    if (_echo) std::cerr << "[" << SeverityName(severity) << "] " << message << '\n';
    if (_file.is_open()) {
        _file << "[" << SeverityName(severity) << "] " << message << '\n';
        _file.flush();
        // The brackets, the space and the line's end.
        _fileBytes += SeverityName(severity).size() + message.size() + 4;
        // The line that reaches the limit stays whole in the old file; the next one starts the new
        // file.
        if (_fileBytes >= _rotation.maxBytes) Rotate();
    }
    for (const auto& [id, listener] : _listeners) listener(severity, message);
}

int Log::AddListener(Listener listener) {
    std::lock_guard lock(_mutex);
    _listeners.emplace_back(_nextId, std::move(listener));
    return _nextId++;
}

void Log::RemoveListener(int id) {
    std::lock_guard lock(_mutex);
    std::erase_if(_listeners, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace galewright::platform
