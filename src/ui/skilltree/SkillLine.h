#pragma once

#include "platform/Factory.h"
#include "platform/ui/Color.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform::ui {
class Polyline;
class PrefabLoader;
}  // namespace galewright::platform::ui
namespace galewright::progression {
class BaseSkill;
}

namespace galewright::ui::skilltree {

class SkillLine;
// Makes a line under the widget that holds a panel's lines.
using SkillLineFactory = platform::Factory<SkillLine, platform::ui::Widget&>;

// The line from a prerequisite's button to a button of a skill that needs
// it. Its widget belongs to the tree; this object remembers which skill the
// line comes from, so the line can turn green once that skill is owned.
class SkillLine {
  public:
    // Where the line's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SkillUI/SkillLine";
    // The colour of a line whose prerequisite is owned: full green.
    static constexpr platform::ui::Color kOwnedColor{0, 255, 0, 255};

    // Takes an instance of the line prefab (its top widget is the polyline);
    // throws PrefabError when it is not one.
    explicit SkillLine(const platform::ui::PrefabInstance& line);
    // The factory that instantiates the line prefab.
    static SkillLineFactory FactoryFor(platform::ui::PrefabLoader& prefabs);

    // Recolours the line.
    void SetLineColor(platform::ui::Color color);
    // The line's graphic.
    [[nodiscard]] platform::ui::Polyline& Line() const { return _line; }

    // The prerequisite skill the line comes from.
    const progression::BaseSkill* Skill = nullptr;

  private:
    platform::ui::Polyline& _line;
};

}  // namespace galewright::ui::skilltree
