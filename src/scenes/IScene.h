#pragma once

#include <string_view>

namespace galewright::scenes {

// A loaded scene: built whole by its constructor, run once per rendered frame,
// and discarded whole (with its subscriptions, pools and objects) when
// another scene replaces it.
class IScene {
  public:
    virtual ~IScene() = default;
    // The scene's name ("menu", "main").
    [[nodiscard]] virtual std::string_view Name() const = 0;
    // Runs the scene's per-frame work (tickables, routines, visual updates).
    virtual void Frame() = 0;
    // The window's close button was pressed: true when the scene takes it
    // (to ask first), false to let the application end.
    virtual bool HandleQuitRequest() { return false; }
};

}  // namespace galewright::scenes
