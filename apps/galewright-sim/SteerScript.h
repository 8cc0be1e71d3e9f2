#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Result.h"

namespace galewright::sim {

// Which turn buttons a bot holds over which ticks: "L:0-40,R:60-90" holds left
// from tick 0 up to (not including) tick 40 and right from 60 up to 90.
// Ticks count from 0, the first tick of the game.
class SteerScript {
  public:
    struct Hold {
        char button;  // 'L' or 'R'
        std::int64_t from;
        std::int64_t to;  // exclusive
    };

    // Parses a script; a failure describes the first bad part.
    static platform::Result<SteerScript> Parse(std::string_view text);

    // True when the button ('L' or 'R') is held during the tick.
    [[nodiscard]] bool Held(char button, std::int64_t tick) const;
    // The holds in the order the script gives them.
    [[nodiscard]] const std::vector<Hold>& Holds() const { return _holds; }

  private:
    std::vector<Hold> _holds;
};

}  // namespace galewright::sim
