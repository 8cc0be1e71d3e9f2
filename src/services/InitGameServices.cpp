/*
 * Runs a scene's start-up: waits for the social manager's answer, then clears out surplus event
 * systems and marks itself finished. Init must come before Start, or the sequence ends in a
 * failure with no logger to report it.
 */
#include "services/InitGameServices.h"

#include <functional>

#include "platform/ui/EventSystem.h"
#include "services/IFeatureLogger.h"
#include "services/SocialManager.h"

namespace galewright::services {

InitGameServices::InitGameServices() : _self(std::make_shared<InitGameServices*>(this)) {}

InitGameServices::~InitGameServices() {
    *_self = nullptr;
}

void InitGameServices::Init(IFeatureLogger& logger, SocialManager& socialManager) {
    _logger = &logger;
    _social = &socialManager;
}

void InitGameServices::Start(platform::ui::Widget& scene) {
    _scene = &scene;
    // The sign-in may answer after this component is gone, so the callback holds a weak handle and
    // checks it before touching any member.
    std::weak_ptr<InitGameServices*> self = _self;
    InitServices([self](const platform::Result<void>& ready) {
        const auto alive = self.lock();
        if (!alive || *alive == nullptr) return;
        InitGameServices& me = **alive;
        if (!ready) {
            if (me._logger) me._logger->Error(ready.Error());
            return;
        }
        me.FixDupeEventSystems();
        me._finished = true;
    });
}

void InitGameServices::InitServices(std::function<void(platform::Result<void>)> done) {
    if (_social == nullptr) {
        done(platform::Fail("the start-up services were started before Init"));
        return;
    }
    _social->Authenticate(std::move(done));
}

void InitGameServices::FixDupeEventSystems() {
    if (_scene == nullptr) return;
    for (auto* system : _scene->FindAllOfType<platform::ui::EventSystem>()) {
        // The tag decides, not the count: a lone event system without it is destroyed too, and two
        // that carry it both stay.
        if (system->Tag() == kEventSystemTag) continue;
        if (_logger) _logger->Warning(kDuplicateWarning + system->Name());
        system->Destroy();
    }
}

}  // namespace galewright::services
