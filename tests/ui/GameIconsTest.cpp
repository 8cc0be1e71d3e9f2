// The game's icons against the data that names them: every skill and every
// prefab that shows an icon finds one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/Resources.h"
#include "progression/SkillCatalogue.h"
#include "testing/TestSupport.h"
#include "ui/hud/GameUI.h"
#include "ui/icons/GameIcons.h"
#include "ui/skilltree/SkillIcons.h"

namespace galewright::ui::icons {
namespace {

class GameIconsTest : public ::testing::Test {
  protected:
    // Runs the visitor over the catalogue's three lists in turn, so a test of all skills need not
    // know how they are grouped.
    template <typename Visit>
    void ForEachSkill(const Visit& visit) const {
        for (const auto& skill : catalogue.strength) visit(*skill);
        for (const auto& skill : catalogue.capacity) visit(*skill);
        for (const auto& skill : catalogue.abilities) visit(*skill);
    }

    platform::Resources resources{galewright::testing::AssetsFolder()};
    // Must stay below resources: members are initialised in the order they are declared, and
    // loading the catalogue reads from them.
    progression::SkillCatalogue catalogue = progression::SkillCatalogue::Load(resources);
};

TEST_F(GameIconsTest, EverySkillHasAnIconOfItsOwn) {
    const skilltree::SkillIcons shown(resources);
    std::map<char32_t, std::string> owners;
    int skills = 0;
    ForEachSkill([&](const progression::BaseSkill& skill) {
        ++skills;
        const GameIcon* icon = GameIcons::Find(skill.icon);
        // Inside the lambda a failed assertion returns from this one visit only, so the remaining
        // skills are still checked and reported.
        ASSERT_NE(icon, nullptr) << skill.skillName << " has no icon for " << skill.icon;
        EXPECT_TRUE(shown.HasPicture(skill.icon)) << skill.skillName;
        // emplace leaves an existing entry alone, so on a clash other is the skill that took the
        // code point first, and the message can name both.
        const auto [other, fresh] = owners.emplace(icon->codePoint, skill.skillName);
        EXPECT_TRUE(fresh) << skill.skillName << " shows the same icon as " << other->second;
    });
    // The exact count keeps the test from passing on an empty or partly loaded catalogue; it
    // changes whenever a skill is added or removed.
    EXPECT_EQ(skills, 34);
}

TEST_F(GameIconsTest, SpritePathsAreUniqueAndEveryIconHasASize) {
    std::set<std::string_view> paths;
    for (const GameIcon& icon : GameIcons::All()) {
        EXPECT_TRUE(paths.insert(icon.sprite).second) << icon.sprite << " twice";
        EXPECT_GT(icon.size, 0) << icon.sprite;
        // Addresses are compared: Find must return the entry of the table itself, not an equal
        // icon under another path.
        EXPECT_EQ(GameIcons::Find(icon.sprite), &icon);
    }
    EXPECT_EQ(GameIcons::Find("SkillIcons/Nothing"), nullptr);
}

// A prefab naming an icon that is not drawn would show a plain square.
TEST_F(GameIconsTest, EveryIconAPrefabNamesIsDrawnAndTheToolbarAndMarkerUseThem) {
    std::map<std::string, int> named;
    // A lambda cannot name itself, so it is passed in as self to recurse. The return type is
    // written out because the recursive call uses it before it could be deduced.
    const auto visit = [&named](const auto& self, const nlohmann::json& node,
                                const std::string& file) -> void {
        if (node.is_object()) {
            if (const auto it = node.find("sprite"); it != node.end() && it->is_string()) {
                const std::string sprite = it->get<std::string>();
                if (sprite.starts_with("Sprites/Icons/")) {
                    EXPECT_NE(GameIcons::Find(sprite), nullptr) << file << " names " << sprite;
                    ++named[file];
                }
            }
        }
        // Covers arrays and objects alike; iterating over an object gives its values, so icons are
        // found at any depth.
        if (node.is_structured()) {
            for (const auto& child : node) self(self, child, file);
        }
    };
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(resources.Root() / "Prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        visit(visit, nlohmann::json::parse(in), entry.path().filename().string());
    }
    // A file that was never counted reads as 0 through operator[], so a missing prefab fails here
    // too.
    EXPECT_EQ(named["GameUI.json"], 4) << "one icon on each toolbar button";
    EXPECT_GE(named["WarnedCityIcon.json"], 1);
    // The play/pause button's faces, which the toolbar swaps in code.
    for (const char* face : {hud::GameUI::kPlayIcon, hud::GameUI::kPauseIcon}) {
        EXPECT_NE(GameIcons::Find(face), nullptr) << face;
    }
}

TEST_F(GameIconsTest, WithoutTheIconFontASkillFallsBackToItsInitials) {
    galewright::testing::TempDir empty;
    // An empty folder serves as the assets root, so there is no icon font to load.
    const platform::Resources bare(empty.Path());
    const skilltree::SkillIcons shown(bare);
    EXPECT_FALSE(shown.HasPicture("SkillIcons/StormSurge"));
    // The same path has a picture with the real assets, which shows that the missing font made the
    // difference and not the name.
    EXPECT_TRUE(skilltree::SkillIcons(resources).HasPicture("SkillIcons/StormSurge"));
}

}  // namespace
}  // namespace galewright::ui::icons
