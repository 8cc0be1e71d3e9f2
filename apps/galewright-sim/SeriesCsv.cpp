/*
 * Formats storm samples as CSV text; header and rows are built separately and match only by
 * position, so a column change must be made in both.
 */
#include "SeriesCsv.h"

#include <fmt/format.h>

#include "damage/StormSeries.h"

namespace galewright::sim {

std::string SeriesCsv::Header() {
    return "seconds,tick,strength,category,wind_mph,longitude,latitude,over_land,deaths,"
           "flood_damage,structure_damage\n";
}

std::string SeriesCsv::Row(const damage::StormSample& s) {
    // World units to degrees: x spans 400 for 360 degrees, y 200 for 180.
    const float longitude = s.position.x * 360.0f / 400.0f;
    // For example, y = 50 gives 45 degrees.
    const float latitude = s.position.y * 180.0f / 200.0f;
    // The flag becomes 1 or 0 because fmt would print a bool as true or false.
    return fmt::format("{:.3f},{},{},{},{},{:.4f},{:.4f},{},{},{},{}\n", s.Seconds(), s.tick,
                       s.strength, s.category, s.windSpeed, longitude, latitude, s.overLand ? 1 : 0,
                       s.deaths, s.floodDamage, s.structureDamage);
}

}  // namespace galewright::sim
