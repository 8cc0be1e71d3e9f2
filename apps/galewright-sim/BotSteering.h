#pragma once

#include "QuestBot.h"

namespace galewright::platform {
class Resources;
}
namespace galewright::scenes {
class GameScene;
struct SceneLayout;
}  // namespace galewright::scenes

namespace galewright::sim {

// Lets the quest bot hold a game scene's turn buttons, tick by tick, for the
// quest being played: the runner's --bot, and tests that play a quest the
// way a player would.
class BotSteering {
  public:
    // A bot that knows the scene's map and the layout's warm pool and cloud
    // spawners; the scene must outlive it.
    BotSteering(scenes::GameScene& scene, const platform::Resources& resources);

    // Presses or releases the turn buttons for the next tick.
    void Before();

  private:
    // The bot knows every area with its largest city, the warm pool, the
    // cloud spawners as points to cruise between, and what land lies where.
    static QuestBot MakeBot(scenes::GameScene& scene, const scenes::SceneLayout& layout);

    scenes::GameScene& _scene;
    QuestBot _bot;
    BotTurn _held = BotTurn::None;
};

}  // namespace galewright::sim
