/*
 * Makes selection boxes that carry a common tag and removes them by that tag, so no caller has to
 * remember which button holds one.
 */
#include "ui/skilltree/SelectedSkillIcon.h"

#include "platform/ui/PrefabLoader.h"
#include "platform/ui/Widget.h"

namespace galewright::ui::skilltree {

SelectedSkillIconFactory SelectedSkillIcon::FactoryFor(platform::ui::PrefabLoader& prefabs) {
    // The loader is captured by reference and must outlive the returned factory.
    return [&prefabs](platform::ui::Widget& parent) -> platform::ui::Widget& {
        platform::ui::Widget& box = prefabs.Instantiate(kPrefab, parent).Root();
        box.SetTag(kTag);
        return box;
    };
}

void SelectedSkillIcon::DestroyAll(const platform::ui::Widget& anywhereInTree) {
    // The search starts at the root, so boxes under other buttons are found too.
    const platform::ui::Widget* top = &anywhereInTree;
    while (top->Parent() != nullptr) top = top->Parent();
    for (platform::ui::Widget* box : top->FindAllByTag(kTag)) box->Destroy();
}

}  // namespace galewright::ui::skilltree
