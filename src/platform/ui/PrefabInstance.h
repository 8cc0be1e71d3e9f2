#pragma once

#include <string>
#include <string_view>

#include <fmt/format.h>

#include "platform/ui/PrefabError.h"
#include "platform/ui/Widget.h"

namespace galewright::platform::ui {

// A subtree made from a prefab, with the prefab's name kept so that binding a
// screen's fields can say which prefab lacks which widget.
class PrefabInstance {
  public:
    PrefabInstance(Widget& root, std::string prefab) : _root(&root), _prefab(std::move(prefab)) {}

    // The top widget of the subtree.
    [[nodiscard]] Widget& Root() const { return *_root; }
    // The prefab's resource path.
    [[nodiscard]] const std::string& Prefab() const { return _prefab; }

    // The widget of type T with the name (or '/'-path) in the subtree; the
    // root itself answers to its own name. Throws PrefabError naming the
    // prefab and the widget when it is missing or of another type.
    template <typename T = Widget>
    [[nodiscard]] T& Bind(std::string_view nameOrPath) const {
        Widget* found = _root->Name() == nameOrPath ? _root : _root->Find(nameOrPath);
        if (!found) {
            throw PrefabError(_prefab, fmt::format("has no widget \"{}\" (wanted a {})", nameOrPath,
                                                   T::kTypeName));
        }
        T* typed = dynamic_cast<T*>(found);
        if (!typed) {
            throw PrefabError(_prefab, fmt::format("widget \"{}\" is a {}, not a {}", nameOrPath,
                                                   found->TypeName(), T::kTypeName));
        }
        return *typed;
    }

  private:
    Widget* _root;
    std::string _prefab;
};

}  // namespace galewright::platform::ui
