/*
 * Decodes a PNG into one tightly packed RGBA buffer, southern row first, and looks single pixels
 * up in it. LoadPng hands its decoded buffer to the public constructor, so file data passes the
 * same size check as pixels supplied directly. At relies on that agreement between dimensions and
 * buffer.
 */
#include "platform/worldmap/EarthTexture.h"

#include <fmt/format.h>
#include <png.h>

#include <cstring>

#include "platform/worldmap/MapKitError.h"

namespace galewright::platform {

EarthTexture::EarthTexture(int width, int height, std::vector<std::uint8_t> rgba)
    : _width(width), _height(height), _rgba(std::move(rgba)) {
    // The signs are tested first because a negative int cast to size_t wraps to a huge value. A 2
    // by 3 texture needs exactly 24 bytes.
    if (width < 0 || height < 0 ||
        _rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        throw MapKitError(fmt::format(
            "earth texture of {} by {} pixels needs {} bytes, got {}", width, height,
            static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height), _rgba.size()));
    }
}

EarthTexture EarthTexture::LoadPng(const std::filesystem::path& file) {
    png_image image;
    // libpng requires a zeroed struct with its version set before reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, file.string().c_str()) == 0) {
        throw MapKitError(
            fmt::format("{}: cannot read the PNG image: {}", file.string(), image.message));
    }
    // Must precede the size and stride macros, which derive their bytes per pixel from it.
    image.format = PNG_FORMAT_RGBA;
    const auto width = static_cast<int>(image.width);
    const auto height = static_cast<int>(image.height);
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    // A negative stride stores the image bottom-up: the file's last row (the
    // southern edge) becomes row 0.
    const auto stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    if (png_image_finish_read(&image, nullptr, rgba.data(), stride, nullptr) == 0) {
        const std::string message = image.message;
        png_image_free(&image);
        throw MapKitError(
            fmt::format("{}: cannot decode the PNG image: {}", file.string(), message));
    }
    return EarthTexture(width, height, std::move(rgba));
}

EarthTexture::Pixel EarthTexture::At(int x, int y) const {
    // With width 4, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const auto i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                    static_cast<std::size_t>(x)) *
                   4;
    return {_rgba[i], _rgba[i + 1], _rgba[i + 2], _rgba[i + 3]};
}

}  // namespace galewright::platform
