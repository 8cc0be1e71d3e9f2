/*
 * Wraps an instantiated line prefab, and builds the factory that creates one under a given parent.
 */
#include "ui/skilltree/SkillLine.h"

#include "platform/ui/Polyline.h"
#include "platform/ui/PrefabLoader.h"

namespace galewright::ui::skilltree {

SkillLine::SkillLine(const platform::ui::PrefabInstance& line)
    : _line(line.Bind<platform::ui::Polyline>(line.Root().Name())) {}

SkillLineFactory SkillLine::FactoryFor(platform::ui::PrefabLoader& prefabs) {
    // The loader is captured by reference, so it must outlive the factory.
    return SkillLineFactory([&prefabs](platform::ui::Widget& parent) {
        const platform::ui::PrefabInstance line = prefabs.Instantiate(kPrefab, parent);
        try {
            return std::make_unique<SkillLine>(line);
        } catch (...) {
            // The widget already exists here; without this, a failed bind would leave it behind.
            line.Root().Destroy();
            throw;
        }
    });
}

void SkillLine::SetLineColor(platform::ui::Color color) {
    _line.color = color;
}

}  // namespace galewright::ui::skilltree
