/*
 * Keeps settings in two maps, one for numbers and one for texts, loaded once from a JSON file.
 * Reads touch only memory, while each setter changes the maps and then rewrites the whole file
 * through Save. A key lives in at most one map, because setting one kind erases the other.
 */
#include "platform/Preferences.h"

#include <nlohmann/json.hpp>

#include "platform/AtomicFile.h"
#include "platform/Log.h"

namespace galewright::platform {

Preferences::Preferences(std::filesystem::path file, Log& log) : _file(std::move(file)), _log(log) {
    const auto text = ReadWholeFile(_file);
    if (!text) return;
    // With exceptions turned off, broken JSON yields a discarded value, which fails the object
    // test below just as an array would.
    const auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object()) {
        _log.Warning("preferences file " + _file.string() +
                     " is not a JSON object; using default settings");
        return;
    }
    for (const auto& [key, value] : json.items()) {
        // Booleans, nulls and nested values match neither kind; being left out of the maps, they
        // disappear from the file at the next save.
        if (value.is_number()) {
            _values[key] = value.get<float>();
        } else if (value.is_string()) {
            _texts[key] = value.get<std::string>();
        } else {
            _log.Warning("preferences file " + _file.string() + ": value of \"" + key +
                         "\" is neither a number nor a text; ignored");
        }
    }
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

bool Preferences::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end() || _texts.find(key) != _texts.end();
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    const auto it = _texts.find(key);
    return it == _texts.end() ? std::string(fallback) : it->second;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
    // Without this, a number stored earlier under the key would still be returned by GetFloat.
    _values.erase(std::string(key));
    _texts[std::string(key)] = std::string(value);
    Save();
}

void Preferences::SetFloat(std::string_view key, float value) {
    SetFloats({{key, value}});
}

void Preferences::SetFloats(std::initializer_list<std::pair<std::string_view, float>> values) {
    for (const auto& [key, value] : values) {
        _texts.erase(std::string(key));
        _values[std::string(key)] = value;
    }
    Save();
}

void Preferences::Save() {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [k, v] : _values) json[k] = v;
    for (const auto& [k, v] : _texts) json[k] = v;
    // A failed write is only logged; the new value stays in memory for this run.
    if (auto written = WriteFileAtomically(_file, json.dump(2) + "\n"); !written) {
        _log.Error("cannot save preferences: " + written.Error());
    }
}

}  // namespace galewright::platform
