#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/Subscription.h"

namespace galewright::platform {

// Per-frame routines: small animations and waits that run once per rendered
// frame until they finish (fades, floating bubbles). A routine returns true
// to run again next frame and false when it is done. The handle that Start
// returns stops the routine when it is destroyed, so a routine ends with the
// object that started it.
class RoutineRunner {
  public:
    using Routine = std::function<bool(float deltaTime)>;

    RoutineRunner() : _state(std::make_shared<State>()) {}
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Starts a routine; it first runs on the next Tick.
    [[nodiscard]] Subscription Start(Routine routine);
    // Runs every live routine once with the frame's duration.
    void Tick(float deltaTime);
    // Routines still running.
    [[nodiscard]] std::size_t Count() const;

  private:
    struct Entry {
        Routine routine;
        bool alive = true;
    };
    struct State {
        std::vector<std::shared_ptr<Entry>> entries;
    };
    std::shared_ptr<State> _state;
};

}  // namespace galewright::platform
