// Cost of firing a signal through the bus against calling the same handlers
// from a plain vector of std::function: the bus's price for ordering,
// re-entrancy and safe unsubscription.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "platform/SignalBus.h"

namespace {

struct Tick {
    int value;
};

void BM_PlainFunctionVector(benchmark::State& state) {
    std::vector<std::function<void(const Tick&)>> handlers;
    handlers.reserve(static_cast<std::size_t>(state.range(0)));
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i)
        handlers.emplace_back([&sum](const Tick& t) { sum += t.value; });
    for (auto _ : state) {
        for (auto& h : handlers) h(Tick{1});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_PlainFunctionVector)->Arg(1)->Arg(8)->Arg(64);

void BM_SignalBusFire(benchmark::State& state) {
    galewright::platform::SignalBus bus;
    bus.Declare<Tick>();
    std::vector<galewright::platform::Subscription> subs;
    subs.reserve(static_cast<std::size_t>(state.range(0)));
    long sum = 0;
    for (int i = 0; i < state.range(0); ++i) {
        subs.push_back(bus.Subscribe<Tick>([&sum](const Tick& t) { sum += t.value; }));
    }
    for (auto _ : state) {
        bus.Fire(Tick{1});
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_SignalBusFire)->Arg(1)->Arg(8)->Arg(64);

}  // namespace
