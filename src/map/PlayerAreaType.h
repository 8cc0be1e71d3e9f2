#pragma once

namespace galewright::map {

// Whether an area is a province of a country split into provinces or a whole country.
enum class PlayerAreaType { Province = 0, Country = 1 };

}  // namespace galewright::map
