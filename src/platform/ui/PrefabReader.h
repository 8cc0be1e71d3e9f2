#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// Builds a widget subtree from a prefab's JSON. Every node has a "type" and a
// "name", optionally "tag", "active", "alpha", "groupAlpha",
// "interactableGroup", a "rect" (anchorMin, anchorMax, pivot, position and
// size as [x, y], scale), the properties of its type and "children".
// Unknown keys and values of the wrong kind are errors, so a typo never
// silently becomes a default; numbers have ranges (coordinates within
// 100000 screen units) and widgets nest at most 32 deep.
class PrefabReader {
  public:
    // file names the prefab in error messages ("Prefabs/UI/Hud.json").
    explicit PrefabReader(std::string file) : _file(std::move(file)) {}

    // Builds the subtree of a node; throws PrefabError with the JSON pointer
    // of the first bad value.
    [[nodiscard]] std::unique_ptr<Widget> Build(const nlohmann::json& node) const;

  private:
    std::string _file;
};

}  // namespace galewright::platform::ui
