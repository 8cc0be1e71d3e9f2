/*
 * Finds the game's assets folder and reads resources from it by slash-separated paths without
 * extension. Locate settles the root once. FileOf then checks each path and joins it to that root,
 * LoadText and RequireText read through it, and List returns paths that can be passed back to them
 * with the same extension.
 */
#include "platform/Resources.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

#include "platform/AtomicFile.h"

namespace galewright::platform {

namespace {

std::filesystem::path ExecutableFolder() {
    std::error_code ec;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    // On failure the empty path makes Locate skip the three places next to the program.
    return ec ? std::filesystem::path() : exe.parent_path();
}

bool IsAssetsFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return !folder.empty() && std::filesystem::is_directory(folder, ec);
}

}  // namespace

Resources Resources::Locate() {
    std::vector<std::filesystem::path> tried;
    if (const char* overridden = std::getenv(kEnvironmentVariable); overridden && *overridden) {
        if (IsAssetsFolder(overridden)) return Resources(overridden);
        // A bad override stops the search rather than falling back, so a mistyped folder isn't
        // hidden by other assets. An empty variable counts as unset.
        throw ResourceError(std::string(kEnvironmentVariable) + " names " + overridden +
                            ", which is not a folder");
    }
    if (const auto exe = ExecutableFolder(); !exe.empty()) {
        tried.push_back(exe / "assets");
        tried.push_back(exe.parent_path() / "assets");
        tried.push_back(exe.parent_path() / "share" / "galewright" / "assets");
    }
    tried.push_back(std::filesystem::current_path() / "assets");
    // The first existing folder wins, so the program's own surroundings come before the current
    // directory.
    for (const auto& candidate : tried) {
        if (IsAssetsFolder(candidate))
            return Resources(std::filesystem::weakly_canonical(candidate));
    }
    std::string message = "cannot find the game's assets folder; looked in";
    for (const auto& candidate : tried) message += " " + candidate.string();
    throw ResourceError(message + " (set " + kEnvironmentVariable + " to point at it)");
}

bool Resources::IsSafePath(std::string_view resourcePath) {
    if (resourcePath.empty() || resourcePath.front() == '/') return false;
    if (resourcePath.find('\\') != std::string_view::npos) return false;
    if (resourcePath.find('\0') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The test includes the end itself so that a trailing slash is caught: "a/" leaves start at 2,
    // equal to the size, and its empty last segment is refused.
    while (start <= resourcePath.size()) {
        const std::size_t end = std::min(resourcePath.find('/', start), resourcePath.size());
        const std::string_view segment = resourcePath.substr(start, end - start);
        // Refusing a leading dot rules out "." and ".." as well as hidden names, so a path can't
        // climb out of the root.
        if (segment.empty() || segment.front() == '.') return false;
        start = end + 1;
    }
    return true;
}

std::optional<std::filesystem::path> Resources::FileOf(std::string_view resourcePath,
                                                       std::string_view extension) const {
    if (!IsSafePath(resourcePath)) return std::nullopt;
    std::filesystem::path file = _root / std::filesystem::path(resourcePath);
    // Appended rather than replaced, so "a.b" with ".json" becomes "a.b.json". The extension must
    // bring its own dot.
    file += std::string(extension);
    return file;
}

std::optional<std::string> Resources::LoadText(std::string_view resourcePath,
                                               std::string_view extension) const {
    const auto file = FileOf(resourcePath, extension);
    if (!file) return std::nullopt;
    return ReadWholeFile(*file);
}

std::string Resources::RequireText(std::string_view resourcePath,
                                   std::string_view extension) const {
    if (auto text = LoadText(resourcePath, extension)) return std::move(*text);
    throw ResourceError("cannot read resource \"" + std::string(resourcePath) + "\" (" +
                        (_root / std::string(resourcePath)).string() + std::string(extension) +
                        ")");
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::string_view extension) const {
    std::vector<std::string> paths;
    if (!IsSafePath(folder)) return paths;
    std::error_code ec;
    // A missing folder sets ec and gives an empty range, hence an empty list. Subfolders aren't
    // entered.
    for (const auto& entry :
         std::filesystem::directory_iterator(_root / std::filesystem::path(folder), ec)) {
        if (!entry.is_regular_file(ec) || entry.path().extension() != extension) continue;
        const std::string stem = entry.path().stem().string();
        // IsSafePath would refuse such a name later, so it isn't offered.
        if (stem.empty() || stem.front() == '.') continue;
        paths.push_back(std::string(folder) + "/" + stem);
    }
    // Directory order is unspecified; sorting gives the same list everywhere.
    std::sort(paths.begin(), paths.end());
    return paths;
}

}  // namespace galewright::platform
