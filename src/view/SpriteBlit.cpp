#include "view/SpriteBlit.h"

#include <algorithm>
#include <cmath>

namespace galewright::view {

void SpriteBlit::CopyClipped(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dst,
                             SDL_Point outputSize) {
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &width, &height) != 0) return;
    SDL_Rect src{};
    SDL_FRect part{};
    if (VisiblePart(width, height, dst, outputSize, &src, &part)) {
        SDL_RenderCopyF(renderer, texture, &src, &part);
    }
}

bool SpriteBlit::VisiblePart(int width, int height, const SDL_FRect& dst, SDL_Point outputSize,
                             SDL_Rect* src, SDL_FRect* part) {
    if (width <= 0 || height <= 0 || dst.w <= 0.0f || dst.h <= 0.0f) return false;
    const auto outW = static_cast<float>(outputSize.x);
    const auto outH = static_cast<float>(outputSize.y);
    if (dst.x >= outW || dst.y >= outH || dst.x + dst.w <= 0.0f || dst.y + dst.h <= 0.0f) {
        return false;
    }
    if (dst.x >= 0.0f && dst.y >= 0.0f && dst.x + dst.w <= outW && dst.y + dst.h <= outH) {
        *src = {0, 0, width, height};
        *part = dst;
        return true;
    }
    // The software renderer scales a copy that overflows the window into a
    // picture of the whole copy's size first: for a storm at close zoom that
    // is millions of pixels nobody sees. The texels that cover the visible
    // part, rounded out to whole texels, and exactly the rectangle they cover
    // keep every texel where the whole copy puts it (but for the renderer's
    // rounding of the rectangle to whole pixels, a fraction of one).
    const float perTexelX = dst.w / static_cast<float>(width);
    const float perTexelY = dst.h / static_cast<float>(height);
    const int x0 = std::clamp(static_cast<int>(std::floor(-dst.x / perTexelX)), 0, width);
    const int y0 = std::clamp(static_cast<int>(std::floor(-dst.y / perTexelY)), 0, height);
    const int x1 = std::clamp(static_cast<int>(std::ceil((outW - dst.x) / perTexelX)), 0, width);
    const int y1 = std::clamp(static_cast<int>(std::ceil((outH - dst.y) / perTexelY)), 0, height);
    if (x1 <= x0 || y1 <= y0) return false;
    *src = {x0, y0, x1 - x0, y1 - y0};
    *part = {dst.x + static_cast<float>(x0) * perTexelX, dst.y + static_cast<float>(y0) * perTexelY,
             static_cast<float>(src->w) * perTexelX, static_cast<float>(src->h) * perTexelY};
    return true;
}

}  // namespace galewright::view
