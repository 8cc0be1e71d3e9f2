#pragma once

namespace galewright::platform::input {
class KeyState;
class TapTracker;
}  // namespace galewright::platform::input
namespace galewright::platform::ui {
class OrthographicCamera;
class PrefabLoader;
class UiRoot;
}  // namespace galewright::platform::ui

namespace galewright::scenes {

// What a windowed run gives the scenes to show their screens with: the widget
// tree, the prefab loader, the main camera over the map, the keyboard and the
// taps on the map. Headless runs
// have none, and the scenes keep their plain stand-ins.
struct ScreenHost {
    platform::ui::UiRoot& root;
    platform::ui::PrefabLoader& prefabs;
    platform::ui::OrthographicCamera& camera;
    // The keyboard as the frame leaves it (the back key); none in some tests.
    const platform::input::KeyState* keys;
    // The taps of this frame that no widget took (a place to inspect); none
    // in some tests.
    const platform::input::TapTracker* taps = nullptr;
};

}  // namespace galewright::scenes
