/*
 * Turns a replay's header into JSON and back. Writing is a plain copy of the fields, while reading
 * checks that each key is there with the right type before taking its value, and stops at the
 * first one that fails with a message naming it. Both functions must agree on keys and types, so a
 * field added to one has to be added to the other. Keys the reader does not know are ignored.
 */
#include "replay/ReplayFormat.h"

namespace galewright::replay {

nlohmann::json HeaderToJson(const ReplayHeader& header) {
    nlohmann::json j;
    j["dataVersion"] = header.dataVersion;
    j["scenario"] = header.scenario;
    // No quest is written as an explicit null, because the reader refuses a header that lacks the
    // key.
    j["quest"] = header.quest ? nlohmann::json(*header.quest) : nlohmann::json();
    // Two numbers in braces become a JSON array, state first; the reader takes them by position.
    j["random"] = {header.random.state, header.random.increment};
    j["skills"] = header.skills;
    j["startMicros"] = header.start.time_since_epoch().count();
    j["clockStepMicros"] = header.clockStepMicros;
    j["threadedWorkers"] = header.threadedWorkers;
    return j;
}

platform::Result<ReplayHeader> HeaderFromJson(const nlohmann::json& json) {
    const auto bad = [](const char* what) {
        return platform::Fail(std::string("damaged: its header has no valid ") + what);
    };
    // Text that failed to parse without exceptions arrives as a discarded value, which is no
    // object either, so it is refused here too.
    if (!json.is_object()) return platform::Fail("damaged: its header is not a JSON object");
    ReplayHeader h;
    const auto text = [&](const char* key, std::string& into) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string()) return false;
        into = it->get<std::string>();
        return true;
    };
    if (!text("dataVersion", h.dataVersion)) return bad("data version");
    if (!text("scenario", h.scenario)) return bad("scenario");
    const auto quest = json.find("quest");
    if (quest == json.end() || !(quest->is_null() || quest->is_number_integer())) {
        return bad("quest");
    }
    if (quest->is_number_integer()) h.quest = quest->get<std::int64_t>();
    const auto random = json.find("random");
    // The size is checked before the elements are indexed. Both must be unsigned, since they fill
    // 64-bit unsigned fields: a negative number or a fraction is refused.
    if (random == json.end() || !random->is_array() || random->size() != 2 ||
        !(*random)[0].is_number_unsigned() || !(*random)[1].is_number_unsigned()) {
        return bad("random state");
    }
    h.random = {(*random)[0].get<std::uint64_t>(), (*random)[1].get<std::uint64_t>()};
    const auto skills = json.find("skills");
    if (skills == json.end() || !skills->is_array()) return bad("skills");
    for (const auto& s : *skills) {
        if (!s.is_string()) return bad("skills");
        h.skills.push_back(s.get<std::string>());
    }
    const auto start = json.find("startMicros");
    if (start == json.end() || !start->is_number_integer()) return bad("start time");
    h.start = platform::UtcTime(std::chrono::microseconds(start->get<std::int64_t>()));
    const auto step = json.find("clockStepMicros");
    // The step must lie between 1 and 60,000,000 microseconds, one minute. Tick readings are built
    // from multiples of it, so with zero the clock would never leave the start.
    if (step == json.end() || !step->is_number_integer() || step->get<std::int64_t>() <= 0 ||
        step->get<std::int64_t>() > 60'000'000) {
        return bad("clock step");
    }
    h.clockStepMicros = step->get<std::int64_t>();
    const auto threaded = json.find("threadedWorkers");
    if (threaded == json.end() || !threaded->is_boolean()) return bad("worker schedule");
    h.threadedWorkers = threaded->get<bool>();
    return h;
}

}  // namespace galewright::replay
