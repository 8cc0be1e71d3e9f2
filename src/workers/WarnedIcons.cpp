/*
 * Supplies the on-map warning icons for cities and areas from two pools that work alike. Each
 * constructor hands its pool one function that creates a blank icon and one that fills an icon
 * from its subject, and Spawn forwards to that pool. Only the city icon also carries an id.
 */
#include "workers/WarnedIcons.h"

#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"

namespace galewright::workers {

PlainWarnedCityIconPool::PlainWarnedCityIconPool()
    : _pool([] { return std::make_unique<WarnedCityIcon>(); },
            [](WarnedCityIcon& icon, const damage::PlayerCity& city) {
                icon.CityId = city.Id();
                icon.Name = city.Name();
                icon.Position = {city.Position().X, city.Position().Y};
            }) {}

WarnedCityIcon& PlainWarnedCityIconPool::Spawn(const damage::PlayerCity& city) {
    return _pool.Spawn(city);
}

PlainWarnedAreaIconPool::PlainWarnedAreaIconPool()
    : _pool([] { return std::make_unique<WarnedAreaIcon>(); },
            [](WarnedAreaIcon& icon, const damage::PlayerArea& area) {
                icon.Name = area.Name();
                icon.Position = {area.Position().X, area.Position().Y};
            }) {}

WarnedAreaIcon& PlainWarnedAreaIconPool::Spawn(const damage::PlayerArea& area) {
    return _pool.Spawn(area);
}

}  // namespace galewright::workers
