#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/Resources.h"
#include "platform/ui/PrefabInstance.h"

namespace galewright::platform::ui {

// Makes widget subtrees from the prefabs under the assets folder, by resource
// path ("Prefabs/UI/NotificationDialog"). Each file is read and checked once;
// later instances are built from the parsed copy.
class PrefabLoader {
  public:
    explicit PrefabLoader(const Resources& resources);
    ~PrefabLoader();
    PrefabLoader(const PrefabLoader&) = delete;
    PrefabLoader& operator=(const PrefabLoader&) = delete;

    // Builds the prefab as the last child of parent. Throws PrefabError (the
    // file, the JSON pointer, what was expected) when the prefab is missing
    // or wrong; nothing is added then.
    PrefabInstance Instantiate(std::string_view resourcePath, Widget& parent);
    // Builds a prefab from JSON text already in hand (tests, tools); name is
    // what errors call it.
    static PrefabInstance InstantiateText(std::string_view name, std::string_view jsonText,
                                          Widget& parent);
    // The assets the prefabs come from, for screens that look for pictures.
    [[nodiscard]] const Resources& Assets() const { return _resources; }

  private:
    const nlohmann::json& Parsed(std::string_view resourcePath);

    const Resources& _resources;
    std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> _cache;
};

}  // namespace galewright::platform::ui
