#include "ui/icons/GameIcons.h"

#include <algorithm>
#include <array>

namespace galewright::ui::icons {

namespace {

// The skill tree's buttons show a skill at 52 pixels, its description at 88.
constexpr int kSkill = 88;
// The toolbar's buttons.
constexpr int kToolbar = 48;
// The warned-city marker on the map: the sign, and its rim a little larger.
constexpr int kMarker = 28;

// Each glyph is named in the comment as the font's own catalogue names it.
// The icon says what the skill does: water skills show water, wind skills
// gusts, the skills that slow people down show what holds them up.
constexpr std::array kIcons{
    // Strength: what the storm does to the coast.
    GameIcon{"SkillIcons/StormSurge", 0xe176, kSkill},        // waves
    GameIcon{"SkillIcons/RisingTide", 0xebe6, kSkill},        // flood
    GameIcon{"SkillIcons/WallOfWater", 0xebd8, kSkill},       // tsunami
    GameIcon{"SkillIcons/ShearingWinds", 0xefd8, kSkill},     // air
    GameIcon{"SkillIcons/RoofRipper", 0xf201, kSkill},        // roofing
    GameIcon{"SkillIcons/FlatteningGusts", 0xe199, kSkill},   // tornado
    GameIcon{"SkillIcons/HardLandfall", 0xe258, kSkill},      // vertical_align_bottom
    GameIcon{"SkillIcons/CrushingLandfall", 0xe94d, kSkill},  // compress
    GameIcon{"SkillIcons/FeedingFrenzy", 0xe56c, kSkill},     // restaurant
    GameIcon{"SkillIcons/RavenousEye", 0xe8f4, kSkill},       // visibility
    // Capacity: how the storm grows, travels and turns.
    GameIcon{"SkillIcons/WarmWaterFeeding", 0xf076, kSkill},   // thermostat
    GameIcon{"SkillIcons/DeepWarmWater", 0xf084, kSkill},      // water
    GameIcon{"SkillIcons/GulfStreamFury", 0xebd5, kSkill},     // cyclone
    GameIcon{"SkillIcons/VaporSiphon", 0xe2c0, kSkill},        // cloud_download
    GameIcon{"SkillIcons/VaporEngine", 0xebdb, kSkill},        // thunderstorm
    GameIcon{"SkillIcons/MoistureConveyor", 0xe798, kSkill},   // water_drop
    GameIcon{"SkillIcons/ForwardSpeed", 0xe9e4, kSkill},       // speed
    GameIcon{"SkillIcons/JetStream", 0xea50, kSkill},          // double_arrow
    GameIcon{"SkillIcons/TightTurns", 0xebaa, kSkill},         // turn_sharp_right
    GameIcon{"SkillIcons/SecondWind", 0xe1a3, kSkill},         // battery_charging_full
    GameIcon{"SkillIcons/EndlessSpin", 0xeb3d, kSkill},        // all_inclusive
    GameIcon{"SkillIcons/LandfallEndurance", 0xe9e0, kSkill},  // shield
    GameIcon{"SkillIcons/InlandReach", 0xe7f1, kSkill},        // location_city
    // Abilities: what keeps the cities from preparing and leaving.
    GameIcon{"SkillIcons/Complacency", 0xe16b, kSkill},        // weekend
    GameIcon{"SkillIcons/MixedMessages", 0xe0bf, kSkill},      // forum
    GameIcon{"SkillIcons/TotalConfusion", 0xeb8b, kSkill},     // question_mark
    GameIcon{"SkillIcons/ConflictingOrders", 0xe0b6, kSkill},  // call_split
    GameIcon{"SkillIcons/Gridlock", 0xe565, kSkill},           // traffic
    GameIcon{"SkillIcons/JammedHighways", 0xebf2, kSkill},     // car_crash
    GameIcon{"SkillIcons/PanicBuying", 0xe8cc, kSkill},        // shopping_cart
    GameIcon{"SkillIcons/EmptyShelves", 0xe928, kSkill},       // remove_shopping_cart
    GameIcon{"SkillIcons/TooLittleTooLate", 0xea5c, kSkill},   // hourglass_bottom
    GameIcon{"SkillIcons/StandingWater", 0xf203, kSkill},      // water_damage
    GameIcon{"SkillIcons/Waterlogged", 0xe584, kSkill},        // houseboat
    // The toolbar and the map.
    GameIcon{"Sprites/Icons/SkillTree", 0xe97a, kToolbar},    // account_tree
    GameIcon{"Sprites/Icons/Settings", 0xe8b8, kToolbar},     // settings
    GameIcon{"Sprites/Icons/Pause", 0xe034, kToolbar},        // pause
    GameIcon{"Sprites/Icons/Play", 0xe037, kToolbar},         // play_arrow
    GameIcon{"Sprites/Icons/FastForward", 0xe01f, kToolbar},  // fast_forward
    GameIcon{"Sprites/Icons/Warning", 0xe002, kMarker},       // warning
};

}  // namespace

std::span<const GameIcon> GameIcons::All() {
    return kIcons;
}

const GameIcon* GameIcons::Find(std::string_view sprite) {
    const auto* it = std::find_if(kIcons.begin(), kIcons.end(),
                                  [sprite](const GameIcon& icon) { return icon.sprite == sprite; });
    return it == kIcons.end() ? nullptr : &*it;
}

}  // namespace galewright::ui::icons
