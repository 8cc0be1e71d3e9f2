// The world-map kit's three text formats (regions, cities, country
// attributes), each tried on every input: the header line picks the one that
// reads further. Text that is not a good file is refused with a MapKitError
// naming the file and the line; what is read writes back to text that reads
// to the same records.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/FuzzCheck.h"
#include "platform/worldmap/MapKitError.h"
#include "platform/worldmap/MapKitFormat.h"

namespace {

using galewright::fuzz::Check;
using galewright::platform::MapCity;
using galewright::platform::MapKitError;
using galewright::platform::MapKitFormat;
using galewright::platform::MapRegion;

// Coordinates go through a rounding to whole millionths and back, so only
// what is stored exactly is compared.
bool SameShape(const std::vector<MapRegion>& a, const std::vector<MapRegion>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].country != b[i].country ||
            a[i].rings.size() != b[i].rings.size() || a[i].triangles != b[i].triangles) {
            return false;
        }
        for (std::size_t k = 0; k < a[i].rings.size(); ++k) {
            if (a[i].rings[k].size() != b[i].rings[k].size()) return false;
        }
    }
    return true;
}

bool SameCities(const std::vector<MapCity>& a, const std::vector<MapCity>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].population != b[i].population ||
            a[i].countryIndex != b[i].countryIndex || a[i].province != b[i].province) {
            return false;
        }
    }
    return true;
}

template <typename Read>
void MustReadBack(Read read) {
    try {
        read();
    } catch (const MapKitError& e) {
        galewright::fuzz::Fail(std::string("the reader refuses what the writer wrote: ") +
                               e.what());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const auto regions = MapKitFormat::ReadRegions(text, "Maps/Fuzz/provinces.txt");
        MustReadBack([&] {
            const auto again =
                MapKitFormat::ReadRegions(MapKitFormat::WriteRegions(regions), "written");
            Check(SameShape(regions, again), "regions changed on their way through the writer");
        });
    } catch (const MapKitError&) {
    }
    try {
        const auto cities = MapKitFormat::ReadCities(text, "Maps/Fuzz/cities.txt");
        MustReadBack([&] {
            const auto again =
                MapKitFormat::ReadCities(MapKitFormat::WriteCities(cities), "written");
            Check(SameCities(cities, again), "cities changed on their way through the writer");
        });
    } catch (const MapKitError&) {
    }
    try {
        const auto attributes = MapKitFormat::ReadAttributes(text, "Maps/Fuzz/attributes.txt");
        std::vector<std::pair<std::string, galewright::platform::CountryAttributes>> ordered(
            attributes.begin(), attributes.end());
        MustReadBack([&] {
            Check(MapKitFormat::ReadAttributes(MapKitFormat::WriteAttributes(ordered), "written") ==
                      attributes,
                  "country attributes changed on their way through the writer");
        });
    } catch (const MapKitError&) {
    }
    return 0;
}
