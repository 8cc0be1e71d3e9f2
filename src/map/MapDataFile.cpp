/*
 * Turns area records into the JSON text of a map data file and leaves the reading of such text to
 * MapDataReader. The JSON objects keep their keys in the order they are first assigned, so the
 * order of the assignments in Write is the key order of the file, which CompactMapDataReader
 * relies on.
 */
#include "map/MapDataFile.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <string>

#include "map/MapDataReader.h"

namespace galewright::map {

namespace {

// Floats as the shortest decimal that reads back to the same float, not the
// long expansion of the float's double value.
double Float(float value) {
    // Widening 0.1f directly would give 0.10000000149011612; going through the text "0.1" gives
    // the double 0.1, which is written as 0.1.
    return std::stod(fmt::format("{}", value));
}

nlohmann::ordered_json PositionJson(const Position2& p) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["X"] = Float(p.X);
    out["Y"] = Float(p.Y);
    return out;
}

}  // namespace

std::vector<AreaFileData> MapDataFile::Read(std::string_view text, std::string_view fileName) {
    return MapDataReader::Read(text, fileName);
}

std::string MapDataFile::Write(const std::vector<AreaFileData>& areas) {
    nlohmann::ordered_json root = nlohmann::ordered_json::array();
    for (const auto& area : areas) {
        nlohmann::ordered_json a;
        a["Id"] = area.Id;
        a["Name"] = area.Name;
        a["Country"] = area.Country;
        a["PerCapitaGDP"] = Float(area.PerCapitaGDP);
        a["Position"] = PositionJson(area.Position);
        a["AreaType"] = static_cast<int>(area.AreaType);
        a["AreaRect"]["Position"] = PositionJson(area.AreaRect.Position);
        a["AreaRect"]["Size"] = PositionJson(area.AreaRect.Size);
        // Set before the loop so that an area without cities still writes an empty array; the
        // reader refuses an area whose Cities key is absent or null.
        a["Cities"] = nlohmann::ordered_json::array();
        for (const auto& city : area.Cities) {
            nlohmann::ordered_json c;
            c["Id"] = city.Id;
            c["Name"] = city.Name;
            c["Population"] = city.Population;
            c["Position"] = PositionJson(city.Position);
            c["Height"] = Float(city.Height);
            c["TotalFloodHealth"] = city.TotalFloodHealth;
            c["TotalStructureHealth"] = city.TotalStructureHealth;
            a["Cities"].push_back(std::move(c));
        }
        root.push_back(std::move(a));
    }
    return root.dump();
}

}  // namespace galewright::map
