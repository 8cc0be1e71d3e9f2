#pragma once

#include <functional>

namespace galewright::platform::ui {
class PrefabLoader;
class Widget;
}  // namespace galewright::platform::ui

namespace galewright::ui::skilltree {

// Makes a selection box under a skill button; the box belongs to the tree.
using SelectedSkillIconFactory = std::function<platform::ui::Widget&(platform::ui::Widget& parent)>;

// The box drawn around the selected skill button. Boxes are found by their
// tag, so that a new selection can clear every old one wherever it is.
class SelectedSkillIcon {
  public:
    SelectedSkillIcon() = delete;

    // Where the box's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/SkillUI/SelectedSkillPrefab";
    // The tag every selection box carries.
    static constexpr const char* kTag = "SelectedSkillBox";

    // The factory that instantiates the box prefab and tags its top widget.
    static SelectedSkillIconFactory FactoryFor(platform::ui::PrefabLoader& prefabs);
    // Destroys every selection box in the tree that the widget belongs to.
    static void DestroyAll(const platform::ui::Widget& anywhereInTree);
};

}  // namespace galewright::ui::skilltree
