/*
 * Turns the quest bot's decisions into presses of a game scene's turn buttons. The constructor
 * gives the bot its fixed knowledge of the map once; Before then takes a fresh view of the storm,
 * the turning budget and the clouds, asks for a turn and acts only when the answer changes. What
 * is pressed is remembered in _held, so the call belongs ahead of the frame it is meant to steer.
 */
#include "BotSteering.h"

#include <string_view>
#include <utility>
#include <vector>

#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "damage/PlayerCity.h"
#include "hurricane/Cloud.h"
#include "hurricane/CloudSpawn.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/TurningManager.h"
#include "platform/PointerButton.h"
#include "progression/Quest.h"
#include "scenes/GameScene.h"
#include "scenes/SceneLayout.h"

namespace galewright::sim {

BotSteering::BotSteering(scenes::GameScene& scene, const platform::Resources& resources)
    : _scene(scene), _bot(MakeBot(scene, scenes::SceneLayout::Load(resources))) {}

void BotSteering::Before() {
    const auto& quest = _scene.Played().quest;
    // Without a quest the bot has no aim, and the buttons stay as they are.
    if (!quest) return;
    const auto& storm = _scene.HurricaneManager();
    BotView view;
    view.tick = _scene.GameManager().SimulationTicks();
    view.position = storm.position.Load();
    view.strength = storm.strength.Load();
    view.maxStrength = storm.maxStrength;
    view.turnBudget = _scene.TurningManager().TurnAmountRemaining;
    view.turnSpeed = _scene.TurningManager().TurnSpeed;
    view.heading = _scene.TurningManager().TurningDirection.Load();
    view.category = storm.category.Load();
    view.overWarmWater = storm.WaterTemp() > 0.0f;
    // Where the storm is over no area, the two names keep their defaults.
    if (const damage::PlayerArea* area = storm.CurrentArea.Load()) {
        view.areaName = area->Name();
        view.countryName = area->Country();
    }
    for (const auto& spawner : _scene.CloudSpawns()) {
        for (const auto* cloud : spawner->Clouds()) {
            if (cloud->Active()) view.clouds.push_back(cloud->Position());
        }
    }
    const BotTurn turn = _bot.Decide(*quest, view);
    if (turn == _held) return;
    // Going from left to right therefore releases first and presses right afterwards; the other
    // order would let go of the new button too.
    if (_held != BotTurn::None) _scene.TurnLeft().PointerUp();  // releases both
    if (turn == BotTurn::Left) _scene.TurnLeft().PointerDown();
    if (turn == BotTurn::Right) _scene.TurnRight().PointerDown();
    _held = turn;
}

QuestBot BotSteering::MakeBot(scenes::GameScene& scene, const scenes::SceneLayout& layout) {
    std::vector<BotPlace> places;
    for (const auto& area : scene.MapManager().Areas()) {
        BotPlace place{area->Name(),
                       area->Country(),
                       {area->Position().X, area->Position().Y},
                       area->Population(),
                       {}};
        // Hands over all cities of the area; choosing among them is left to the bot.
        for (const damage::PlayerCity* city : area->Cities()) {
            place.cities.push_back({{city->Position().X, city->Position().Y}, city->Population()});
        }
        places.push_back(std::move(place));
    }
    std::vector<platform::Vector2> loiter;
    for (const auto& spawner : layout.cloudSpawners) loiter.push_back(spawner.position);
    const damage::MapManager& map = scene.MapManager();
    return QuestBot(std::move(places), layout.waterZone, std::move(loiter),
                    [&map](platform::Vector2 p) -> std::string_view {
                        // The view points at the name held by the area; an empty one means no area
                        // there.
                        const damage::PlayerArea* area = map.GetCurrentArea(p.x, p.y);
                        return area ? std::string_view(area->Name()) : std::string_view();
                    });
}

}  // namespace galewright::sim
