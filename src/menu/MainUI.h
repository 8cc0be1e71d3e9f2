#pragma once

#include "ui/panels/BaseUI.h"

namespace galewright::menu {

// The main page of the menu: a panel with nothing of its own to do; its
// buttons are wired by the menu scene.
class MainUI final : public ui::BaseUI {
  public:
    // Where the page's prefab lives.
    static constexpr const char* kPrefab = "Prefabs/UI/Menu/MainUI";

    using BaseUI::BaseUI;
};

}  // namespace galewright::menu
