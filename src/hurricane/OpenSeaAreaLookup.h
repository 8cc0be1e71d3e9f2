#pragma once

#include "hurricane/IAreaLookup.h"

namespace galewright::hurricane {

// A world without land: every position is open sea.
class OpenSeaAreaLookup final : public IAreaLookup {
  public:
    [[nodiscard]] damage::PlayerArea* GetCurrentArea(platform::Vector2) const override {
        return nullptr;
    }
};

}  // namespace galewright::hurricane
