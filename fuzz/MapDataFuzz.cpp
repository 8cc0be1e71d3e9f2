// The map data file, read on every game start. Text that is not a good file
// is refused with a MapDataError naming the place (anything else escaping is
// a fault); a file that is read writes back to text that reads again, and the
// second writing is the same text as the first. A text that the reader of the
// game's own layout takes is read to the same records by the plain reader.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/FuzzCheck.h"
#include "map/CompactMapDataReader.h"
#include "map/MapDataError.h"
#include "map/MapDataFile.h"
#include "map/MapDataReader.h"

using galewright::fuzz::Check;
using galewright::map::MapDataError;
using galewright::map::MapDataFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto compact = galewright::map::CompactMapDataReader::Read(text)) {
        try {
            Check(MapDataFile::Write(*compact) ==
                      MapDataFile::Write(galewright::map::MapDataReader::ReadWhole(text, "plain")),
                  "the compact reader and the plain reader read different records");
        } catch (const MapDataError& e) {
            galewright::fuzz::Fail(
                std::string("the compact reader takes what the plain one refuses: ") + e.what());
        }
    }
    std::string written;
    try {
        written = MapDataFile::Write(MapDataFile::Read(text, "Maps/Fuzz/Fuzz.json"));
    } catch (const MapDataError&) {
        return 0;
    }
    std::string rewritten;
    try {
        rewritten = MapDataFile::Write(MapDataFile::Read(written, "Maps/Fuzz/Written.json"));
    } catch (const MapDataError& e) {
        galewright::fuzz::Fail(std::string("the reader refuses what the writer wrote: ") +
                               e.what());
    }
    Check(rewritten == written, "the map data changed on its way through the writer");
    return 0;
}
