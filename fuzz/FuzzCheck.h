#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace galewright::fuzz {

// Stops the run when a reader breaks a promise it makes (a record it wrote
// that it cannot read back, a value that changed on the way): libFuzzer keeps
// the input as a crash, like any sanitizer finding.
[[noreturn]] inline void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

// Fails with the text unless the condition holds.
inline void Check(bool condition, std::string_view what) {
    if (!condition) Fail(what);
}

}  // namespace galewright::fuzz
