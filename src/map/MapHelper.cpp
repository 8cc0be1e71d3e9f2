/*
 * Turns an earth data texture into a yes/no water grid and answers lookups by position. Every load
 * ends in SetTexture, which stores the texture, caches its size and rebuilds the mask; the queries
 * then shift a position to 0..1 texture coordinates and read a single pixel, without blending.
 * Until a texture is set, ContainsWater answers false and CalculateHeight answers 0.
 */
#include "map/MapHelper.h"

#include <algorithm>

#include "platform/Resources.h"
#include "platform/worldmap/MapKitError.h"
#include "platform/worldmap/WorldMapKit.h"

namespace galewright::map {

namespace {

// The pixel of a texture coordinate in [0, 1); the product can round up to
// the size itself just below 1.
int PixelIndex(float coordinate, int size) {
    // The cast truncates, so with size 4 a coordinate of 0.6 gives 2.4 and pixel 2. Callers check
    // the range first, as a negative coordinate is not clamped here.
    return std::min(static_cast<int>(coordinate * static_cast<float>(size)), size - 1);
}

}  // namespace

MapHelper::MapHelper(const platform::Resources& resources) : _resources(resources) {
    // Only the diagonal is set; the rest stays zero from the member's initialiser, so an x of half
    // kWorldWidth becomes 0.5.
    _worldToLocalMatrix[0] = 1.0f / platform::WorldMapKit::kWorldWidth;
    _worldToLocalMatrix[5] = 1.0f / platform::WorldMapKit::kWorldHeight;
    _worldToLocalMatrix[10] = 1.0f;
    _worldToLocalMatrix[15] = 1.0f;
}

void MapHelper::GenerateMapData(bool globalWarming) {
    // Both global-warming scenarios play on the flooded world.
    const std::string_view path =
        globalWarming ? WaterMaskFilePathGlobalWarming : WaterMaskFilePath;
    const auto file = _resources.FileOf(path, ".png");
    if (!file) throw platform::MapKitError(std::string(path) + ": not a resource path");
    SetTexture(platform::EarthTexture::LoadPng(*file));
}

void MapHelper::SetTexture(platform::EarthTexture texture) {
    _waterTexture = std::move(texture);
    _earthTextureWidth = _waterTexture.Width();
    _earthTextureHeight = _waterTexture.Height();
    LoadWaterMask();
}

void MapHelper::LoadWaterMask() {
    const auto& rgba = _waterTexture.Rgba();
    _earthWaterMask.assign(rgba.size() / 4, false);
    for (std::size_t i = 0; i < _earthWaterMask.size(); ++i) {
        // Byte 3 of each RGBA pixel is alpha. The comparison is strict: at level 16, alpha 15 is
        // water and 16 is not.
        _earthWaterMask[i] = rgba[4 * i + 3] < _waterMaskLevel;
    }
}

bool MapHelper::ContainsWater(std::array<float, 3> position) const {
    // w = 0: only the map's scale and rotation apply, as for a direction.
    const auto& m = _worldToLocalMatrix;
    const float localX = m[0] * position[0] + m[1] * position[1] + m[2] * position[2];
    const float localY = m[4] * position[0] + m[5] * position[1] + m[6] * position[2];
    const float u = localX + 0.5f;
    const float v = localY + 0.5f;
    // Written as a negated range so that NaN is rejected too, before it reaches the integer cast.
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) || _earthWaterMask.empty()) return false;
    const auto x = static_cast<std::size_t>(PixelIndex(u, _earthTextureWidth));
    const auto y = static_cast<std::size_t>(PixelIndex(v, _earthTextureHeight));
    // The mask is stored row by row: at width 4, x 1 and y 2 read entry 9.
    return _earthWaterMask[x + static_cast<std::size_t>(_earthTextureWidth) * y];
}

bool MapHelper::CalculateIsOverLand(std::array<float, 3> position) const {
    // Positions off the map count as land, because ContainsWater is false there.
    return !ContainsWater(position);
}

float MapHelper::CalculateHeight(platform::MapPoint position) const {
    const float v = position.y + 0.5f;
    const float u = position.x + 0.5f;
    if (!(u >= 0.0f && u < 1.0f && v >= 0.0f && v < 1.0f) || _earthTextureWidth == 0) return 0.0f;
    const auto pixel =
        _waterTexture.At(PixelIndex(u, _earthTextureWidth), PixelIndex(v, _earthTextureHeight));
    return static_cast<float>(pixel[0]) / 255.0f;
}

}  // namespace galewright::map
