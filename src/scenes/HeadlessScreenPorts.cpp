/*
 * Gives each windowless icon pool two functions: one makes a blank icon, the other fills it from
 * the city or area passed to Spawn.
 */
#include "scenes/HeadlessScreenPorts.h"

#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"

namespace galewright::scenes {

PlainWarnedCityIconPool::PlainWarnedCityIconPool()
    : _pool([] { return std::make_unique<workers::WarnedCityIcon>(); },
            [](workers::WarnedCityIcon& icon, const damage::PlayerCity& city) {
                icon.CityId = city.Id();
                icon.Name = city.Name();
                icon.Position = {city.Position().X, city.Position().Y};
            }) {}

workers::WarnedCityIcon& PlainWarnedCityIconPool::Spawn(const damage::PlayerCity& city) {
    return _pool.Spawn(city);
}

PlainWarnedAreaIconPool::PlainWarnedAreaIconPool()
    : _pool([] { return std::make_unique<workers::WarnedAreaIcon>(); },
            [](workers::WarnedAreaIcon& icon, const damage::PlayerArea& area) {
                // Unlike a city icon, an area icon gets no id here; the record identifies the area
                // by name and position only.
                icon.Name = area.Name();
                icon.Position = {area.Position().X, area.Position().Y};
            }) {}

workers::WarnedAreaIcon& PlainWarnedAreaIconPool::Spawn(const damage::PlayerArea& area) {
    return _pool.Spawn(area);
}

}  // namespace galewright::scenes
