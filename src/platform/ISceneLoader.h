#pragma once

#include <optional>
#include <string_view>

namespace galewright::platform {

// Loads scenes by name. Loading is asynchronous: the current scene keeps
// running until the new one replaces it after the frame.
class ISceneLoader {
  public:
    virtual ~ISceneLoader() = default;
    // Starts loading the named scene ("menu", "main") without blocking.
    virtual void LoadSceneAsync(std::string_view sceneName) = 0;
    // How far the pending load has come, 0 to 1; nothing when no load is pending.
    [[nodiscard]] virtual std::optional<float> LoadProgress() const { return std::nullopt; }
};

}  // namespace galewright::platform
