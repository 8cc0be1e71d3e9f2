/*
 * Gives a test a scratch folder of its own and a copy in memory of what is logged. The folder is
 * made under the data folder that the environment variable names, or under the system's temporary
 * folder when it is unset or empty, and goes with its object. Log lines pass through a listener
 * into a vector, and readers get a copy taken under the same mutex.
 */
#include "testing/TestSupport.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <mutex>

#include "platform/DataFolder.h"
#include "platform/Resources.h"

namespace galewright::testing {

namespace {
std::mutex gLinesMutex;
}

TempDir::TempDir() {
    // Never fall back to the player's own data folder when run outside CTest.
    const char* overridden = std::getenv(platform::DataFolder::kEnvironmentVariable);
    const std::filesystem::path base =
        (overridden && *overridden) ? std::filesystem::path(overridden)
                                    : std::filesystem::temp_directory_path() / "galewright-tests";
    std::filesystem::create_directories(base);
    std::string pattern = (base / "t-XXXXXX").string();
    // mkdtemp replaces the X's in place, so the path is taken from pattern only afterwards.
    if (::mkdtemp(pattern.data()) == nullptr) {
        ADD_FAILURE() << "cannot create a temporary folder under " << base;
    }
    _path = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
}

LogCapture::LogCapture(platform::Log& log)
    : _log(log),
      _lines(std::make_shared<std::vector<std::pair<platform::LogSeverity, std::string>>>()) {
    _log.SetEchoToStderr(false);
    auto lines = _lines;
    // The listener holds its own share of the vector and copies the message, since a string_view
    // does not own its text.
    _id = _log.AddListener([lines](platform::LogSeverity severity, std::string_view message) {
        std::lock_guard lock(gLinesMutex);
        lines->emplace_back(severity, std::string(message));
    });
}

LogCapture::~LogCapture() {
    _log.RemoveListener(_id);
}

std::vector<std::pair<platform::LogSeverity, std::string>> LogCapture::Lines() const {
    std::lock_guard lock(gLinesMutex);
    return *_lines;
}

bool LogCapture::Contains(const std::string& text) const {
    for (const auto& [severity, line] : Lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

std::filesystem::path AssetsFolder() {
    return platform::Resources::Locate().Root();
}

}  // namespace galewright::testing
