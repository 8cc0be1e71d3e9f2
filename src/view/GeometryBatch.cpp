/*
 * Gathers shapes as vertices and index triples, so that many of them reach SDL in one
 * SDL_RenderGeometry call. Each shape keeps the index of its first vertex and counts the others
 * from it, which works because nothing else is appended in between. Flush empties both lists, so
 * an index is good only until then.
 */
#include "view/GeometryBatch.h"

#include <array>
#include <cmath>

namespace galewright::view {

void GeometryBatch::Clear() {
    _vertices.clear();
    _indices.clear();
}

int GeometryBatch::Vertex(SDL_FPoint position, SDL_Color color, SDL_FPoint uv) {
    _vertices.push_back(SDL_Vertex{position, color, uv});
    return static_cast<int>(_vertices.size()) - 1;
}

void GeometryBatch::Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color) {
    const int i = Vertex(a, color);
    Vertex(b, color);
    Vertex(c, color);
    _indices.insert(_indices.end(), {i, i + 1, i + 2});
}

void GeometryBatch::Line(SDL_FPoint from, SDL_FPoint to, float width, SDL_Color fromColor,
                         SDL_Color toColor) {
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A line this short has no direction to take a normal from, and a zero length would divide by
    // zero.
    if (length <= 1e-4f) return;
    // The normal, scaled to half the width: (0, 0) to (10, 0) at width 4 gives (0, 2), so the
    // corners lie at y 2 and -2.
    const float nx = -dy / length * width * 0.5f;
    const float ny = dx / length * width * 0.5f;
    const int i = Vertex({from.x + nx, from.y + ny}, fromColor);
    Vertex({from.x - nx, from.y - ny}, fromColor);
    Vertex({to.x - nx, to.y - ny}, toColor);
    Vertex({to.x + nx, to.y + ny}, toColor);
    _indices.insert(_indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void GeometryBatch::Quad(const SDL_FRect& rect, SDL_Color color) {
    const int i = Vertex({rect.x, rect.y}, color, {0.0f, 0.0f});
    Vertex({rect.x + rect.w, rect.y}, color, {1.0f, 0.0f});
    Vertex({rect.x + rect.w, rect.y + rect.h}, color, {1.0f, 1.0f});
    Vertex({rect.x, rect.y + rect.h}, color, {0.0f, 1.0f});
    _indices.insert(_indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
}

void GeometryBatch::Dot(SDL_FPoint center, float radius, SDL_Color color) {
    constexpr int kSides = 8;
    const int first = Vertex(center, color);
    for (int k = 0; k < kSides; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / kSides;
        Vertex({center.x + radius * std::cos(a), center.y + radius * std::sin(a)}, color);
    }
    for (int k = 0; k < kSides; ++k) {
        // The remainder closes the ring: at k = 7 the last corner is first + 1 again.
        _indices.insert(_indices.end(), {first, first + 1 + k, first + 1 + (k + 1) % kSides});
    }
}

void GeometryBatch::Flush(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!_indices.empty()) {
        SDL_RenderGeometry(renderer, texture, _vertices.data(), static_cast<int>(_vertices.size()),
                           _indices.data(), static_cast<int>(_indices.size()));
    }
    // Cleared even when nothing was drawn, so that vertices without indices do not linger.
    Clear();
}

}  // namespace galewright::view
