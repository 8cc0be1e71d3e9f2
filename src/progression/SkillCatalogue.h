#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "progression/AbilitySkill.h"
#include "progression/CapacitySkill.h"
#include "progression/StrengthSkill.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::progression {

// Every authored skill, one JSON file per skill in a resource folder. The file
// stem is the skill's asset name; "type" says its kind ("AbilitySkill",
// "StrengthSkill" or "CapacitySkill"); "dependsOn" and "dependsOn2" name other
// skills by asset name and are resolved once every file is read.
class SkillCatalogue {
  public:
    // The resource folder the game's skills live in.
    static constexpr std::string_view kFolder = "Skills";

    SkillCatalogue() = default;
    SkillCatalogue(SkillCatalogue&&) = default;
    SkillCatalogue& operator=(SkillCatalogue&&) = default;

    // Reads every skill of the folder, each kind in file-name order. A missing
    // folder gives an empty catalogue. Throws platform::DataLoadError listing every
    // problem (file, JSON pointer, what was expected) when any file is wrong.
    static SkillCatalogue Load(const platform::Resources& resources,
                               std::string_view folder = kFolder);

    // The skill with the asset name, of any kind; null when there is none.
    [[nodiscard]] const BaseSkill* Find(std::string_view assetName) const;

    std::vector<std::unique_ptr<AbilitySkill>> abilities;
    std::vector<std::unique_ptr<StrengthSkill>> strength;
    std::vector<std::unique_ptr<CapacitySkill>> capacity;
};

}  // namespace galewright::progression
