#pragma once

#include <future>

namespace galewright::platform {

// How work meant for a thread of its own is started with std::async: on its
// own thread where the target has threads, else (the browser build, whose page
// has one thread) when its result is first asked for, on the asking thread.
// Either way the answer is the same; only the waiting differs.
inline constexpr std::launch kOwnThread =
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    std::launch::deferred;
#else
    std::launch::async;
#endif

// True where kOwnThread really starts a thread.
inline constexpr bool kHasThreads = kOwnThread == std::launch::async;

}  // namespace galewright::platform
