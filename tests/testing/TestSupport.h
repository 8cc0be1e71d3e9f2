#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/IDevice.h"
#include "platform/Log.h"

namespace galewright::testing {

// A fresh folder under the test data folder, removed when the test ends.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    [[nodiscard]] const std::filesystem::path& Path() const { return _path; }

  private:
    std::filesystem::path _path;
};

// Records every line written to a log (which stays quiet on stderr).
class LogCapture {
  public:
    explicit LogCapture(platform::Log& log);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::pair<platform::LogSeverity, std::string>> Lines() const;
    // True when some line contains the text.
    [[nodiscard]] bool Contains(const std::string& text) const;

  private:
    platform::Log& _log;
    int _id;
    std::shared_ptr<std::vector<std::pair<platform::LogSeverity, std::string>>> _lines;
};

// The assets folder of the source tree, as the test binaries see it.
std::filesystem::path AssetsFolder();

}  // namespace galewright::testing
