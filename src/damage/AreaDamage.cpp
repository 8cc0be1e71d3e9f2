/*
 * Derives fractions, damage tests and a rich-text log line from one area's counters, and zeroes
 * the part of them that a report publishes. The methods take no lock, so one result can combine
 * counters from before and after another thread's addition. HasAnyDamage widens HasDamage, and the
 * log line passes its numbers through one shared grouping locale.
 */
#include "damage/AreaDamage.h"

#include <fmt/format.h>

#include <locale>

namespace galewright::damage {

namespace {

// Thousands separated by commas whatever the machine's locale, so the log
// reads the same everywhere and in every test.
class ThousandsGrouping final : public std::numpunct<char> {
  protected:
    [[nodiscard]] char do_thousands_sep() const override { return ','; }
    // The byte 3 is the group size, and the last size repeats: 1234567 becomes 1,234,567.
    [[nodiscard]] std::string do_grouping() const override { return "\3"; }
};

const std::locale& GroupingLocale() {
    // The locale takes ownership of the facet and deletes it, so the bare new needs no matching
    // delete.
    static const std::locale locale(std::locale::classic(), new ThousandsGrouping);
    return locale;
}

// "{0:n0}": the whole number with thousands separators.
std::string Grouped(std::int64_t value) {
    return fmt::format(GroupingLocale(), "{:L}", value);
}

}  // namespace

float AreaDamage::EvacuatedPercentage() const {
    const std::int64_t evacuated = Evacuated;
    // Returning here keeps an area with no people from computing 0/0, which would be NaN.
    if (evacuated == 0) return 0.0f;
    return static_cast<float>(evacuated) / static_cast<float>(Population.Load());
}

float AreaDamage::PreparedPercentage() const {
    const std::int64_t prepared = Prepared;
    if (prepared == 0) return 0.0f;
    return static_cast<float>(prepared) / static_cast<float>(Population.Load());
}

bool AreaDamage::HasDamage() const {
    return PopulationKilled > 0 || FloodDamage > 0 || StructureDamage > 0;
}

bool AreaDamage::HasAnyDamage() const {
    return HasDamage() || Prepared > 0 || Evacuated > 0;
}

void AreaDamage::Reset() {
    PopulationKilled = 0;
    FloodDamage = 0;
    StructureDamage = 0;
    Prepared = 0;
    Evacuated = 0;
}

std::string AreaDamage::LogText() const {
    std::string parts;
    // Each counter is copied once, so the number tested against 2 is the number printed.
    const std::int64_t structure = StructureDamage;
    const std::int64_t flood = FloodDamage;
    const std::int64_t killed = PopulationKilled;
    if (structure >= 2) parts += "<color=orange>+" + Grouped(structure) + " Damage</color> ";
    if (flood >= 2) parts += "<color=blue>+" + Grouped(flood) + " Flood</color> ";
    if (killed >= 2) parts += "<color=red>+" + Grouped(killed) + " Deaths</color>";
    if (parts.empty()) return {};
    // The name stands apart from its figures ("Haiti +4 Damage").
    return Name + " " + parts;
}

}  // namespace galewright::damage
