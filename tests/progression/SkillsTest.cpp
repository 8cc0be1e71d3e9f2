// The skill records, their description texts, the aggregate and its manager.
#include "progression/SkillsManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "core/signals/HurricaneSignals.h"
#include "core/signals/SignalCatalogue.h"
#include "core/signals/SkillSignals.h"
#include "damage/DamageFixture.h"
#include "hurricane/Cloud.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"
#include "progression/AbilityCounter.h"
#include "progression/FixedSkillProgress.h"
#include "progression/SkillCatalogue.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

// Checks skills from their description text to their effect on the storm and the cities. The first
// tests use small records made by hand for the texts, the price counter and the manager's totals.
// After them, each skill of the game's own catalogue is bought alone in a fresh world and every
// quantity is measured with and without it, so a side effect fails just as a missing effect does.
// A table states what each skill may change, and the last test requires that table and the
// catalogue to name the same skills.
template <typename Skill>
Skill& Add(std::vector<std::unique_ptr<Skill>>& list, const std::string& assetName,
           std::int32_t cost) {
    auto skill = std::make_unique<Skill>();
    skill->AssetName = assetName;
    // Differs from the asset name on purpose, so code that matched on the shown name would find
    // nothing.
    skill->skillName = "Shown " + skill->AssetName;
    skill->cost = cost;
    list.push_back(std::move(skill));
    // The reference is to the record on the heap, so it stays valid while the list grows and when
    // the list is moved.
    return *list.back();
}

// Which sign counts as a gain depends on the kind: the city rates of an ability must be negative
// to get a line, the values of the other two kinds positive. Rates are printed as percentages with
// two decimals, so -0.1 reads -10.00%.
TEST(SkillTextTest, EachKindDescribesOnlyWhatThePlayerGains) {
    AbilitySkill supply;
    supply.supplyRate = -0.1f;
    EXPECT_EQ(supply.ToString(), "Supply Use <color=green>-10.00%</color>\n");
    supply.supplyRate = 0.1f;  // a positive rate helps the cities: no line
    EXPECT_EQ(supply.ToString(), "");

    AbilitySkill confusion;
    confusion.floodRecedeRate = -0.25f;
    confusion.evacuationConfusionRate = -0.3f;
    EXPECT_EQ(confusion.ToString(),
              "Flooding Recede <color=green>-25.00%</color>\n"
              "Evacuation Confusion <color=green>-30.00%</color>\n");

    CapacitySkill capacity;
    capacity.TurnSpeed = 5;
    capacity.WaterVapor = 0.5f;
    // A negative value on this side is no gain for the storm, so the expected text has two lines
    // and not three.
    capacity.LandStrength = -1.0f;
    EXPECT_EQ(capacity.ToString(),
              "Turn Speed <color=green>+5</color>\n"
              "Water Vapour <color=green>+0.5</color>\n");

    StrengthSkill strength;
    strength.FloodDamage = 1.5f;
    strength.LandfallDamage = 2;
    EXPECT_EQ(strength.ToString(),
              "Flood Damage <color=green>+1.5</color>\n"
              "Landfall Damage <color=green>+2</color>\n");
    EXPECT_EQ(StrengthSkill().ToString(), "");
}

TEST(AbilityCounterTest, PriceGrowsByItsFactorAndRatesByTheCount) {
    AbilitySkill skill;
    skill.skillName = "Panic Buying";
    skill.supplyRate = -0.1f;
    AbilityCounter counter(skill);  // startPrice 25, priceIncrease 2 by default
    EXPECT_EQ(counter.CurrentPrice(), 25);
    for (int i = 0; i < 3; ++i) counter.Increment();
    EXPECT_EQ(counter.Count(), 3);
    // The price is multiplied at each step: 25, 50, 100, 200. The rates below only add up, three
    // times -0.1 giving -0.3.
    EXPECT_EQ(counter.CurrentPrice(), 200);
    EXPECT_FLOAT_EQ(counter.SupplyRate(), -0.3f);
    EXPECT_FLOAT_EQ(counter.PrepareRate(), 0.0f);
    EXPECT_EQ(counter.SkillName(), "Panic Buying");
}

// Builds managers over a three-skill catalogue. The logger is constructed from the log, so log has
// to be declared before it.
class SkillsManagerTest : public ::testing::Test {
  protected:
    SkillsManagerTest() : logger(log, "Skills", services::FeatureLoggingLevel::Trace) {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
    }

    // Three skills, one of each kind.
    static SkillCatalogue Catalogue() {
        // The costs 2, 3 and 1 are all different, so the totals per kind and the number of
        // affordable skills show which skills were counted.
        SkillCatalogue catalogue;
        auto& surge = Add(catalogue.strength, "StormSurge", 2);
        surge.LandfallDamage = 2;
        surge.DamageGrowth = 1;
        surge.FloodDamage = 0.5f;
        auto& land = Add(catalogue.capacity, "Endurance", 3);
        land.skillName = "StormSurge";  // the shown name plays no part in matching
        land.LandStrength = 3.0f;
        land.TurnSpeed = 5;
        auto& panic = Add(catalogue.abilities, "PanicBuying", 1);
        panic.supplyRate = -0.1f;
        panic.evacuationConfusionRate = -0.2f;
        // A plain pointer to a record the strength list owns. Returning the catalogue moves the
        // lists but not the records, so the link still holds for the manager.
        catalogue.capacity.back()->dependsOn = catalogue.strength.back().get();
        return catalogue;
    }

    // The manager is handed its progress by reference, so the fixture keeps the object alive in
    // progresses. Several managers can be made in one test, each with a progress of its own.
    std::unique_ptr<SkillsManager> Make(std::vector<std::string> bought, std::int32_t points = 0) {
        auto progress = std::make_unique<FixedSkillProgress>(std::move(bought), points);
        progresses.push_back(std::move(progress));
        return std::make_unique<SkillsManager>(logger, bus, *progresses.back(), Catalogue());
    }

    platform::Log log;
    services::FeatureLogger logger;
    platform::SignalBus bus;
    std::vector<std::unique_ptr<FixedSkillProgress>> progresses;
};

TEST_F(SkillsManagerTest, NothingBoughtLeavesEveryFieldAtZero) {
    // Has to start before the manager is made, because the line with the totals is logged while it
    // is being constructed.
    testing::LogCapture capture(log);
    const auto manager = Make({});
    const auto& a = manager->SkillsAggregate();
    for (float v :
         {a.supplyRateAbility.Load(), a.prepareRateAbility.Load(), a.floodRecedeRateAbility.Load(),
          a.evacuationRateAbility.Load(), a.prepareRateConfusionAbility.Load(),
          a.evacuationRateConfusionAbility.Load(), a.TurnRecoveryRate.Load(), a.WaterVapor.Load(),
          a.WaterStrength.Load(), a.LandStrength.Load(), a.StructureDamage.Load(),
          a.FloodDamage.Load(), a.LandfallDamage.Load(), a.DamageGrowth.Load()}) {
        EXPECT_EQ(v, 0.0f);
    }
    EXPECT_EQ(a.TurnSpeed, 0);
    EXPECT_EQ(a.HurricaneVelocity, 0);
    // These are the costs of the whole catalogue by kind, 3 + 2 + 1 = 6, and do not depend on what
    // has been bought.
    EXPECT_TRUE(capture.Contains("TotalPoints 6 Capacity 3 Strength 2 Ability 1"));
}

TEST_F(SkillsManagerTest, BoughtNamesAreMatchedByAssetNameWithinEachKind) {
    // "StormSurge" is the strength skill's asset name and the capacity skill's
    // shown name: only the strength skill counts. Unknown names are ignored.
    const auto manager = Make({"StormSurge", "Retired", "PanicBuying", "PanicBuying"});
    const auto& a = manager->SkillsAggregate();
    EXPECT_FLOAT_EQ(a.LandfallDamage, 2.0f);
    EXPECT_FLOAT_EQ(a.DamageGrowth, 1.0f);
    EXPECT_FLOAT_EQ(a.FloodDamage, 0.5f);
    EXPECT_EQ(a.LandStrength, 0.0f);
    EXPECT_EQ(a.TurnSpeed, 0);
    // A name listed twice counts twice.
    EXPECT_FLOAT_EQ(a.supplyRateAbility, -0.2f);
    // The skill's evacuationConfusionRate ends up in this field, and -0.2 counted twice gives
    // -0.4.
    EXPECT_FLOAT_EQ(a.evacuationRateConfusionAbility, -0.4f);
}

TEST_F(SkillsManagerTest, RecomputingOnSignalsStartsFromZeroEachTime) {
    const auto manager = Make({"Endurance"});
    // Had a recompute added to the old totals, LandStrength would climb by 3 with each one. The
    // purchase signal carries no skill, so the expected values can only come from the list of
    // bought names.
    for (int i = 0; i < 3; ++i) {
        bus.Fire(signals::SkillPointChangeSignal{5});
        bus.Fire(signals::PurchaseSkillSignal{nullptr});
    }
    EXPECT_FLOAT_EQ(manager->SkillsAggregate().LandStrength, 3.0f);
    EXPECT_EQ(manager->SkillsAggregate().TurnSpeed, 5);
}

TEST_F(SkillsManagerTest, AffordableUpgradesCountUnownedSkillsWhateverTheirPrerequisites) {
    EXPECT_EQ(Make({}, 0)->NumberOfUpgradesCanBePurchased(), 0);
    // Endurance counts although its prerequisite StormSurge is not owned.
    EXPECT_EQ(Make({}, 3)->NumberOfUpgradesCanBePurchased(), 3);
    EXPECT_EQ(Make({"StormSurge"}, 3)->NumberOfUpgradesCanBePurchased(), 2);
    const auto manager = Make({}, 2);
    EXPECT_EQ(manager->NumberOfUpgradesCanBePurchased(), 2);
    // Abilities first, then strength, then capacity.
    ASSERT_EQ(manager->AllUpgrades().size(), 3u);
    EXPECT_EQ(manager->AllUpgrades()[0]->AssetName, "PanicBuying");
    EXPECT_EQ(manager->AllUpgrades()[1]->AssetName, "StormSurge");
    EXPECT_EQ(manager->AllUpgrades()[2]->AssetName, "Endurance");
}

// What a skill can change for the player, each measured in a small scene of
// its own: a city or the storm, with the numbers set by hand.
enum class Quantity {
    SupplyUse,            // supplies a warned city spends in its first step
    Preparation,          // people it prepares in a step once its supplies are spent
    Evacuation,           // people a fully prepared city evacuates in a step
    ConfusedPreparation,  // preparation in a confusion phase against outside one
    ConfusedEvacuation,   // evacuation in a confusion phase against outside one
    FloodRecession,       // flood water that drains in a step after the storm
    StructureDamage,      // structural damage in a step under the storm
    FloodDamage,          // flood damage in a step under the storm
    LandfallBoost,    // structural damage under the storm over the city's own area, against at sea
    DamageGrowth,     // strength the storm gains at sea from that damage
    WarmWaterGrowth,  // strength gained in a step over warm water
    VaporGrowth,      // strength gained in a step from a cloud over cold water
    CloudDrain,       // temperature a touched cloud loses in a step
    LandLoss,         // strength change in a step over land (a loss, less with skills)
    TopSpeed,         // speed at the highest speed step
    TurnRate,         // degrees turned in a step with a button held
    TurnRecovery,     // turn budget refilled in a step with the buttons released
};

// One skill of the catalogue and what buying it changes.
struct SkillPromise {
    // Used to find the skill and also as the name of its test, so it may hold only letters, digits
    // and underscores.
    const char* asset;
    std::vector<Quantity> changes;
};

// GoogleTest finds this through the namespace of SkillPromise and uses it in its output; otherwise
// it would print the struct as raw bytes.
void PrintTo(const SkillPromise& promise, std::ostream* os) {
    *os << promise.asset;
}

using Q = Quantity;
// A row must list every quantity the skill moves, side effects included. The vapour skills, for
// instance, also drain the touched cloud faster, so they name both.
const std::vector<SkillPromise> kPromises = {
    {"Complacency", {Q::Preparation}},
    {"ConflictingOrders", {Q::ConfusedEvacuation}},
    {"CrushingLandfall", {Q::LandfallBoost}},
    {"DeepWarmWater", {Q::WarmWaterGrowth}},
    {"EmptyShelves", {Q::SupplyUse}},
    {"EndlessSpin", {Q::TurnRate, Q::TurnRecovery}},
    {"FeedingFrenzy", {Q::DamageGrowth}},
    {"FlatteningGusts", {Q::StructureDamage}},
    {"ForwardSpeed", {Q::TopSpeed}},
    {"Gridlock", {Q::Evacuation}},
    {"GulfStreamFury", {Q::WarmWaterGrowth}},
    {"HardLandfall", {Q::LandfallBoost}},
    {"InlandReach", {Q::LandLoss}},
    {"JammedHighways", {Q::Evacuation}},
    {"JetStream", {Q::TopSpeed}},
    {"LandfallEndurance", {Q::LandLoss}},
    {"MixedMessages", {Q::ConfusedPreparation}},
    {"MoistureConveyor", {Q::VaporGrowth, Q::CloudDrain}},
    {"PanicBuying", {Q::SupplyUse}},
    {"RavenousEye", {Q::DamageGrowth}},
    {"RisingTide", {Q::FloodDamage}},
    {"RoofRipper", {Q::StructureDamage}},
    {"SecondWind", {Q::TurnRecovery}},
    {"ShearingWinds", {Q::StructureDamage}},
    {"StandingWater", {Q::FloodRecession}},
    {"StormSurge", {Q::FloodDamage}},
    {"TightTurns", {Q::TurnRate}},
    {"TooLittleTooLate", {Q::SupplyUse, Q::Preparation}},
    {"TotalConfusion", {Q::ConfusedPreparation, Q::ConfusedEvacuation}},
    {"VaporEngine", {Q::VaporGrowth, Q::CloudDrain}},
    {"VaporSiphon", {Q::VaporGrowth, Q::CloudDrain}},
    {"WallOfWater", {Q::FloodDamage}},
    {"WarmWaterFeeding", {Q::WarmWaterGrowth}},
    {"Waterlogged", {Q::FloodRecession}},
};

// The game's catalogue, read once; each world gets its own copy.
const SkillCatalogue& GameCatalogue() {
    // Loaded at the first call and not at program start, so a DataLoadError fails the test that
    // asked for it. The variable then stays uninitialised and the next call tries again.
    static const SkillCatalogue catalogue =
        SkillCatalogue::Load(platform::Resources(testing::AssetsFolder()));
    return catalogue;
}

template <typename Skill>
void CopyInto(std::vector<std::unique_ptr<Skill>>& to,
              const std::vector<std::unique_ptr<Skill>>& from) {
    // Copies record by record, since a list of unique_ptr cannot be copied. The prerequisite
    // pointers in the copies still lead to the records of the shared catalogue, which lives until
    // the program ends.
    for (const auto& skill : from) to.push_back(std::make_unique<Skill>(*skill));
}

SkillCatalogue CopyOfTheCatalogue() {
    SkillCatalogue copy;
    CopyInto(copy.abilities, GameCatalogue().abilities);
    CopyInto(copy.strength, GameCatalogue().strength);
    CopyInto(copy.capacity, GameCatalogue().capacity);
    return copy;
}

// Each measuring method sets up its scene, runs one or a few steps and returns one number. They
// expect Fresh to have been called just before, and they are public because kMeasures takes
// pointers to them from outside the class.
class SkillEffectTest : public damage::testing::DamageTest,
                        public ::testing::WithParamInterface<SkillPromise> {
  public:
    // A fresh storm and fresh cities owning these skills.
    void Fresh(std::vector<std::string> owned) {
        Own(CopyOfTheCatalogue(), std::move(owned));
        // These two belong to the fixture and would carry over from the previous measurement.
        // LandLoss, for example, leaves the land flag set, and the next measurement would then run
        // over land.
        warnings.warned.clear();
        land.land = false;
    }

    // A city of a rich area on the x axis: at the storm's centre, or far from it.
    damage::PlayerCity& CityAt(float x, std::int32_t areaId = 7) {
        return *MakeArea(75000.0f, {City(1, {x, 0.0f})}, areaId).Cities().front();
    }
    // Callers choose the category by the stage they watch: 1 where the city prepares, 2 where it
    // evacuates.
    damage::PlayerCity& WarnedCity(std::int32_t category) {
        storm->category = category;
        damage::PlayerCity& city = CityAt(50.0f);
        warnings.warned = {city.Id()};
        // Nothing left to spend: only the rates count, not the supplies.
        city.UsedSupplies = city.Supplies;
        return city;
    }

    // Does not go through WarnedCity, which marks the supplies as already used and would leave
    // nothing to measure. Used and horded supplies are added because both leave the city's stock.
    float SupplyUse() {
        storm->category = 1;
        damage::PlayerCity& city = CityAt(50.0f);
        warnings.warned = {city.Id()};
        city.Tick();
        return city.UsedSupplies + city.HordedSupplies;
    }
    float Preparation() {
        damage::PlayerCity& city = WarnedCity(1);
        city.Tick();
        return city.PreparedPopulation;
    }
    float Evacuation() {
        damage::PlayerCity& city = WarnedCity(2);
        // With everyone prepared already, a skill that slows preparation cannot show up as slower
        // evacuation.
        city.PreparedPopulation = static_cast<float>(city.Population());
        city.Tick();
        return city.PopulationEvacuated;
    }
    // The second step, two seconds after the city was made, starts a
    // confusion phase.
    float ConfusedPreparation() {
        damage::PlayerCity& city = WarnedCity(1);
        city.Tick();
        const float calm = city.PreparedPopulation;
        clock.AdvanceUtc(2.0);
        city.Tick();
        EXPECT_TRUE(city.ConfusionActive());
        // The second step is divided by the first, so a skill that slows both alike cancels out
        // and only the confusion part remains. If the first step prepares 10 people and the total
        // after the second is 16, the result is 0.6. The first step must prepare someone, or this
        // divides by zero.
        return (city.PreparedPopulation - calm) / calm;
    }
    float ConfusedEvacuation() {
        damage::PlayerCity& city = WarnedCity(2);
        city.PreparedPopulation = static_cast<float>(city.Population());
        city.Tick();
        const float calm = city.PopulationEvacuated;
        clock.AdvanceUtc(2.0);
        city.Tick();
        // Makes sure the second step really fell into a confusion phase. Otherwise the ratio would
        // compare two calm steps and say nothing about confusion.
        EXPECT_TRUE(city.ConfusionActive());
        return (city.PopulationEvacuated - calm) / calm;
    }
    float FloodRecession() {
        damage::PlayerCity& city = CityAt(50.0f);
        city.FloodDamage = 100.0f;
        city.TotalFloodDamage = 100.0f;
        city.Tick();
        // The amount drained, not the level left, so a smaller result means the water stays
        // longer.
        return 100.0f - city.FloodDamage;
    }
    float StructureDamage() {
        storm->strength = 3.0f;
        damage::PlayerCity& city = CityAt(0.0f);
        city.Tick();
        return city.StructuralDamage;
    }
    float FloodDamage() {
        storm->strength = 3.0f;
        damage::PlayerCity& city = CityAt(0.0f);
        city.Tick();
        // Reads the total and not FloodDamage, because that one is the level that drains, and a
        // skill that slows draining could show up in it.
        return city.TotalFloodDamage;
    }
    float LandfallBoost() {
        storm->strength = 3.0f;
        damage::PlayerCity& atSea = CityAt(0.0f, 7);
        atSea.Tick();
        damage::PlayerCity& ashore = CityAt(0.0f, 8);
        // Set only after the first city has had its step, so that one counts as hit from the sea.
        // The second city gets its own area id, and the ratio of the two cancels skills that raise
        // all structural damage alike.
        storm->CurrentArea = &ashore.Area();
        ashore.Tick();
        return ashore.StructuralDamage / atSea.StructuralDamage;
    }
    float DamageGrowth() {
        storm->strength = 3.0f;
        storm->isOverLand = false;
        // Only the city takes a step, not the storm, so growth from water or clouds cannot mix
        // with the growth from damage.
        CityAt(0.0f).Tick();
        return storm->strength - 3.0f;
    }

    // Shared by the water, cloud and land measurements, which set the surroundings first. Clearing
    // CityWithinHurricane keeps cities out of the result, which is negative when the storm loses
    // strength.
    float StrengthChange() {
        storm->CityWithinHurricane = false;
        storm->strength = 3.0f;
        Ticks(1);
        return storm->strength - 3.0f;
    }
    float WarmWaterGrowth() {
        bus.Fire(signals::WaterZoneEnterSignal{});
        return StrengthChange();
    }
    float VaporGrowth() {
        // Leaves warm water first, so whatever strength is gained comes from the cloud.
        bus.Fire(signals::WaterZoneExitSignal{});
        hurricane::Cloud cloud(bus, *skills, land, contacts, platform::Random(3));
        cloud.Spawn({50.0f, 50.0f});
        cloud.Temperature = 4.0f;
        bus.Fire(signals::CloudEnterSignal{{&cloud}, controller.get()});
        const float change = StrengthChange();
        // The enter signal carried a pointer to this local cloud, so the exit is fired before the
        // cloud is despawned and goes out of scope.
        bus.Fire(signals::CloudExitSignal{{&cloud}, controller.get()});
        cloud.Despawn();
        return change;
    }
    float CloudDrain() {
        // The fixed seed starts the runs with and without the skill on the same random sequence,
        // so a difference between them comes from the skill.
        hurricane::Cloud cloud(bus, *skills, land, contacts, platform::Random(9));
        cloud.Spawn({0.0f, 0.0f});
        cloud.SetLife({0.0f, 0.0f}, 0.1f, 100.0f, 10.0f);
        cloud.Temperature = 5.0f;
        controller->FollowModel();
        // Here the contact has to be found and is not announced by a signal: the controller first
        // takes up the storm's position, then the contacts are stepped. The check below proves
        // that they touch before the cloud takes its step.
        contacts.Step();
        EXPECT_TRUE(cloud.HurricaneInContact());
        cloud.Tick();
        const float lost = 5.0f - cloud.Temperature;
        cloud.Despawn();
        return lost;
    }
    float LandLoss() {
        land.land = true;
        bus.Fire(signals::WaterZoneExitSignal{});
        return StrengthChange();
    }
    float TopSpeed() {
        bus.Fire(signals::HurricaneSpeedSignal{5});
        Ticks(1);
        return storm->velocityCalc.Length();
    }
    float TurnRate() {
        const float before = turning->TurningDirection;
        turning->Tick(true, false);
        return turning->TurningDirection - before;
    }
    float TurnRecovery() {
        // Uses up part of the turn budget first, since a full one would have nothing to refill.
        for (int i = 0; i < 10; ++i) turning->Tick(true, false);
        const float low = turning->TurnAmountRemaining;
        turning->Tick(false, false);
        return turning->TurnAmountRemaining - low;
    }
};

struct QuantityMeasure {
    Quantity quantity;
    const char* name;
    // Tells which way a promised change must go. False marks what the cities do for themselves,
    // where a lower value is better for the storm.
    bool higherHelpsTheStorm;
    float (SkillEffectTest::*measure)();
};

// The land row is true although it measures a loss: the value is a negative change, so going from
// -0.5 to -0.2 is a rise and helps the storm.
const QuantityMeasure kMeasures[] = {
    {Q::SupplyUse, "supply use", false, &SkillEffectTest::SupplyUse},
    {Q::Preparation, "preparation", false, &SkillEffectTest::Preparation},
    {Q::Evacuation, "evacuation", false, &SkillEffectTest::Evacuation},
    {Q::ConfusedPreparation, "confused preparation", false, &SkillEffectTest::ConfusedPreparation},
    {Q::ConfusedEvacuation, "confused evacuation", false, &SkillEffectTest::ConfusedEvacuation},
    {Q::FloodRecession, "flood recession", false, &SkillEffectTest::FloodRecession},
    {Q::StructureDamage, "structure damage", true, &SkillEffectTest::StructureDamage},
    {Q::FloodDamage, "flood damage", true, &SkillEffectTest::FloodDamage},
    {Q::LandfallBoost, "landfall boost", true, &SkillEffectTest::LandfallBoost},
    {Q::DamageGrowth, "growth from damage", true, &SkillEffectTest::DamageGrowth},
    {Q::WarmWaterGrowth, "warm-water growth", true, &SkillEffectTest::WarmWaterGrowth},
    {Q::VaporGrowth, "vapour growth", true, &SkillEffectTest::VaporGrowth},
    {Q::CloudDrain, "cloud drain", true, &SkillEffectTest::CloudDrain},
    {Q::LandLoss, "strength over land", true, &SkillEffectTest::LandLoss},
    {Q::TopSpeed, "top speed", true, &SkillEffectTest::TopSpeed},
    {Q::TurnRate, "turn rate", true, &SkillEffectTest::TurnRate},
    {Q::TurnRecovery, "turn recovery", true, &SkillEffectTest::TurnRecovery},
};

TEST_P(SkillEffectTest, BuyingItChangesWhatItPromisesForTheStormAndNothingElse) {
    const SkillPromise& promise = GetParam();
    // A misspelt name would be ignored as an unknown purchase, and both runs would then be the
    // same, so the row is stopped here with a clearer failure.
    ASSERT_NE(GameCatalogue().Find(promise.asset), nullptr);
    for (const QuantityMeasure& q : kMeasures) {
        SCOPED_TRACE(q.name);
        Fresh({});
        const float without = (this->*q.measure)();
        // The world is rebuilt between the two runs because the first has already changed the
        // storm, the cities and the flags.
        Fresh({promise.asset});
        const float with = (this->*q.measure)();
        const bool promised = std::find(promise.changes.begin(), promise.changes.end(),
                                        q.quantity) != promise.changes.end();
        if (promised) {
            EXPECT_NE(with, without) << "no effect";
            // Example for supply use, where lower is better: 8 with the skill against 10 without
            // makes the left side false, which equals the false in the table, so it passes.
            EXPECT_EQ(with > without, q.higherHelpsTheStorm)
                << "works against the storm: " << without << " becomes " << with;
        } else {
            // Exact equality of floats is intended. Both runs do the same steps on the same
            // inputs, so even a tiny difference means that the skill reaches into this quantity.
            EXPECT_EQ(with, without) << "changes what it does not promise";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, SkillEffectTest, ::testing::ValuesIn(kPromises),
                         [](const ::testing::TestParamInfo<SkillPromise>& param) {
                             return std::string(param.param.asset);
                         });

TEST(SkillEffectTableTest, NamesEverySkillOfTheCatalogueOnce) {
    std::set<std::string> catalogue;
    for (const auto* skill : {&GameCatalogue()}) {
        for (const auto& s : skill->abilities) catalogue.insert(s->AssetName);
        for (const auto& s : skill->strength) catalogue.insert(s->AssetName);
        for (const auto& s : skill->capacity) catalogue.insert(s->AssetName);
    }
    std::set<std::string> table;
    for (const SkillPromise& promise : kPromises) {
        // The insert fails when a skill has two rows, which the comparison of the two sets below
        // could not notice.
        EXPECT_TRUE(table.insert(promise.asset).second) << promise.asset;
        // An empty row would pass the effect test for a skill that does nothing at all.
        EXPECT_FALSE(promise.changes.empty()) << promise.asset;
    }
    // Works in both directions: a new skill without a row fails, and so does a row whose skill has
    // left the catalogue.
    EXPECT_EQ(table, catalogue);
}

}  // namespace
}  // namespace galewright::progression
