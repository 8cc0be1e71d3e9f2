/*
 * Turns prefab JSON into widgets under a parent. Instantiate goes through Parsed, which loads,
 * parses and test-builds a file on first use and then serves it from the cache, while
 * InstantiateText parses its text on each call. Both leave the building to PrefabReader.
 */
#include "platform/ui/PrefabLoader.h"

#include <nlohmann/json.hpp>

#include "platform/ui/PrefabReader.h"

namespace galewright::platform::ui {

namespace {

std::string FileName(std::string_view resourcePath) {
    return std::string(resourcePath) + ".json";
}

nlohmann::json ParseJson(std::string_view file, std::string_view text) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number beyond even a double (1e400).
        throw PrefabError(file, std::string("is not valid JSON: ") + e.what());
    }
}

}  // namespace

PrefabLoader::PrefabLoader(const Resources& resources) : _resources(resources) {}

PrefabLoader::~PrefabLoader() = default;

const nlohmann::json& PrefabLoader::Parsed(std::string_view resourcePath) {
    if (const auto it = _cache.find(resourcePath); it != _cache.end()) return *it->second;
    const std::string file = FileName(resourcePath);
    const auto text = _resources.LoadText(resourcePath, ".json");
    if (!text) throw PrefabError(file, "is missing or unreadable");
    // Stored only after the trial build succeeds. A failure throws first and leaves no cache
    // entry, so the next call reads the file again.
    auto parsed = std::make_unique<nlohmann::json>(ParseJson(file, *text));
    // Checked by building once, so a broken prefab fails on first use.
    (void)PrefabReader(file).Build(*parsed);
    return *_cache.emplace(std::string(resourcePath), std::move(parsed)).first->second;
}

PrefabInstance PrefabLoader::Instantiate(std::string_view resourcePath, Widget& parent) {
    const nlohmann::json& node = Parsed(resourcePath);
    // Build finishes before Add is called, so an error in the prefab leaves the parent unchanged.
    Widget& root = parent.Add(PrefabReader(FileName(resourcePath)).Build(node));
    return {root, std::string(resourcePath)};
}

PrefabInstance PrefabLoader::InstantiateText(std::string_view name, std::string_view jsonText,
                                             Widget& parent) {
    // The name is used as given, with no ".json" added.
    const std::string file(name);
    const nlohmann::json node = ParseJson(file, jsonText);
    Widget& root = parent.Add(PrefabReader(file).Build(node));
    return {root, file};
}

}  // namespace galewright::platform::ui
