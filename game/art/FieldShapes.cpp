#include "game/art/FieldShapes.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Vec2;
using Poly = std::vector<Vec2>;

namespace {

constexpr float kPi = 3.14159265f;
constexpr float L = -3.05f, R = 3.05f, B = -4.05f, T = 4.45f, CY = 0.2f;

Poly Mirrored(const Poly& p) {
  Poly m;
  for (auto it = p.rbegin(); it != p.rend(); ++it) m.push_back({-it->x, it->y});
  return m;
}

Poly Rotated(Poly p, Vec2 centre, float degrees) {
  float a = degrees * kPi / 180, c = std::cos(a), s = std::sin(a);
  for (Vec2& v : p) v = {centre.x + v.x * c - v.y * s, centre.y + v.x * s + v.y * c};
  return p;
}

Poly Ring(Vec2 c, float r, int n, float startDegrees) {
  Poly p;
  for (int i = 0; i < n; ++i) {
    float a = (startDegrees + 360.f * i / n) * kPi / 180;
    p.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return p;
}

// A quarter disc filling a corner: the corner and seven points on the arc.
Poly QuarterDisc(Vec2 corner, float r, float fromDegrees) {
  Poly p{corner};
  for (int i = 0; i <= 6; ++i) {
    float a = (fromDegrees + 90.f * i / 6) * kPi / 180;
    p.push_back({corner.x + r * std::cos(a), corner.y + r * std::sin(a)});
  }
  return p;
}

// A curved band cut into trapezoids along an arc, thinning towards both ends.
std::vector<Poly> Band(Vec2 c, float radius, float fromDegrees, float toDegrees, int pieces, float thickness) {
  std::vector<Poly> out;
  auto width = [&](float t) { return thickness * (0.25f + 0.75f * (1 - (2 * t - 1) * (2 * t - 1))); };
  auto at = [&](float t, float r) {
    float a = (fromDegrees + (toDegrees - fromDegrees) * t) * kPi / 180;
    return Vec2{c.x + r * std::cos(a), c.y + r * std::sin(a)};
  };
  for (int i = 0; i < pieces; ++i) {
    float t0 = static_cast<float>(i) / pieces, t1 = static_cast<float>(i + 1) / pieces;
    float w0 = width(t0) / 2, w1 = width(t1) / 2;
    out.push_back({at(t0, radius - w0), at(t1, radius - w1), at(t1, radius + w1), at(t0, radius + w0)});
  }
  return out;
}

FieldOutline Box(unsigned rim) { return {L, R, B, T, {}, {}, rim}; }

}  // namespace

const std::vector<std::string>& FieldShapes::Names() {
  static const std::vector<std::string> names{"Base",   "Tutorial", "TopTriangles", "HourGlass",     "Banana",  "Leaf",
                                              "Crystal", "Corners", "CenterHole",   "CenterDiamond", "Splited", "SideTriangle"};
  return names;
}

FieldOutline FieldShapes::Outline(const std::string& name) {
  if (name == "Tutorial") return {-2.6f, 2.6f, -3.6f, 4.1f, {}, {}, 0xFFD678u};
  if (name == "TopTriangles") {
    // Two teeth hanging from the ceiling; every corner they make with the walls is open.
    FieldOutline o = Box(0x7FD6FFu);
    Poly right{{0.25f, T}, {R, T}, {R, 3.7f}, {1.65f, 2.95f}};
    o.solids = {right, Mirrored(right)};
    return o;
  }
  if (name == "HourGlass") {
    FieldOutline o = Box(0xFFB86Bu);
    Poly left{{L, 2.6f}, {-1.15f, 0.75f}, {-1.15f, -0.35f}, {L, -2.2f}};
    o.solids = {left, Mirrored(left)};
    return o;
  }
  if (name == "Banana") {
    FieldOutline o = Box(0xF5E063u);
    o.solids = Band({-1.6f, CY}, 2.7f, -55, 55, 7, 0.8f);
    return o;
  }
  if (name == "Leaf") {
    // Two convex halves meeting along the midrib, so the outline can be a smooth curve.
    FieldOutline o = Box(0x8FE07Au);
    const float l = 1.8f, w = 0.75f;
    Poly upper, lower;  // both counter-clockwise
    for (int i = 0; i <= 7; ++i) {
      float t = -1 + 2.f * i / 7, y = w * (1 - t * t) * (1 - 0.25f * t);
      upper.insert(upper.begin(), {l * t, y});
      lower.push_back({l * t, -y * 0.85f});
    }
    o.solids = {Rotated(lower, {0, CY}, 35), Rotated(upper, {0, CY}, 35)};
    o.lines = {Rotated({{-l * 0.9f, 0}, {l * 0.85f, 0}}, {0, CY}, 35)};
    for (float t : {-0.45f, 0.f, 0.45f})
      for (float side : {1.f, -0.85f})
        o.lines.push_back(Rotated({{l * t, 0}, {l * (t + 0.3f), side * w * 0.55f * (1 - t * t)}}, {0, CY}, 35));
    return o;
  }
  if (name == "Crystal") {
    // The corners cut away: the field is a tall hexagon with open angles only.
    FieldOutline o = Box(0x9FE8FFu);
    Poly topLeft{{L, T}, {L, 2.3f}, {0, T}};
    Poly bottomLeft{{L, B}, {0, B}, {L, -1.9f}};
    o.solids = {topLeft, Mirrored(topLeft), bottomLeft, Mirrored(bottomLeft)};
    return o;
  }
  if (name == "Corners") {
    FieldOutline o = Box(0xFF8FB8u);
    const float r = 1.45f;
    o.solids = {QuarterDisc({L, T}, r, 270), QuarterDisc({R, T}, r, 180), QuarterDisc({R, B}, r, 90), QuarterDisc({L, B}, r, 0)};
    return o;
  }
  if (name == "CenterHole") {
    FieldOutline o = Box(0xC49BFFu);
    o.solids = {Ring({0, CY}, 1.15f, 8, 22.5f)};
    return o;
  }
  if (name == "CenterDiamond") {
    FieldOutline o = Box(0x6BF0C8u);
    o.solids = {{{0, CY + 1.7f}, {1.25f, CY}, {0, CY - 1.7f}, {-1.25f, CY}}};
    // Facets: a gem, not a hole.
    o.lines = {{{0, CY + 1.7f}, {0.4f, CY}, {0, CY - 1.7f}}, {{-1.25f, CY}, {0.4f, CY}, {1.25f, CY}}};
    return o;
  }
  if (name == "Splited") {
    // A wall down the middle: two lanes, joined above and below it. Thick enough that twins on
    // its two sides are out of each other's pull (centres 1.4 apart, the pull reaches 1.3).
    FieldOutline o = Box(0xFF9F7Au);
    const float h = 0.3f;
    o.solids = {{{0, 2.45f}, {h, 2.1f}, {h, -1.7f}, {0, -2.05f}, {-h, -1.7f}, {-h, 2.1f}}};
    return o;
  }
  if (name == "SideTriangle") {
    FieldOutline o = Box(0xA8B4FFu);
    o.solids = {{{R, 2.0f}, {0.35f, CY}, {R, -1.6f}}};
    return o;
  }
  return Box(0xBEA0FFu);
}

}  // namespace game
