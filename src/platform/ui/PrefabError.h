#pragma once

#include <string>
#include <string_view>

#include "platform/Resources.h"

namespace galewright::platform::ui {

// A prefab that cannot be read, or a widget a screen needs that it lacks.
// The message names the prefab file, where in it (a JSON pointer) and what
// was expected there, so the author can fix it without a debugger.
class PrefabError : public ResourceError {
  public:
    // A problem at a place in a prefab file ("Prefabs/UI/Hud.json").
    PrefabError(std::string_view file, std::string_view pointer, std::string_view expected);
    // A problem with no place inside the file (missing, not JSON, a widget
    // that a screen binds to and cannot find).
    PrefabError(std::string_view file, std::string_view problem);
};

}  // namespace galewright::platform::ui
