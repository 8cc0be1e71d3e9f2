/*
 * Draws the storm from scratch on each call as three layers of coloured, untextured triangles:
 * ocean, spiral arms, then eye, each over the one before. Nothing is kept between calls, so the
 * same size, time and opacity give the same picture. Sizes follow the shorter side of the window.
 */
#include "StormSketch.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace galewright::app {

namespace {

// Blends each channel in a straight line, a at t = 0 and b at t = 1. Keep t within that range so
// the rounded result fits a Uint8.
SDL_Color Mix(SDL_Color a, SDL_Color b, float t) {
    auto lerp = [t](Uint8 x, Uint8 y) {
        return static_cast<Uint8>(std::lround(static_cast<float>(x) +
                                              (static_cast<float>(y) - static_cast<float>(x)) * t));
    };
    return {lerp(a.r, b.r), lerp(a.g, b.g), lerp(a.b, b.b), lerp(a.a, b.a)};
}

}  // namespace

void DrawStormSketch(SDL_Renderer* renderer, SDL_Point size, double simulatedSeconds,
                     float opacity) {
    const SDL_Color deep{14, 42, 71, 255};
    const SDL_Color shallow{31, 86, 122, 255};
    const float w = static_cast<float>(size.x);
    const float h = static_cast<float>(size.y);

    // Ocean: a vertical gradient drawn as one quad.
    std::vector<SDL_Vertex> ocean{{{0, 0}, deep, {0, 0}},
                                  {{w, 0}, deep, {0, 0}},
                                  {{w, h}, shallow, {0, 0}},
                                  {{0, h}, shallow, {0, 0}}};
    // Two triangles sharing the diagonal from corner 0 to corner 2.
    const int quad[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer, nullptr, ocean.data(), 4, quad, 6);

    // Cloud bands: four spiral arms, thick near the eye and thinning outwards.
    const float cx = w * 0.5f;
    const float cy = h * 0.5f;
    const float radius = std::min(w, h) * 0.38f;
    // One turn takes 2 pi / 0.9, about 7 simulated seconds. The remainder is taken in double
    // before narrowing, so the motion stays smooth in long games.
    const float spin =
        static_cast<float>(std::fmod(simulatedSeconds * 0.9, 2.0 * std::numbers::pi));
    // The clamp keeps the cast in range; 0.5 becomes 127. The ocean does not use this alpha and
    // stays opaque.
    const Uint8 alpha = static_cast<Uint8>(std::clamp(opacity, 0.0f, 1.0f) * 255.0f);
    const SDL_Color cloud{236, 242, 247, alpha};
    const SDL_Color edge{236, 242, 247, 0};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    constexpr int kArms = 4;
    constexpr int kSteps = 48;
    for (int arm = 0; arm < kArms; ++arm) {
        const float base =
            spin + static_cast<float>(arm) * 2.0f * std::numbers::pi_v<float> / kArms;
        // Indices count from the arm's own first vertex, so no triangle joins two arms.
        const int first = static_cast<int>(vertices.size());
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            const float r = radius * (0.12f + 0.88f * t);
            const float angle = base + t * 4.2f;
            // Half the band's width: with a radius of 100 it shrinks from 24 to 2, and the added 2
            // keeps the tip from vanishing.
            const float width = (1.0f - t) * radius * 0.22f + 2.0f;
            const float nx = std::cos(angle);
            const float ny = std::sin(angle);
            // Squaring t holds the fade back: halfway out, three quarters of the alpha remain.
            const SDL_Color c = Mix(cloud, edge, t * t);
            vertices.push_back({{cx + nx * (r - width), cy + ny * (r - width)}, c, {0, 0}});
            vertices.push_back({{cx + nx * (r + width), cy + ny * (r + width)}, c, {0, 0}});
            if (i > 0) {
                // v is this step's inner point, and v - 2 and v - 1 are the previous pair. Step 1
                // of the first arm gives 0, 1, 2 and 1, 3, 2.
                const int v = first + 2 * i;
                indices.insert(indices.end(), {v - 2, v - 1, v, v - 1, v + 1, v});
            }
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));

    // The eye: a dark disc in the middle.
    std::vector<SDL_Vertex> eye{{{cx, cy}, {20, 50, 80, alpha}, {0, 0}}};
    std::vector<int> eyeIndices;
    constexpr int kEyeSteps = 32;
    const float eyeRadius = radius * 0.09f;
    // The last step repeats the first rim point to close the disc. The centre is vertex 0, so rim
    // point i is vertex i + 1.
    for (int i = 0; i <= kEyeSteps; ++i) {
        const float a = static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kEyeSteps;
        eye.push_back({{cx + std::cos(a) * eyeRadius, cy + std::sin(a) * eyeRadius},
                       {200, 215, 228, alpha},
                       {0, 0}});
        if (i > 0) eyeIndices.insert(eyeIndices.end(), {0, i, i + 1});
    }
    SDL_RenderGeometry(renderer, nullptr, eye.data(), static_cast<int>(eye.size()),
                       eyeIndices.data(), static_cast<int>(eyeIndices.size()));
}

}  // namespace galewright::app
