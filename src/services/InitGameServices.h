#pragma once

#include <functional>
#include <memory>

#include "platform/Result.h"

namespace galewright::platform::ui {
class Widget;
}

namespace galewright::services {

class IFeatureLogger;
class SocialManager;

// The start-up sequence of a scene: signs the player in to the games service
// and then removes the duplicate input event systems that building the scene
// from several layouts can leave. Every scene has one; the first scene of a
// run does the sign-in, and later scenes find it tried and go on at once.
class InitGameServices {
  public:
    // The tag of the event system that stays.
    static constexpr const char* kEventSystemTag = "EventSystem";
    // The warning written for every duplicate removed, before its name.
    static constexpr const char* kDuplicateWarning =
        "[EventSystemFix] deleted duplicate EventSystem ";

    InitGameServices();
    InitGameServices(const InitGameServices&) = delete;
    InitGameServices& operator=(const InitGameServices&) = delete;
    ~InitGameServices();

    // Receives the game-wide logger and the social manager; both outlive it.
    void Init(IFeatureLogger& logger, SocialManager& socialManager);
    // Runs the sequence once over the scene's widgets: the sign-in first,
    // then FixDupeEventSystems. When the service does not become active in
    // time the failure is logged and the fix skipped; after a failed sign-in
    // the sequence waits for good, and a later scene runs the fix at once.
    // `scene` must live as long as this component.
    void Start(platform::ui::Widget& scene);
    // Completes once the games service is ready (the player signed in).
    void InitServices(std::function<void(platform::Result<void>)> done);
    // Destroys every event system under the scene not tagged as the one.
    void FixDupeEventSystems();
    // True once the sequence has run to its end.
    [[nodiscard]] bool Finished() const { return _finished; }

  private:
    IFeatureLogger* _logger = nullptr;
    SocialManager* _social = nullptr;
    platform::ui::Widget* _scene = nullptr;
    bool _finished = false;
    // Lets a sign-in that ends after the scene is gone find it gone.
    std::shared_ptr<InitGameServices*> _self;
};

}  // namespace galewright::services
