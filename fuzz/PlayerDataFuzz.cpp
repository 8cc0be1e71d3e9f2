// The progress record as it comes out of a decrypted save: any JSON value.
// Whatever it holds, reading it gives a record the game can use (no quest or
// skill twice), and that record reads back from its own stored form as it
// is, with nothing to report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "fuzz/FuzzCheck.h"
#include "progression/PlayerData.h"

namespace {

using galewright::fuzz::Check;
using galewright::progression::PlayerData;

template <typename T>
bool AllDifferent(const std::vector<T>& values) {
    return std::set<T>(values.begin(), values.end()).size() == values.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return 0;

    std::vector<std::string> problems;
    const PlayerData record = PlayerData::FromJson(json, problems);
    Check(AllDifferent(record.CompletedQuests), "a quest completed twice");
    Check(AllDifferent(record.PurchasedSkills), "a skill bought twice");

    std::vector<std::string> again;
    const PlayerData reread = PlayerData::FromJson(record.ToJson(), again);
    Check(again.empty(), "the record's own stored form has problems");
    Check(reread == record, "the record changed on its way through its stored form");
    // The stored form goes into the save file as text.
    Check(nlohmann::ordered_json::parse(record.ToJson().dump()) == record.ToJson(),
          "the stored form does not survive being written as text");
    return 0;
}
