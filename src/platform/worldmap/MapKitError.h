#pragma once

#include "platform/Resources.h"

namespace galewright::platform {

// Thrown when a world-map kit file cannot be read; the message names the file,
// the line and what was expected there.
class MapKitError : public ResourceError {
  public:
    using ResourceError::ResourceError;
};

}  // namespace galewright::platform
