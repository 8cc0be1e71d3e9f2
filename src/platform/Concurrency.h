#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <future>
#include <vector>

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

// Calls work(i) for every i below count on up to threads threads, this one
// among them, each taking the next i when it is free, so that uneven items
// spread over all of them; returns when every call has. work must be safe to
// call from several threads at once for different i.
template <typename Work>
void ParallelFor(std::size_t count, std::size_t threads, const Work& work) {
    std::atomic<std::size_t> next{0};
    const auto run = [&next, count, &work] {
        for (std::size_t i = next++; i < count; i = next++) work(i);
    };
    std::vector<std::future<void>> pending;
    for (std::size_t k = 1; k < std::min(threads, count); ++k) {
        pending.push_back(std::async(kOwnThread, run));
    }
    run();
    for (auto& done : pending) done.get();
}

}  // namespace galewright::platform
