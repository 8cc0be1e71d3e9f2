#pragma once

#include "platform/Resources.h"

namespace galewright::map {

// A map data file that cannot be used: the message names the file, the JSON
// pointer of the value and what was expected there.
class MapDataError : public platform::ResourceError {
  public:
    using platform::ResourceError::ResourceError;
};

}  // namespace galewright::map
