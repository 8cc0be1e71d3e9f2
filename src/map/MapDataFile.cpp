#include "map/MapDataFile.h"

#include <fmt/format.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "map/MapDataError.h"

namespace galewright::map {

namespace {

using nlohmann::json;
using Pointer = json::json_pointer;

// Checks one value of the file and reports the first problem with its place.
class Checker {
  public:
    explicit Checker(std::string_view fileName) : _fileName(fileName) {}

    [[noreturn]] void Fail(const Pointer& where, std::string_view what) const {
        throw MapDataError(fmt::format("{}: {}: {}", _fileName,
                                       where.empty() ? std::string("(root)") : where.to_string(),
                                       what));
    }

    const json& Member(const json& object, const Pointer& where, const char* key) const {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            Fail(where / key, "expected a value, found none");
        }
        return *it;
    }

    template <typename T>
    T Integer(const json& object, const Pointer& where, const char* key) const {
        const json& value = Member(object, where, key);
        if (!value.is_number_integer()) Fail(where / key, "expected an integer");
        if (value.is_number_unsigned()) {
            if (value.get<std::uint64_t>() >
                static_cast<std::uint64_t>(std::numeric_limits<T>::max())) {
                Fail(where / key, "expected an integer in range");
            }
            return static_cast<T>(value.get<std::uint64_t>());
        }
        const auto v = value.get<std::int64_t>();
        if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
            Fail(where / key, "expected an integer in range");
        }
        return static_cast<T>(v);
    }

    float Number(const json& object, const Pointer& where, const char* key) const {
        const json& value = Member(object, where, key);
        if (!value.is_number()) Fail(where / key, "expected a number");
        return value.get<float>();
    }

    std::string Text(const json& object, const Pointer& where, const char* key) const {
        const json& value = Member(object, where, key);
        if (!value.is_string()) Fail(where / key, "expected a string");
        return value.get<std::string>();
    }

    const json& Object(const json& object, const Pointer& where, const char* key) const {
        const json& value = Member(object, where, key);
        if (!value.is_object()) Fail(where / key, "expected an object");
        return value;
    }

    Position2 Position(const json& object, const Pointer& where, const char* key) const {
        const json& value = Object(object, where, key);
        return {Number(value, where / key, "X"), Number(value, where / key, "Y")};
    }

  private:
    std::string_view _fileName;
};

// Floats as the shortest decimal that reads back to the same float, not the
// long expansion of the float's double value.
double Float(float value) {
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
    const Checker check(fileName);
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw MapDataError(fmt::format("{}: not JSON: {}", fileName, e.what()));
    }
    if (!root.is_array()) check.Fail(Pointer(), "expected an array of area records");

    std::vector<AreaFileData> areas;
    areas.reserve(root.size());
    std::set<std::string, std::less<>> names;
    for (std::size_t i = 0; i < root.size(); ++i) {
        const Pointer at = Pointer() / i;
        const json& record = root[i];
        if (!record.is_object()) check.Fail(at, "expected an area record");
        AreaFileData area;
        area.Id = check.Integer<std::int32_t>(record, at, "Id");
        area.Name = check.Text(record, at, "Name");
        area.Country = check.Text(record, at, "Country");
        area.PerCapitaGDP = check.Number(record, at, "PerCapitaGDP");
        area.Position = check.Position(record, at, "Position");
        const auto type = check.Integer<std::int32_t>(record, at, "AreaType");
        if (type != 0 && type != 1)
            check.Fail(at / "AreaType", "expected 0 (Province) or 1 (Country)");
        area.AreaType = static_cast<damage::PlayerAreaType>(type);
        const json& rect = check.Object(record, at, "AreaRect");
        area.AreaRect.Position = check.Position(rect, at / "AreaRect", "Position");
        area.AreaRect.Size = check.Position(rect, at / "AreaRect", "Size");
        const json& cities = check.Member(record, at, "Cities");
        if (!cities.is_array()) check.Fail(at / "Cities", "expected an array of city records");
        if (!names.insert(area.Name).second) {
            check.Fail(at / "Name", fmt::format("area name \"{}\" is used twice", area.Name));
        }
        std::set<std::int32_t> ids;
        area.Cities.reserve(cities.size());
        for (std::size_t k = 0; k < cities.size(); ++k) {
            const Pointer cat = at / "Cities" / k;
            const json& c = cities[k];
            if (!c.is_object()) check.Fail(cat, "expected a city record");
            CityFileData city;
            city.Id = check.Integer<std::int32_t>(c, cat, "Id");
            city.Name = check.Text(c, cat, "Name");
            city.Population = check.Integer<std::int64_t>(c, cat, "Population");
            city.Position = check.Position(c, cat, "Position");
            city.Height = check.Number(c, cat, "Height");
            city.TotalFloodHealth = check.Integer<std::int64_t>(c, cat, "TotalFloodHealth");
            city.TotalStructureHealth = check.Integer<std::int64_t>(c, cat, "TotalStructureHealth");
            if (!ids.insert(city.Id).second) {
                check.Fail(cat / "Id",
                           fmt::format("city id {} is used twice in the area", city.Id));
            }
            area.Cities.push_back(std::move(city));
        }
        areas.push_back(std::move(area));
    }
    return areas;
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
