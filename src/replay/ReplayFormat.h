#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Result.h"
#include "replay/ReplayRecord.h"

namespace galewright::replay {

// The first bytes of every replay file.
inline constexpr std::string_view kReplayMagic = "GWREPLAY";

// The header as the file's first block holds it.
nlohmann::json HeaderToJson(const ReplayHeader& header);
// The header from that block, or what is wrong with it.
platform::Result<ReplayHeader> HeaderFromJson(const nlohmann::json& json);

}  // namespace galewright::replay
