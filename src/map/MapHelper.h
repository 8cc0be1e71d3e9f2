#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/worldmap/EarthTexture.h"
#include "platform/worldmap/MapRegion.h"

namespace galewright::platform {
class Resources;
}

namespace galewright::map {

// Samples the kit's earth data texture: water by world position (alpha below
// the water level) and height by map position (red, 0 to 1). Used by the map
// data generator.
class MapHelper {
  public:
    // Data texture of the realistic world and of the global-warming world.
    static constexpr std::string_view WaterMaskFilePath = "Maps/Realistic/EarthData";
    static constexpr std::string_view WaterMaskFilePathGlobalWarming =
        "Maps/GlobalWarming/EarthData";

    // Nothing is loaded until GenerateMapData.
    explicit MapHelper(const platform::Resources& resources);

    // Loads the current scenario's data texture and its water mask; throws
    // MapKitError when the texture cannot be read.
    void GenerateMapData(bool globalWarming);
    // Uses the given texture instead of a loaded one (tests, tools).
    void SetTexture(platform::EarthTexture texture);
    // Rebuilds the water mask from the texture's alpha.
    void LoadWaterMask();
    // True over water; false off the map.
    [[nodiscard]] bool ContainsWater(std::array<float, 3> position) const;
    // True when the world position is not over water.
    [[nodiscard]] bool CalculateIsOverLand(std::array<float, 3> position) const;
    // Height from 0 to 1 at a map position; 0 off the map.
    [[nodiscard]] float CalculateHeight(platform::MapPoint position) const;

  private:
    const platform::Resources& _resources;
    platform::EarthTexture _waterTexture;
    std::vector<bool> _earthWaterMask;
    std::uint8_t _waterMaskLevel = 16;
    // World to the map object's local space, where the map spans -0.5..0.5.
    std::array<float, 16> _worldToLocalMatrix{};
    int _earthTextureWidth = 0;
    int _earthTextureHeight = 0;
};

}  // namespace galewright::map
