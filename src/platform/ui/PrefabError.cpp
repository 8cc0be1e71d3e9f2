/*
 * Puts together the text of both kinds of error; an empty pointer, meaning the whole document, is
 * shown as "/" to keep the place visible.
 */
#include "platform/ui/PrefabError.h"

#include <fmt/format.h>

namespace galewright::platform::ui {

PrefabError::PrefabError(std::string_view file, std::string_view pointer, std::string_view expected)
    : ResourceError(
          fmt::format("{}: at {}: expected {}", file, pointer.empty() ? "/" : pointer, expected)) {}

PrefabError::PrefabError(std::string_view file, std::string_view problem)
    : ResourceError(fmt::format("{}: {}", file, problem)) {}

}  // namespace galewright::platform::ui
