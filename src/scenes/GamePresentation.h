#pragma once

#include "hurricane/CameraController.h"
#include "hurricane/HurricaneAni.h"
#include "platform/input/PointerFrame.h"
#include "platform/ui/OrthographicCamera.h"
#include "scenes/TurnControls.h"

namespace galewright::platform {
class IClock;
}
namespace galewright::platform::input {
class KeyState;
}

namespace galewright::scenes {

class GameScene;

// The per-frame side of a game scene: the camera and its controller, the
// storm's scene object and its animation, and the steering controls. It only
// reads the model (and presses the scene's turn buttons); drawing reads it in
// turn. Runs once per rendered frame, after the scene's ticks.
class GamePresentation {
  public:
    // Frames of the storm's animation.
    static constexpr int kHurricaneFrames = 12;
    // The camera's view size when the game opens.
    static constexpr float kStartOrthoSize = 9.0f;

    // The presentation of a scene that has been built (the storm is placed).
    // It drives the given camera (the one the screens place their icons
    // with), or a camera of its own.
    GamePresentation(GameScene& scene, const platform::IClock& clock,
                     platform::ui::OrthographicCamera* camera = nullptr);
    GamePresentation(const GamePresentation&) = delete;
    GamePresentation& operator=(const GamePresentation&) = delete;

    // One rendered frame: steering keys, the storm object, its animation, the camera.
    void Frame(const platform::input::PointerFrame& pointers,
               const platform::input::KeyState& keys);

    [[nodiscard]] platform::ui::OrthographicCamera& Camera() { return _camera; }
    [[nodiscard]] const platform::ui::OrthographicCamera& Camera() const { return _camera; }
    [[nodiscard]] hurricane::CameraController& CameraController() { return _cameraController; }
    [[nodiscard]] const hurricane::HurricaneAni& HurricaneAni() const { return _hurricaneAni; }
    [[nodiscard]] TurnControls& Steering() { return _turnControls; }
    [[nodiscard]] GameScene& Scene() { return _scene; }

    // Whether the camera controller runs; off when something else places the
    // camera (the benchmark's fixed view).
    bool cameraFollows = true;

  private:
    GameScene& _scene;
    const platform::IClock& _clock;
    platform::ui::OrthographicCamera _ownCamera;
    platform::ui::OrthographicCamera& _camera;
    hurricane::CameraController _cameraController{_camera};
    hurricane::HurricaneAni _hurricaneAni;
    TurnControls _turnControls;
};

}  // namespace galewright::scenes
