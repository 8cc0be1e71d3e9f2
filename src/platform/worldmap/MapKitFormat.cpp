#include "platform/worldmap/MapKitFormat.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <future>
#include <iterator>
#include <limits>
#include <optional>

#include "platform/Concurrency.h"
#include "platform/worldmap/MapKitError.h"

namespace galewright::platform {

namespace {

constexpr std::string_view kRegionsHeader = "galewright-map-regions 1";
constexpr std::string_view kCitiesHeader = "galewright-map-cities 1";
constexpr std::string_view kAttributesHeader = "galewright-map-attributes 1";
// Half the map's width and height in stored coordinate steps.
constexpr auto kHalfMap = static_cast<std::int64_t>(MapKitFormat::kCoordinateScale / 2);

std::int64_t Quantize(float value) {
    return std::llround(static_cast<double>(value) * MapKitFormat::kCoordinateScale);
}

float Dequantize(std::int64_t value) {
    return static_cast<float>(static_cast<double>(value) / MapKitFormat::kCoordinateScale);
}

// Walks a text line by line and turns every problem into a MapKitError that
// names the file and the line.
class LineReader {
  public:
    LineReader(std::string_view text, std::string_view fileName)
        : _text(text), _fileName(fileName) {}

    std::string_view Next(std::string_view expected) {
        if (_pos >= _text.size())
            Fail(fmt::format("expected {}, found the end of the file", expected));
        const auto end = _text.find('\n', _pos);
        const auto stop = end == std::string_view::npos ? _text.size() : end;
        std::string_view line = _text.substr(_pos, stop - _pos);
        _pos = stop + 1;
        ++_line;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // One carriage return ends a line written on Windows; another one left
        // in a name or a value would not survive being written out again.
        if (line.find('\r') != std::string_view::npos)
            Fail(fmt::format("expected {}, found a carriage return inside the line", expected));
        return line;
    }

    [[noreturn]] void Fail(std::string_view what) const {
        throw MapKitError(fmt::format("{}: line {}: {}", _fileName, _line, what));
    }

    template <typename T>
    T Number(std::string_view field, std::string_view what) const {
        T value{};
        const auto* first = field.data();
        const auto* last = field.data() + field.size();
        const auto [ptr, ec] = std::from_chars(first, last, value);
        if (ec != std::errc() || ptr != last || field.empty()) {
            Fail(fmt::format("expected {} as a number, found \"{}\"", what, field));
        }
        return value;
    }

    // A number from min to max (both included).
    template <typename T>
    T Ranged(std::string_view field, std::string_view what, T min, T max) const {
        const T value = Number<T>(field, what);
        if (value < min || value > max) {
            Fail(fmt::format("expected {} from {} to {}, found {}", what, min, max, field));
        }
        return value;
    }

    // A whole coordinate on the map, in millionths: the map spans -0.5 to 0.5.
    std::int64_t Coordinate(std::string_view field, std::string_view what) const {
        return Ranged<std::int64_t>(field, what, -kHalfMap, kHalfMap);
    }

    void Header(std::string_view header) {
        if (Next(header) != header) Fail(fmt::format("expected the header \"{}\"", header));
    }

    // A record count. Every record takes at least one line, so a count above
    // the lines left is wrong, and bounding it keeps a damaged count line from
    // reserving memory the file could never fill.
    std::size_t Count(std::string_view what) {
        const std::string_view line = Next(what);
        const auto count = Number<std::int64_t>(line, what);
        if (count < 0 || !HasLinesLeft(static_cast<std::uint64_t>(count))) {
            Fail(fmt::format("expected {} from 0 to the {} lines that follow, found {}", what,
                             LinesLeft(), line));
        }
        return static_cast<std::size_t>(count);
    }

    // Where the next line starts in the text.
    [[nodiscard]] std::size_t Position() const { return _pos; }
    // True when every line has been read.
    [[nodiscard]] bool AtEnd() const { return _pos >= _text.size(); }

  private:
    // True when at least n lines follow. Stops counting at the nth: a region
    // file has many lines per record, and counting all of them would read
    // the whole file once more.
    [[nodiscard]] bool HasLinesLeft(std::uint64_t n) const {
        if (n == 0) return true;
        if (_pos >= _text.size()) return false;
        std::uint64_t breaks = 0;
        for (std::size_t at = _pos; at < _text.size(); ++at) {
            const auto* next =
                static_cast<const char*>(std::memchr(_text.data() + at, '\n', _text.size() - at));
            if (next == nullptr) break;
            if (++breaks >= n) return true;
            at = static_cast<std::size_t>(next - _text.data());
        }
        return breaks + (_text.back() == '\n' ? 0 : 1) >= n;
    }

    [[nodiscard]] std::size_t LinesLeft() const {
        if (_pos >= _text.size()) return 0;
        const std::string_view rest = _text.substr(_pos);
        const auto breaks = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '\n'));
        return breaks + (rest.back() == '\n' ? 0 : 1);
    }

    std::string_view _text;
    std::string_view _fileName;
    std::size_t _pos = 0;
    int _line = 0;
};

// The fields of a line into a vector that the caller keeps from line to
// line, so that a ring of thousands of numbers costs no allocation. A plain
// loop: the fields are a few characters each, too short for a call per field.
void SplitInto(std::string_view line, char separator, std::vector<std::string_view>& fields) {
    fields.clear();
    const char* start = line.data();
    const char* const end = line.data() + line.size();
    for (const char* c = start; c != end; ++c) {
        if (*c == separator) {
            fields.emplace_back(start, static_cast<std::size_t>(c - start));
            start = c + 1;
        }
    }
    fields.emplace_back(start, static_cast<std::size_t>(end - start));
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    SplitInto(line, separator, fields);
    return fields;
}

void ExpectFields(const LineReader& reader, const std::vector<std::string_view>& fields,
                  std::size_t count, std::string_view what) {
    if (fields.size() != count) {
        reader.Fail(fmt::format("expected {} with {} tab-separated fields, found {}", what, count,
                                fields.size()));
    }
}

// The rectangle round a set of rings, or an empty one at the centre when
// there are none.
struct Extent {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();

    void Add(const Extent& other) {
        minX = std::min(minX, other.minX);
        minY = std::min(minY, other.minY);
        maxX = std::max(maxX, other.maxX);
        maxY = std::max(maxY, other.maxY);
    }
    [[nodiscard]] bool Empty() const { return minX > maxX; }
    [[nodiscard]] MapRect Rect() const { return {minX, minY, maxX - minX, maxY - minY}; }
};

void ComputeBounds(MapRegion& region) {
    // Rings are grouped by the half of the map their middle lies in; a region
    // with rings in both halves whose gap across the date line is narrower
    // than the gap between them on the other side of the globe lies across
    // the date line and is split there.
    Extent all, west, east;
    for (const auto& ring : region.rings) {
        Extent e;
        for (const auto& p : ring) e.Add({p.x, p.y, p.x, p.y});
        if (e.Empty()) continue;
        all.Add(e);
        (e.minX + e.maxX < 0.0f ? west : east).Add(e);
    }
    region.farBounds = {};
    if (all.Empty()) {
        region.bounds = {region.center.x, region.center.y, 0.0f, 0.0f};
        return;
    }
    const bool split = !west.Empty() && !east.Empty() && west.maxX < east.minX &&
                       (west.minX + 1.0f) - east.maxX < east.minX - west.maxX;
    if (!split) {
        region.bounds = all.Rect();
        return;
    }
    const bool centreWest = region.center.x < (west.maxX + east.minX) / 2.0f;
    region.bounds = (centreWest ? west : east).Rect();
    region.farBounds = (centreWest ? east : west).Rect();
}

// The ring and triangle lines are most of a region file, and most of its
// reading went on cutting them into fields. These read one such line number
// by number instead, each checked as the field-by-field reading checks it,
// and say false for anything that reading would refuse: that reading then
// goes over the line again and names the problem.

// A space and a whole number (from_chars' kind: no plus sign) up to the next
// space or the end of the line.
template <typename T>
bool NextNumber(const char*& p, const char* end, bool spaceFirst, T& value) {
    if (spaceFirst) {
        if (p == end || *p != ' ') return false;
        ++p;
    }
    const auto [next, ec] = std::from_chars(p, end, value);
    if (ec != std::errc() || next == p || (next != end && *next != ' ')) return false;
    p = next;
    return true;
}

bool ReadRingLine(std::string_view line, std::vector<MapPoint>& ring) {
    const char* p = line.data();
    const char* const end = p + line.size();
    std::uint32_t n = 0;
    // Each vertex takes at least four characters (" 0 0"), which bounds the
    // count before it reserves anything.
    if (!NextNumber(p, end, false, n) || n < 3 || n > line.size() / 4) return false;
    ring.resize(n);
    std::int64_t x = 0;
    std::int64_t y = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        std::int64_t dx = 0;
        std::int64_t dy = 0;
        if (!NextNumber(p, end, true, dx) || !NextNumber(p, end, true, dy)) return false;
        if (dx < -2 * kHalfMap || dx > 2 * kHalfMap || dy < -2 * kHalfMap || dy > 2 * kHalfMap) {
            return false;
        }
        x += dx;
        y += dy;
        if (x < -kHalfMap || x > kHalfMap || y < -kHalfMap || y > kHalfMap) return false;
        ring[i] = {Dequantize(x), Dequantize(y)};
    }
    return p == end;
}

bool ReadTriangleLine(std::string_view line, std::uint32_t count, std::size_t vertexCount,
                      std::vector<std::uint32_t>& triangles) {
    const char* p = line.data();
    const char* const end = p + line.size();
    // Each index takes at least two characters but the first.
    if (count % 3 != 0 || count > line.size() / 2 + 1) return false;
    triangles.resize(count);
    for (std::uint32_t k = 0; k < count; ++k) {
        std::uint32_t index = 0;
        if (!NextNumber(p, end, k > 0, index) || index >= vertexCount) return false;
        triangles[k] = index;
    }
    return p == end;
}

// One region: its line, its rings' lines and its triangles' line. values is
// room for a line's fields, kept by the caller from region to region.
MapRegion ReadRegion(LineReader& reader, std::vector<std::string_view>& values) {
    const auto fields = Split(reader.Next("a region line"), '\t');
    ExpectFields(reader, fields, 7, "a region line");
    MapRegion region;
    region.id = reader.Number<std::int32_t>(fields[0], "the region id");
    region.name = std::string(fields[1]);
    region.country = std::string(fields[2]);
    if (region.name.empty()) reader.Fail("expected a region name, found an empty field");
    region.center = {Dequantize(reader.Coordinate(fields[3], "the centre x")),
                     Dequantize(reader.Coordinate(fields[4], "the centre y"))};
    const auto ringCount = reader.Number<std::uint32_t>(fields[5], "the ring count");
    const auto triangleCount = reader.Number<std::uint32_t>(fields[6], "the triangle count");
    std::size_t vertexCount = 0;
    for (std::uint32_t k = 0; k < ringCount; ++k) {
        const std::string_view line = reader.Next("a ring line");
        if (std::vector<MapPoint> ring; ReadRingLine(line, ring)) {
            vertexCount += ring.size();
            region.rings.push_back(std::move(ring));
            continue;
        }
        SplitInto(line, ' ', values);
        const auto n = reader.Number<std::uint32_t>(values[0], "the vertex count");
        if (values.size() != 1 + 2 * static_cast<std::size_t>(n) || n < 3) {
            reader.Fail(fmt::format("expected a ring of at least 3 vertices with {} numbers",
                                    2 * static_cast<std::size_t>(n)));
        }
        std::vector<MapPoint> ring(n);
        std::int64_t x = 0;
        std::int64_t y = 0;
        // Each step is checked before it is added, so no sum can overflow,
        // and every vertex it reaches must be on the map.
        for (std::uint32_t i = 0; i < n; ++i) {
            x += reader.Ranged<std::int64_t>(values[1 + 2 * i], "a coordinate step", -2 * kHalfMap,
                                             2 * kHalfMap);
            y += reader.Ranged<std::int64_t>(values[2 + 2 * i], "a coordinate step", -2 * kHalfMap,
                                             2 * kHalfMap);
            if (x < -kHalfMap || x > kHalfMap || y < -kHalfMap || y > kHalfMap) {
                reader.Fail(
                    fmt::format("expected vertex {} on the map (from {} to {} "
                                "each way), found {} {}",
                                i, -kHalfMap, kHalfMap, x, y));
            }
            ring[i] = {Dequantize(x), Dequantize(y)};
        }
        vertexCount += n;
        region.rings.push_back(std::move(ring));
    }
    if (triangleCount > 0) {
        const std::string_view line = reader.Next("a triangle line");
        if (ReadTriangleLine(line, triangleCount, vertexCount, region.triangles)) {
            ComputeBounds(region);
            return region;
        }
        region.triangles.clear();
        SplitInto(line, ' ', values);
        if (values.size() != triangleCount || triangleCount % 3 != 0) {
            reader.Fail(fmt::format("expected {} triangle indices", triangleCount));
        }
        region.triangles.reserve(triangleCount);
        for (const auto value : values) {
            const auto index = reader.Number<std::uint32_t>(value, "a triangle index");
            if (index >= vertexCount) reader.Fail("expected a triangle index of a vertex");
            region.triangles.push_back(index);
        }
    }
    ComputeBounds(region);
    return region;
}

// Regions read apart from each other: a file is cut where region lines start
// (the only lines with tabs) into pieces of about the same size, each piece
// is read on a thread of its own, and the pieces are put together in order.
// Nothing when the file is too small to be worth cutting, is not cut cleanly
// or a piece does not read: the whole file is then read line by line, which
// names the line of its first problem.
constexpr std::size_t kMostPieces = 8;
constexpr std::size_t kLeastPieceBytes = std::size_t{32} * 1024;

std::optional<std::vector<MapRegion>> ReadRegionPieces(std::string_view text, std::size_t from,
                                                       std::size_t count) {
    const std::size_t pieceCount =
        std::min(kMostPieces, (text.size() - std::min(from, text.size())) / kLeastPieceBytes);
    if (pieceCount < 2) return std::nullopt;
    std::vector<std::size_t> starts;
    starts.reserve(count);
    std::size_t pos = from;
    while (true) {
        const std::size_t tab = text.find('\t', pos);
        if (tab == std::string_view::npos) break;
        const std::size_t lineStart = text.rfind('\n', tab);
        starts.push_back(lineStart == std::string_view::npos ? 0 : lineStart + 1);
        const std::size_t lineEnd = text.find('\n', tab);
        if (lineEnd == std::string_view::npos) break;
        pos = lineEnd + 1;
    }
    if (starts.size() != count || (count > 0 && starts.front() != from)) return std::nullopt;
    // The first region of each piece: the one starting at or after its share
    // of the text. Regions differ in size by a thousand times, so shares of
    // the text balance the threads where shares of the regions would not.
    std::vector<std::size_t> firsts{0};
    for (std::size_t k = 1; k < pieceCount; ++k) {
        const std::size_t target = from + (text.size() - from) * k / pieceCount;
        const auto first = static_cast<std::size_t>(
            std::lower_bound(starts.begin(), starts.end(), target) - starts.begin());
        if (first > firsts.back() && first < count) firsts.push_back(first);
    }
    firsts.push_back(count);
    const auto readPiece = [&text, &starts](std::size_t first, std::size_t last) {
        const bool final = last == starts.size();
        const std::size_t end = final ? text.size() : starts[last];
        LineReader reader(text.substr(starts[first], end - starts[first]), "");
        std::vector<MapRegion> regions;
        regions.reserve(last - first);
        std::vector<std::string_view> values;
        for (std::size_t r = first; r < last; ++r) regions.push_back(ReadRegion(reader, values));
        // A piece must end where the next begins; only the last may have more.
        if (!final && !reader.AtEnd()) throw MapKitError("a piece ends between its lines");
        return regions;
    };
    std::vector<std::future<std::vector<MapRegion>>> pieces;
    for (std::size_t k = 1; k + 1 < firsts.size(); ++k) {
        pieces.push_back(std::async(platform::kOwnThread, readPiece, firsts[k], firsts[k + 1]));
    }
    std::optional<std::vector<MapRegion>> regions;
    try {
        regions = readPiece(firsts[0], firsts[1]);
    } catch (const MapKitError&) {
        regions.reset();
    }
    bool good = regions.has_value();
    if (good) regions->reserve(count);
    for (auto& piece : pieces) {
        try {
            auto more = piece.get();
            if (good) std::move(more.begin(), more.end(), std::back_inserter(*regions));
        } catch (const MapKitError&) {
            good = false;
        }
    }
    if (!good) return std::nullopt;
    return regions;
}

}  // namespace

std::string MapKitFormat::WriteRegions(const std::vector<MapRegion>& regions) {
    std::string out;
    out.reserve(regions.size() * 256);
    fmt::format_to(std::back_inserter(out), "{}\n{}\n", kRegionsHeader, regions.size());
    for (const auto& region : regions) {
        fmt::format_to(std::back_inserter(out), "{}\t{}\t{}\t{}\t{}\t{}\t{}\n", region.id,
                       region.name, region.country, Quantize(region.center.x),
                       Quantize(region.center.y), region.rings.size(), region.triangles.size());
        for (const auto& ring : region.rings) {
            fmt::format_to(std::back_inserter(out), "{}", ring.size());
            std::int64_t px = 0;
            std::int64_t py = 0;
            for (const auto& p : ring) {
                const std::int64_t x = Quantize(p.x);
                const std::int64_t y = Quantize(p.y);
                fmt::format_to(std::back_inserter(out), " {} {}", x - px, y - py);
                px = x;
                py = y;
            }
            out += '\n';
        }
        if (!region.triangles.empty()) {
            for (std::size_t i = 0; i < region.triangles.size(); ++i) {
                fmt::format_to(std::back_inserter(out), "{}{}", i == 0 ? "" : " ",
                               region.triangles[i]);
            }
            out += '\n';
        }
    }
    return out;
}

std::vector<MapRegion> MapKitFormat::ReadRegions(std::string_view text, std::string_view fileName) {
    LineReader reader(text, fileName);
    reader.Header(kRegionsHeader);
    const std::size_t count = reader.Count("the number of regions");
    if (auto regions = ReadRegionPieces(text, reader.Position(), count)) {
        return std::move(*regions);
    }
    std::vector<MapRegion> regions;
    regions.reserve(count);
    std::vector<std::string_view> values;
    for (std::size_t r = 0; r < count; ++r) regions.push_back(ReadRegion(reader, values));
    return regions;
}

std::string MapKitFormat::WriteCities(const std::vector<MapCity>& cities) {
    std::string out;
    fmt::format_to(std::back_inserter(out), "{}\n{}\n", kCitiesHeader, cities.size());
    for (const auto& city : cities) {
        fmt::format_to(std::back_inserter(out), "{}\t{}\t{}\t{}\t{}\t{}\t{}\n", city.id, city.name,
                       city.population, city.countryIndex, city.province, Quantize(city.position.x),
                       Quantize(city.position.y));
    }
    return out;
}

std::vector<MapCity> MapKitFormat::ReadCities(std::string_view text, std::string_view fileName) {
    LineReader reader(text, fileName);
    reader.Header(kCitiesHeader);
    const std::size_t count = reader.Count("the number of cities");
    std::vector<MapCity> cities;
    cities.reserve(count);
    std::vector<std::string_view> fields;
    for (std::size_t c = 0; c < count; ++c) {
        SplitInto(reader.Next("a city line"), '\t', fields);
        ExpectFields(reader, fields, 7, "a city line");
        MapCity city;
        city.id = reader.Number<std::int32_t>(fields[0], "the city id");
        city.name = std::string(fields[1]);
        constexpr std::int32_t kMostInt = std::numeric_limits<std::int32_t>::max();
        city.population = reader.Ranged<std::int32_t>(fields[2], "the population", 0, kMostInt);
        city.countryIndex =
            reader.Ranged<std::int32_t>(fields[3], "the country index", 0, kMostInt);
        city.province = std::string(fields[4]);
        city.position = {Dequantize(reader.Coordinate(fields[5], "the x position")),
                         Dequantize(reader.Coordinate(fields[6], "the y position"))};
        cities.push_back(std::move(city));
    }
    return cities;
}

std::string MapKitFormat::WriteAttributes(
    const std::vector<std::pair<std::string, CountryAttributes>>& countries) {
    std::string out;
    fmt::format_to(std::back_inserter(out), "{}\n{}\n", kAttributesHeader, countries.size());
    for (const auto& [name, attributes] : countries) {
        out += name;
        for (const auto& [key, value] : attributes) {
            fmt::format_to(std::back_inserter(out), "\t{}={}", key, value);
        }
        out += '\n';
    }
    return out;
}

std::map<std::string, CountryAttributes, std::less<>> MapKitFormat::ReadAttributes(
    std::string_view text, std::string_view fileName) {
    LineReader reader(text, fileName);
    reader.Header(kAttributesHeader);
    const std::size_t count = reader.Count("the number of countries");
    std::map<std::string, CountryAttributes, std::less<>> result;
    for (std::size_t c = 0; c < count; ++c) {
        const auto fields = Split(reader.Next("a country line"), '\t');
        if (fields[0].empty()) reader.Fail("expected a country name, found an empty field");
        CountryAttributes attributes;
        for (std::size_t i = 1; i < fields.size(); ++i) {
            const auto eq = fields[i].find('=');
            if (eq == std::string_view::npos || eq == 0) {
                reader.Fail(fmt::format("expected key=value, found \"{}\"", fields[i]));
            }
            attributes.emplace(std::string(fields[i].substr(0, eq)),
                               std::string(fields[i].substr(eq + 1)));
        }
        if (!result.emplace(std::string(fields[0]), std::move(attributes)).second) {
            reader.Fail(fmt::format("country \"{}\" is listed twice", fields[0]));
        }
    }
    return result;
}

}  // namespace galewright::platform
