// Checks of the authored campaign: the quest files, their places against the
// committed map data, their ceilings and rewards, the historical spawn points
// of the game scene and the bot's skill-buying order.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "map/MapDataFile.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "scenes/SceneLayout.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

using Quests = std::vector<std::shared_ptr<Quest>>;

class CampaignTest : public ::testing::Test {
  protected:
    CampaignTest()
        : resources(testing::AssetsFolder()),
          library(resources),
          realistic(library.LoadScenario(core::GameScenario::Realistic)),
          globalWarming(library.LoadScenario(core::GameScenario::GlobalWarming)),
          catalogue(SkillCatalogue::Load(resources)) {}

    [[nodiscard]] Quests Campaign() const {
        return CampaignSkills::CampaignOrder(realistic, globalWarming);
    }
    [[nodiscard]] std::int64_t CatalogueCost() const {
        std::int64_t cost = 0;
        for (const std::string_view name : CampaignSkills::BuyingOrder()) {
            if (const BaseSkill* skill = catalogue.Find(name)) cost += skill->cost;
        }
        return cost;
    }

    platform::Resources resources;
    QuestLibrary library;
    Quests realistic;
    Quests globalWarming;
    SkillCatalogue catalogue;
};

std::vector<std::int32_t> Ids(const Quests& quests) {
    std::vector<std::int32_t> ids;
    for (const auto& q : quests) ids.push_back(q->id);
    return ids;
}

std::vector<std::int32_t> Range(std::int32_t first, std::int32_t last) {
    std::vector<std::int32_t> ids(static_cast<std::size_t>(last - first + 1));
    std::iota(ids.begin(), ids.end(), first);
    return ids;
}

TEST_F(CampaignTest, EachPageFolderHoldsTheQuestsOfItsPage) {
    for (int category = 1; category <= QuestLibrary::kRealisticCategories; ++category) {
        SCOPED_TRACE(category);
        EXPECT_EQ(Ids(library.LoadFolder(QuestLibrary::RealisticFolder(category))),
                  Range(5 * category - 4, 5 * category));
    }
    EXPECT_EQ(Ids(library.LoadFolder(QuestLibrary::GlobalWarmingFolder(1))), Range(101, 105));
    for (const auto& quest : Campaign()) {
        EXPECT_FALSE(quest->questName.empty()) << quest->id;
        EXPECT_FALSE(quest->goals.empty()) << quest->id;
        EXPECT_EQ(quest->type, QuestType::Goals) << quest->id;
    }
}

TEST_F(CampaignTest, EveryGoalTypeIsUsed) {
    std::set<GoalType> used;
    for (const auto& quest : Campaign()) {
        for (const Goal& goal : quest->goals) used.insert(goal.type);
    }
    for (int t = 0; t < kGoalTypeCount; ++t) {
        EXPECT_TRUE(used.contains(static_cast<GoalType>(t)))
            << ToString(static_cast<GoalType>(t)) << " is used by no quest";
    }
}

TEST_F(CampaignTest, EveryPlaceIsOnTheMapOfItsScenario) {
    struct World {
        const Quests& quests;
        std::string_view mapData;
    };
    for (const World world : {World{realistic, "Maps/Realistic/Realistic"},
                              World{globalWarming, "Maps/GlobalWarming/GlobalWarming"}}) {
        SCOPED_TRACE(world.mapData);
        const auto text = resources.LoadText(world.mapData);
        ASSERT_TRUE(text);
        std::set<std::string, std::less<>> areas;
        std::set<std::string, std::less<>> countries;
        for (const auto& area : map::MapDataFile::Read(*text, world.mapData)) {
            areas.insert(area.Name);
            countries.insert(area.Country);
        }
        for (const auto& quest : world.quests) {
            for (const Goal& goal : quest->goals) {
                const bool country =
                    IsCountryGoal(goal.type) || goal.type == GoalType::HitCountryWithCategory;
                if (IsAreaGoal(goal.type)) {
                    EXPECT_TRUE(areas.contains(goal.textValue))
                        << "quest " << quest->id << ": no area \"" << goal.textValue << "\"";
                } else if (country) {
                    EXPECT_TRUE(countries.contains(goal.textValue))
                        << "quest " << quest->id << ": no country \"" << goal.textValue << "\"";
                } else {
                    EXPECT_TRUE(goal.textValue.empty()) << "quest " << quest->id;
                }
            }
        }
    }
}

// The tracker measures every country goal of a quest against the country of
// its last one, so a quest names one country for all of them.
TEST_F(CampaignTest, CountryGoalsOfAQuestNameOneCountry) {
    for (const auto& quest : Campaign()) {
        std::set<std::string> named;
        for (const Goal& goal : quest->goals) {
            if (IsCountryGoal(goal.type)) named.insert(goal.textValue);
        }
        EXPECT_LE(named.size(), 1u) << "quest " << quest->id;
    }
}

// A category c needs a strength of c + 1 and the strength stays just below
// the ceiling, so the ceiling must be at least c + 2; it stays within the
// strongest storm of the world and never falls from one quest to the next.
TEST_F(CampaignTest, CeilingsAllowTheGoalsAndRiseWithTheCategories) {
    struct World {
        const Quests& quests;
        std::int32_t strongest;
    };
    for (const World world : {World{realistic, 7}, World{globalWarming, 12}}) {
        std::int32_t previous = 0;
        for (const auto& quest : world.quests) {
            SCOPED_TRACE(quest->id);
            std::int32_t asked = 0;
            for (const Goal& goal : quest->goals) {
                if (AsksForCategory(goal.type)) asked = std::max(asked, goal.value);
                if (goal.type == GoalType::TropicalCategory) {
                    EXPECT_EQ(goal.value, 2);  // a tropical storm: strength 1
                    EXPECT_GE(quest->maxstrength, 2);
                }
            }
            EXPECT_LE(quest->maxstrength, world.strongest);
            EXPECT_GE(quest->maxstrength, asked + 2);
            EXPECT_GE(quest->maxstrength, previous);
            previous = quest->maxstrength;
        }
    }
}

TEST_F(CampaignTest, RewardsRiseAndPayForMostOfTheSkillTree) {
    std::int64_t total = 0;
    for (const Quests* quests : {&realistic, &globalWarming}) {
        std::int32_t previous = 0;
        for (const auto& quest : *quests) {
            EXPECT_GE(quest->skillPoints, std::max(previous, 1)) << quest->id;
            previous = quest->skillPoints;
            total += quest->skillPoints;
        }
    }
    EXPECT_LE(total, CatalogueCost());
    EXPECT_GE(total * 10, CatalogueCost() * 9);  // at least nine tenths
}

// Quest 1 is played without any skill: the storm cannot grow yet, so it only
// asks for a landfall, from a spawn point next to the coast.
TEST_F(CampaignTest, FirstQuestNeedsNoSkills) {
    const Quest& first = *realistic.front();
    ASSERT_EQ(first.id, 1);
    EXPECT_TRUE(first.historicalSpawn);
    for (const Goal& goal : first.goals) {
        EXPECT_TRUE(goal.type == GoalType::CountryLandfall || goal.type == GoalType::HitCountry ||
                    goal.type == GoalType::HitArea)
            << ToString(goal.type);
        EXPECT_LE(goal.value, 1);
    }
    EXPECT_EQ(CampaignSkills::PointsBefore(Campaign(), 1), 0);
}

TEST_F(CampaignTest, HistoricalQuestsHaveExactlyOneSpawnPointEachOverTheAtlantic) {
    const auto layout = scenes::SceneLayout::Load(resources);
    std::set<std::string> historicalQuests;
    for (const auto& quest : Campaign()) {
        if (!quest->historicalSpawn) continue;
        historicalQuests.insert(quest->assetName);
        const auto count =
            std::count_if(layout.historicalSpawnPoints.begin(), layout.historicalSpawnPoints.end(),
                          [&](const auto& point) { return point.name == quest->assetName; });
        EXPECT_EQ(count, 1) << quest->assetName;
    }
    EXPECT_GE(historicalQuests.size(), 5u);
    for (const auto& point : layout.historicalSpawnPoints) {
        SCOPED_TRACE(point.name);
        EXPECT_TRUE(historicalQuests.contains(point.name)) << "no quest uses it";
        // Between the coast of Africa and the Gulf of Mexico, in the tropics
        // and subtropics, heading somewhere between north and south-west.
        EXPECT_GE(point.position.x, -110.0f);
        EXPECT_LE(point.position.x, -15.0f);
        EXPECT_GE(point.position.y, 5.0f);
        EXPECT_LE(point.position.y, 35.0f);
        EXPECT_GE(point.rotation, 90.0f);
        EXPECT_LE(point.rotation, 200.0f);
    }
}

TEST_F(CampaignTest, BuyingOrderHoldsEverySkillOnceAfterItsPrerequisite) {
    const auto order = CampaignSkills::BuyingOrder();
    std::set<std::string_view> seen;
    for (const std::string_view name : order) {
        SCOPED_TRACE(name);
        const BaseSkill* skill = catalogue.Find(name);
        ASSERT_NE(skill, nullptr);
        EXPECT_TRUE(seen.insert(name).second) << "listed twice";
        if (skill->dependsOn) {
            const bool met = seen.contains(skill->dependsOn->AssetName) ||
                             (skill->dependsOn2 && seen.contains(skill->dependsOn2->AssetName));
            EXPECT_TRUE(met) << "comes before what it depends on";
        }
    }
    EXPECT_EQ(seen.size(),
              catalogue.abilities.size() + catalogue.strength.size() + catalogue.capacity.size());
}

TEST_F(CampaignTest, TheBotOwnsWhatTheQuestsBeforePaidFor) {
    const Quests campaign = Campaign();
    EXPECT_TRUE(CampaignSkills::Affordable(catalogue, 0).empty());
    // Quest 1 pays for the two skills that let the storm grow.
    EXPECT_EQ(CampaignSkills::Affordable(catalogue, CampaignSkills::PointsBefore(campaign, 2)),
              (std::vector<std::string>{"WarmWaterFeeding", "VaporSiphon"}));
    // Points are never overspent, and the last quest finds most of the tree
    // owned.
    for (const auto& quest : campaign) {
        const std::int64_t points = CampaignSkills::PointsBefore(campaign, quest->id);
        std::int64_t spent = 0;
        for (const auto& name : CampaignSkills::Affordable(catalogue, points)) {
            spent += catalogue.Find(name)->cost;
        }
        EXPECT_LE(spent, points) << quest->id;
    }
    const auto last = CampaignSkills::Affordable(
        catalogue, CampaignSkills::PointsBefore(campaign, campaign.back()->id));
    EXPECT_GE(last.size() * 10, CampaignSkills::BuyingOrder().size() * 8);
}

}  // namespace
}  // namespace galewright::progression
