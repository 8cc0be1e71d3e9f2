#pragma once

#include <cstdint>
#include <string>

namespace galewright::platform::input {

// The keys the game reacts to; every other key arrives as Other.
enum class Key {
    Other,
    Escape,
    Space,
    Enter,
    Backspace,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    F,
    S,
    W,
    Home,
    End,
    // "+" and "-" on the main keys or the keypad ("=" counts as "+").
    Plus,
    Minus,
    F11,
    Tab,
};

// The mouse and each finger are pointers; the mouse's id is kMousePointer.
inline constexpr std::int64_t kMousePointer = -1;

// What a pointer did.
enum class PointerPhase { Down, Move, Up };

// A mouse button or finger going down, moving or coming up, in window
// pixels of the drawable area (y down).
struct PointerEvent {
    PointerPhase phase = PointerPhase::Move;
    std::int64_t pointer = kMousePointer;
    float x = 0.0f;
    float y = 0.0f;
    // 0 left (or a finger), 1 right, 2 middle.
    int button = 0;
    bool touch = false;
};

// A wheel turn over a point; positive delta turns away from the player.
struct WheelEvent {
    float x = 0.0f;
    float y = 0.0f;
    float delta = 0.0f;
};

// A key going down or up.
struct KeyEvent {
    Key key = Key::Other;
    bool down = true;
    bool repeat = false;
    // Shift was held (Shift+Tab walks the focus backwards).
    bool shift = false;
};

// The buttons of a game controller the game reacts to, named by where they
// sit on the pad. The left stick arrives as the four Stick buttons, each held
// while the stick is pushed well over to its side.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    StickLeft,
    StickRight,
    StickUp,
    StickDown,
};

// A controller's button going down or up; pad tells the controllers apart.
struct PadEvent {
    std::int32_t pad = 0;
    PadButton button = PadButton::A;
    bool down = true;
};

// A controller plugged in or unplugged (also at start for those already in).
struct PadDeviceEvent {
    std::int32_t pad = 0;
    bool connected = true;
};

// Text the player typed, as UTF-8: one letter or several at once (an input
// method may hand over a whole word).
struct TextEvent {
    std::string text;
};

// A one-finger or left-button drag by an offset in window pixels.
struct DragEvent {
    float dx = 0.0f;
    float dy = 0.0f;
};

// A two-finger pinch: the ratio of the fingers' distance to the last one
// (above 1 spreads apart) around their middle point.
struct PinchEvent {
    float scale = 1.0f;
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace galewright::platform::input
