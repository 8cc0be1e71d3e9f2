/*
 * Fills the caller's quest slot through the reference, leaving a quest already chosen there
 * untouched.
 */
#include "core/InitManager.h"

namespace galewright::core {

InitManager::InitManager(std::shared_ptr<progression::Quest>& currentQuest,
                         std::shared_ptr<progression::Quest> configuredQuest) {
    if (!currentQuest) currentQuest = std::move(configuredQuest);
}

}  // namespace galewright::core
