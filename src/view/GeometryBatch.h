#pragma once

#include <SDL.h>

#include <vector>

namespace galewright::view {

// Triangles gathered for one SDL_RenderGeometry call: filled shapes, thick
// lines and textured quads in pixel coordinates.
class GeometryBatch {
  public:
    // Forgets what was gathered.
    void Clear();
    // A triangle of one colour.
    void Triangle(SDL_FPoint a, SDL_FPoint b, SDL_FPoint c, SDL_Color color);
    // A line of the given width in pixels, each end with its own colour.
    void Line(SDL_FPoint from, SDL_FPoint to, float width, SDL_Color fromColor, SDL_Color toColor);
    // An axis-aligned textured rectangle (texture coordinates 0..1), tinted.
    void Quad(const SDL_FRect& rect, SDL_Color color);
    // A small filled diamond-ish disc (an octagon) around a point.
    void Dot(SDL_FPoint center, float radius, SDL_Color color);
    // Appends a vertex and returns its index, for callers that index shapes themselves.
    int Vertex(SDL_FPoint position, SDL_Color color, SDL_FPoint uv = {0.0f, 0.0f});
    // Appends an index.
    void Index(int index) { _indices.push_back(index); }
    // Draws everything gathered, with a texture or none, then clears.
    void Flush(SDL_Renderer* renderer, SDL_Texture* texture = nullptr);
    // True when nothing is gathered.
    [[nodiscard]] bool Empty() const { return _indices.empty(); }

  private:
    std::vector<SDL_Vertex> _vertices;
    std::vector<int> _indices;
};

}  // namespace galewright::view
