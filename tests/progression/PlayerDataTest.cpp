/*
 * Checks how a player's progress is turned into JSON and read back, and where the save password
 * comes from. FromJson returns usable data even when members are wrong, and appends what it
 * rejected to the caller's list. The password test changes an environment variable of the whole
 * process, so its steps depend on their order.
 */
#include "progression/PlayerData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/Resources.h"
#include "progression/SavePassword.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

TEST(PlayerDataTest, StoredFormHasTheThreePropertiesInOrder) {
    PlayerData data;
    data.SkillPoints = 12;
    data.CompletedQuests = {3, 1};
    data.PurchasedSkills = {"Vapor1", "WarmWater1"};
    EXPECT_EQ(
        data.ToJson().dump(),
        R"({"SkillPoints":12,"CompletedQuests":[3,1],"PurchasedSkills":["Vapor1","WarmWater1"]})");
    // The dump shows quest 3 before quest 1, so the stored order is kept and not sorted.
    std::vector<std::string> problems;
    EXPECT_EQ(PlayerData::FromJson(data.ToJson(), problems), data);
    EXPECT_TRUE(problems.empty());
}

TEST(PlayerDataTest, ReaderTakesAnyOrderKeepsUnknownsAndKeepsDefaultsForAbsentOnes) {
    std::vector<std::string> problems;
    const auto json = nlohmann::ordered_json::parse(
        R"({"Version": 3, "CompletedQuests": [2, 2, 5], "SkillPoints": 7, "": 1,
            "Badges": {"gold": [1, 2]}})");
    const PlayerData data = PlayerData::FromJson(json, problems);
    EXPECT_EQ(data.SkillPoints, 7);
    EXPECT_EQ(data.CompletedQuests, (std::vector<std::int32_t>{2, 5}));  // each at most once
    EXPECT_TRUE(data.PurchasedSkills.empty());
    // An unknown member or an absent list is no problem to report; only wrong values are, as the
    // next read shows.
    EXPECT_TRUE(problems.empty());
    // Another version's properties are written back as they were, after ours.
    EXPECT_EQ(data.ToJson().dump(),
              R"({"SkillPoints":7,"CompletedQuests":[2,5],"PurchasedSkills":[],)"
              R"("Version":3,"":1,"Badges":{"gold":[1,2]}})");

    // The list is still empty here, so both problems counted below come from this read: the text
    // in SkillPoints and the 4 among the skills. The good entry "A" survives its bad neighbour.
    const PlayerData odd = PlayerData::FromJson(
        nlohmann::ordered_json::parse(R"({"SkillPoints": "many", "PurchasedSkills": ["A", 4]})"),
        problems);
    EXPECT_EQ(odd.SkillPoints, 0);
    EXPECT_EQ(odd.PurchasedSkills, (std::vector<std::string>{"A"}));
    EXPECT_EQ(problems.size(), 2u);
}

TEST(SavePasswordTest, ComesFromTheSettingsAndMustBeTwentyLettersAndDigits) {
    EXPECT_TRUE(SavePassword::IsValid("Gw0Rc0Zn0Fl7Er4Al9Xv"));
    // Refused in turn: too short, the right length with a punctuation mark, and one character too
    // long.
    EXPECT_FALSE(SavePassword::IsValid("short"));
    EXPECT_FALSE(SavePassword::IsValid("Gw7Rk2Qx9Lm4Tz8Vb3N!"));
    EXPECT_FALSE(SavePassword::IsValid("Gw1Pj8Bh0Sb0Tl6Et8Pq2"));

    galewright::testing::TempDir dir;
    std::filesystem::create_directories(dir.Path() / "Config");
    // The unnamed stream is destroyed at the end of the statement, which closes the file before
    // Load reads it.
    std::ofstream(dir.Path() / "Config" / "Save.json") << R"({"password": "abcdefghij0123456789"})";
    platform::Resources resources(dir.Path());
    ::unsetenv(SavePassword::kEnvironmentVariable);
    // The variable was cleared first, because a value inherited from the shell would win over the
    // file.
    auto loaded = SavePassword::Load(resources);
    ASSERT_TRUE(loaded) << loaded.Error();
    EXPECT_EQ(loaded.Value(), "abcdefghij0123456789");

    ::setenv(SavePassword::kEnvironmentVariable, "ZYXWVUTSRQ9876543210", 1);
    EXPECT_EQ(SavePassword::Load(resources).Value(), "ZYXWVUTSRQ9876543210");
    ::setenv(SavePassword::kEnvironmentVariable, "not valid", 1);
    // An invalid variable is an error naming the variable; Load does not fall back to the file,
    // which is still valid.
    loaded = SavePassword::Load(resources);
    ASSERT_FALSE(loaded);
    EXPECT_NE(loaded.Error().find(SavePassword::kEnvironmentVariable), std::string::npos);
    ::unsetenv(SavePassword::kEnvironmentVariable);

    // The shipped setting is valid.
    EXPECT_TRUE(SavePassword::Load(platform::Resources(galewright::testing::AssetsFolder())));
}

}  // namespace
}  // namespace galewright::progression
