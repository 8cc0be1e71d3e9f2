// MapHelper's reading of the earth texture: height in red, water in alpha.
#include "map/MapHelper.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/Resources.h"
#include "platform/worldmap/EarthTexture.h"

namespace galewright::map {
namespace {

TEST(MapHelperTest, SamplesHeightInRedAndWaterInAlpha) {
    // 2 by 2: row 0 is the south. Alpha 15 is water, 16 is land.
    std::vector<std::uint8_t> rgba = {10, 0, 0, 15,  255, 0, 0, 16,  //
                                      51, 0, 0, 255, 0,   0, 0, 0};
    // The texture is set by hand below, so this path is only a placeholder for the constructor.
    const platform::Resources none{std::filesystem::path("unused")};
    MapHelper helper(none);
    helper.SetTexture(platform::EarthTexture(2, 2, std::move(rgba)));
    // Negative X and Y pick column 0 of row 0, where red is 10.
    EXPECT_FLOAT_EQ(helper.CalculateHeight({-0.25f, -0.25f}), 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(helper.CalculateHeight({0.25f, -0.25f}), 1.0f);
    EXPECT_FLOAT_EQ(helper.CalculateHeight({-0.5f, 0.25f}), 0.2f);
    // 0.5 is the far edge and does not wrap round: column 0 of the same row would give 51 / 255 =
    // 0.2. The next check does the same for Y, where row 0 would give 1.
    EXPECT_FLOAT_EQ(helper.CalculateHeight({0.5f, 0.0f}), 0.0f);
    EXPECT_FLOAT_EQ(helper.CalculateHeight({0.0f, 0.5f}), 0.0f);
    EXPECT_TRUE(helper.ContainsWater({-50.0f, -50.0f, 0.0f}));
    EXPECT_TRUE(helper.CalculateIsOverLand({50.0f, -50.0f, 0.0f}));
    // The third coordinate, 7 here, does not change the answer.
    EXPECT_TRUE(helper.CalculateIsOverLand({-50.0f, 50.0f, 7.0f}));
    EXPECT_TRUE(helper.ContainsWater({50.0f, 50.0f, 0.0f}));
    EXPECT_FALSE(helper.ContainsWater({200.0f, 0.0f, 0.0f}));
}

}  // namespace
}  // namespace galewright::map
