// Checks of the authored campaign: the quest files, their places against the
// committed map data, their ceilings and rewards, the historical spawn points
// of the game scene, the quests' reward skills and the two ways the bot buys
// skills.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <set>
#include <tuple>

#include "map/MapDataFile.h"
#include "platform/Resources.h"
#include "progression/CampaignSkills.h"
#include "progression/PlayerSkillAggregate.h"
#include "progression/QuestLibrary.h"
#include "progression/SkillCatalogue.h"
#include "progression/SkillRules.h"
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
    [[nodiscard]] std::vector<const BaseSkill*> AllSkills() const {
        std::vector<const BaseSkill*> all;
        for (const auto& s : catalogue.abilities) all.push_back(s.get());
        for (const auto& s : catalogue.strength) all.push_back(s.get());
        for (const auto& s : catalogue.capacity) all.push_back(s.get());
        return all;
    }
    [[nodiscard]] std::size_t SkillCount() const { return AllSkills().size(); }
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

// Quests pay in points and in reward skills; the points cover most of what
// the tree sells, so choices matter until late in the campaign.
TEST_F(CampaignTest, RewardsRiseAndPayForMostOfWhatTheTreeSells) {
    std::int64_t total = 0;
    for (const Quests* quests : {&realistic, &globalWarming}) {
        std::int32_t previous = 0;
        for (const auto& quest : *quests) {
            EXPECT_GE(quest->skillPoints, std::max(previous, 1)) << quest->id;
            previous = quest->skillPoints;
            total += quest->skillPoints;
        }
    }
    std::int64_t given = 0;
    for (const auto& quest : Campaign()) {
        for (const std::string& name : quest->rewardSkills) given += catalogue.Find(name)->cost;
    }
    EXPECT_LE(total, CatalogueCost());
    EXPECT_GE(total * 10, (CatalogueCost() - given) * 9);  // at least nine tenths
}

// Reward skills are given for good, so each is a skill of the tree, given by
// one quest only, and the prerequisites it is drawn under are given with it
// or before it.
TEST_F(CampaignTest, EachRewardSkillIsGivenOnceAfterItsPrerequisite) {
    std::set<std::string> given;
    for (const auto& quest : Campaign()) {
        for (const std::string& name : quest->rewardSkills) {
            SCOPED_TRACE("quest " + std::to_string(quest->id) + ": " + name);
            const BaseSkill* skill = catalogue.Find(name);
            ASSERT_NE(skill, nullptr) << "no such skill";
            EXPECT_TRUE(given.insert(name).second) << "given twice";
            EXPECT_TRUE(PrerequisitesMet(
                *skill, [&](const BaseSkill& s) { return given.contains(s.AssetName); }));
        }
    }
}

// The heart of "no purchase can strand a player": growth is never bought.
// Quest 1's reward alone lets a storm feed on warm water and drain clouds,
// and the skills that the campaign's bot needed for the middle quests
// (deeper feeding, stronger draining, tighter turns) come by quest 5.
TEST_F(CampaignTest, EarlyRewardsGiveTheStormItsGrowthWhateverIsBought) {
    // What the rewards of the quests before this one give.
    const auto given = [&](std::int32_t questId) {
        PlayerSkillAggregate aggregate;
        std::vector<std::string> rewards;
        for (const auto& quest : Campaign()) {
            if (quest->id == questId) break;
            rewards.insert(rewards.end(), quest->rewardSkills.begin(), quest->rewardSkills.end());
        }
        aggregate.SetCapacity(catalogue.capacity, rewards);
        return std::tuple(aggregate.WaterStrength.Load(), aggregate.WaterVapor.Load(),
                          aggregate.TurnSpeed.Load());
    };
    const auto [water2, vapor2, turn2] = given(2);
    EXPECT_GT(water2, 0.0f);
    EXPECT_GT(vapor2, 0.0f);
    const auto [water6, vapor6, turn6] = given(6);
    EXPECT_GT(water6, water2);
    EXPECT_GT(vapor6, vapor2);
    EXPECT_GT(turn6, 0);
}

// A goal's name is what the player reads, so every number in it is one of
// the goal's values, and its threshold and count are written in it.
TEST_F(CampaignTest, GoalNamesSayTheirNumbers) {
    for (const auto& quest : Campaign()) {
        for (const Goal& goal : quest->goals) {
            SCOPED_TRACE("quest " + std::to_string(quest->id) + ": " + goal.name);
            std::set<std::int64_t> written;
            for (std::size_t i = 0; i < goal.name.size();) {
                if (!std::isdigit(static_cast<unsigned char>(goal.name[i]))) {
                    ++i;
                    continue;
                }
                std::int64_t number = 0;
                for (; i < goal.name.size(); ++i) {
                    const char c = goal.name[i];
                    const bool grouped = c == ',' && i + 1 < goal.name.size() &&
                                         std::isdigit(static_cast<unsigned char>(goal.name[i + 1]));
                    if (grouped) continue;
                    if (!std::isdigit(static_cast<unsigned char>(c))) break;
                    number = number * 10 + (c - '0');
                }
                written.insert(number);
            }
            for (const std::int64_t number : written) {
                EXPECT_TRUE(number == goal.value || number == goal.value2) << number;
            }
            // "a country" and "a tropical storm" say 1 and 2 in words.
            if (goal.value > 1 && goal.type != GoalType::TropicalCategory) {
                EXPECT_TRUE(written.contains(goal.value)) << goal.value;
            }
            if (goal.value2 > 0) {
                EXPECT_TRUE(written.contains(goal.value2)) << goal.value2;
            }
        }
    }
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
        EXPECT_TRUE(PrerequisitesMet(*skill, [&](const BaseSkill& s) {
            return seen.contains(s.AssetName);
        })) << "comes before what it depends on";
    }
    EXPECT_EQ(seen.size(), SkillCount());
}

TEST_F(CampaignTest, TheLeastUsefulRankingHoldsEverySkillOnce) {
    const auto ranking = CampaignSkills::LeastUsefulFirst();
    const std::set<std::string_view> names(ranking.begin(), ranking.end());
    EXPECT_EQ(names.size(), ranking.size());
    EXPECT_EQ(names.size(), SkillCount());
    for (const std::string_view name : ranking) EXPECT_NE(catalogue.Find(name), nullptr) << name;
}

// Both buyers play by the skill tree's rules: they own the rewards of the
// quests before, buy only what the tree sells (no reward skill, prerequisites
// owned at the time) and never spend more than the quests paid. The
// adversarial one leaves no point it could spend.
TEST_F(CampaignTest, TheBuyersOwnWhatTheQuestsBeforeGaveAndPaidFor) {
    const Quests campaign = Campaign();
    std::set<std::string> rewards;
    for (const auto& quest : campaign)
        rewards.insert(quest->rewardSkills.begin(), quest->rewardSkills.end());
    for (const CampaignBuyer buyer : {CampaignBuyer::Useful, CampaignBuyer::Adversarial}) {
        std::set<std::string> given;
        for (const auto& quest : campaign) {
            SCOPED_TRACE("quest " + std::to_string(quest->id) +
                         (buyer == CampaignBuyer::Useful ? " useful" : " adversarial"));
            const auto owned = CampaignSkills::OwnedAt(catalogue, campaign, quest->id, buyer);
            std::set<std::string> held;
            std::int64_t spent = 0;
            for (const std::string& name : owned) {
                const BaseSkill* skill = catalogue.Find(name);
                ASSERT_NE(skill, nullptr) << name;
                EXPECT_TRUE(PrerequisitesMet(
                    *skill, [&](const BaseSkill& s) { return held.contains(s.AssetName); }))
                    << name << " bought before its prerequisite";
                EXPECT_TRUE(held.insert(name).second) << name << " owned twice";
                if (!given.contains(name)) {
                    EXPECT_FALSE(rewards.contains(name)) << name << " is a reward, never sold";
                    spent += skill->cost;
                }
            }
            for (const std::string& name : given) EXPECT_TRUE(held.contains(name)) << name;
            const std::int64_t points = CampaignSkills::PointsBefore(campaign, quest->id);
            EXPECT_LE(spent, points);
            if (buyer == CampaignBuyer::Adversarial) {
                for (const BaseSkill* skill : AllSkills()) {
                    const bool sold =
                        !held.contains(skill->AssetName) && !rewards.contains(skill->AssetName) &&
                        PrerequisitesMet(
                            *skill, [&](const BaseSkill& s) { return held.contains(s.AssetName); });
                    EXPECT_FALSE(sold && skill->cost <= points - spent)
                        << skill->AssetName << " was affordable";
                }
            }
            given.insert(quest->rewardSkills.begin(), quest->rewardSkills.end());
        }
    }
    // After quest 1's reward both spend its 2 points: the useful buyer on the
    // openers of its order, the adversarial one on the least useful skills it
    // can afford.
    const auto at2 = [&](CampaignBuyer buyer) {
        return CampaignSkills::OwnedAt(catalogue, campaign, 2, buyer);
    };
    EXPECT_EQ(at2(CampaignBuyer::Useful),
              (std::vector<std::string>{"WarmWaterFeeding", "VaporSiphon", "StormSurge",
                                        "ShearingWinds"}));
    EXPECT_EQ(at2(CampaignBuyer::Adversarial),
              (std::vector<std::string>{"WarmWaterFeeding", "VaporSiphon", "Complacency",
                                        "PanicBuying"}));
    // The last quest finds most of the tree owned.
    const auto last =
        CampaignSkills::OwnedAt(catalogue, campaign, campaign.back()->id, CampaignBuyer::Useful);
    EXPECT_GE(last.size() * 10, SkillCount() * 8);
}

}  // namespace
}  // namespace galewright::progression
