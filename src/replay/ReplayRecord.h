#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/Random.h"

namespace galewright::replay {

// The newest layout this build writes and the newest it can read.
// Version 2 adds the record of a game's end (Kind::Over).
inline constexpr std::uint32_t kReplayFormatVersion = 2;

// What a game starts from: enough to build the same game scene again.
struct ReplayHeader {
    // Hash of the map data, skills, quests and scene layout the game loaded.
    std::string dataVersion;
    // GameScenario by name ("Realistic", "GlobalWarmingFreeplay").
    std::string scenario;
    // The quest's id, or none for the scene's own choice (free play).
    std::optional<std::int64_t> quest;
    // The game's generator as the scene began drawing from it.
    platform::Random::State random;
    // Asset names of the skills the storm owned when the game began.
    std::vector<std::string> skills;
    // The clock reading the game started on; every later one is relative to it.
    platform::UtcTime start{};
    // The recorded clock readings are whole multiples of this many microseconds.
    std::int64_t clockStepMicros = 1;
    // The workers ran on threads: such a game need not replay exactly.
    bool threadedWorkers = false;
};

// One thing from outside the simulation, in the order it reached the game.
enum class ReplayInput : std::uint8_t {
    TurnLeftDown = 0,
    TurnRightDown = 1,
    TurnLeftUp = 2,
    TurnRightUp = 3,
    PauseToggle = 4,
    FastForwardToggle = 5,
    Retry = 6,
    PanelHeld = 7,
    PanelReleased = 8,
};
inline constexpr std::uint8_t kReplayInputCount = 9;

// One entry of the recording.
struct ReplayRecord {
    // Over: the game reached its end (a quest completed or failed, the
    // free-play clock run out); only a retry plays on from there. A
    // recording whose game is not over can be continued.
    enum class Kind : std::uint8_t { Tick, Input, SkillBought, End, Over };
    Kind kind = Kind::Tick;
    // Tick: the clock reading the tick's timers see.
    platform::UtcTime clock{};
    ReplayInput input = ReplayInput::TurnLeftDown;
    // SkillBought: the skill's asset name.
    std::string skill;
    // End: the totals and the storm's state as the game ended.
    nlohmann::ordered_json totals;

    static ReplayRecord Tick(platform::UtcTime clock) { return {Kind::Tick, clock, {}, {}, {}}; }
    static ReplayRecord Input(ReplayInput input) { return {Kind::Input, {}, input, {}, {}}; }
    static ReplayRecord Skill(std::string name) {
        return {Kind::SkillBought, {}, {}, std::move(name), {}};
    }
    static ReplayRecord End(nlohmann::ordered_json totals) {
        return {Kind::End, {}, {}, {}, std::move(totals)};
    }
    static ReplayRecord Over() { return {Kind::Over, {}, {}, {}, {}}; }
    friend bool operator==(const ReplayRecord&, const ReplayRecord&) = default;
};

// A whole recording as read back.
struct Replay {
    ReplayHeader header;
    std::vector<ReplayRecord> records;
    // False when the file stops before the game's end was written (a crash,
    // or a cut): it replays up to there.
    bool complete = false;
    // Where the last whole block ended, when the file was cut inside one.
    std::optional<std::size_t> cutAtByte;

    // The number of tick records.
    [[nodiscard]] std::int64_t Ticks() const;
    // The totals of the end record, or null when the file has none.
    [[nodiscard]] const nlohmann::ordered_json* EndTotals() const;
    // True when the game reached its end and no retry followed.
    [[nodiscard]] bool GameOver() const;
};

}  // namespace galewright::replay
