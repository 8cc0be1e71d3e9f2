#pragma once

#include <cstdint>
#include <string>

namespace galewright::platform {

// A whole number with the device's digit grouping ("1,234,567" in English).
// Where the device's locale groups no digits (the plain C locale of servers and
// test machines), groups of three are separated by commas.
std::string FormatGrouped(std::int64_t value);

}  // namespace galewright::platform
