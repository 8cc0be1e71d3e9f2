#pragma once

#include <memory>
#include <vector>

#include "platform/Vector2.h"

namespace galewright::hurricane {

// Where the storm's object finds the predicted path it draws: the points the
// path predictor handed over last, in world units, nearest first. The list is
// published whole and never changed afterwards.
class IPathLineSource {
  public:
    virtual ~IPathLineSource() = default;
    // The latest predicted path; null while nothing has been predicted.
    [[nodiscard]] virtual std::shared_ptr<const std::vector<platform::Vector2>> PathLine()
        const = 0;
};

}  // namespace galewright::hurricane
