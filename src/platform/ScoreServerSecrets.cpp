/*
 * Looks up, stores and removes one JSON record per server origin, all of them under a single entry
 * of an encrypted save file. Find, Keep and Forget first go through Load, so the file is read on
 * first use and not at construction. Keep and Forget edit a local copy of the whole object, hand
 * it back with Set and then Save, and the caller gets the result of that Save.
 */
#include "platform/ScoreServerSecrets.h"

#include <utility>

#include "platform/SaveGameFile.h"

namespace galewright::platform {

namespace {

constexpr std::string_view kServers = "servers";

}  // namespace

ScoreServerSecrets::ScoreServerSecrets(std::filesystem::path file, std::string password,
                                       std::uint32_t iterations) {
    SaveGameFile::Settings settings;
    settings.password = std::move(password);
    // Zero leaves the iteration count that Settings starts with.
    if (iterations > 0) settings.iterations = iterations;
    _file = std::make_unique<SaveGameFile>(std::move(file), std::move(settings));
}

ScoreServerSecrets::~ScoreServerSecrets() = default;

void ScoreServerSecrets::Load() {
    if (_loaded) return;
    // Set before reading, so a failed read is not tried again on every call.
    _loaded = true;
    // A damaged file is set aside by the save's own rules; the player then
    // registers again, under the same name.
    (void)_file->Load();
}

std::optional<ScoreServerSecrets::Registration> ScoreServerSecrets::Find(std::string_view origin) {
    Load();
    const auto servers = _file->Get(kServers);
    if (!servers || !servers->is_object()) return std::nullopt;
    const auto found = servers->find(std::string(origin));
    if (found == servers->end() || !found->is_object()) return std::nullopt;
    Registration registration;
    registration.name = found->value("name", "");
    registration.token = found->value("token", "");
    registration.taken = found->value("taken", false);
    // A record without a name counts as no registration. An empty token is still returned, because
    // a taken name has none.
    if (registration.name.empty()) return std::nullopt;
    return registration;
}

Result<void> ScoreServerSecrets::Keep(std::string_view origin, const Registration& registration) {
    Load();
    nlohmann::ordered_json servers =
        _file->Get(kServers).value_or(nlohmann::ordered_json::object());
    // Indexing an array, text or number by key would throw, so such a value gives way to an empty
    // object.
    if (!servers.is_object()) servers = nlohmann::ordered_json::object();
    servers[std::string(origin)] = {
        {"name", registration.name}, {"token", registration.token}, {"taken", registration.taken}};
    _file->Set(kServers, std::move(servers));
    return _file->Save();
}

Result<void> ScoreServerSecrets::Forget(std::string_view origin) {
    Load();
    nlohmann::ordered_json servers =
        _file->Get(kServers).value_or(nlohmann::ordered_json::object());
    // Nothing kept for this server counts as success, and the file is not written.
    if (!servers.is_object() || !servers.contains(std::string(origin))) return {};
    servers.erase(std::string(origin));
    _file->Set(kServers, std::move(servers));
    return _file->Save();
}

}  // namespace galewright::platform
