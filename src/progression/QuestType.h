#pragma once

#include <cstdint>

namespace galewright::progression {

// Classification of a quest; nothing in the game's behaviour depends on it.
enum class QuestType : std::int32_t { Goals = 0, Freeplay = 1 };

}  // namespace galewright::progression
