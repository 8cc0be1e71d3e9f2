#include "platform/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace galewright::platform {

DataFolder DataFolder::FromEnvironment() {
    if (const char* overridden = std::getenv(kEnvironmentVariable); overridden && *overridden) {
        return DataFolder(overridden);
    }
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return DataFolder(std::filesystem::path(xdg) / "galewright");
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return DataFolder(std::filesystem::path(home) / ".local" / "share" / "galewright");
    }
    return DataFolder(std::filesystem::current_path() / "galewright-data");
}

std::string DataFolder::Ensure() const {
    std::error_code ec;
    std::filesystem::create_directories(_root, ec);
    if (ec) return "cannot create the data folder " + _root.string() + ": " + ec.message();
    return {};
}

}  // namespace galewright::platform
