#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "map/CityFileData.h"
#include "platform/Clock.h"
#include "platform/RelaxedAtomic.h"

namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::progression {
class PlayerSkillAggregate;
class SkillsManager;
}  // namespace galewright::progression

namespace galewright::damage {

class GameStatManager;
class ICityWarnings;
class PlayerArea;

// What a city works with while the game runs; the scene's city factory
// supplies it.
struct CityCollaborators {
    const ICityWarnings& cityWarnWorker;
    hurricane::HurricaneManager& hurricaneManager;
    const progression::SkillsManager& skillsManager;
    GameStatManager& gameStatManager;
    // The UTC clock that times the confusion phases.
    const platform::IClock& clock;
};

// A city in play and the game's damage model. While the storm covers it the
// city loses structural health, floods and loses people; while it is warned
// it spends supplies to prepare and, from category 2, evacuates; once the
// storm has passed its flood recedes and flood deaths go on. Every change is
// credited in whole numbers (differences of truncated counters) to its
// area's two records and to the game totals, and damage done over the sea
// feeds the storm.
//
// Tick runs on the area damage worker's thread; the main thread reads the
// counters for the screens, so each is a relaxed atomic 32-bit float.
class PlayerCity {
  public:
    using Shared = platform::RelaxedAtomic<float>;
    static constexpr float DefaultConfusionRate = 1.0f;

    // A city of the area made from its record. Without collaborators (tools
    // and map tests) the city is inert: Tick does nothing.
    PlayerCity(PlayerArea& area, const map::CityFileData& data,
               const CityCollaborators* collaborators = nullptr);
    PlayerCity(const PlayerCity&) = delete;
    PlayerCity& operator=(const PlayerCity&) = delete;

    // Advances the city by one time step.
    void Tick();

    [[nodiscard]] std::int32_t Id() const { return _id; }
    [[nodiscard]] const std::string& Name() const { return _name; }
    [[nodiscard]] std::int64_t Population() const { return _population; }
    [[nodiscard]] const map::Position2& Position() const { return _position; }
    // Height on the map's 0 to 10 scale; only cities at minFloodHeight or below flood.
    [[nodiscard]] float Height() const { return _height; }
    [[nodiscard]] std::int64_t TotalFloodHealth() const { return _totalFloodHealth; }
    [[nodiscard]] std::int64_t TotalStructureHealth() const { return _totalStructureHealth; }
    [[nodiscard]] PlayerArea& Area() const { return _area; }
    // What the city works with, or null for an inert city.
    [[nodiscard]] const CityCollaborators* Collaborators() const { return _collaborators; }

    // People alive and not evacuated.
    [[nodiscard]] std::int64_t RemainingPopulation() const;
    // Remaining people not yet exposed to the flood.
    [[nodiscard]] std::int64_t UnexposedFloodRemainingPopulation() const;
    // Remaining people not yet exposed to structural damage.
    [[nodiscard]] std::int64_t UnexposedStructureRemainingPopulation() const;
    // Supplies neither spent nor hoarded.
    [[nodiscard]] float RemainingSupplies() const;
    // The current confusion multipliers (1 outside a confusion phase).
    [[nodiscard]] float PrepareConfusionRate() const { return _prepareConfusionRate; }
    [[nodiscard]] float EvacuationConfusionRate() const { return _evacuationConfusionRate; }
    [[nodiscard]] bool ConfusionActive() const { return _confusionActive; }

    // Start values derived from the record and the area.
    const float FloodIntensity;
    const float FloodIntensityMax;
    const float GdpMagnitudeMax;
    const float GdpDamageMagnitude;
    const float StartingStructuralHealth;
    const float StartingFloodHealth;
    const float Supplies;

    // Counters; written only by Tick.
    Shared PopulationKilled;
    Shared PopulationFloodKilled;
    Shared PopulationStructuralKilled;
    Shared PopulationEvacuated;
    Shared StructuralDamage;
    Shared ExposedStructurePopulation;
    Shared FloodDamage;
    Shared TotalFloodDamage;
    Shared ExposedFloodPopulation;
    Shared HordedSupplies;
    Shared UsedSupplies;
    Shared PreparedLevel;
    Shared PreparedPopulation;
    // Whether the forecast covers the city: written only by the city warning
    // worker on the main thread, read by Tick on the damage worker's thread.
    platform::RelaxedAtomic<bool> Warned{false};

  private:
    // The tick itself; Tick tells the area afterwards whether it left the
    // city dry.
    void Step();
    // Whether the storm's circle leaves the city out, as DoDamage decides it.
    [[nodiscard]] bool OutsideStorm(const hurricane::HurricaneManager& storm) const;
    void DoConfusion();
    float DoPreparedness();
    float DoEvacuation();
    void DoDamage();
    void RecedeFloodDamage();
    float DoStructureDamage(float hurricaneStrengthAtCity);
    float DoFloodDamage(float hurricaneStrengthAtCity);
    float DoStructKills(float calcStructDmg);
    float DoFloodKills();
    void DoHurricaneStrengthFlood(float calcFloodDamage, float floodKills);
    void DoHurricaneStrengthStruct(float calcStructDamage, float structKills);
    void DoHurricaneStrength(float damage, float kills);

    PlayerArea& _area;
    const CityCollaborators* _collaborators;
    const progression::PlayerSkillAggregate* _playerSkills = nullptr;
    const std::int32_t _id;
    const std::string _name;
    const std::int64_t _population;
    const map::Position2 _position;
    const float _height;
    const std::int64_t _totalFloodHealth;
    const std::int64_t _totalStructureHealth;

    static constexpr double _confusionInterval = 2.0;
    Shared _evacuationConfusionRate{DefaultConfusionRate};
    Shared _prepareConfusionRate{DefaultConfusionRate};
    platform::RelaxedAtomic<bool> _confusionActive{false};
    // No flood left and nobody exposed to one, as the area last counted it.
    bool _countedDry = false;
    platform::UtcTime _confusionStartTime;
    // The city's place among its area's cities, as the area adds it.
    const std::size_t _indexInArea;
};

}  // namespace galewright::damage
