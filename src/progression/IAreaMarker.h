#pragma once

namespace galewright::progression {

// A marker over a goal's area on the map. The tracker removes it when the goal
// is reached; the scene removes the rest when it ends.
class IAreaMarker {
  public:
    virtual ~IAreaMarker() = default;
    // Takes the marker off the map; it is not shown again.
    virtual void Remove() = 0;
};

}  // namespace galewright::progression
