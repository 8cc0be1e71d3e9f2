#pragma once

#include <string_view>

#include "scenes/IScene.h"

namespace galewright::scenes {

class AppServices;

// The menu scene ("menu"). It grows its pages with the menu screens; for now
// it only exists so that the game can return to it.
class MenuScene final : public IScene {
  public:
    explicit MenuScene(AppServices& app);

    [[nodiscard]] std::string_view Name() const override;
    void Frame() override;

  private:
    AppServices& _app;
};

}  // namespace galewright::scenes
