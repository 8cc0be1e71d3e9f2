#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace galewright::platform {
class Preferences;
}

namespace galewright::platform::sdl {

// Deleters so that every SDL handle is owned by a unique_ptr.
struct SdlDeleter {
    void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    void operator()(SDL_GameController* c) const { SDL_GameControllerClose(c); }
};
template <typename T>
using SdlPtr = std::unique_ptr<T, SdlDeleter>;

// Thrown when a window is asked for but SDL found nothing to show it on.
class NoDisplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// SDL itself, its window and renderer: a resizable, high-DPI-aware window with
// an accelerated renderer, or SDL's software renderer where there is none.
// The window opens small enough for the display's usable area (a wanted size
// too large for a small screen is shrunk, keeping its shape), or at the
// player's last size while that still fits.
// Offscreen, there is no window at all: SDL's software renderer draws into a
// picture in memory of exactly the size asked for, which needs no display
// (screenshots on a server).
// Without a display SDL quietly picks a video driver that shows nothing (its
// offscreen one); a game in such a window would run unseen until killed, so a
// window there is refused unless asked for as WindowWithoutDisplay (tests).
// Game controllers are started too, in a window and offscreen alike, when the
// system has them at all; a game without them plays on keys and pointers.
class SdlApp {
  public:
    enum class Output { Window, Offscreen, WindowWithoutDisplay };

    // The preference keys of the player's last window size (window units).
    static constexpr std::string_view kWindowWidthKey = "WindowWidth";
    static constexpr std::string_view kWindowHeightKey = "WindowHeight";
    // Room left around the window for its frame and title bar, which the
    // window manager adds and SDL cannot tell before the window is shown.
    static constexpr SDL_Point kFrameAllowance{16, 48};
    // A remembered size smaller than this is not a size to play at.
    static constexpr SDL_Point kSmallestRemembered{480, 270};

    // Opens the window (or the offscreen picture); throws std::runtime_error
    // with SDL's reason on failure, and NoDisplayError when a Window would be
    // shown nowhere. With preferences, the window opens at the size they
    // remember when it fits, and RememberWindowSize saves it there.
    SdlApp(const std::string& title, int width, int height, Output output = Output::Window,
           Preferences* preferences = nullptr);
    ~SdlApp();
    SdlApp(const SdlApp&) = delete;
    SdlApp& operator=(const SdlApp&) = delete;

    // The window; null offscreen.
    [[nodiscard]] SDL_Window* Window() const { return _window.get(); }
    // What the game draws with.
    [[nodiscard]] SDL_Renderer* Renderer() const { return _renderer.get(); }
    // True when the renderer is SDL's software renderer.
    [[nodiscard]] bool Software() const { return _software; }
    // The pixels the software renderer draws into (the window's surface, or
    // the offscreen picture), for drawing straight onto them; null for an
    // accelerated renderer. Asked for each frame: a resize makes a new one.
    [[nodiscard]] SDL_Surface* SoftwarePixels() const;
    // Size of the drawable area in pixels.
    [[nodiscard]] SDL_Point OutputSize() const;

    // Whether the window fills its screen as it is shown now, whoever made it
    // so: the game, or the window manager (its own key, a title-bar button);
    // never offscreen.
    [[nodiscard]] bool Fullscreen() const;
    // Fills the screen with the window, or gives it back its size; nothing
    // offscreen. False when SDL refused.
    bool SetFullscreen(bool fullscreen);

    // Saves the window's size in the preferences it was opened with, for the
    // next start; nothing offscreen, and not while the window is maximised or
    // full screen (the size to come back to is the one before).
    void RememberWindowSize();

    // The size to open a window at within a display's usable area: the
    // remembered size when it fits with its frame, else the wanted size,
    // shrunk keeping its shape when it does not.
    [[nodiscard]] static SDL_Point FitWindow(SDL_Point wanted, std::optional<SDL_Point> remembered,
                                             const SDL_Rect& usable);
    // True for SDL's video drivers that draw where nobody sees it ("offscreen",
    // "dummy").
    [[nodiscard]] static bool ShowsNothing(std::string_view videoDriver);
    // The window size the preferences remember, when there is a sensible one.
    [[nodiscard]] static std::optional<SDL_Point> RememberedWindowSize(
        const Preferences& preferences);

    // True when game controllers were started.
    [[nodiscard]] bool Controllers() const { return _controllers; }

  private:
    void StartControllers();
    // Whether SDL was last asked to fill the screen with the window.
    [[nodiscard]] bool AskedFullscreen() const;

    SdlPtr<SDL_Surface> _offscreen;
    SdlPtr<SDL_Window> _window;
    SdlPtr<SDL_Renderer> _renderer;
    bool _software = false;
    bool _controllers = false;
    Preferences* _preferences = nullptr;
};

}  // namespace galewright::platform::sdl
