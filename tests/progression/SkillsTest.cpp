// The skill records, their description texts, the aggregate and its manager.
#include "progression/SkillsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/signals/SignalCatalogue.h"
#include "core/signals/SkillSignals.h"
#include "platform/Log.h"
#include "platform/SignalBus.h"
#include "progression/AbilityCounter.h"
#include "progression/FixedSkillProgress.h"
#include "services/FeatureLogger.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

template <typename Skill>
Skill& Add(std::vector<std::unique_ptr<Skill>>& list, std::string assetName, std::int32_t cost) {
    auto skill = std::make_unique<Skill>();
    skill->AssetName = std::move(assetName);
    skill->skillName = "Shown " + skill->AssetName;
    skill->cost = cost;
    list.push_back(std::move(skill));
    return *list.back();
}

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
    EXPECT_EQ(counter.CurrentPrice(), 200);
    EXPECT_FLOAT_EQ(counter.SupplyRate(), -0.3f);
    EXPECT_FLOAT_EQ(counter.PrepareRate(), 0.0f);
    EXPECT_EQ(counter.SkillName(), "Panic Buying");
}

class SkillsManagerTest : public ::testing::Test {
  protected:
    SkillsManagerTest() : logger(log, "Skills", services::FeatureLoggingLevel::Trace) {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
    }

    // Three skills, one of each kind.
    static SkillCatalogue Catalogue() {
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
        catalogue.capacity.back()->dependsOn = catalogue.strength.back().get();
        return catalogue;
    }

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
    EXPECT_FLOAT_EQ(a.evacuationRateConfusionAbility, -0.4f);
}

TEST_F(SkillsManagerTest, RecomputingOnSignalsStartsFromZeroEachTime) {
    const auto manager = Make({"Endurance"});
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

}  // namespace
}  // namespace galewright::progression
