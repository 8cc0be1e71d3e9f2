#include "platform/Log.h"

#include <algorithm>
#include <iostream>

namespace galewright::platform {

std::string_view SeverityName(LogSeverity severity) {
    switch (severity) {
        case LogSeverity::Info:
            return "info";
        case LogSeverity::Warning:
            return "warning";
        case LogSeverity::Error:
            return "error";
    }
    return "info";
}

Result<void> Log::OpenFile(const std::filesystem::path& file) {
    std::lock_guard lock(_mutex);
    _file.close();
    _file.clear();
    _file.open(file, std::ios::app);
    if (!_file) return Fail("cannot open the log file " + file.string());
    return {};
}

void Log::SetEchoToStderr(bool echo) {
    std::lock_guard lock(_mutex);
    _echo = echo;
}

void Log::Write(LogSeverity severity, std::string_view message) {
    std::lock_guard lock(_mutex);
    if (_echo) std::cerr << "[" << SeverityName(severity) << "] " << message << '\n';
    if (_file.is_open()) {
        _file << "[" << SeverityName(severity) << "] " << message << '\n';
        _file.flush();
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
