#include "core/InitManager.h"

#include "core/PlayerGameData.h"

namespace galewright::core {

InitManager::InitManager(std::shared_ptr<progression::Quest> configuredQuest) {
    if (!PlayerGameData::CurrentQuest) PlayerGameData::CurrentQuest = std::move(configuredQuest);
}

}  // namespace galewright::core
