// Turns the pinned geography inputs into the world-map kit's own files for
// both worlds: the realistic one and the one with a raised sea.
//
//   galewright-mapkit-convert --provinces build.json --countries naturalearth_lowres
//       --cities cities500.txt --admin1 admin1.json --relief etopo5.cdf --out assets/Maps
#include <fmt/format.h>
#include <geos_c.h>
#include <netcdf.h>
#include <png.h>
#include <shapefil.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "Geos.h"
#include "Relief.h"
#include "SeaContour.h"
#include "Triangulate.h"
#include "damage/MapManager.h"
#include "platform/AtomicFile.h"
#include "platform/worldmap/MapKitFormat.h"
#include "platform/worldmap/ReliefCode.h"
#include "platform/worldmap/WorldMapKit.h"

namespace fs = std::filesystem;
using galewright::platform::CountryAttributes;
using galewright::platform::MapCity;
using galewright::platform::MapKitFormat;
using galewright::platform::MapPoint;
using galewright::platform::MapRegion;
using galewright::platform::ReliefCode;
using galewright::platform::WorldMapKit;
using namespace galewright::tools;

namespace {

// Simplification tolerances in degrees: provinces keep the detail of the
// closest zoom, countries (drawn filled) need less.
constexpr double kProvinceTolerance = 0.03;
constexpr double kCountryTolerance = 0.05;
// The finest tolerances a small island is simplified by: about a pixel at the
// closest zoom for provinces, and at the zoom where countries are drawn.
constexpr double kProvinceFinest = 0.0015;
constexpr double kCountryFinest = 0.01;
// Provinces thinner than this (the districts of a small island, a few
// kilometres across) keep their outlines whole, so their borders meet.
constexpr double kProvinceKeptWhole = 0.05;
// Cities: every city of this size, and in the storm's home basin (the Gulf of
// Mexico, the Caribbean, Central America and the south-east of the United
// States) every town of the smaller size.
constexpr std::int64_t kWorldCityPopulation = 50000;
constexpr std::int64_t kBasinCityPopulation = 5000;
// Degrees, compared strictly in main: a city at exactly 100 west or 5 north counts as outside the
// basin.
constexpr double kBasinWest = -100.0, kBasinEast = -58.0, kBasinSouth = 5.0, kBasinNorth = 36.0;
// Radius in degrees of the land kept around a city that simplification put at sea.
constexpr double kCityLandRadius = 0.02;
// Sea level of the warmed world, in metres above today's.
constexpr double kSeaRise = 40.0;
// Earth textures.
constexpr int kTextureWidth = 2048;
// Half the width, so that a texel spans the same angle both ways: 360 / 2048 = 180 / 1024, about
// 0.176 degrees.
constexpr int kTextureHeight = 1024;
// How much of the highest node around a texel its relief keeps at least.
constexpr double kIslandLift = 0.6;
// Height scale: metres to 0..1 on a log scale, so that the low coast, where
// floods happen, gets most of the range.
constexpr double kMaxHeight = 6000.0;

// Serves as both the notice and the error handler. It only prints, so a failed GEOS call must
// still be noticed by its return value. Text beyond 1023 characters is cut off.
void GeosMessage(const char* format, ...) {
    char buffer[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    std::cerr << "GEOS: " << buffer << '\n';
}

// Turns a netCDF status into an exception that carries the step or variable name, so that
// LoadRelief can be written as a plain sequence of calls.
void Check(int status, const char* what) {
    if (status != NC_NOERR)
        throw std::runtime_error(fmt::format("{}: {}", what, nc_strerror(status)));
}

// Reads the two axes first, because their lengths give the size of the grid. Only the first two
// nodes of an axis set its origin and step, so the axes must be evenly spaced and have at least
// two nodes each. The sign of dlat follows the order of the file's rows.
Relief LoadRelief(const fs::path& file) {
    int nc = 0;
    Check(nc_open(file.c_str(), NC_NOWRITE, &nc), "opening the relief file");
    Relief relief;
    // The axis variable must have exactly one dimension: its dimension ids are written into a
    // single int.
    const auto axis = [&](const char* name, std::vector<double>& values) {
        int var = 0, dim = 0;
        std::size_t length = 0;
        Check(nc_inq_varid(nc, name, &var), name);
        Check(nc_inq_vardimid(nc, var, &dim), name);
        Check(nc_inq_dimlen(nc, dim, &length), name);
        values.resize(length);
        Check(nc_get_var_double(nc, var, values.data()), name);
    };
    std::vector<double> xs, ys;
    axis("ETOPO05_X", xs);
    axis("ETOPO05_Y", ys);
    relief.width = static_cast<int>(xs.size());
    relief.height = static_cast<int>(ys.size());
    relief.lon0 = xs[0];
    relief.dlon = xs[1] - xs[0];
    relief.lat0 = ys[0];
    relief.dlat = ys[1] - ys[0];
    int var = 0;
    Check(nc_inq_varid(nc, "ROSE", &var), "ROSE");
    // Sized before the read, since netCDF writes the whole variable into the buffer without
    // knowing its length. The grid must therefore hold exactly width times height values.
    relief.values.resize(xs.size() * ys.size());
    Check(nc_get_var_float(nc, var, relief.values.data()), "ROSE");
    nc_close(nc);
    return relief;
}

// A province through the whole conversion. The exact outline serves unions and the search for a
// city's place; the simple one is widened around cities, drawn and later cut by the sea. Both are
// in degrees, while center is in map units. Countries and cities refer to provinces by index, so
// the vector must keep its order once loaded.
struct Province {
    std::int32_t id = 0;
    std::string name;
    std::string country;
    std::string countryCode;  // adm0_a3
    std::string iso2;
    std::string admin1Code;  // GeoNames "CC.XX"
    MapPoint center;
    Geometry exact;
    Geometry simple;
};

// Rings come back open: a square listed as five points, the last repeating the first, gives four.
// What is left with fewer than three points has no area and is dropped.
std::vector<DegreeRing> RingsOf(const nlohmann::json& polygon) {
    std::vector<DegreeRing> rings;
    for (const auto& ring : polygon) {
        DegreeRing r;
        for (const auto& p : ring) r.emplace_back(p[0].get<double>(), p[1].get<double>());
        if (r.size() > 1 && r.front() == r.back()) r.pop_back();
        if (r.size() >= 3) rings.push_back(std::move(r));
    }
    return rings;
}

// A Polygon's coordinates are one list of rings; another type is read as a list of such lists. The
// validity call also has a result for its own failure, so anything but 1 leads to the repair.
// Without it, a self-crossing border could make the later union or difference fail.
Geometry GeometryOf(const nlohmann::json& geometry) {
    std::vector<Geometry> polygons;
    const auto& coordinates = geometry.at("coordinates");
    if (geometry.at("type") == "Polygon") {
        auto rings = RingsOf(coordinates);
        if (!rings.empty()) polygons.push_back(MakePolygon(rings));
    } else {
        for (const auto& polygon : coordinates) {
            auto rings = RingsOf(polygon);
            if (!rings.empty()) polygons.push_back(MakePolygon(rings));
        }
    }
    Geometry g = MakeMultiPolygon(std::move(polygons));
    if (GEOSisValid(g.get()) != 1) g = Take(GEOSMakeValid(g.get()), "make valid");
    return g;
}

// A missing key, a null and a value that is not a string give an empty string, so callers need
// only one test.
std::string Text(const nlohmann::json& properties, const char* key) {
    const auto it = properties.find(key);
    if (it == properties.end() || !it->is_string()) return {};
    return it->get<std::string>();
}

// Tabs and line ends would break the kit's line format.
std::string Clean(std::string s) {
    for (char& c : s)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return s;
}

// Works in two stages: provinces are read first, and names are made distinct afterwards, since a
// clash can be seen only when the whole list is known.
std::vector<Province> LoadProvinces(const fs::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error("cannot open " + file.string());
    const auto json = nlohmann::json::parse(in);
    std::vector<Province> provinces;
    for (const auto& feature : json.at("features")) {
        const auto& p = feature.at("properties");
        Province province;
        province.name = Clean(Text(p, "name"));
        if (province.name.empty()) continue;  // the nameless remainders of a few countries
        province.country = Clean(Text(p, "admin"));
        province.countryCode = Text(p, "adm0_a3");
        province.iso2 = Text(p, "iso_a2");
        province.admin1Code = Text(p, "gn_a1_code");
        // Read as 64 bits and narrowed to the kit's 32-bit id, so the input's ids must fit into
        // that range.
        province.id = static_cast<std::int32_t>(p.at("ne_id").get<std::int64_t>());
        province.center =
            DegreesToMap(p.at("longitude").get<double>(), p.at("latitude").get<double>());
        province.exact = GeometryOf(feature.at("geometry"));
        provinces.push_back(std::move(province));
    }
    // Area names must never merge two places: a province that is an area of
    // its own, and whose name another such province or another country also
    // has, is named with its country ("Georgia (United States of America)").
    const auto& split = galewright::damage::MapManager::kCountriesToUseProvinces;
    const auto isArea = [&](const Province& p) {
        return std::find(split.begin(), split.end(), p.country) != split.end();
    };
    // Counting is finished before the first rename, because the next loop changes the names that
    // serve as keys. Only provinces that are areas are counted, but the country names of all
    // loaded provinces are collected.
    std::map<std::string, int> uses;
    std::set<std::string> countryNames;
    for (const auto& p : provinces) {
        if (isArea(p)) ++uses[p.name];
        countryNames.insert(p.country);
    }
    for (auto& p : provinces) {
        // Two area provinces called "Amazonas" in different countries have a count of 2, and both
        // get their country added. A province named like its own country keeps its name as long as
        // no other area province uses it.
        if (isArea(p) &&
            (uses[p.name] > 1 || (countryNames.count(p.name) != 0 && p.name != p.country))) {
            p.name = fmt::format("{} ({})", p.name, p.country);
        }
    }
    return provinces;
}

struct CountryInfo {
    std::string name;
    std::string iso3;
    double population = 0;
    double gdpMillions = 0;
};

// Takes the path without its extension and reads only the attribute table beside the shapes; the
// outlines of countries come from the provinces instead.
std::vector<CountryInfo> LoadCountryInfo(const fs::path& base) {
    DBFHandle dbf = DBFOpen((base.string() + ".dbf").c_str(), "rb");
    if (dbf == nullptr) throw std::runtime_error("cannot open " + base.string() + ".dbf");
    const int name = DBFGetFieldIndex(dbf, "name");
    const int iso = DBFGetFieldIndex(dbf, "iso_a3");
    const int pop = DBFGetFieldIndex(dbf, "pop_est");
    const int gdp = DBFGetFieldIndex(dbf, "gdp_md_est");
    std::vector<CountryInfo> out;
    out.reserve(static_cast<std::size_t>(DBFGetRecordCount(dbf)));
    for (int i = 0; i < DBFGetRecordCount(dbf); ++i) {
        // The strings are copied one by one as the record is built, which matters because shapelib
        // returns a pointer into a buffer that it reuses at the next read.
        out.push_back({DBFReadStringAttribute(dbf, i, name), DBFReadStringAttribute(dbf, i, iso),
                       DBFReadDoubleAttribute(dbf, i, pop), DBFReadDoubleAttribute(dbf, i, gdp)});
    }
    DBFClose(dbf);
    return out;
}

// Keeps what the kit does not store beside the part that it does: the position in degrees for GEOS
// tests, the height in metres above today's sea for the data texture, and the index of the
// province whose border may need widening.
struct City {
    MapCity kit;
    double lon = 0, lat = 0;
    double elevation = 0;
    std::size_t provinceIndex = 0;
};

// Empty fields are kept, because the caller addresses columns by number: "a", two tabs and "b"
// give three fields, the middle one empty. An empty line gives one empty field.
std::vector<std::string> SplitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const auto end = line.find('\t', start);
        fields.push_back(
            line.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return fields;
        start = end + 1;
    }
}

// The land of a set of polygons on the texture grid (row 0 south): a pixel is
// land when its centre lies inside a polygon by the even-odd rule.
std::vector<std::uint8_t> Rasterize(const std::vector<MapRegion>& regions) {
    std::vector<std::uint8_t> land(static_cast<std::size_t>(kTextureWidth) * kTextureHeight, 0);
    std::vector<std::vector<float>> rows(kTextureHeight);
    for (const auto& region : regions) {
        // Crossings are gathered for one region at a time. If neighbours shared a row's list,
        // their common border would be in it twice and upset the pairing below. Clearing also
        // keeps the memory for the next region.
        for (auto& r : rows) r.clear();
        for (const auto& ring : region.rings) {
            // The first point is joined to the last one, so rings are expected open, without a
            // repeated end point.
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const MapPoint a = ring[i == 0 ? ring.size() - 1 : i - 1];
                const MapPoint b = ring[i];
                // Map y runs from -0.5 in the south to 0.5 in the north, so y = 0 falls in row
                // 512. These bounds only narrow the rows to look at; the test on the row's centre
                // decides.
                const int y0 = std::max(
                    0, static_cast<int>(std::floor((std::min(a.y, b.y) + 0.5f) * kTextureHeight)));
                const int y1 = std::min(
                    kTextureHeight - 1,
                    static_cast<int>(std::floor((std::max(a.y, b.y) + 0.5f) * kTextureHeight)));
                for (int y = y0; y <= y1; ++y) {
                    const float cy = (static_cast<float>(y) + 0.5f) / kTextureHeight - 0.5f;
                    // One end must lie above the centre line and the other on or below it. A
                    // corner exactly on the line is thus not counted twice, and a level edge is
                    // skipped, which also keeps the division from dividing by zero.
                    if ((a.y > cy) != (b.y > cy))
                        rows[static_cast<std::size_t>(y)].push_back(a.x + (b.x - a.x) * (cy - a.y) /
                                                                              (b.y - a.y));
                }
            }
        }
        for (int y = 0; y < kTextureHeight; ++y) {
            auto& xs = rows[static_cast<std::size_t>(y)];
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit, so the gap between the second and the
            // third, a hole or a bay, stays water.
            for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
                // Only pixels whose centre lies between the crossings are filled. Crossings at
                // 10.2 and 12.7 pixels give ceil(9.7) = 10 to floor(12.2) = 12, whose centres are
                // 10.5 and 12.5. A span that meets no centre gives x0 above x1 and paints nothing.
                const int x0 =
                    std::max(0, static_cast<int>(std::ceil((xs[k] + 0.5f) * kTextureWidth - 0.5f)));
                const int x1 = std::min(
                    kTextureWidth - 1,
                    static_cast<int>(std::floor((xs[k + 1] + 0.5f) * kTextureWidth - 0.5f)));
                for (int x = x0; x <= x1; ++x)
                    land[static_cast<std::size_t>(y) * kTextureWidth +
                         static_cast<std::size_t>(x)] = 1;
            }
        }
    }
    return land;
}

// Longitude of the column's centre, not its edge: column 0 is at about -179.91 and column 2047 at
// about 179.91.
double PixelLongitude(int x) {
    return (x + 0.5) / kTextureWidth * 360.0 - 180.0;
}
// Row 0 is the southernmost, at about -89.91 degrees, matching the row order of Rasterize.
double PixelLatitude(int y) {
    return (y + 0.5) / kTextureHeight * 180.0 - 90.0;
}

// Examples: 10 m gives log(11) / log(6001) = 0.276, byte 70; 100 m gives byte 135; 6000 m and more
// give 255. Sea level and anything below it both give 0.
std::uint8_t HeightByte(double metres) {
    const double h = std::log1p(std::max(0.0, metres)) / std::log1p(kMaxHeight);
    return static_cast<std::uint8_t>(std::lround(std::clamp(h, 0.0, 1.0) * 255.0));
}

// The channel count must match the format, since it sets the row length: 2 for grey with alpha, 1
// for grey. The buffer must hold width times height times channels bytes.
void WritePng(const fs::path& file, int format, const std::vector<std::uint8_t>& pixels,
              int channels) {
    png_image image;
    // libpng's simplified interface expects its private pointer to be null and unset fields to be
    // zero before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kTextureWidth;
    image.height = kTextureHeight;
    image.format = static_cast<png_uint_32>(format);
    // Row 0 of the buffer is the south: written bottom-up, so the picture has north at the top.
    const png_int_32 stride = -kTextureWidth * channels;
    if (png_image_write_to_file(&image, file.c_str(), 0, pixels.data(), stride, nullptr) == 0) {
        throw std::runtime_error(fmt::format("{}: {}", file.string(), image.message));
    }
}

// A world as the kit stores it.
struct World {
    // Order matters here: a city's countryIndex is a zero-based position in this list, not a
    // region's id.
    std::vector<MapRegion> countries;
    std::vector<MapRegion> provinces;
    std::vector<MapCity> cities;
    std::vector<std::pair<std::string, CountryAttributes>> attributes;
};

void WriteText(const fs::path& file, const std::string& text) {
    if (auto written = galewright::platform::WriteFileAtomically(file, text); !written)
        throw std::runtime_error(written.Error());
}

// Writes the four text files and the two textures of one world. The cities come a second time as
// City because the kit's own form has no elevation, so both lists must describe the same cities.
// Heights are taken relative to the sea by subtracting seaRise.
void WriteWorld(const fs::path& folder, const World& world, const Relief& relief,
                const std::vector<City>& cities, double seaRise) {
    fs::create_directories(folder);
    const auto name = [&](std::string_view file) {
        return folder / (std::string(file) + std::string(WorldMapKit::kTextExtension));
    };
    WriteText(name(WorldMapKit::kCountriesFile), MapKitFormat::WriteRegions(world.countries));
    WriteText(name(WorldMapKit::kProvincesFile), MapKitFormat::WriteRegions(world.provinces));
    WriteText(name(WorldMapKit::kCitiesFile), MapKitFormat::WriteCities(world.cities));
    WriteText(name(WorldMapKit::kAttributesFile), MapKitFormat::WriteAttributes(world.attributes));

    // Data texture: alpha 255 on land and 0 on water, height in grey (read as red).
    const auto land = Rasterize(world.provinces);
    // Two bytes a pixel, grey then alpha. Starting from zero leaves water pixels as they are, and
    // only land is filled in below.
    std::vector<std::uint8_t> data(land.size() * 2, 0);
    // The relief picture: every pixel's height between the grid's nodes, so
    // that the map drawn from it close up has no steps of the grid.
    std::vector<std::uint8_t> picture(land.size(), 0);
    for (int y = 0; y < kTextureHeight; ++y) {
        for (int x = 0; x < kTextureWidth; ++x) {
            const std::size_t i =
                static_cast<std::size_t>(y) * kTextureWidth + static_cast<std::size_t>(x);
            const double e =
                static_cast<double>(relief.Elevation(PixelLongitude(x), PixelLatitude(y))) -
                seaRise;
            // The outlines decide what is land, not the relief: a land pixel whose node lies below
            // the sea keeps alpha 255 and gets height 0.
            if (land[i] != 0) {
                data[2 * i] = HeightByte(e);
                data[2 * i + 1] = 255;
            }
            // An island narrower than a texel shows only in its highest
            // node, which lifts the texels round it, so it keeps its hills.
            const double smooth = relief.Bilinear(PixelLongitude(x), PixelLatitude(y)) - seaRise;
            const double peak =
                static_cast<double>(relief.Max3x3(PixelLongitude(x), PixelLatitude(y))) - seaRise;
            // With a smooth height of 5 m and a peak of 100 m the pixel gets 0.6 * 100 = 60 m; a
            // smooth 80 m stays 80. Where no node around rises above the sea, the smooth depth is
            // used unchanged.
            picture[i] =
                ReliefCode::Encode(peak > 0 ? std::max(smooth, kIslandLift * peak) : smooth);
        }
    }
    // Every city's own height on its pixel, the largest city winning a shared
    // pixel; a real city is never at exactly 0, which would mean it cannot flood.
    std::vector<const City*> byPopulation;
    byPopulation.reserve(cities.size());
    for (const auto& c : cities) byPopulation.push_back(&c);
    // Ascending order makes the largest city the last to write its pixel: with 8,000 and 900,000
    // people on the same one, the second height remains. Between equal populations, the later one
    // in the input wins.
    std::stable_sort(byPopulation.begin(), byPopulation.end(), [](const City* a, const City* b) {
        return a->kit.population < b->kit.population;
    });
    for (const City* c : byPopulation) {
        // A position on the east edge, 0.5, would give column 2048, so it is clamped to 2047; the
        // row is treated likewise.
        const int x = std::clamp(static_cast<int>((c->kit.position.x + 0.5f) * kTextureWidth), 0,
                                 kTextureWidth - 1);
        const int y = std::clamp(static_cast<int>((c->kit.position.y + 0.5f) * kTextureHeight), 0,
                                 kTextureHeight - 1);
        const std::size_t i =
            static_cast<std::size_t>(y) * kTextureWidth + static_cast<std::size_t>(x);
        // Only the grey byte is set; alpha stays as the outlines gave it. A city at or below the
        // sea gets 1 instead of 0. At 41 m with the sea raised by 40, the remaining 1 m gives byte
        // 20.
        data[2 * i] = std::max<std::uint8_t>(1, HeightByte(c->elevation - seaRise));
    }
    WritePng(folder / (std::string(WorldMapKit::kDataTexture) + ".png"), PNG_FORMAT_GA, data, 2);
    WritePng(folder / (std::string(WorldMapKit::kScenicTexture) + ".png"), PNG_FORMAT_GRAY, picture,
             1);
}

// Reads key and value in pairs, in free order; a repeated key takes its last value and an unknown
// one is ignored. A last key without a value is not read, so a required one is then reported as
// missing.
std::map<std::string, std::string> Arguments(int argc, char** argv) {
    std::map<std::string, std::string> args;
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    for (const char* key :
         {"--provinces", "--countries", "--cities", "--admin1", "--relief", "--out"}) {
        if (args.count(key) == 0) throw std::runtime_error(std::string("missing ") + key);
    }
    return args;
}

}  // namespace

// Builds today's world in full and writes it, then derives the warmed one from its simplified
// outlines, attributes and cities. Geometry stays in degrees until FillRegion. An exception ends
// the run with code 1, and files written before it remain.
int main(int argc, char** argv) try {
    // Must come before the first GEOS call, which already happens while the provinces are loaded.
    initGEOS(GeosMessage, GeosMessage);
    const auto args = Arguments(argc, argv);
    const fs::path out = args.at("--out");

    const Relief relief = LoadRelief(args.at("--relief"));
    std::vector<Province> provinces = LoadProvinces(args.at("--provinces"));
    std::cout << "provinces: " << provinces.size() << '\n';
    const auto infos = LoadCountryInfo(args.at("--countries"));

    // Countries: the union of their provinces, in name order.
    std::map<std::string, std::vector<std::size_t>> byCountry;
    // The map's sorted keys fix the country order, which then serves as index into countryNames,
    // countryExact, countrySimple and real.countries. These must stay parallel.
    for (std::size_t i = 0; i < provinces.size(); ++i) byCountry[provinces[i].country].push_back(i);
    std::vector<std::string> countryNames;
    countryNames.reserve(byCountry.size());
    for (const auto& [name, members] : byCountry) countryNames.push_back(name);
    std::map<std::string, int> countryIndex;
    for (std::size_t i = 0; i < countryNames.size(); ++i)
        countryIndex[countryNames[i]] = static_cast<int>(i);

    std::vector<Geometry> countryExact;
    std::vector<Geometry> countrySimple;
    World real;
    for (std::size_t c = 0; c < countryNames.size(); ++c) {
        const auto& members = byCountry[countryNames[c]];
        std::vector<GEOSGeometry*> parts;
        // The collection takes ownership of its parts, so it gets clones; the provinces' own exact
        // outlines are needed again when cities are placed.
        for (const auto i : members) parts.push_back(GEOSGeom_clone(provinces[i].exact.get()));
        Geometry collection = Take(GEOSGeom_createCollection(GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                             static_cast<unsigned>(parts.size())),
                                   "collection");
        Geometry united = Take(GEOSUnaryUnion(collection.get()), "union");
        MapRegion region;
        // Ids start at 1 while countryIndex starts at 0: the first country has id 1 and index 0.
        region.id = static_cast<std::int32_t>(c + 1);
        region.name = countryNames[c];
        region.country = countryNames[c];
        // The centre of the largest part, so that far islands do not pull it to sea.
        const GEOSGeometry* largest = united.get();
        // Starting below zero means that even a part without area is accepted. A single polygon
        // counts as one part. The pointers are borrowed from the union and must not be freed or
        // outlive it.
        double best = -1;
        for (int k = 0; k < GEOSGetNumGeometries(united.get()); ++k) {
            double area = 0;
            GEOSArea(GEOSGetGeometryN(united.get(), k), &area);
            if (area > best) {
                best = area;
                largest = GEOSGetGeometryN(united.get(), k);
            }
        }
        // A point on the surface lies within the part, whereas the centroid of a crescent-shaped
        // country could fall outside it.
        Geometry point = Take(GEOSPointOnSurface(largest), "centre");
        double x = 0, y = 0;
        GEOSGeomGetX(point.get(), &x);
        GEOSGeomGetY(point.get(), &y);
        region.center = DegreesToMap(x, y);
        countrySimple.push_back(
            SimplifyKeepingIslands(united.get(), kCountryTolerance, kCountryFinest, 0.0));
        real.countries.push_back(std::move(region));
        // Moved only now, since the centre and the simplified outline above are computed from it.
        countryExact.push_back(std::move(united));

        // The code of the country's first province stands for the whole country. A row with that
        // code is preferred, and the name is tried only if there is none.
        const std::string& code = provinces[members.front()].countryCode;
        const CountryInfo* info = nullptr;
        for (const auto& candidate : infos) {
            if (candidate.iso3 == code) info = &candidate;
        }
        for (const auto& candidate : infos) {
            if (info == nullptr && candidate.name == countryNames[c]) info = &candidate;
        }
        CountryAttributes attributes;
        attributes["iso_a3"] = code;
        // Both figures must be positive, or only the code is stored. The "gdp" attribute is per
        // head: 2,000,000 millions over 50,000,000 people give 40000.
        if (info != nullptr && info->population > 0 && info->gdpMillions > 0) {
            attributes["gdp"] =
                fmt::format("{}", std::llround(info->gdpMillions * 1e6 / info->population));
            attributes["pop_est"] = fmt::format("{}", std::llround(info->population));
            attributes["gdp_md_est"] = fmt::format("{}", std::llround(info->gdpMillions));
        }
        real.attributes.emplace_back(countryNames[c], std::move(attributes));
    }
    std::cout << "countries: " << real.countries.size() << '\n';

    // The regions get their names and centres here but no outlines yet, because the simplified
    // borders may still be widened around cities. They are added in the order of provinces, so
    // that both lists share an index.
    for (auto& p : provinces) {
        p.simple = SimplifyKeepingIslands(p.exact.get(), kProvinceTolerance, kProvinceFinest,
                                          kProvinceKeptWhole);
        MapRegion region;
        region.id = p.id;
        region.name = p.name;
        region.country = p.country;
        region.center = p.center;
        real.provinces.push_back(std::move(region));
    }

    // Admin-1 names of the cities' table, for provinces whose codes differ.
    std::unordered_map<std::string, std::string> admin1Names;
    {
        std::ifstream in(args.at("--admin1"));
        for (const auto& entry : nlohmann::json::parse(in))
            admin1Names[entry.at("code")] = entry.at("name");
    }
    std::unordered_map<std::string, std::string> countryOfIso2;
    // The first province with a code decides its country; later ones do not overwrite it.
    for (const auto& p : provinces)
        if (p.iso2.size() == 2) countryOfIso2.emplace(p.iso2, p.country);

    std::vector<City> cities;
    std::size_t unplaced = 0;
    {
        std::ifstream in(args.at("--cities"));
        std::string line;
        while (std::getline(in, line)) {
            const auto f = SplitTabs(line);
            // Columns follow the GeoNames table: 4 and 5 are latitude and longitude, 6 and 7
            // feature class and code, 8 the country, 10 the admin-1 code, 14 the population, 15
            // and 16 two heights. Class P is populated places.
            if (f.size() < 19 || f[6] != "P") continue;
            // Skips sections of towns, which would stand beside the city they belong to, and
            // places that are historical, abandoned or destroyed.
            if (f[7] == "PPLX" || f[7] == "PPLH" || f[7] == "PPLQ" || f[7] == "PPLW" ||
                f[7] == "PPLCH")
                continue;
            const double lat = std::stod(f[4]);
            const double lon = std::stod(f[5]);
            const std::int64_t population = f[14].empty() ? 0 : std::stoll(f[14]);
            const bool basin =
                lon > kBasinWest && lon < kBasinEast && lat > kBasinSouth && lat < kBasinNorth;
            // A town of 12,000 at 80 west, 25 north passes the basin's limit of 5,000; one of the
            // same size at 10 east, 50 north fails the limit of 50,000.
            if (population < (basin ? kBasinCityPopulation : kWorldCityPopulation)) continue;

            const auto point = Take(GEOSGeom_createPointFromXY(lon, lat), "point");
            std::string country;
            if (const auto it = countryOfIso2.find(f[8]); it != countryOfIso2.end())
                country = it->second;
            // Without a known code the point is tested against the exact outlines, as a simplified
            // coast might leave it out. The search ends at the first country that contains it.
            if (country.empty()) {
                for (std::size_t c = 0; c < countryNames.size() && country.empty(); ++c)
                    if (GEOSContains(countryExact[c].get(), point.get()) == 1)
                        country = countryNames[c];
            }
            if (country.empty()) {
                ++unplaced;
                continue;
            }
            // Province: by GeoNames code, by admin-1 name, by position, else the nearest.
            const std::string code = f[8] + "." + f[10];
            const std::string admin1 =
                admin1Names.count(code) != 0 ? admin1Names[code] : std::string();
            const Province* province = nullptr;
            const auto& members = byCountry[country];
            // Each of these three loops acts only while no province is found, so an earlier kind
            // of match is never replaced by a later one. Only provinces of the city's country are
            // considered.
            for (const auto i : members)
                if (province == nullptr && provinces[i].admin1Code == code)
                    province = &provinces[i];
            for (const auto i : members)
                if (province == nullptr && !admin1.empty() && provinces[i].name == admin1)
                    province = &provinces[i];
            for (const auto i : members)
                if (province == nullptr && GEOSContains(provinces[i].exact.get(), point.get()) == 1)
                    province = &provinces[i];
            double nearest = 1e9;
            for (const auto i : members) {
                // Tells a province found above from one found by this loop. In the first case
                // nearest is still 1e9 and the loop ends at once; after a hit here it is below 1,
                // so the search goes on for a closer one. A province a degree or more away is not
                // accepted.
                if (province != nullptr && nearest >= 1e9) break;
                double d = 0;
                GEOSDistance(provinces[i].simple.get(), point.get(), &d);
                if (d < nearest && d < 1.0) {
                    nearest = d;
                    province = &provinces[i];
                }
            }
            if (province == nullptr) {
                ++unplaced;
                continue;
            }
            City city;
            city.kit.id = std::stoi(f[0]);
            city.kit.name = Clean(f[1]);
            // Limited before the cast, so that a larger number cannot wrap round to a negative
            // population.
            city.kit.population =
                static_cast<std::int32_t>(std::min<std::int64_t>(population, INT32_MAX));
            city.kit.countryIndex = countryIndex[country];
            city.kit.province = province->name;
            // The pointer points into the vector, so the difference is the index. This holds
            // because provinces no longer grows.
            city.provinceIndex = static_cast<std::size_t>(province - provinces.data());
            city.kit.position = DegreesToMap(lon, lat);
            city.lon = lon;
            city.lat = lat;
            // The table's own height comes first, then its second height column, where values of
            // -9000 or less count as absent. The last resort is the highest relief node around the
            // point, as the nearest one may lie in the sea.
            if (!f[15].empty()) {
                city.elevation = std::stod(f[15]);
            } else if (!f[16].empty() && std::stod(f[16]) > -9000) {
                city.elevation = std::stod(f[16]);
            } else {
                city.elevation = static_cast<double>(relief.Max3x3(lon, lat));
            }
            cities.push_back(std::move(city));
        }
    }
    // A simplified coast can leave a harbour city at sea; its province and
    // country take in a small disc around it, so the city stays on its land.
    std::size_t patched = 0;
    // Does nothing if the point is already inside. Otherwise the outline is replaced by its union
    // with a disc of 0.02 degrees, about 2 km from north to south, so later cities are tested
    // against the widened land.
    const auto keepOnLand = [&](Geometry& simple, const City& c) {
        const auto point = Take(GEOSGeom_createPointFromXY(c.lon, c.lat), "point");
        if (GEOSContains(simple.get(), point.get()) == 1) return;
        const auto disc = Take(GEOSBuffer(point.get(), kCityLandRadius, 4), "buffer");
        simple = Take(GEOSUnion(simple.get(), disc.get()), "union");
        ++patched;
    };
    // Has to run before FillRegion below, which turns these outlines into the stored regions.
    // Province and country are tested separately, since they were simplified with different
    // tolerances.
    for (const auto& c : cities) {
        keepOnLand(provinces[c.provinceIndex].simple, c);
        keepOnLand(countrySimple[static_cast<std::size_t>(c.kit.countryIndex)], c);
    }
    std::cout << "borders widened around " << patched << " coastal cities\n";
    // Collects counts over both worlds and is printed only at the end.
    TriangulationReport triangulation;
    for (std::size_t c = 0; c < countryNames.size(); ++c) {
        FillRegion(real.countries[c], *countrySimple[c], true, triangulation);
    }
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        FillRegion(real.provinces[i], *provinces[i].simple, true, triangulation);
    }

    std::size_t basinCities = 0;
    for (const auto& c : cities) {
        real.cities.push_back(c.kit);
        if (c.lon > kBasinWest && c.lon < kBasinEast && c.lat > kBasinSouth && c.lat < kBasinNorth)
            ++basinCities;
    }
    std::cout << "cities: " << cities.size() << " (basin " << basinCities << ", not placed "
              << unplaced << ")\n";
    WriteWorld(out / "Realistic", real, relief, cities, 0.0);

    // The warmed world: the land that the raised sea covers, its coast on the
    // relief's contour at the new sea level, is cut out of every province and
    // country. Only cells at or next to today's land are looked at.
    const auto land = Rasterize(real.provinces);
    // Tells whether the pixel of a point or one of its eight neighbours is land. Columns wrap
    // round the date line: 190 degrees gives 2104, which becomes 56, the same column as -170. Rows
    // are clamped instead, as nothing lies beyond the poles.
    const auto nearLand = [&land](double lon, double lat) {
        const int px = static_cast<int>(std::floor((lon + 180.0) / 360.0 * kTextureWidth));
        const int py = static_cast<int>(std::floor((lat + 90.0) / 180.0 * kTextureHeight));
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = (px + dx + kTextureWidth) % kTextureWidth;
                const int y = std::clamp(py + dy, 0, kTextureHeight - 1);
                if (land[static_cast<std::size_t>(y) * kTextureWidth +
                         static_cast<std::size_t>(x)] != 0)
                    return true;
            }
        }
        return false;
    };
    // Uses the same rise that WriteWorld later subtracts from the heights, so the new coast and
    // the new height zero agree.
    const Geometry sea = GroundBelow(relief, kSeaRise, nearLand);
    World warm;
    warm.attributes = real.attributes;
    // Takes the sea out of one outline and simplifies what is left, because the contour adds new
    // detail along the coast.
    const auto cut = [&](const GEOSGeometry* g, double tolerance, double finest, double whole) {
        // Simplified and widened borders can touch themselves; repair first.
        Geometry valid;
        // The repaired geometry is held outside this block because g points into it until the
        // difference is done.
        if (GEOSisValid(g) != 1) {
            valid = Take(GEOSMakeValid(g), "make valid");
            g = valid.get();
        }
        Geometry dry = Take(GEOSDifference(g, sea.get()), "difference");
        return SimplifyKeepingIslands(dry.get(), tolerance, finest, whole);
    };
    // A country stays in the list even if the sea covers it entirely, as the cities' countryIndex
    // still counts by today's order. The copy carries over its id, name and centre.
    for (std::size_t c = 0; c < countryNames.size(); ++c) {
        MapRegion region = real.countries[c];
        FillRegion(region, *cut(countrySimple[c].get(), kCountryTolerance, kCountryFinest, 0.0),
                   true, triangulation);
        warm.countries.push_back(std::move(region));
    }
    for (std::size_t i = 0; i < provinces.size(); ++i) {
        MapRegion region = real.provinces[i];
        FillRegion(region,
                   *cut(provinces[i].simple.get(), kProvinceTolerance, kProvinceFinest,
                        kProvinceKeptWhole),
                   true, triangulation);
        warm.provinces.push_back(std::move(region));
    }
    // A city at exactly 40 m is dropped, one at 41 m stays. The same filtered list feeds the city
    // file and the heights in the data texture, so the two cannot disagree.
    std::vector<City> warmCities;
    for (const auto& c : cities)
        if (c.elevation > kSeaRise) warmCities.push_back(c);
    for (const auto& c : warmCities) warm.cities.push_back(c.kit);
    std::cout << "global warming cities: " << warmCities.size() << " ("
              << cities.size() - warmCities.size() << " under the sea)\n";
    WriteWorld(out / "GlobalWarming", warm, relief, warmCities, kSeaRise);
    std::cout << "polygons triangulated: " << triangulation.polygons << " ("
              << triangulation.clipped << " in strips), " << triangulation.mismatched
              << " not covered by their triangles\n";
    finishGEOS();
    return 0;
} catch (const std::exception& e) {
    // Failures that the helpers throw end up here, from a missing argument to a file that cannot
    // be written.
    std::cerr << "galewright-mapkit-convert: " << e.what() << '\n';
    return 1;
}
