#pragma once

#include <cstdint>
#include <vector>

namespace galewright::view {

// An opaque picture in memory (32-bit ARGB, row 0 at the top) that the map's
// static layer is painted into on the CPU: the earth, tinted runs and smooth
// thin lines cost far less here than through the software renderer.
class PixelCanvas {
  public:
    // A colour with straight alpha.
    struct Color {
        std::uint8_t r = 0, g = 0, b = 0, a = 255;
    };

    // Makes the canvas the given size, filled with one colour; no clip.
    void Reset(int width, int height, Color fill);
    // Limits painting to the pixels [x0, x1) x [y0, y1) (within the canvas).
    void SetClip(int x0, int y0, int x1, int y1);
    // Paints everywhere again.
    void ClearClip() { SetClip(0, 0, _width, _height); }
    // The clip rectangle: first column and row, one past the last.
    [[nodiscard]] int ClipX0() const { return _clipX0; }
    [[nodiscard]] int ClipY0() const { return _clipY0; }
    [[nodiscard]] int ClipX1() const { return _clipX1; }
    [[nodiscard]] int ClipY1() const { return _clipY1; }
    // While set, Blend leaves alone the pixels whose mask byte is not zero
    // (one byte per pixel, row after row); null paints everywhere.
    void SetMask(const std::vector<std::uint8_t>* mask) { _mask = mask; }
    // Moves the picture so that the pixel at (dx, dy) lands at (0, 0); what
    // comes in at the edges keeps its old, stale pixels until painted.
    void Scroll(int dx, int dy);
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    // The pixels, row after row.
    [[nodiscard]] const std::vector<std::uint32_t>& Pixels() const { return _pixels; }
    // The pixel at (x, y), inside the canvas.
    [[nodiscard]] std::uint32_t At(int x, int y) const {
        return _pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                       static_cast<std::size_t>(x)];
    }

    // The pixels of row y, inside the canvas, to write directly.
    [[nodiscard]] std::uint32_t* Row(int y) {
        return _pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width);
    }
    // Lays a colour (by its alpha) over the pixels [x0, x1) of row y.
    void Span(int y, int x0, int x1, Color color);
    // Lays a colour over one pixel with a coverage of 0..1; outside is ignored.
    void Blend(int x, int y, Color color, float coverage);
    // A smooth line about one and a half pixels wide between two points
    // (pixel centres at half units).
    void Line(float x0, float y0, float x1, float y1, Color color);

    // The ARGB value of a colour.
    [[nodiscard]] static std::uint32_t Pack(Color color) {
        return (static_cast<std::uint32_t>(color.a) << 24) |
               (static_cast<std::uint32_t>(color.r) << 16) |
               (static_cast<std::uint32_t>(color.g) << 8) | color.b;
    }

    // Two opaque ARGB values mixed by a fraction f of 256 (0 gives a, 256 b),
    // red and blue in one step; round (0 to 255, of 256) is added before the
    // fraction is dropped, so that a pattern of it dithers a gradient whose
    // ends differ by a level or two instead of stepping once.
    [[nodiscard]] static std::uint32_t Mix(std::uint32_t a, std::uint32_t b, std::uint32_t f,
                                           std::uint32_t round = 0) {
        const std::uint32_t rb =
            (((a & 0x00FF00FFu) * (256u - f) + (b & 0x00FF00FFu) * f + (round | (round << 16))) >>
             8) &
            0x00FF00FFu;
        const std::uint32_t g =
            (((a & 0x0000FF00u) * (256u - f) + (b & 0x0000FF00u) * f + (round << 8)) >> 8) &
            0x0000FF00u;
        return 0xFF000000u | rb | g;
    }

  private:
    int _width = 0;
    int _height = 0;
    int _clipX0 = 0;
    int _clipY0 = 0;
    int _clipX1 = 0;
    int _clipY1 = 0;
    std::vector<std::uint32_t> _pixels;
    const std::vector<std::uint8_t>* _mask = nullptr;
};

}  // namespace galewright::view
