// Loading the skill records, and the game's own catalogue.
#include "progression/SkillCatalogue.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/JsonFields.h"
#include "platform/Resources.h"
#include "testing/TestSupport.h"

namespace galewright::progression {
namespace {

// Writes small skill files into a temporary folder, loads them through SkillCatalogue::Load, and
// checks either the loaded records or the DataLoadError that comes back. Each case spells out only
// the members it is about and splices in a shared block for the rest. The two tables of refused
// values compare the whole list of problems, so one mistake must give exactly one message. The
// last test reads the real assets folder instead, so an edit to the game's data alone can make it
// fail.
void Write(const std::filesystem::path& file, const std::string& text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A fragment, not a whole object: it has no braces and no comma at either end. The text put before
// it must end in a comma, and the caller adds the closing brace.
const char* kCore = R"("skillName": "Warm Water", "description": "Feed on warm seas.",
    "icon": "SkillIcons/Warm", "OwnedColor": [0.2, 0.5, 1, 1], "cost": 1)";

TEST(SkillCatalogueTest, LoadsEachKindInFileOrderAndResolvesPrerequisitesAcrossKinds) {
    testing::TempDir dir;
    // B is written before A, so finding A at index 0 and B at index 1 below shows that the order
    // does not come from the order of writing. Its prerequisite Z sorts after it and is of another
    // kind, so the link can only be made once both records exist.
    Write(dir.Path() / "Skills/B.json",
          std::string(R"({"type": "CapacitySkill", "WaterStrength": 4, "dependsOn": "Z", )") +
              kCore + "}");
    Write(dir.Path() / "Skills/A.json",
          std::string(R"({"type": "CapacitySkill", "HurricaneVelocity": 1, )") + kCore + "}");
    Write(dir.Path() / "Skills/Z.json",
          std::string(R"({"type": "AbilitySkill", "supplyRate": -0.1, "startPrice": 10, )") +
              kCore + "}");
    const auto catalogue = SkillCatalogue::Load(platform::Resources(dir.Path()));
    ASSERT_EQ(catalogue.capacity.size(), 2u);
    ASSERT_EQ(catalogue.abilities.size(), 1u);
    EXPECT_EQ(catalogue.capacity[0]->AssetName, "A");
    EXPECT_EQ(catalogue.capacity[0]->HurricaneVelocity, 1);
    EXPECT_FLOAT_EQ(catalogue.capacity[1]->WaterStrength, 4.0f);
    // Compares addresses, not names: the link must lead to the very record the catalogue owns.
    // That record sits behind a unique_ptr, so its address stays the same when the lists are moved
    // out of Load.
    EXPECT_EQ(catalogue.capacity[1]->dependsOn, catalogue.abilities[0].get());
    EXPECT_EQ(catalogue.capacity[1]->dependsOn2, nullptr);
    EXPECT_EQ(catalogue.abilities[0]->startPrice, 10);
    EXPECT_EQ(catalogue.abilities[0]->priceIncrease, 2);  // the default where not authored
    EXPECT_FLOAT_EQ(catalogue.abilities[0]->OwnedColor.g, 0.5f);
}

// No Skills folder is created here. Its absence gives three empty lists and no exception, while a
// file that exists but cannot be read as a skill is an error.
TEST(SkillCatalogueTest, AMissingFolderIsAnEmptyCatalogue) {
    testing::TempDir dir;
    const auto catalogue = SkillCatalogue::Load(platform::Resources(dir.Path()));
    EXPECT_TRUE(catalogue.abilities.empty() && catalogue.strength.empty() &&
                catalogue.capacity.empty());
}

// One load has to gather the problems of all these files instead of stopping at the first, so a
// single exception is searched for every expected line.
TEST(SkillCatalogueTest, EveryProblemIsReportedWithItsFileAndPointer) {
    testing::TempDir dir;
    // Each member breaks a different rule: a wrong type, a colour with three parts, a fraction
    // where a whole number is due, a prerequisite that names no skill. The misspelt key is
    // deliberate and must stay, since it shows that an unknown member is reported and not silently
    // dropped.
    Write(dir.Path() / "Skills/Broken.json", R"({"type": "StrengthSkill", "skillName": 3,
        "description": "x", "icon": "i", "OwnedColor": [1, 1, 2], "cost": "two",
        "FloodDamage": "lots", "LandfallDamage": 1.5, "WaterStrenght": 4, "dependsOn": "Nope"})");
    // The text stops in the middle of the object, so there is no member to point at and the
    // problem is reported at "/".
    Write(dir.Path() / "Skills/Garbled.json", R"({"type": "CapacitySkill", )");
    Write(dir.Path() / "Skills/Kindless.json", R"({"type": "MagicSkill"})");
    // Chicken needs Egg and Egg needs Chicken. Both names exist, so looking up the names finds
    // nothing wrong, and only following the chain reveals the loop.
    Write(dir.Path() / "Skills/Chicken.json",
          std::string(R"({"type": "AbilitySkill", "dependsOn": "Egg", )") + kCore + "}");
    Write(dir.Path() / "Skills/Egg.json",
          std::string(R"({"type": "AbilitySkill", "dependsOn": "Chicken", )") + kCore + "}");
    // Uses the second prerequisite, so the self-reference check has to cover dependsOn2 as well.
    // It has its own message, separate from the one for longer loops.
    Write(dir.Path() / "Skills/Selfish.json",
          std::string(R"({"type": "StrengthSkill", "dependsOn2": "Selfish", )") + kCore + "}");
    try {
        (void)SkillCatalogue::Load(platform::Resources(dir.Path()));
        FAIL() << "a broken catalogue loaded";
    } catch (const platform::DataLoadError& e) {
        const std::string message = e.what();
        for (const char* expected : {
                 "Skills/Broken.json: /skillName: expected a string, found integer",
                 "Skills/Broken.json: /OwnedColor: expected [r, g, b, a]",
                 "Skills/Broken.json: /cost: expected a whole number from 0 to 1000, found "
                 "string",
                 "Skills/Broken.json: /FloodDamage: expected a number, found string",
                 "Skills/Broken.json: /LandfallDamage: expected a whole number from 0 to 12, "
                 "found 1.5",
                 "Skills/Broken.json: /WaterStrenght: unknown member",
                 "Skills/Broken.json: /dependsOn: expected the asset name of a skill, found "
                 "\"Nope\"",
                 "Skills/Garbled.json: /: not valid JSON",
                 "Skills/Kindless.json: /type: expected \"AbilitySkill\"",
                 "Skills/Selfish.json: /dependsOn2: a skill cannot depend on itself",
                 "Skills/Egg.json: /dependsOn: the prerequisites of \"Egg\" loop back",
             }) {
            // Searches for a substring because the message holds the problems of several files,
            // and neither their order nor further problems matter here. A failure prints the whole
            // message for comparison.
            EXPECT_NE(message.find(expected), std::string::npos)
                << "missing: " << expected << "\nin:\n"
                << message;
        }
    }
}

// Every number of a skill has a range a bought skill keeps the game playable in.
TEST(SkillCatalogueTest, RefusesNumbersOutsideTheirRangeWithFileAndPointer) {
    // One row is one file with a single bad value. The problem text leaves out the file name,
    // which is put in front when the results are compared.
    struct Case {
        const char* type;
        const char* member;  // "key": value
        const char* problem;
    };
    // The extreme values test the order of checking and converting. 1e39 and 1e300 do not fit in a
    // float, and 18446744073709551615 is the largest unsigned 64-bit number, which would become -1
    // if forced into a signed one. The messages must still show the number as written, so the
    // range has to be checked before any narrowing.
    const std::vector<Case> cases = {
        {"AbilitySkill", R"("supplyRate": 1e300)",
         "/supplyRate: expected a number from -1 to 1, found 1e+300"},
        {"AbilitySkill", R"("prepareRate": -1.5)",
         "/prepareRate: expected a number from -1 to 1, found -1.5"},
        {"AbilitySkill", R"("evacuationConfusionRate": 2)",
         "/evacuationConfusionRate: expected a number from -1 to 1, found 2"},
        {"AbilitySkill", R"("startPrice": -5)",
         "/startPrice: expected a whole number from 0 to 1000, found -5"},
        {"AbilitySkill", R"("priceIncrease": 0)",
         "/priceIncrease: expected a whole number from 1 to 10, found 0"},
        {"CapacitySkill", R"("TurnSpeed": 18446744073709551615)",
         "/TurnSpeed: expected a whole number from 0 to 100, found 18446744073709551615"},
        {"CapacitySkill", R"("TurnRecoveryRate": -1)",
         "/TurnRecoveryRate: expected a number from 0 to 100, found -1"},
        {"CapacitySkill", R"("HurricaneVelocity": 11)",
         "/HurricaneVelocity: expected a whole number from 0 to 10, found 11"},
        {"CapacitySkill", R"("WaterVapor": 1e39)",
         "/WaterVapor: expected a number from 0 to 10, found 1e+39"},
        {"CapacitySkill", R"("WaterStrength": -0.5)",
         "/WaterStrength: expected a number from 0 to 100, found -0.5"},
        {"CapacitySkill", R"("LandStrength": 16)",
         "/LandStrength: expected a number from 0 to 15, found 16"},
        {"StrengthSkill", R"("StructureDamage": 10.5)",
         "/StructureDamage: expected a number from 0 to 10, found 10.5"},
        {"StrengthSkill", R"("FloodDamage": -3)",
         "/FloodDamage: expected a number from 0 to 10, found -3"},
        {"StrengthSkill", R"("LandfallDamage": -2)",
         "/LandfallDamage: expected a whole number from 0 to 12, found -2"},
        {"StrengthSkill", R"("DamageGrowth": 101)",
         "/DamageGrowth: expected a whole number from 0 to 100, found 101"},
        {"StrengthSkill", R"("cost": 1001)",
         "/cost: expected a whole number from 0 to 1000, found 1001"},
        {"StrengthSkill", R"("cost": -1)",
         "/cost: expected a whole number from 0 to 1000, found -1"},
    };
    const std::string core = R"("skillName": "S", "description": "d", "icon": "i",
        "OwnedColor": [1, 1, 1, 1])";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        testing::TempDir dir;
        // Two rows bring their own cost. Adding the default as well would put the key into the
        // object twice, and the result would then hang on how duplicates are read.
        const bool hasCost = std::string(c.member).find("\"cost\"") != std::string::npos;
        Write(dir.Path() / "Skills/S.json", std::string(R"({"type": ")") + c.type + R"(", )" +
                                                c.member + ", " + core +
                                                (hasCost ? "" : R"(, "cost": 1)") + "}");
        try {
            (void)SkillCatalogue::Load(platform::Resources(dir.Path()));
            // Records the failure without leaving the test, so the remaining rows still run.
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataLoadError& e) {
            // Equality of the whole list also proves that the bad value causes no second
            // complaint, for example about a missing member.
            EXPECT_EQ(e.Problems(),
                      std::vector<std::string>{std::string("Skills/S.json: ") + c.problem});
        }
    }
}

// A player can own every skill, so the limits the game's rules put on a sum
// hold for the whole catalogue.
TEST(SkillCatalogueTest, RefusesSkillsThatOwnedTogetherWouldBreakARule) {
    // Both files share the type; first goes into A.json and second into B.json.
    struct Case {
        const char* type;
        const char* first;
        const char* second;
        const char* problem;
    };
    // Each value is within its own range and only the sum breaks the rule: -0.6 and -0.6 give
    // -1.2, and 10 and 6 give 16 against a limit of 15. The problem is reported once, under A, and
    // names both skills. The prepareRate of 0.5 in the first row must not be mentioned.
    const std::vector<Case> cases = {
        {"AbilitySkill", R"("supplyRate": -0.6)", R"("supplyRate": -0.6, "prepareRate": 0.5)",
         "Skills/A.json: /supplyRate: A, B together give -1.2, below -1: owned together they "
         "would turn a city's rate below zero"},
        {"AbilitySkill", R"("floodRecedeRate": -0.75)", R"("floodRecedeRate": -0.5)",
         "Skills/A.json: /floodRecedeRate: A, B together give -1.25, below -1: owned together "
         "they would turn a city's rate below zero"},
        {"CapacitySkill", R"("LandStrength": 10)", R"("LandStrength": 6)",
         "Skills/A.json: /LandStrength: A, B together give 16, above 15: owned together they "
         "would make the storm grow over land"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        testing::TempDir dir;
        for (const auto& [name, member] : {std::pair{"A", c.first}, std::pair{"B", c.second}}) {
            Write(dir.Path() / "Skills" / (std::string(name) + ".json"),
                  std::string(R"({"type": ")") + c.type + R"(", )" + member + ", " + kCore + "}");
        }
        try {
            (void)SkillCatalogue::Load(platform::Resources(dir.Path()));
            ADD_FAILURE() << "accepted";
        } catch (const platform::DataLoadError& e) {
            EXPECT_EQ(e.Problems(), std::vector<std::string>{c.problem});
        }
    }
    // At the limit itself the catalogue loads.
    testing::TempDir dir;
    // Two times -0.5 is exactly -1. Both numbers are exact in binary, so no rounding can push the
    // sum past the limit.
    for (const char* name : {"A", "B"}) {
        Write(dir.Path() / "Skills" / (std::string(name) + ".json"),
              std::string(R"({"type": "AbilitySkill", "supplyRate": -0.5, )") + kCore + "}");
    }
    EXPECT_EQ(SkillCatalogue::Load(platform::Resources(dir.Path())).abilities.size(), 2u);
}

// The authored catalogue: loads cleanly, has real trees, and its first tier
// makes warm water and clouds feed the storm.
TEST(SkillCatalogueTest, TheGamesCatalogueIsPlayable) {
    const auto catalogue = SkillCatalogue::Load(platform::Resources(testing::AssetsFolder()));
    for (std::size_t size :
         {catalogue.abilities.size(), catalogue.strength.size(), catalogue.capacity.size()}) {
        // The bounds hold for each kind separately and include both ends, so a fifteenth skill of
        // one kind fails here until the bound is raised.
        EXPECT_GE(size, 8u);
        EXPECT_LE(size, 14u);
    }
    bool warmWaterAtStart = false, vaporAtStart = false;
    for (const auto& s : catalogue.capacity) {
        // A skill counts as available at the start when its first prerequisite is empty;
        // dependsOn2 is not looked at. One such skill with a positive value is enough.
        warmWaterAtStart |= !s->dependsOn && s->WaterStrength > 0.0f;
        vaporAtStart |= !s->dependsOn && s->WaterVapor > 0.0f;
    }
    EXPECT_TRUE(warmWaterAtStart);
    EXPECT_TRUE(vaporAtStart);

    std::set<std::string> names;
    // The set of names is captured by reference and shared by the three loops below, so a shown
    // name must be unique across the kinds and not just within one.
    const auto check = [&names](const BaseSkill& s) {
        EXPECT_FALSE(s.ToString().empty()) << s.AssetName << " shows no effect";
        EXPECT_GT(s.cost, 0) << s.AssetName;
        EXPECT_TRUE(names.insert(s.skillName).second) << "two skills named " << s.skillName;
        // Prerequisites reach a root: no loops.
        const BaseSkill* p = &s;
        // Follows at most ten links. A chain of ten skills just reaches null, while a loop never
        // does and leaves p set. A chain of eleven would fail too, even without a loop, so deeper
        // trees need a higher limit.
        for (int depth = 0; p && depth < 10; ++depth) p = p->dependsOn;
        EXPECT_EQ(p, nullptr) << s.AssetName << " depends on itself through a loop";
    };
    for (const auto& s : catalogue.abilities) check(*s);
    for (const auto& s : catalogue.strength) check(*s);
    for (const auto& s : catalogue.capacity) check(*s);
}

}  // namespace
}  // namespace galewright::progression
