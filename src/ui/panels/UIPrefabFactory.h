#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ui/panels/BaseUI.h"

namespace galewright::platform::ui {
class PrefabLoader;
}

namespace galewright::ui {

// Makes panels from a resource path given at each call ("Prefabs/UI/SettingsUI"):
// the prefab goes under the layer, and the panel class bound to that path
// takes it; a path with no class bound gives a plain BaseUI.
class UIPrefabFactory {
  public:
    // Makes the panel object for an instantiated prefab.
    using Maker = std::function<std::unique_ptr<BaseUI>(platform::ui::PrefabInstance)>;

    UIPrefabFactory(platform::ui::PrefabLoader& prefabs, platform::ui::Widget& layer)
        : _prefabs(prefabs), _layer(layer) {}

    // Says which panel class a resource path makes.
    void Bind(std::string resourcePath, Maker maker);
    // Makes the panel. Throws PrefabError when the prefab is missing or
    // wrong, or lacks a widget the panel binds; nothing stays in the tree then.
    [[nodiscard]] std::unique_ptr<BaseUI> Create(std::string_view resourcePath);

  private:
    platform::ui::PrefabLoader& _prefabs;
    platform::ui::Widget& _layer;
    std::map<std::string, Maker, std::less<>> _makers;
};

}  // namespace galewright::ui
