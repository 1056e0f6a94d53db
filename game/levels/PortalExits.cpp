/*
 * Finds what blocks a bubble leaving a portal by moving a circle along the exit's facing in small
 * steps. At each step WallAheadOfExit tests the field's four sides, then its solid pieces, and the
 * first hit ends the search.
 */
#include "game/levels/PortalExits.h"

#include <cmath>

#include "game/art/FieldShapes.h"

namespace game {

using engine::Vec2;

namespace {
float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 ab = b - a;
  float len2 = Vec2::Dot(ab, ab);
  // Clamping t keeps the nearest point between a and b; a zero-length edge falls back to a.
  float t = len2 > 0 ? std::fmax(0.f, std::fmin(1.f, Vec2::Dot(p - a, ab) / len2)) : 0.f;
  return (a + ab * t - p).Length();
}

// A convex piece touches the circle when the centre lies inside it or within `radius` of an edge.
bool Touches(const std::vector<Vec2>& piece, Vec2 p, float radius) {
  bool inside = true;
  int sign = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    Vec2 a = piece[i], b = piece[(i + 1) % piece.size()];
    if (DistanceToSegment(p, a, b) < radius) return true;
    float c = Cross(b - a, p - a);
    // The centre is inside when it lies on the same side of every edge, so either winding works;
    // zero means on the edge's line and decides nothing.
    int s = c > 0 ? 1 : c < 0 ? -1 : 0;
    if (s != 0 && sign != 0 && s != sign) inside = false;
    if (s != 0) sign = s;
  }
  return inside;
}

const char* BoxWall(const FieldOutline& f, Vec2 p, float radius) {
  if (p.x - radius < f.left) return "the left wall";
  if (p.x + radius > f.right) return "the right wall";
  if (p.y - radius < f.bottom) return "the bottom wall";
  if (p.y + radius > f.top) return "the top wall";
  return nullptr;
}
}  // namespace

std::optional<WallAhead> WallAheadOfExit(const FieldOutline& field, Vec2 at, float degrees, float radius, float reach) {
  const float a = degrees * 3.14159265f / 180;
  // 0 degrees gives (0, 1) and 90 gives (-1, 0).
  const Vec2 forward{-std::sin(a), std::cos(a)};
  constexpr float kStep = 0.02f;
  for (float run = 0; run <= reach; run += kStep) {
    Vec2 p = at + forward * run;
    if (const char* wall = BoxWall(field, p, radius)) return WallAhead{wall, run};
    for (size_t i = 0; i < field.solids.size(); ++i)
      if (Touches(field.solids[i], p, radius)) return WallAhead{"wall piece " + std::to_string(i + 1), run};
  }
  return std::nullopt;
}

}  // namespace game
