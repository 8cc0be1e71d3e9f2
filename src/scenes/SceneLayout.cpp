/*
 * Reads a scene layout's JSON into a SceneLayout, checking it strictly. Load parses the text, then
 * ReadPlacements turns each list of named objects into placements, and ReadPoint checks each
 * coordinate pair, for placements and for the water outline alike. One JsonFields travels through
 * all of them and gathers the problems, so a single run can report several mistakes. Only a file
 * without usable text or an object at its root stops the reading early; otherwise Load throws at
 * the end or returns the layout.
 */
#include "scenes/SceneLayout.h"

#include <array>
#include <cmath>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/JsonFields.h"
#include "platform/Resources.h"

namespace galewright::scenes {

namespace {

using platform::JsonFields;
using Json = nlohmann::json;

// The map spans 400 by 200 world units around the origin.
constexpr float kHalfWidth = 200.0f;
// Latitude 90 × 200/180 gives 100. The message in ReadPoint spells out both limits and has to
// change with these constants.
constexpr float kHalfHeight = 100.0f;

bool ReadPoint(JsonFields& in, const Json& value, const std::string& pointer,
               platform::Vector2& out) {
    // The size is tested before the elements, since indexing a const array past its end is
    // undefined.
    if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number()) {
        in.Problem(pointer, "expected [x, y], two numbers in world units");
        return false;
    }
    const float x = value[0].get<float>();
    const float y = value[1].get<float>();
    // The edges belong to the map: [200, -100] passes, [200.5, 0] does not. A NaN would slip
    // through both range comparisons, hence isfinite.
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kHalfWidth ||
        std::fabs(y) > kHalfHeight) {
        in.Problem(pointer, "expected a point on the map (|x| <= 200, |y| <= 100)");
        return false;
    }
    out = {x, y};
    return true;
}

std::vector<SceneLayout::Placement> ReadPlacements(JsonFields& in, const Json& root,
                                                   std::string_view key, bool rotated,
                                                   bool required) {
    std::vector<SceneLayout::Placement> out;
    // An absent optional list is simply empty; one that is present is checked like a required one.
    if (!required && !root.contains(key)) return out;
    const Json* list = in.RequireArray(root, "", key);
    if (!list) return out;
    static constexpr std::array<std::string_view, 3> kRotated{"name", "position", "rotation"};
    static constexpr std::array<std::string_view, 2> kPlaced{"name", "position"};
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = fmt::format("/{}/{}", key, i);
        const Json& item = (*list)[i];
        if (!item.is_object()) {
            in.Problem(at,
                       "expected an object, found " + std::string(platform::JsonTypeName(item)));
            continue;
        }
        // Without rotated, a "rotation" key counts as unknown. The spans give the two arrays,
        // which differ in size, one common type.
        in.RejectUnknown(item, at,
                         rotated ? std::span<const std::string_view>(kRotated)
                                 : std::span<const std::string_view>(kPlaced));
        SceneLayout::Placement placement;
        placement.name = in.RequireString(item, at, "name").value_or("");
        if (!item.contains("position")) {
            in.Problem(at + "/position", "missing");
        } else {
            ReadPoint(in, item["position"], at + "/position", placement.position);
        }
        if (rotated) {
            // A missing rotation becomes 0, which passes the range check and so adds no second
            // message.
            placement.rotation = in.RequireFloat(item, at, "rotation").value_or(0.0f);
            // The heading is taken from the rotation as it stands, so it must
            // already be a direction in [0, 360).
            if (placement.rotation < 0.0f || placement.rotation >= 360.0f) {
                in.Problem(at + "/rotation", "expected degrees from 0 up to (not including) 360");
            }
        }
        // An entry with faulty fields is still appended, with defaults in their place; the
        // recorded problem keeps the layout from being returned.
        out.push_back(std::move(placement));
    }
    return out;
}

}  // namespace

SceneLayout SceneLayout::Load(const platform::Resources& resources, std::string_view resourcePath) {
    JsonFields in(std::string(resourcePath) + ".json");
    const auto text = resources.LoadText(resourcePath);
    if (!text) {
        in.Problem("", "is missing or cannot be read");
        in.ThrowIfProblems();
    }
    const auto root = in.Parse(*text);
    if (!root) in.ThrowIfProblems();
    if (!root->is_object()) {
        in.Problem("", "expected an object, found " + std::string(platform::JsonTypeName(*root)));
        in.ThrowIfProblems();
    }

    static constexpr std::array<std::string_view, 5> kKeys{
        "description", "spawnPoints", "historicalSpawnPoints", "cloudSpawners", "waterZone"};
    in.RejectUnknown(*root, "", kKeys);
    SceneLayout layout;
    (void)in.OptionalString(*root, "", "description");
    layout.spawnPoints = ReadPlacements(in, *root, "spawnPoints", true, true);
    // An absent key leaves the list empty too, so this message is kept for files that have the
    // key.
    if (layout.spawnPoints.empty() && root->contains("spawnPoints")) {
        in.Problem("/spawnPoints", "expected at least one spawn point");
    }
    layout.historicalSpawnPoints = ReadPlacements(in, *root, "historicalSpawnPoints", true, false);
    layout.cloudSpawners = ReadPlacements(in, *root, "cloudSpawners", false, true);

    if (const Json* zone = in.RequireArray(*root, "", "waterZone")) {
        if (zone->size() < 3) {
            in.Problem("/waterZone", "expected an outline of at least three [x, y] points");
        }
        // A too short outline is still walked, so its bad points are reported as well.
        for (std::size_t i = 0; i < zone->size(); ++i) {
            platform::Vector2 p;
            if (ReadPoint(in, (*zone)[i], fmt::format("/waterZone/{}", i), p)) {
                layout.waterZone.push_back(p);
            }
        }
    }
    in.ThrowIfProblems();
    return layout;
}

}  // namespace galewright::scenes
