// Cost of the trigger contacts of one tick against the bare overlap tests of
// the same pairs (the price of finding starts and ends).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/Collider.h"
#include "platform/ContactWorld.h"

namespace {

using galewright::platform::Collider;
using galewright::platform::ContactWorld;
using galewright::platform::Vector2;

// A storm, a warm pool of 45 corners and n clouds scattered around it.
struct Weather {
    explicit Weather(int clouds) {
        std::vector<Vector2> outline;
        for (int i = 0; i < 45; ++i) {
            const float a = static_cast<float>(i) * 0.1396f;
            outline.push_back({40.0f * std::cos(a), 20.0f * std::sin(a)});
        }
        colliders.push_back(std::make_unique<Collider>(world, "WaterZone", outline));
        colliders.push_back(std::make_unique<Collider>(world, "Hurricane"));
        colliders.back()->SetCircle({0.0f, 0.0f}, 1.5f);
        for (int i = 0; i < clouds; ++i) {
            colliders.push_back(std::make_unique<Collider>(world, "Cloud"));
            const int row = i / 10;
            colliders.back()->SetCircle(
                {static_cast<float>(i % 10) * 4.0f - 20.0f, static_cast<float>(row) * 3.0f}, 2.0f);
        }
    }
    ContactWorld world;
    std::vector<std::unique_ptr<Collider>> colliders;
};

void BM_OverlapTestsOnly(benchmark::State& state) {
    Weather weather(static_cast<int>(state.range(0)));
    const auto& c = weather.colliders;
    for (auto _ : state) {
        int touching = 0;
        for (std::size_t i = 0; i < c.size(); ++i) {
            for (std::size_t j = i + 1; j < c.size(); ++j) {
                touching += Collider::Overlaps(*c[i], *c[j]) ? 1 : 0;
            }
        }
        benchmark::DoNotOptimize(touching);
    }
}
BENCHMARK(BM_OverlapTestsOnly)->Arg(20)->Arg(60);

void BM_ContactWorldStep(benchmark::State& state) {
    Weather weather(static_cast<int>(state.range(0)));
    for (auto _ : state) weather.world.Step();
}
BENCHMARK(BM_ContactWorldStep)->Arg(20)->Arg(60);

}  // namespace
