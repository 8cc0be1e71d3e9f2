#pragma once

#include <cstdint>
#include <locale>
#include <string>

namespace galewright::ui {

// Whole numbers as the screens show them ("{0:n0}"): digits grouped by the
// locale's separator. The default groups by three with commas, so tests and
// screenshots read the same on every machine; the game uses the player's own
// locale.
class NumberFormat {
  public:
    // Commas every three digits.
    NumberFormat();
    // The grouping of the given locale.
    explicit NumberFormat(const std::locale& locale);

    // The player's locale when it groups digits with a plain character, else
    // the default.
    [[nodiscard]] static NumberFormat FromEnvironment();

    // The number with its digits grouped: 5000 -> "5,000".
    [[nodiscard]] std::string Grouped(std::int64_t value) const;

  private:
    std::locale _locale;
};

}  // namespace galewright::ui
