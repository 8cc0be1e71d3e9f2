#include "platform/sdl/SdlApp.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/Preferences.h"

namespace galewright::platform::sdl {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// An X11 window and its connection, behind an SDL window.
struct X11Window {
    Display* display;
    ::Window window;
};

// The X11 window of an SDL window, when SDL shows it through X11.
std::optional<X11Window> X11Of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return std::nullopt;
    }
    return X11Window{info.info.x11.display, info.info.x11.window};
}

// Whether the window manager shows the window full screen. SDL keeps only
// the state it asked for itself; the window manager's own key or a title-bar
// button changes this one alone.
bool ShownFullscreen(const X11Window& x) {
    const Atom state = XInternAtom(x.display, "_NET_WM_STATE", True);
    const Atom fullscreen = XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", True);
    if (state == None || fullscreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x.display, x.window, state, 0, 64, False, XA_ATOM, &type, &format,
                           &count, &after, &data) != Success) {
        return false;
    }
    bool found = false;
    // Atoms come as longs, whatever the property's format of 32 says.
    for (unsigned long i = 0; data != nullptr && type == XA_ATOM && format == 32 && i < count;
         ++i) {
        Atom atom = None;
        std::memcpy(&atom, data + i * sizeof(Atom), sizeof(Atom));
        found = found || atom == fullscreen;
    }
    if (data != nullptr) XFree(data);
    return found;
}

// Asks the window manager to show the window full screen or not.
void AskFullscreen(const X11Window& x, bool fullscreen) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = x.window;
    event.xclient.message_type = XInternAtom(x.display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = fullscreen ? 1 : 0;  // add or remove
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(x.display, "_NET_WM_STATE_FULLSCREEN", False));
    event.xclient.data.l[3] = 1;  // asked by the application itself
    XSendEvent(x.display, XDefaultRootWindow(x.display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(x.display);
}
#endif

// The usable area of the display the window opens on (without task bars and
// docks), or its whole area when SDL cannot tell.
std::optional<SDL_Rect> UsableArea(int display) {
    SDL_Rect area{};
    if (SDL_GetDisplayUsableBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return area;
    if (SDL_GetDisplayBounds(display, &area) == 0 && area.w > 0 && area.h > 0) return area;
    return std::nullopt;
}

}  // namespace

SDL_Point SdlApp::FitWindow(SDL_Point wanted, std::optional<SDL_Point> remembered,
                            const SDL_Rect& usable) {
    const int roomX = std::max(usable.w - kFrameAllowance.x, 1);
    const int roomY = std::max(usable.h - kFrameAllowance.y, 1);
    if (remembered && remembered->x <= roomX && remembered->y <= roomY) return *remembered;
    const double scale = std::min(
        {1.0, static_cast<double>(roomX) / wanted.x, static_cast<double>(roomY) / wanted.y});
    return {std::max(1, static_cast<int>(std::floor(wanted.x * scale))),
            std::max(1, static_cast<int>(std::floor(wanted.y * scale)))};
}

bool SdlApp::ShowsNothing(std::string_view videoDriver) {
    return videoDriver == "offscreen" || videoDriver == "dummy";
}

std::optional<SDL_Point> SdlApp::RememberedWindowSize(const Preferences& preferences) {
    if (!preferences.HasKey(kWindowWidthKey) || !preferences.HasKey(kWindowHeightKey)) {
        return std::nullopt;
    }
    const float width = preferences.GetFloat(kWindowWidthKey, 0.0f);
    const float height = preferences.GetFloat(kWindowHeightKey, 0.0f);
    // A hand-edited file may hold anything; only a plausible size is used.
    if (!(width >= static_cast<float>(kSmallestRemembered.x)) ||
        !(height >= static_cast<float>(kSmallestRemembered.y)) || width > 1e5f || height > 1e5f) {
        return std::nullopt;
    }
    return SDL_Point{static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))};
}

bool SdlApp::AskedFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window.get()) & SDL_WINDOW_FULLSCREEN) != 0;
}

bool SdlApp::Fullscreen() const {
    if (!_window) return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Under X11 the window manager has the last word.
    if (const auto x = X11Of(_window.get())) return ShownFullscreen(*x);
#endif
    return AskedFullscreen();
}

bool SdlApp::SetFullscreen(bool fullscreen) {
    if (!_window) return false;
    if (AskedFullscreen() != fullscreen) {
        // The desktop's own mode: no change of the display's resolution, and
        // the drawable size simply becomes the screen's.
        return SDL_SetWindowFullscreen(_window.get(),
                                       fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
    }
#if defined(SDL_VIDEO_DRIVER_X11)
    // SDL thinks the window is as asked already, but the window manager
    // changed it since: SDL would do nothing, so the window manager is asked.
    if (const auto x = X11Of(_window.get()); x && ShownFullscreen(*x) != fullscreen) {
        AskFullscreen(*x, fullscreen);
    }
#endif
    return true;
}

void SdlApp::RememberWindowSize() {
    if (!_window || !_preferences) return;
    const Uint32 flags = SDL_GetWindowFlags(_window.get());
    if ((flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) {
        return;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(_window.get(), &width, &height);
    if (width <= 0 || height <= 0) return;
    const auto remembered = RememberedWindowSize(*_preferences);
    if (remembered && remembered->x == width && remembered->y == height) return;
    _preferences->SetFloats({{kWindowWidthKey, static_cast<float>(width)},
                             {kWindowHeightKey, static_cast<float>(height)}});
}

SdlApp::SdlApp(const std::string& title, int width, int height, Output output,
               Preferences* preferences)
    : _preferences(preferences) {
    if (output == Output::Offscreen) {
        if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
            throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
        }
        _offscreen.reset(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (_offscreen) _renderer.reset(SDL_CreateSoftwareRenderer(_offscreen.get()));
        if (!_renderer) {
            const std::string reason = SDL_GetError();
            _offscreen.reset();
            SDL_Quit();
            throw std::runtime_error("cannot create an offscreen renderer: " + reason);
        }
        _software = true;
        SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
        StartControllers();
        return;
    }
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Fingers arrive as touch events; a mouse must not pretend to be one.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    }
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string driver = current ? current : "";
    if (output == Output::Window && (driver.empty() || ShowsNothing(driver))) {
        SDL_Quit();
        throw NoDisplayError(
            "needs a display to open its window and found none (SDL's video driver is \"" + driver +
            "\")");
    }
    // A window larger than the screen hides the toolbar and the turn buttons.
    constexpr int kDisplay = 0;
    SDL_Point size{width, height};
    if (const auto usable = UsableArea(kDisplay)) {
        size = FitWindow(size, _preferences ? RememberedWindowSize(*_preferences) : std::nullopt,
                         *usable);
    }
    _window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay),
                                   SDL_WINDOWPOS_CENTERED_DISPLAY(kDisplay), size.x, size.y,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    if (!_window) {
        const std::string reason = SDL_GetError();
        SDL_Quit();
        throw std::runtime_error("cannot open the game window: " + reason);
    }
    _renderer.reset(SDL_CreateRenderer(_window.get(), -1,
                                       SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
    if (!_renderer) {
        _renderer.reset(SDL_CreateRenderer(_window.get(), -1, SDL_RENDERER_SOFTWARE));
        _software = true;
    }
    if (!_renderer) {
        const std::string reason = SDL_GetError();
        _window.reset();
        SDL_Quit();
        throw std::runtime_error("cannot create a renderer: " + reason);
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer.get(), &info) == 0) {
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    SDL_SetRenderDrawBlendMode(_renderer.get(), SDL_BLENDMODE_BLEND);
    StartControllers();
}

void SdlApp::StartControllers() {
    // SDL's own mapping database names the buttons of the common pads. A
    // system without joystick support leaves the subsystem off; the pads'
    // events then never come.
    _controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlApp::~SdlApp() {
    if (_controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    _renderer.reset();
    _window.reset();
    _offscreen.reset();
    SDL_Quit();
}

SDL_Surface* SdlApp::SoftwarePixels() const {
    if (!_software) return nullptr;
    if (_offscreen) return _offscreen.get();
    return _window ? SDL_GetWindowSurface(_window.get()) : nullptr;
}

SDL_Point SdlApp::OutputSize() const {
    SDL_Point size{0, 0};
    SDL_GetRendererOutputSize(_renderer.get(), &size.x, &size.y);
    return size;
}

}  // namespace galewright::platform::sdl
