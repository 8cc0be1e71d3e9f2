#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "map/AreaFileData.h"

namespace galewright::map {

// Reads a map data file laid out exactly as MapDataFile::Write lays it out
// (compact, every key present and in its order), which is how the game's own
// files are written, with no JSON machinery in between: the map data is read
// on every game start and every retry, and a general reader spends most of
// that time on events and keys this layout fixes in advance. It keeps every
// rule of the file (ranges, unique names and ids, well-formed text) but names
// no problem: a text that strays from the layout or breaks a rule gives
// nothing, and the general reader then reads it and reports its first problem.
class CompactMapDataReader {
  public:
    // The areas of the text, read in pieces on threads of their own when it is
    // large, or nothing when the text is not such a file.
    static std::optional<std::vector<AreaFileData>> Read(std::string_view text);
};

}  // namespace galewright::map
