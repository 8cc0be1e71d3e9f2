#pragma once

namespace galewright::core {

// Published on the message channels just before another scene starts loading,
// so that listeners can act before the scene changes.
struct SceneLoadMessage {};

// Names of the two scenes.
inline constexpr const char* kMenuSceneName = "menu";
inline constexpr const char* kGameSceneName = "main";

}  // namespace galewright::core
