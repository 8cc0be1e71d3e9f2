#pragma once

// One area of cities with every collaborator of the damage model: a storm on
// a manual clock (its numbers are set by hand, the model is not ticked), the
// player's skills, a switch for warnings and the game totals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "damage/GameStatManager.h"
#include "damage/ICityWarnings.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "hurricane/StormFixture.h"
#include "map/MapHelper.h"
#include "platform/Resources.h"
#include "platform/worldmap/WorldMapKit.h"
#include "progression/AbilitySkill.h"
#include "progression/FixedSkillProgress.h"
#include "progression/SkillsManager.h"
#include "progression/StrengthSkill.h"
#include "testing/TestSupport.h"

namespace galewright::damage::testing {

// Warns the cities in the set.
class WarningSwitch final : public ICityWarnings {
  public:
    [[nodiscard]] bool IsCityWarned(const PlayerCity& city) const override {
        return warned.contains(city.Id());
    }
    [[nodiscard]] bool MayWarnCityOf(const PlayerArea& /*area*/) const override {
        return !warned.empty();
    }
    std::unordered_set<std::int32_t> warned;
};

class DamageTest : public hurricane::testing::StormTest {
  protected:
    DamageTest()
        : resources(galewright::testing::AssetsFolder()),
          helper(resources),
          areaFactory([](const map::AreaFileData& d) { return std::make_unique<PlayerArea>(d); }),
          mapManager(bus, areaFactory, helper, kit, resources, log) {
        Build();
        Settle();
    }

    // The storm and the cities with the skills of the catalogue the player
    // owns, the storm's numbers as at the start and the totals at zero.
    void Own(progression::SkillCatalogue catalogue, std::vector<std::string> owned) {
        Build(std::move(catalogue), std::move(owned));
        Settle();
        citySkillsAreTheStorms = true;
    }

    // The player's skills for the cities: one bought ability and one bought
    // strength skill.
    void Skills(const progression::AbilitySkill& ability,
                const progression::StrengthSkill& strength = {}) {
        progression::SkillCatalogue catalogue;
        auto a = std::make_unique<progression::AbilitySkill>(ability);
        a->AssetName = "OwnedAbility";
        catalogue.abilities.push_back(std::move(a));
        auto s = std::make_unique<progression::StrengthSkill>(strength);
        s->AssetName = "OwnedStrength";
        catalogue.strength.push_back(std::move(s));
        cityProgress = std::make_unique<progression::FixedSkillProgress>(
            std::vector<std::string>{"OwnedAbility", "OwnedStrength"});
        citySkills = std::make_unique<progression::SkillsManager>(logger, bus, *cityProgress,
                                                                  std::move(catalogue));
    }

    // An area of the given per-capita GDP with cities made from the records.
    PlayerArea& MakeArea(float perCapitaGdp, const std::vector<map::CityFileData>& cities,
                         std::int32_t id = 7, const std::string& name = "Testland") {
        if (!citySkills && !citySkillsAreTheStorms) Skills({});
        // Each area keeps the collaborators and the factory it was made with.
        const CityCollaborators* with =
            collaborators
                .emplace_back(std::make_unique<CityCollaborators>(CityCollaborators{
                    warnings, *storm, citySkillsAreTheStorms ? *skills : *citySkills, *stats,
                    clock}))
                .get();
        const PlayerArea::CityFactory* factory =
            cityFactories
                .emplace_back(std::make_unique<PlayerArea::CityFactory>(
                    [with](PlayerArea& area, const map::CityFileData& data) {
                        return std::make_unique<PlayerCity>(area, data, with);
                    }))
                .get();
        map::AreaFileData data;
        data.Id = id;
        data.Name = name;
        data.Country = name;
        data.PerCapitaGDP = perCapitaGdp;
        data.Position = {1.0f, 2.0f};
        areas.push_back(std::make_unique<PlayerArea>(data, factory));
        for (const auto& c : cities) EXPECT_TRUE(areas.back()->AddPlayerCity(c));
        return *areas.back();
    }

    // A small storm at the origin, too weak to prepare anyone and over land,
    // so that damage does not feed it; fresh totals that follow it.
    void Settle() {
        storm->strength = 0.3f;
        storm->radius = 1.5f;
        storm->position.Store({0.0f, 0.0f});
        storm->category = 0;
        storm->tropicalStormCategory = 0;
        storm->deathRate = 0.0f;
        storm->strengthScale = 1.0f;
        storm->isOverLand = true;
        stats = std::make_unique<GameStatManager>(bus, mapManager, *storm);
    }

    // A low coastal city at the position.
    static map::CityFileData City(std::int32_t id, map::Position2 position, float height = 2.5f,
                                  std::int64_t population = 100000, std::int64_t health = 50000) {
        map::CityFileData c;
        c.Id = id;
        c.Name = "City" + std::to_string(id);
        c.Population = population;
        c.Position = position;
        c.Height = height;
        c.TotalStructureHealth = health;
        c.TotalFloodHealth = height <= 5.0f ? health : 0;
        return c;
    }

    platform::Resources resources;
    map::MapHelper helper;
    platform::WorldMapKit kit;
    damage::MapManager::AreaFactory areaFactory;
    damage::MapManager mapManager;
    WarningSwitch warnings;
    std::unique_ptr<progression::FixedSkillProgress> cityProgress;
    std::unique_ptr<progression::SkillsManager> citySkills;
    // Set by Own: the cities read the storm's skills.
    bool citySkillsAreTheStorms = false;
    std::unique_ptr<GameStatManager> stats;
    std::vector<std::unique_ptr<CityCollaborators>> collaborators;
    std::vector<std::unique_ptr<PlayerArea::CityFactory>> cityFactories;
    std::vector<std::unique_ptr<PlayerArea>> areas;
};

}  // namespace galewright::damage::testing
