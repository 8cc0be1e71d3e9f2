#pragma once

#include <string>

#include "platform/Resources.h"

namespace galewright::replay {

// The version of the data a game plays on: a hash of the map data, the
// skills, the quests and the scene layout. A replay holds the version it was
// recorded with, and a game with other data refuses it rather than replay it
// wrongly.
class DataVersion {
  public:
    // Hashes every file under the folders the simulation reads; 16 hex
    // digits. Throws platform::ResourceError when a file cannot be read.
    static std::string Of(const platform::Resources& resources);
};

}  // namespace galewright::replay
