/*
 * Instantiates the prefab before looking up its maker, so a missing prefab throws whether or not a
 * class is bound to the path.
 */
#include "ui/panels/UIPrefabFactory.h"

#include "platform/ui/PrefabLoader.h"

namespace galewright::ui {

void UIPrefabFactory::Bind(std::string resourcePath, Maker maker) {
    // Binding a path again replaces its earlier maker.
    _makers[std::move(resourcePath)] = std::move(maker);
}

std::unique_ptr<BaseUI> UIPrefabFactory::Create(std::string_view resourcePath) {
    platform::ui::PrefabInstance instance = _prefabs.Instantiate(resourcePath, _layer);
    const auto it = _makers.find(resourcePath);
    if (it == _makers.end()) return std::make_unique<BaseUI>(std::move(instance));
    // Taken before the move, so the catch can still remove the widgets.
    platform::ui::Widget& root = instance.Root();
    try {
        return it->second(std::move(instance));
    } catch (...) {
        root.Destroy();
        throw;
    }
}

}  // namespace galewright::ui
