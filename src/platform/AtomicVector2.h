#pragma once

#include "platform/RelaxedAtomic.h"
#include "platform/Vector2.h"

namespace galewright::platform {

// A Vector2 shared between threads: each component is an atomic 32-bit value,
// so a reader never sees a torn number, though x and y may come from two
// different writes.
struct AtomicVector2 {
    RelaxedAtomic<float> x;
    RelaxedAtomic<float> y;

    // Both components, each read atomically.
    [[nodiscard]] Vector2 Load() const { return {x.Load(), y.Load()}; }
    // Writes both components.
    void Store(Vector2 v) {
        x = v.x;
        y = v.y;
    }
};

}  // namespace galewright::platform
