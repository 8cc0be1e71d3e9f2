#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/ISimulationStep.h"
#include "platform/Subscription.h"
#include "platform/Vector2.h"

namespace galewright::hurricane {
class HurricaneManager;
}
namespace galewright::platform {
class SignalBus;
}

namespace galewright::damage {

class GameStatManager;

// The storm and the game's totals at one tick: a point of the story told on
// the report at the end.
struct StormSample {
    // Ticks since the game began (or was last retried).
    std::int64_t tick = 0;
    float strength = 0.0f;
    std::int32_t category = 0;
    // Sustained wind in mph, without the gust.
    float windSpeed = 0.0f;
    // The storm's centre in world units.
    platform::Vector2 position;
    bool overLand = false;
    std::int64_t deaths = 0;
    std::int64_t floodDamage = 0;
    std::int64_t structureDamage = 0;

    // Game time in seconds, as the free-play clock counts it.
    [[nodiscard]] double Seconds() const;
};

// Where and when the storm's centre came ashore from the sea.
struct StormLandfall {
    std::int64_t tick = 0;
    platform::Vector2 position;
    // The province and country it reached.
    std::string place;
    std::string country;
    float strength = 0.0f;
};

// Records the story of one game once a second of game time: the storm's
// strength, wind and place and the running totals of deaths and damage, and
// every landfall. Ticked after the totals in every simulation step; emptied on
// GameResetSignal. A long game keeps at most a fixed number of samples: when
// full, every other one goes and the spacing doubles, so memory stays bounded
// and the whole game is still covered evenly.
class StormSeries final : public core::ISimulationStep {
  public:
    // Ticks in a second of game time (the free-play clock's 18,000 in ten minutes).
    static constexpr std::int64_t kTicksPerSecond = 30;
    // The samples kept before the series thins itself: over half an hour at one a second.
    static constexpr std::size_t kMostSamples = 2048;
    // Landfalls kept; a storm that wanders along a coast stops adding them.
    static constexpr std::size_t kMostLandfalls = 64;

    // Subscribes the reset handler; mostSamples (at least 2) bounds the samples kept.
    StormSeries(platform::SignalBus& signalBus, const hurricane::HurricaneManager& storm,
                const GameStatManager& stats, std::size_t mostSamples = kMostSamples);
    StormSeries(const StormSeries&) = delete;
    StormSeries& operator=(const StormSeries&) = delete;

    // Counts the tick, keeps its state as the newest point and commits it on
    // each whole sample interval; notes a landfall.
    void Tick() override;

    // The samples in time order; the last one is always the latest tick, even
    // between two whole intervals. Empty before the first tick.
    [[nodiscard]] const std::vector<StormSample>& Samples() const { return _samples; }
    // The landfalls in time order.
    [[nodiscard]] const std::vector<StormLandfall>& Landfalls() const { return _landfalls; }
    // Ticks between two committed samples: one second, doubled each time the
    // series thinned itself.
    [[nodiscard]] std::int64_t TicksPerSample() const { return _ticksPerSample; }
    // Ticks recorded since the game began or was retried.
    [[nodiscard]] std::int64_t Ticks() const { return _ticks; }
    // Called with every sample at a whole second as it is taken, before any
    // thinning: the headless runner writes them out one a second.
    void SetSecondSink(std::function<void(const StormSample&)> sink) { _sink = std::move(sink); }

  private:
    [[nodiscard]] StormSample Take() const;
    void Thin();
    void OnGameReset();

    const hurricane::HurricaneManager& _storm;
    const GameStatManager& _stats;
    std::size_t _mostSamples;
    std::vector<StormSample> _samples;
    std::vector<StormLandfall> _landfalls;
    std::int64_t _ticks = 0;
    std::int64_t _ticksPerSample = kTicksPerSecond;
    // Whether the last sample is the latest tick between two intervals, to
    // be replaced by the next tick's.
    bool _lastIsLive = false;
    bool _wasOverLand = false;
    std::function<void(const StormSample&)> _sink;
    platform::Subscription _resetSubscription;
};

}  // namespace galewright::damage
