#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace galewright::platform {

// The pixels of an earth texture as 8-bit RGBA, row 0 being the southern edge
// of the map (v = 0), so that texture coordinates and map coordinates grow the
// same way. The kit's data texture keeps water in alpha (below 16 is water)
// and height from 0 to 1 in red.
class EarthTexture {
  public:
    using Pixel = std::array<std::uint8_t, 4>;

    // An empty texture of size 0 by 0.
    EarthTexture() = default;
    // A texture from RGBA pixels, row 0 first; the size must match.
    EarthTexture(int width, int height, std::vector<std::uint8_t> rgba);
    // Reads a PNG file (any colour type); throws MapKitError naming the file.
    static EarthTexture LoadPng(const std::filesystem::path& file);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    // The pixel at column x and row y, both inside the texture.
    [[nodiscard]] Pixel At(int x, int y) const;
    // All pixels, RGBA, row 0 (south) first.
    [[nodiscard]] const std::vector<std::uint8_t>& Rgba() const { return _rgba; }

  private:
    int _width = 0;
    int _height = 0;
    std::vector<std::uint8_t> _rgba;
};

}  // namespace galewright::platform
