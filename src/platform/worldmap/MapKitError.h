#pragma once

#include <stdexcept>

namespace galewright::platform {

// Thrown when a world-map kit file cannot be read; the message names the file,
// the line and what was expected there.
class MapKitError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

}  // namespace galewright::platform
