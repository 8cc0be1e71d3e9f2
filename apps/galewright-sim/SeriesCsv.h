#pragma once

#include <string>

namespace galewright::damage {
struct StormSample;
}

namespace galewright::sim {

// The game's story as comma-separated values, one row a second of game time,
// for anyone who wants to plot it with a tool of their own.
class SeriesCsv {
  public:
    // The header line, with the units in the column names.
    [[nodiscard]] static std::string Header();
    // One sample as a line; numbers in full (a float's shortest exact form).
    [[nodiscard]] static std::string Row(const damage::StormSample& sample);
};

}  // namespace galewright::sim
