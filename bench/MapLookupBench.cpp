// The area lookup under the storm on the committed realistic world, and the
// load of a game scene's map in both worlds. The reference for the lookup is a GEOS STRtree over
// the same country and province polygons, with prepared geometries, answering the same question
// (country area, else province area).
#include <benchmark/benchmark.h>
#include <geos_c.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/GameScenario.h"
#include "core/signals/SignalCatalogue.h"
#include "damage/MapManager.h"
#include "damage/PlayerArea.h"
#include "map/MapHelper.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SignalBus.h"
#include "platform/worldmap/WorldMapKit.h"
#include "scenes/GameSceneData.h"

namespace {

using namespace galewright;

// One world, loaded once for every benchmark.
struct World {
    platform::Log log;
    platform::Resources resources = platform::Resources::Locate();
    platform::SignalBus bus;
    platform::WorldMapKit kit;
    map::MapHelper helper{resources};
    damage::MapManager::AreaFactory factory{[](const map::AreaFileData& d) {
        return std::make_unique<damage::PlayerArea>(d);
    }};
    std::unique_ptr<damage::MapManager> manager;
    std::vector<std::array<float, 2>> points;

    World() {
        log.SetEchoToStderr(false);
        signals::DeclareAllSignals(bus);
        kit.LoadDefaultWorld(resources);
        manager = std::make_unique<damage::MapManager>(bus, factory, helper, kit, resources, log);
        manager->LoadMap();
        // Random points of the Atlantic basin, where the storms are.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> lon(-100.0f, -10.0f);
        std::uniform_real_distribution<float> lat(5.0f, 45.0f);
        for (int i = 0; i < 4096; ++i) {
            points.push_back({lon(random) / 360.0f * 400.0f, lat(random) / 180.0f * 200.0f});
        }
    }
};

World& TheWorld() {
    static World world;
    return world;
}

// The same polygons in GEOS: one STRtree per layer, prepared geometries.
class GeosLayer {
  public:
    explicit GeosLayer(std::span<const platform::MapRegion> regions) {
        _tree = GEOSSTRtree_create_r(_context, 10);
        for (std::size_t r = 0; r < regions.size(); ++r) {
            std::vector<GEOSGeometry*> polygons;
            for (const auto& ring : regions[r].rings) {
                auto* seq =
                    GEOSCoordSeq_create_r(_context, static_cast<unsigned>(ring.size() + 1), 2);
                for (std::size_t i = 0; i <= ring.size(); ++i) {
                    const auto& p = ring[i % ring.size()];
                    GEOSCoordSeq_setXY_r(_context, seq, static_cast<unsigned>(i),
                                         static_cast<double>(p.x), static_cast<double>(p.y));
                }
                auto* shell = GEOSGeom_createLinearRing_r(_context, seq);
                polygons.push_back(GEOSGeom_createPolygon_r(_context, shell, nullptr, 0));
            }
            // Outer rings and holes alike are rings of the kit, each its own
            // polygon here; counting hits applies the even-odd rule as the kit does.
            for (auto* polygon : polygons) {
                _entries.push_back(
                    {static_cast<int>(r), polygon, GEOSPrepare_r(_context, polygon)});
            }
        }
        for (auto& entry : _entries) GEOSSTRtree_insert_r(_context, _tree, entry.polygon, &entry);
    }
    ~GeosLayer() {
        GEOSSTRtree_destroy_r(_context, _tree);
        for (auto& entry : _entries) {
            GEOSPreparedGeom_destroy_r(_context, entry.prepared);
            GEOSGeom_destroy_r(_context, entry.polygon);
        }
        GEOS_finish_r(_context);
    }
    GeosLayer(const GeosLayer&) = delete;
    GeosLayer& operator=(const GeosLayer&) = delete;

    // Index of the region holding the point, or -1.
    int RegionAt(double x, double y) const {
        GEOSGeometry* point = GEOSGeom_createPointFromXY_r(_context, x, y);
        Query query{this, point, {}};
        GEOSSTRtree_query_r(_context, _tree, point, &Query::Visit, &query);
        GEOSGeom_destroy_r(_context, point);
        // Even-odd over the rings of each region; the first region in list
        // order that holds the point wins, as in the kit.
        int best = -1;
        std::sort(query.hits.begin(), query.hits.end());
        for (std::size_t i = 0; i < query.hits.size();) {
            std::size_t j = i;
            while (j < query.hits.size() && query.hits[j] == query.hits[i]) ++j;
            if ((j - i) % 2 == 1) {
                best = query.hits[i];
                break;
            }
            i = j;
        }
        return best;
    }

  private:
    struct Entry {
        int region;
        GEOSGeometry* polygon;
        const GEOSPreparedGeometry* prepared;
    };
    struct Query {
        const GeosLayer* layer;
        GEOSGeometry* point;
        std::vector<int> hits;
        static void Visit(void* item, void* data) {
            auto* q = static_cast<Query*>(data);
            auto* entry = static_cast<Entry*>(item);
            if (GEOSPreparedContains_r(q->layer->_context, entry->prepared, q->point) == 1) {
                q->hits.push_back(entry->region);
            }
        }
    };
    GEOSContextHandle_t _context = GEOS_init_r();
    GEOSSTRtree* _tree = nullptr;
    std::vector<Entry> _entries;
};

struct GeosWorld {
    GeosLayer countries{TheWorld().kit.Countries()};
    GeosLayer provinces{TheWorld().kit.Provinces()};

    damage::PlayerArea* GetCurrentArea(float x, float y) const {
        const double mx = static_cast<double>(x / platform::WorldMapKit::kWorldWidth);
        const double my = static_cast<double>(y / platform::WorldMapKit::kWorldHeight);
        const auto& kit = TheWorld().kit;
        const int c = countries.RegionAt(mx, my);
        const int p = provinces.RegionAt(mx, my);
        const auto& manager = *TheWorld().manager;
        if (c >= 0) {
            if (auto* area = manager.FindArea(kit.Countries()[static_cast<std::size_t>(c)].name)) {
                return area;
            }
        }
        if (p >= 0) return manager.FindArea(kit.Provinces()[static_cast<std::size_t>(p)].name);
        return nullptr;
    }
};

GeosWorld& TheGeosWorld() {
    static GeosWorld world;
    return world;
}

void BM_GetCurrentArea(benchmark::State& state) {
    const auto& world = TheWorld();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = world.points[i++ & 4095];
        benchmark::DoNotOptimize(world.manager->GetCurrentArea(p[0], p[1]));
    }
}
BENCHMARK(BM_GetCurrentArea)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GetCurrentAreaGeosReference(benchmark::State& state) {
    const auto& world = TheWorld();
    const auto& geos = TheGeosWorld();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& p = world.points[i++ & 4095];
        benchmark::DoNotOptimize(geos.GetCurrentArea(p[0], p[1]));
    }
}
BENCHMARK(BM_GetCurrentAreaGeosReference)->Repetitions(5)->ReportAggregatesOnly(true);

// Both over the same points in one iteration; the counters give each time per
// lookup and the ratio, and the answers are checked to be the same. Each timed
// pass follows an untimed pass of the same lookup over the same points, so
// that each is timed with its own data in the caches (as the two benchmarks
// above time them) rather than the kit straight after GEOS has pushed its data
// out. The kit's pass right after GEOS is timed too, as kit_cold_ns.
void BM_GetCurrentAreaSpeedupOverGeos(benchmark::State& state) {
    const auto& world = TheWorld();
    const auto& geos = TheGeosWorld();
    double kitSeconds = 0;
    double kitColdSeconds = 0;
    double geosSeconds = 0;
    std::int64_t lookups = 0;
    std::int64_t disagreements = 0;
    std::vector<damage::PlayerArea*> kitAnswers(world.points.size());
    std::vector<damage::PlayerArea*> geosAnswers(world.points.size());
    const auto kitPass = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < world.points.size(); ++i) {
            kitAnswers[i] = world.manager->GetCurrentArea(world.points[i][0], world.points[i][1]);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const auto geosPass = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (std::size_t i = 0; i < world.points.size(); ++i) {
            geosAnswers[i] = geos.GetCurrentArea(world.points[i][0], world.points[i][1]);
        }
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    for (auto _ : state) {
        kitColdSeconds += kitPass();
        kitSeconds += kitPass();
        geosPass();
        geosSeconds += geosPass();
        for (std::size_t i = 0; i < world.points.size(); ++i) {
            disagreements += geosAnswers[i] != kitAnswers[i] ? 1 : 0;
        }
        lookups += static_cast<std::int64_t>(world.points.size());
    }
    const double n = static_cast<double>(lookups);
    state.counters["kit_ns"] = kitSeconds / n * 1e9;
    state.counters["kit_cold_ns"] = kitColdSeconds / n * 1e9;
    state.counters["geos_ns"] = geosSeconds / n * 1e9;
    state.counters["speedup"] = geosSeconds / kitSeconds;
    state.counters["disagree"] = static_cast<double>(disagreements) / n;
}
BENCHMARK(BM_GetCurrentAreaSpeedupOverGeos)->Unit(benchmark::kMillisecond);

// The map of a game scene loaded as the game loads it: the scene's files read
// as the loader thread reads them (the layout, the scenario's world-map kit
// and its map data), then the areas and cities built from them as the scene
// does. Argument 0 is the realistic world, 1 the global-warming one. Only the
// load is timed: a game never tears one scene's map down before it loads the
// next, so each iteration's teardown runs with the clock stopped.
void BM_LoadSceneMap(benchmark::State& state) {
    const bool globalWarming = state.range(0) == 1;
    const auto scenario =
        globalWarming ? core::GameScenario::GlobalWarming : core::GameScenario::Realistic;
    auto& world = TheWorld();
    for (auto _ : state) {
        auto files = std::make_unique<scenes::GameSceneData>(
            scenes::GameSceneData::Load(world.resources, scenario));
        auto manager = std::make_unique<damage::MapManager>(world.bus, world.factory, world.helper,
                                                            *files->worldMap, world.resources,
                                                            world.log, globalWarming);
        manager->UsePreloadedMap(std::move(files->areas));
        manager->LoadMap();
        benchmark::DoNotOptimize(manager->Areas().size());
        state.PauseTiming();
        // The manager holds on to the kit, so it goes first.
        manager.reset();
        files.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadSceneMap)
    ->ArgName("globalWarming")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
