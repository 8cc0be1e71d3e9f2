#include "scenes/GamePresentation.h"

#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "platform/Clock.h"
#include "scenes/GameScene.h"

namespace galewright::scenes {

GamePresentation::GamePresentation(GameScene& scene, const platform::IClock& clock,
                                   platform::ui::OrthographicCamera* camera)
    : _scene(scene),
      _clock(clock),
      _camera(camera ? *camera : _ownCamera),
      _hurricaneAni(clock, kHurricaneFrames),
      _turnControls(scene.TurnLeft(), scene.TurnRight()) {
    // The camera opens over the storm's spawn point, a little way out.
    const auto storm = scene.HurricaneManager().position.Load();
    _camera.SetPosition({storm.x, storm.y});
    _camera.SetOrthographicSize(kStartOrthoSize);
    _cameraController.Init(scene.HurricaneManager(), scene.WorldMap());
    _cameraController.Start();
    scene.HurricaneController().Frame();
}

void GamePresentation::Frame(const platform::input::PointerFrame& pointers,
                             const platform::input::KeyState& keys) {
    // A replay steers as recorded; the player's keys and fingers only watch.
    if (_scene.ReplayPlayer() == nullptr) _turnControls.Frame(keys);
    _scene.HurricaneController().Frame();
    _hurricaneAni.Frame();
    if (cameraFollows) _cameraController.Frame(_clock.DeltaTime(), pointers);
}

}  // namespace galewright::scenes
