#pragma once

#include <string_view>

namespace galewright::core {

// The simulation constants. Rates are per simulated second; every per-tick
// rate is multiplied by timeStep (simulated seconds per tick).
struct Consts {
    Consts() = delete;

    // Local-settings keys of the two volumes.
    static constexpr std::string_view playerPrefMusicVolume = "MusicVolume";
    static constexpr std::string_view playerPrefSoundVolume = "SoundVolume";

    // Simulated seconds per tick, whatever the wall-clock speed.
    static constexpr float timeStep = 0.032f;

    // City defences.
    static constexpr int prepareHurricaneStrength =
        1;  // cities also prepare at tropical-storm status
    static constexpr int evacHurricaneStrength = 2;
    static constexpr float evacRate = 0.1f;  // multiplied by the category
    static constexpr float prepareRate = 3.0f;
    static constexpr float supplyRate = 7.0f;

    // GDP per capita of a fully developed area; magnitudes are per-capita GDP / maxGDP.
    static constexpr int maxGDP = 75000;
    // Height at or below which a city can flood; flood intensity is height / minFloodHeight.
    static constexpr float minFloodHeight = 5.0f;
    // Wall-clock seconds between two damage reports of an area.
    static constexpr float cityScoreDamageInterval = 3.0f;

    // Damage and kills.
    static constexpr float structDamageRate = 2.0f;
    static constexpr float floodDamageRate = 2.0f;
    static constexpr float floodKillRate = 1.0f;
    static constexpr float structKillRate = 0.3f;
    static constexpr float floodRecedeRate = 1000.0f;

    // Predicted path points, and points of the drawn path.
    static constexpr int predictionPathLength = 15;

    // The storm.
    static constexpr float gwHurricaneMaxStrength = 12.0f;
    static constexpr float gwHurricaneMaxWindSpeed = 900.0f;
    static constexpr float hurricaneStartStrength = 0.3f;
    static constexpr float hurricaneMinStrength = 0.01f;
    static constexpr float hurricaneMaxStrength = 7.0f;
    static constexpr float hurricaneMaxWindSpeed = 199.9f;
    static constexpr float netStrengthMulti = 0.01f;
    static constexpr float rateOfLandDecay = 15.0f;
    static constexpr float rateOfHurricaneDecayNearCity = 2.0f;
    static constexpr float rateOfDecayDefault = 20.0f;
    static constexpr float accelMulti = 0.25f;
    static constexpr float speedScale = 0.15f;
    static constexpr float waterGrowthRate = 0.3f;
    static constexpr float waterVaporGrowthRate = 1.5f;
    static constexpr float waterVaporDrainRate = 2.0f;
    static constexpr float strengthGainedScale = 0.00001f;
    static constexpr float strengthGainedForKill = 10.0f;

    // Clouds.
    static constexpr float cloudMorphSpeed = 0.5f;

    // Steering.
    static constexpr float minimumTurningAmount = 3.0f;
    static constexpr float defaultMaxTurnAmount = 100.0f;
    static constexpr float defaultTurnSpeed = 15.0f;  // degrees per second
    static constexpr float defaultTurnDepletionRate = 12.0f;
    static constexpr float defaultTurnRecoveryRate = 2.0f;

    // Score bubbles.
    static constexpr float bubbleFloatDistance = 20.0f;
    static constexpr float bubbleLifetimeSeconds = 1.0f;
    static constexpr float bubbleFadeDelay = 1.0f;

    // Camera view sizes.
    static constexpr float minZoom = 1.0f;
    static constexpr float maxZoom = 15.0f;
};

}  // namespace galewright::core
