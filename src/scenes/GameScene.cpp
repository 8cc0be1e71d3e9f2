#include "scenes/GameScene.h"

#include "core/Consts.h"
#include "core/PlayerGameData.h"
#include "core/SceneLoadMessage.h"
#include "hurricane/Cloud.h"
#include "hurricane/CloudManager.h"
#include "hurricane/HurricaneController.h"
#include "hurricane/HurricaneManager.h"
#include "hurricane/IAreaLookup.h"
#include "hurricane/IPathLineSource.h"
#include "hurricane/SpawnManager.h"
#include "hurricane/TurningController.h"
#include "hurricane/TurningManager.h"
#include "hurricane/WaterZone.h"
#include "platform/ui/UiRoot.h"
#include "progression/Quest.h"
#include "scenes/AppServices.h"
#include "scenes/SceneLayout.h"

#include <algorithm>
#include <array>
#include <ctime>
#include <fstream>

#include "core/signals/SkillSignals.h"
#include "damage/GameStatManager.h"
#include "replay/ReplayRecord.h"

namespace galewright::scenes {

// Delivers the trigger contacts at the start of every tick, with the storm's
// collider where the model left it.
class GameScene::ContactStep final : public core::ISimulationStep {
  public:
    ContactStep(platform::ContactWorld& contacts, hurricane::HurricaneController& hurricane)
        : _contacts(contacts), _hurricane(hurricane) {}
    void Tick() override {
        _hurricane.FollowModel();
        _contacts.Step();
    }

  private:
    platform::ContactWorld& _contacts;
    hurricane::HurricaneController& _hurricane;
};

// Hands the storm's object the centre line of the latest forecast.
class GameScene::PathLineSource final : public hurricane::IPathLineSource {
  public:
    explicit PathLineSource(const workers::HurricanePathWorker& worker) : _worker(worker) {}
    [[nodiscard]] std::shared_ptr<const std::vector<platform::Vector2>> PathLine() const override {
        auto prediction = _worker.Prediction();
        if (!prediction) return nullptr;
        // Shares the published forecast's ownership; it is never changed.
        return {prediction, &prediction->PathLine};
    }

  private:
    const workers::HurricanePathWorker& _worker;
};

// The storm and the clouds ask the map which area lies under them.
class GameScene::MapAreaLookup final : public hurricane::IAreaLookup {
  public:
    explicit MapAreaLookup(const damage::MapManager& map) : _map(map) {}
    [[nodiscard]] damage::PlayerArea* GetCurrentArea(platform::Vector2 position) const override {
        return _map.GetCurrentArea(position.x, position.y);
    }

  private:
    const damage::MapManager& _map;
};

namespace {

// The quest a scene plays when none was chosen: the scenario's first quest,
// or, in free play (where no goals are tracked) and without quest files, a
// free game of the scenario.
std::shared_ptr<progression::Quest> ConfiguredQuest(AppServices& app) {
    if (!core::PlayerGameData::CurrentGameScenarioIsFreePlay()) {
        auto quests = app.Quests().LoadScenario(core::PlayerGameData::GameScenario);
        if (!quests.empty()) return quests.front();
        app.Log().Warning("no quest files for this scenario: playing a free game");
    }
    auto freePlay = std::make_shared<progression::Quest>();
    freePlay->questName = "Free Play";
    freePlay->assetName = "FreePlay";
    freePlay->maxstrength = static_cast<std::int32_t>(core::Consts::hurricaneMaxStrength);
    return freePlay;
}

// The clock reading the game starts on: the recording's in a replay or a
// game brought back.
platform::UtcTime StartReading(AppServices& app, const replay::ResumableGame* resume) {
    if (const replay::Replay* replay = app.Replay()) return replay->header.start;
    if (resume) return resume->replay.header.start;
    return core::TickClock(app.Clock(), {}).Sample();
}

// A new file for the game's recording, beside the save: replays/ in the data
// folder keeps the newest kKeptReplays games.
constexpr std::size_t kKeptReplays = 30;

std::filesystem::path NewReplayFile(AppServices& app, std::string_view scenario) {
    namespace fs = std::filesystem;
    const fs::path folder = app.DataFolder().File("replays");
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::vector<fs::path> old;
    for (fs::directory_iterator it(folder, ec), end; it != end && !ec; it.increment(ec)) {
        if (it->path().extension() == ".gwr") old.push_back(it->path());
    }
    std::sort(old.begin(), old.end(), replay::RecordedBefore);
    for (std::size_t i = 0; i + kKeptReplays <= old.size(); ++i) fs::remove(old[i], ec);
    const std::time_t now = std::chrono::system_clock::to_time_t(
        std::chrono::time_point_cast<std::chrono::system_clock::duration>(app.Clock().UtcNow()));
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::array<char, 32> stamp{};
    std::strftime(stamp.data(), stamp.size(), "%Y%m%d-%H%M%S", &utc);
    const std::string base = std::string(stamp.data()) + "-" + std::string(scenario);
    // A game begun within the same second as another, of any scenario, takes
    // the next number, so the newest is always the last in order.
    int number = 0;  // the highest number among this second's games; 0 when none
    for (const fs::path& p : old) {
        if (p.filename().string().starts_with(stamp.data())) {
            number = std::max(number, replay::RecordingNumber(p));
        }
    }
    fs::path file = folder / (base + ".gwr");
    if (number > 0 || fs::exists(file, ec)) {
        for (int n = std::max(number + 1, 2);; ++n) {
            file = folder / (base + "-" + std::to_string(n) + ".gwr");
            if (!fs::exists(file, ec)) break;
        }
    }
    return file;
}

}  // namespace

GameScene::GameScene(AppServices& app, platform::ISceneLoader& sceneLoader, GameSceneData files)
    : _app(app),
      // Taken first: it puts the run's generator back where that game began.
      _resume(app.TakeResume()),
      _randomAtStart(app.RandomState()),
      _tickClock(std::make_unique<core::TickClock>(app.Clock(), StartReading(app, _resume.get()))),
      _cloudRandom(app.ForkRandom()) {
    // Construction order is behaviour: InitManager settles the current quest
    // before any object that reads it is made. The random streams are forked
    // in a fixed order too (clouds above, then spawn, gust timer and gusts
    // below), so a seeded run repeats; a new consumer forks after them.
    _questTracker = std::make_unique<gamequest::CurrentQuest>(ConfiguredQuest(app));
    _initManager = std::make_unique<core::InitManager>(core::PlayerGameData::CurrentQuest,
                                                       _questTracker->Current);
    _played = core::PlayerGameData::Played();
    _currentQuest = std::make_unique<hurricane::CurrentQuestRules>(_played);
    const SceneLayout& layout = files.layout;
    auto& bus = app.Signals();
    const auto& skills = app.SkillsManager();

    // The kit holds the scenario's world already, and the map manager builds
    // the first areas from the records read with it; a reload reads the
    // files again. MapManager subscribes to GameResetSignal here, before the
    // objects that rebind to the new areas.
    _worldMap = std::move(files.worldMap);
    _mapHelper = std::make_unique<map::MapHelper>(app.Resources());
    // Cities are made while the map loads (in GameManager.Initialize), when
    // every collaborator below exists.
    _playerCityFactory = std::make_unique<damage::PlayerArea::CityFactory>(
        [this](damage::PlayerArea& area, const map::CityFileData& data) {
            return std::make_unique<damage::PlayerCity>(area, data, _cityCollaborators.get());
        });
    _playerAreaFactory =
        std::make_unique<damage::MapManager::AreaFactory>([this](const map::AreaFileData& data) {
            return std::make_unique<damage::PlayerArea>(data, _playerCityFactory.get());
        });
    _mapManager = std::make_unique<damage::MapManager>(app.Signals(), *_playerAreaFactory,
                                                       *_mapHelper, *_worldMap, app.Resources(),
                                                       app.Log(), _played.GlobalWarming());
    _mapManager->UsePreloadedMap(std::move(files.areas));
    _areaLookup = std::make_unique<MapAreaLookup>(*_mapManager);
    _soundManager = std::make_unique<services::SoundManager>(
        app.Audio(), app.Preferences(), app.Clock(),
        app.Screens() ? &app.Screens()->camera : nullptr, services::SoundManager::GameClips());
    _soundManager->Init(bus);
    if (ScreenHost* host = app.Screens()) {
        auto screens = std::make_unique<GameScreens>(
            *host, ui::UiContext{_routines, app.Clock(), host->root, host->camera, &app.Display()},
            bus, *_mapManager);
        _screens = screens.get();
        _ports = std::move(screens);
    } else {
        auto headless = std::make_unique<HeadlessScreenPorts>();
        _headlessPorts = headless.get();
        _ports = std::move(headless);
    }

    // The map's objects: the warm-water zone, then the cloud spawners, each of
    // which releases its first cloud when it receives the pool.
    _waterZone = std::make_unique<hurricane::WaterZone>(_contacts, layout.waterZone);
    _waterZone->Init(bus);
    _cloudPool = std::make_unique<hurricane::CloudPool>(
        [this, &bus, &skills] {
            // Each cloud draws from its own stream, forked in creation order.
            return std::make_unique<hurricane::Cloud>(bus, skills, *_areaLookup, _contacts,
                                                      _cloudRandom.Fork());
        },
        [](hurricane::Cloud& cloud, platform::Vector2 position) { cloud.Spawn(position); },
        [](hurricane::Cloud& cloud) { cloud.Despawn(); });
    std::vector<hurricane::CloudSpawn*> spawners;
    for (const auto& placement : layout.cloudSpawners) {
        _cloudSpawns.push_back(std::make_unique<hurricane::CloudSpawn>(placement.position, bus));
        spawners.push_back(_cloudSpawns.back().get());
    }
    for (auto* spawner : spawners) spawner->Init(*_cloudPool);
    _cloudManager = std::make_unique<hurricane::CloudManager>(std::move(spawners));

    // Spawn points first: the steering and the storm both start from them.
    std::vector<hurricane::SpawnPoint> spawns;
    for (const auto& p : layout.spawnPoints) spawns.emplace_back(p.name, p.position, p.rotation);
    std::vector<hurricane::SpawnPointHistorical> historical;
    for (const auto& p : layout.historicalSpawnPoints) {
        historical.emplace_back(p.name, p.position, p.rotation);
    }
    platform::Random spawnRandom = app.ForkRandom();
    _spawnManager = std::make_unique<hurricane::SpawnManager>(
        std::move(spawns), std::move(historical), *_currentQuest, spawnRandom, app.Log());
    _turningManager =
        std::make_unique<hurricane::TurningManager>(bus, skills, *_spawnManager, *_currentQuest);
    _turningController = std::make_unique<hurricane::TurningController>(bus, *_turningManager,
                                                                        _turnLeft, _turnRight);

    // The storm's scene object exists before the model, which finds it.
    _hurricaneController = std::make_unique<hurricane::HurricaneController>(_contacts);
    platform::Random gustTimerRandom = app.ForkRandom();
    platform::Random gustRandom = app.ForkRandom();
    _hurricaneManager = std::make_unique<hurricane::HurricaneManager>(
        hurricane::HurricaneManager::Collaborators{bus, app.Log(), *_tickClock, *_turningManager,
                                                   skills, *_spawnManager, *_areaLookup,
                                                   *_currentQuest, *_hurricaneController},
        gustTimerRandom, gustRandom);
    _hurricaneController->Init(bus, *_hurricaneManager);
    _contactStep = std::make_unique<ContactStep>(_contacts, *_hurricaneController);

    // Totals after the storm: its reset handler follows the map's and the
    // storm's on GameResetSignal.
    _gameStatManager =
        std::make_unique<damage::GameStatManager>(bus, *_mapManager, *_hurricaneManager);
    _stormSeries =
        std::make_unique<damage::StormSeries>(bus, *_hurricaneManager, *_gameStatManager);
    _damageManager = std::make_unique<damage::DamageManager>(bus, _ports->ScoreBubbles());
    _areaDamageIntervalPool = damage::AreaDamageInterval::MakePool(bus, *_tickClock, app.Log());

    _pathWorker =
        std::make_unique<workers::HurricanePathWorker>(*_hurricaneManager, *_turningManager);
    _pathLineSource = std::make_unique<PathLineSource>(*_pathWorker);
    _hurricaneController->SetPathWorker(_pathLineSource.get());
    _activeAreaWorker = std::make_unique<workers::ActiveAreaWorker>(*_mapManager, *_pathWorker);
    _cityWarnWorker = std::make_unique<workers::CityWarnWorker>(
        _ports->AreaIcons(), _ports->CityIcons(), *_pathWorker, *_mapManager, *_activeAreaWorker);
    _areaWorker = std::make_unique<workers::AreaWorker>(
        *_mapManager, *_activeAreaWorker, *_areaDamageIntervalPool, *_gameStatManager);
    _cityCollaborators = std::make_unique<damage::CityCollaborators>(damage::CityCollaborators{
        *_cityWarnWorker, *_hurricaneManager, skills, *_gameStatManager, *_tickClock});

    // After the map manager, so that on a reset the goals bind to the new areas.
    _ports->MakeQuestScreens(*_gameStatManager, *_questTracker);
    _questTracker->Init({bus, app.Log(), *_hurricaneManager, *_gameStatManager, *_mapManager,
                         _ports->GoalRows(), _ports->AreaMarkers(), _played});

    _workerManager = std::make_unique<workers::WorkerManager>(
        std::vector<workers::BaseWorker*>{_pathWorker.get(), _activeAreaWorker.get(),
                                          _cityWarnWorker.get(), _areaWorker.get()},
        app.DeterministicWorkers() ? workers::WorkerManager::Mode::Deterministic
                                   : workers::WorkerManager::Mode::Threaded);

    core::GameManager::Systems systems;
    systems.contacts = _contactStep.get();
    systems.cloudManager = _cloudManager.get();
    systems.turningController = _turningController.get();
    systems.hurricaneManager = _hurricaneManager.get();
    systems.workerManager = _workerManager.get();
    systems.currentQuest = _questTracker.get();
    systems.gameStatManager = _gameStatManager.get();
    systems.stormSeries = _stormSeries.get();
    systems.loadMap = [this] {
        _mapManager->LoadMap();
    };
    systems.startWorkers = [this] {
        _workerManager->Start();
    };
    systems.createPanels = [this] {
        _ports->CreatePanels();
    };
    systems.showQuestCompleted = [this] {
        _ports->ShowQuestCompleted();
    };
    systems.showQuestFailed = [this](const std::string& reason) {
        _ports->ShowQuestFailed(reason);
    };
    systems.panelOpen = [this] {
        return _ports->PanelOpen();
    };
    systems.freePlay = _played.FreePlay();
    systems.beforeTick = [this] {
        // A replay's player gives the tick its recorded reading.
        if (!_player) _tickClock->Latch(_tickClock->Sample());
        if (_recorder) _recorder->Tick(_tickClock->UtcNow());
    };
    systems.panelHoldChanged = [this](bool held) {
        if (_recorder) _recorder->PanelHold(held);
    };
    _gameManager = std::make_unique<core::GameManager>(
        bus, app.Messages(), app.Clock(), app.Device(), sceneLoader, std::move(systems));
    // A replay's speed buttons show how it is watched, not the recorded game.
    if (app.Replay() == nullptr) {
        _gameManager->BindSpeedButtons(_fastForwardButton, _playPauseButton);
    } else {
        _fastForwardButton.Show();
    }
    // A reset replaces the areas, which the workers' passes and the storm
    // point at: it waits until every pass has ended, then drops the old areas
    // from the active list and from the storm before they are destroyed.
    _mapManager->SetResetGuard([this] {
        _workerManager->WaitUntilAllParked();
        _activeAreaWorker->OnMapReload();
        _hurricaneManager->CurrentArea = nullptr;
    });
    _gameStatManager->SetResetGuard([this] { _areaWorker->WaitUntilParked(); });

    _ports->MakeHud({*_gameManager, *_hurricaneManager, *_gameStatManager, skills,
                     app.PlayerDataManager(), _playPauseButton, _fastForwardButton, *_soundManager,
                     _played, app.Dialogs(), &app.SocialManager(), app.LeaderboardScreen(),
                     app.PlayerProfile(), [&app] { return app.ServiceScreenOpen(); },
                     app.Replay() ? &_replayView : nullptr, _stormSeries.get(),
                     _worldMap->EarthTexturePath()});

    // Before the game starts, so that the skills and the first tick are seen.
    const replay::Replay* played = app.Replay();
    if (_resume) played = &_resume->replay;
    if (played) {
        _player = std::make_unique<replay::ReplayPlayer>(
            *played, replay::ReplayPlayer::Target{bus, _turnLeft, _turnRight, *_gameManager,
                                                  *_tickClock, [&app](const std::string& skill) {
                                                      if (auto* fixed = app.FixedSkills()) {
                                                          fixed->Own(skill);
                                                      }
                                                      // The storm's aggregate takes it in; the
                                                      // player's purchase signals would reach the
                                                      // skill tree and the save, which only watch.
                                                      app.SkillsManager().GenerateSkillAggregate();
                                                  }});
    } else if (app.RecordGames()) {
        _recordingFile = StartRecording().value_or(std::filesystem::path());
    }
    // A score reported for the online boards sends this game's recording,
    // ended where the report was made (the game is over by then).
    app.SetRecordingSource([this]() -> std::optional<std::filesystem::path> {
        if (!_recorder || _recordingFile.empty()) return std::nullopt;
        _recorder->Finish(ReplayTotals());
        return _recordingFile;
    });

    // Initialisables, InitManager first. GameReadySignal, fired at the end of
    // the game manager's start, places the storm and applies the turn skills.
    _initManager->Initialize();
    _damageManager->Initialize();
    _gameManager->Initialize();
    if (_resume) CatchUp();

    // The games service's start-up; a scene after the first finds the
    // sign-in tried and only tidies its widgets. Watching a recording signs
    // nobody in: no name is asked over it.
    if (app.HasGamesService() && app.Screens() && app.Replay() == nullptr) {
        _initGameServices.Init(app.FeatureLogger(), app.SocialManager());
        _initGameServices.Start(app.Screens()->root.Root());
    }
}

GameScene::~GameScene() {
    _app.SetRecordingSource({});
    // The end is written while every part it reads still exists.
    if (_recorder) _recorder->Finish(ReplayTotals());
}

void GameScene::CatchUp() {
    // Every recorded tick at once, while the loading bar is still up.
    _continued = true;
    // The trail is drawn from rendered frames, and a game at the normal speed
    // renders one when it starts and one after each tick: so does the catch-up,
    // and the track before the break is drawn again.
    _hurricaneController->Frame();
    while (_player->StepTick()) _hurricaneController->Frame();
    const auto& records = _resume->replay.records;
    const auto lastTick = std::find_if(records.rbegin(), records.rend(), [](const auto& r) {
        return r.kind == replay::ReplayRecord::Kind::Tick;
    });
    if (lastTick != records.rend()) _tickClock->ContinueFrom(lastTick->clock);
    _player.reset();
    _app.EndResume();
    _app.Log().Info("continued the game of " + _resume->file.string() + " at tick " +
                    std::to_string(_gameManager->SimulationTicks()));
    if (_app.RecordGames()) {
        if (const auto file = StartRecording(&_resume->replay.header)) {
            _recordingFile = *file;
            _recorder->Continue(records);
            // The continued recording holds all of the old one.
            std::error_code ec;
            if (*file != _resume->file) std::filesystem::remove(_resume->file, ec);
        }
    }
    // In the window the turn buttons are held by the player's fingers and
    // keys, which let go when the game was left.
    if (_screens) {
        const auto held = [&records](replay::ReplayInput down, replay::ReplayInput up) {
            bool pressed = false;
            for (const auto& r : records) {
                if (r.kind != replay::ReplayRecord::Kind::Input) continue;
                if (r.input == down) pressed = true;
                if (r.input == up) pressed = false;
            }
            return pressed;
        };
        using replay::ReplayInput;
        if (held(ReplayInput::TurnLeftDown, ReplayInput::TurnLeftUp)) _turnLeft.PointerUp();
        if (held(ReplayInput::TurnRightDown, ReplayInput::TurnRightUp)) _turnRight.PointerUp();
    }
    _resume.reset();
}

std::optional<std::filesystem::path> GameScene::StartRecording(
    const replay::ReplayHeader* continued) {
    if (continued) {
        const std::filesystem::path file = _app.RecordFile().empty()
                                               ? NewReplayFile(_app, continued->scenario)
                                               : _app.RecordFile();
        auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
        if (!*out) {
            _app.Log().Warning("this game is not recorded: cannot write " + file.string());
            return std::nullopt;
        }
        _recorder = std::make_unique<replay::GameRecorder>(
            replay::GameRecorder::Sources{_app.Signals(), _turnLeft, _turnRight,
                                          _app.SkillProgress()},
            std::move(out), *continued);
        return file;
    }
    replay::ReplayHeader header;
    const std::string_view scenario = core::ToString(core::PlayerGameData::GameScenario);
    header.scenario = std::string(scenario);
    if (_played.quest && !_played.FreePlay()) header.quest = _played.quest->id;
    header.random = _randomAtStart;
    header.skills = replay::GameRecorder::OwnedSkills(_app.SkillProgress());
    header.start = _tickClock->UtcNow();
    header.clockStepMicros = std::max<std::int64_t>(1, _app.Clock().UtcResolutionMicros());
    header.threadedWorkers = !_app.DeterministicWorkers();
    try {
        header.dataVersion = _app.DataVersion();
    } catch (const platform::ResourceError& e) {
        _app.Log().Warning(std::string("this game is not recorded: ") + e.what());
        return std::nullopt;
    }
    const std::filesystem::path file =
        _app.RecordFile().empty() ? NewReplayFile(_app, scenario) : _app.RecordFile();
    auto out = std::make_unique<std::ofstream>(file, std::ios::binary | std::ios::trunc);
    if (!*out) {
        _app.Log().Warning("this game is not recorded: cannot write " + file.string());
        return std::nullopt;
    }
    _recorder = std::make_unique<replay::GameRecorder>(
        replay::GameRecorder::Sources{_app.Signals(), _turnLeft, _turnRight, _app.SkillProgress()},
        std::move(out), header);
    return file;
}

nlohmann::ordered_json GameScene::ReplayTotals() {
    const auto& stats = *_gameStatManager;
    const auto& storm = *_hurricaneManager;
    const auto position = storm.position.Load();
    nlohmann::ordered_json t;
    t["ticks"] = _gameManager->SimulationTicks();
    t["deaths"] = stats.PopulationKilled.Load();
    t["flood"] = stats.FloodDamage.Load();
    t["structure"] = stats.StructureDamage.Load();
    t["prepared"] = stats.Prepared.Load();
    t["evacuated"] = stats.Evacuated.Load();
    t["storm"] = {{"position", {position.x, position.y}},
                  {"strength", storm.strength.Load()},
                  {"category", storm.category.Load()},
                  {"dead", storm.Dead()}};
    return t;
}

std::string_view GameScene::Name() const {
    return core::kGameSceneName;
}

void GameScene::Frame() {
    // Keys first: a panel the back key opens holds the game from this frame on.
    _ports->ReadKeys();
    if (_player) {
        _player->Frame(_app.Clock().DeltaTime(), _replayView.Rate());
        _playPauseButton.SetActiveState(!_replayView.Paused());
        _fastForwardButton.SetActiveState(!_replayView.Paused() && _replayView.Speed() > 1.0f);
    } else {
        _gameManager->Tick();
    }
    _ports->Frame();
    _fastForwardButton.Update();
    _playPauseButton.Update();
    _routines.Tick(_app.Clock().DeltaTime());
    _soundManager->Frame();
}

bool GameScene::HandleQuitRequest() {
    return _ports->HandleQuitRequest();
}

}  // namespace galewright::scenes
