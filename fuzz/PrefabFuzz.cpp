// A prefab's JSON text, built into a widget tree the way a screen builds its
// panel, then laid out on the reference screen and hit at its centre, as the
// first frame after it opens does. A prefab that is wrong is refused with a
// PrefabError naming the place; anything else escaping is a fault.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/PrefabError.h"
#include "platform/ui/PrefabLoader.h"
#include "platform/ui/UiRoot.h"

using galewright::platform::ui::PrefabError;
using galewright::platform::ui::PrefabLoader;
using galewright::platform::ui::UiRoot;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    UiRoot ui;
    ui.SetScreenSize(UiRoot::kReferenceSize);
    try {
        (void)PrefabLoader::InstantiateText("Prefabs/Fuzz/Fuzz.json", text, ui.Screen());
    } catch (const PrefabError&) {
        return 0;
    }
    ui.Update();
    (void)ui.HitTest({UiRoot::kReferenceSize.x / 2.0f, UiRoot::kReferenceSize.y / 2.0f});
    return 0;
}
