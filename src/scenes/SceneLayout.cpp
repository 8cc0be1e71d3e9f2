#include "scenes/SceneLayout.h"

#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/DataError.h"
#include "platform/Resources.h"

namespace galewright::scenes {

namespace {

using platform::DataProblems;
using platform::JsonObjectReader;

// The map spans 400 by 200 world units around the origin.
constexpr float kHalfWidth = 200.0f;
constexpr float kHalfHeight = 100.0f;

bool ReadPoint(const nlohmann::json& value, const std::string& file, const std::string& pointer,
               DataProblems& problems, platform::Vector2& out) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        problems.Add(file, pointer, "expected [x, y], two numbers in world units");
        return false;
    }
    const float x = value[0].get<float>();
    const float y = value[1].get<float>();
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kHalfWidth ||
        std::fabs(y) > kHalfHeight) {
        problems.Add(file, pointer, "expected a point on the map (|x| <= 200, |y| <= 100)");
        return false;
    }
    out = {x, y};
    return true;
}

std::vector<SceneLayout::Placement> ReadPlacements(JsonObjectReader& in, std::string_view key,
                                                   bool rotated, bool required,
                                                   DataProblems& problems) {
    std::vector<SceneLayout::Placement> out;
    const nlohmann::json* list = in.Member(key, required);
    if (!list) return out;
    if (!list->is_array()) {
        in.Problem(key, "expected an array of objects");
        return out;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string pointer = fmt::format("{}/{}", in.PointerOf(key), i);
        JsonObjectReader item((*list)[i], in.File(), pointer, problems);
        if (!item.Valid()) continue;
        SceneLayout::Placement placement;
        placement.name = item.RequireString("name");
        if (const nlohmann::json* p = item.Member("position", true)) {
            ReadPoint(*p, in.File(), item.PointerOf("position"), problems, placement.position);
        }
        if (rotated) {
            placement.rotation = item.Float("rotation", 0.0f, true);
            // The heading is taken from the rotation as it stands, so it must
            // already be a direction in [0, 360).
            if (placement.rotation < 0.0f || placement.rotation >= 360.0f) {
                item.Problem("rotation", "expected degrees from 0 up to (not including) 360");
            }
        }
        item.Finish();
        out.push_back(std::move(placement));
    }
    return out;
}

}  // namespace

SceneLayout SceneLayout::Load(const platform::Resources& resources, std::string_view resourcePath) {
    DataProblems problems;
    const std::string file = std::string(resourcePath) + ".json";
    const auto heading = fmt::format("The scene layout \"{}\" has problems:", resourcePath);
    const auto text = resources.LoadText(resourcePath);
    if (!text) {
        problems.Add(file, "", "is missing or cannot be read");
        problems.ThrowIfAny(heading);
    }
    const nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        problems.Add(file, "", "is not valid JSON");
        problems.ThrowIfAny(heading);
    }

    SceneLayout layout;
    JsonObjectReader in(root, file, "", problems);
    if (in.Valid()) {
        in.OptionalString("description");
        layout.spawnPoints = ReadPlacements(in, "spawnPoints", true, true, problems);
        if (layout.spawnPoints.empty() && in.Has("spawnPoints")) {
            in.Problem("spawnPoints", "expected at least one spawn point");
        }
        layout.historicalSpawnPoints =
            ReadPlacements(in, "historicalSpawnPoints", true, false, problems);
        layout.cloudSpawners = ReadPlacements(in, "cloudSpawners", false, true, problems);

        if (const nlohmann::json* zone = in.Member("waterZone", true)) {
            if (!zone->is_array() || zone->size() < 3) {
                in.Problem("waterZone", "expected an outline of at least three [x, y] points");
            } else {
                for (std::size_t i = 0; i < zone->size(); ++i) {
                    platform::Vector2 p;
                    if (ReadPoint((*zone)[i], file, fmt::format("/waterZone/{}", i), problems, p)) {
                        layout.waterZone.push_back(p);
                    }
                }
            }
        }
        in.Finish();
    }
    problems.ThrowIfAny(heading);
    return layout;
}

}  // namespace galewright::scenes
