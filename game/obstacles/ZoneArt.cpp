/*
 * Paints the zones' pictures with cairo and drives the small sprites that move across them.
 * FittedPicture::Start measures its frame, takes a picture of that size from ZoneArt::Picture and
 * cancels the frame's scale on its own object. ZoneFlow::Start reads the measured size, so the
 * fitted picture on the same object must have started first; it then creates the pieces that
 * Update advances and Place positions. The painted sprites stay in one static cache, shared
 * between zones, until UnloadStatic empties it.
 */
#include "game/obstacles/ZoneArt.h"

#include <cmath>
#include <map>
#include <tuple>

#include "engine/platform/Random.h"
#include "engine/render/Painter.h"
#include "engine/render/Particles.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/art/FieldArt.h"
#include "game/obstacles/ObstacleArt.h"

namespace game {

using engine::Color;
using engine::Paint;
using engine::RoundedRect;
using engine::Vec2;

namespace {

constexpr double kPi = 3.14159265358979;
// Picture multiplies by this and passes the same number to Sprite::Whole, so a zone 2.5 units wide
// gets 250 pixels and still shows 2.5 units wide.
constexpr float kPpu = 100;  // pixels per world unit of the fitted pictures

struct Cache {
  std::map<std::tuple<int, int, int, bool>, std::shared_ptr<engine::Sprite>> pictures;
  std::shared_ptr<engine::Sprite> streak, chevron, ring;
};
Cache& cache() {
  static Cache c;
  return c;
}

// The kinds' own colours: cool for wind, warm for a push, violet for a pull.
Color GravityColor(bool pull) { return pull ? Color::FromRGBA8(190, 120, 255) : Color::FromRGBA8(255, 170, 70); }

// Drawn for wind blowing along +x, with the fill fading from 0.22 alpha at the source to 0.02 at
// the far end. The corner radius stops at half the inset height, so a thin zone ends in round
// caps.
void Wind(cairo_t* cr, double w, double h) {
  RoundedRect(cr, 2, 2, w - 4, h - 4, std::min(h / 2 - 2, 24.0));
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, w, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.9, 1, 0.22);
  cairo_pattern_add_color_stop_rgba(g, 0.85, 0.6, 0.9, 1, 0.12);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.9, 1, 0.02);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  const double dash[] = {14, 10};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0.75, 0.95, 1, 0.45);
  cairo_stroke(cr);
  // The dash pattern stays on the context, so it is cleared before the arrow heads are stroked.
  cairo_set_dash(cr, nullptr, 0, 0);
  // Faint arrow heads down the middle give the wind's way in a still picture.
  double size = std::min(h * 0.22, 26.0);
  cairo_set_line_width(cr, 5);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 0.8, 0.97, 1, 0.3);
  // A height of 100 gives size 22: heads start at x = 66 and repeat every 110, so a width of 300
  // gets two. A zone no longer than five sizes gets none.
  for (double x = size * 3; x < w - size * 2; x += std::max(size * 5, 110.0)) {
    cairo_move_to(cr, x - size, h / 2 - size);
    cairo_line_to(cr, x, h / 2);
    cairo_line_to(cr, x - size, h / 2 + size);
  }
  cairo_stroke(cr);
}

void Gravity(cairo_t* cr, double w, double h, bool pull) {
  Color c = GravityColor(pull);
  cairo_rectangle(cr, 0, 0, w, h);
  // Full at the bottom edge, nothing one height above it.
  cairo_pattern_t* g = cairo_pattern_create_linear(0, h, 0, 0);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.42);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_move_to(cr, 0, h - 3);
  cairo_line_to(cr, w, h - 3);
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.95);
  cairo_stroke(cr);
}

void GravityRound(cairo_t* cr, double w, bool pull) {
  Color c = GravityColor(pull);
  double r = w / 2;
  cairo_pattern_t* g = cairo_pattern_create_radial(r, r, 0, r, r, r);
  cairo_pattern_add_color_stop_rgba(g, 0, c.r, c.g, c.b, 0.5);
  cairo_pattern_add_color_stop_rgba(g, 1, c.r, c.g, c.b, 0);
  cairo_set_source(cr, g);
  cairo_arc(cr, r, r, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  cairo_arc(cr, r, r, r - 2, 0, 2 * kPi);
  const double dash[] = {10, 12};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, c.r, c.g, c.b, 0.6);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  // Arrows just inside the rim tell a pull (pointing in) from a push (pointing out) in a still.
  cairo_set_line_width(cr, 4);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  // The sign of tip alone sets the direction: with r = 100 each point lies 80 from the centre, and
  // its arms start at about 71 for a push or 89 for a pull.
  double at = r * 0.8, size = std::max(6.0, r * 0.09), tip = pull ? -size : size;
  for (int k = 0; k < 8; ++k) {
    double a = k * kPi / 4 + kPi / 8, ca = std::cos(a), sa = std::sin(a);
    double x = r + ca * at, y = r + sa * at;
    cairo_move_to(cr, x - ca * tip - sa * size, y - sa * tip + ca * size);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x - ca * tip + sa * size, y - sa * tip - ca * size);
  }
  cairo_stroke(cr);
  cairo_arc(cr, r, r, 9, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_fill(cr);
}

// Painted back to front: dark body, springs, rim, gloss. The rim's 9 pixel stroke runs on a path
// inset by 5, so it ends half a pixel inside the picture.
void Bounce(cairo_t* cr, double w, double h) {
  double r = h / 2;
  // The springs under the rim.
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgba(cr, 0.25, 0.3, 0.2, 1);
  RoundedRect(cr, 2, 2, w - 4, h - 4, r - 2);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.85, 0.9, 0.7, 0.9);
  for (double x = r; x < w - r; x += 26) {
    cairo_move_to(cr, x, h * 0.3);
    for (int k = 0; k < 4; ++k) cairo_line_to(cr, x + (k % 2 ? -6 : 6), h * (0.3 + 0.12 * (k + 1)));
  }
  cairo_stroke(cr);
  // The springy rim all round: bright, thick, with a gloss.
  RoundedRect(cr, 5, 5, w - 10, h - 10, r - 5);
  cairo_set_line_width(cr, 9);
  cairo_set_source_rgb(cr, 0.55, 0.95, 0.25);
  cairo_stroke(cr);
  cairo_move_to(cr, r, 8);
  cairo_line_to(cr, w - r, 8);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.8);
  cairo_stroke(cr);
}

void Frost(cairo_t* cr, double w, double h) {
  double r = std::min(h / 2, 14.0);
  RoundedRect(cr, 2, 2, w - 4, h - 4, r);
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgba(g, 0, 0.9, 0.98, 1, 0.95);
  cairo_pattern_add_color_stop_rgba(g, 1, 0.5, 0.78, 0.98, 0.95);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 3);
  cairo_set_source_rgb(cr, 0.35, 0.6, 0.9);
  cairo_stroke(cr);
  // Snow crystals along the bar.
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.95);
  cairo_set_line_width(cr, 2.5);
  double s = h * 0.3;
  // The end bound equals the arm length s, which keeps the last crystal's right arm inside the
  // picture. With h = 30 the centres fall at 18, 51, 84 and so on, with arms of 9.
  for (double x = h * 0.6; x < w - h * 0.3; x += h * 1.1) {
    double y = h / 2;
    for (int k = 0; k < 3; ++k) {
      double a = k * kPi / 3;
      cairo_move_to(cr, x - std::cos(a) * s, y - std::sin(a) * s);
      cairo_line_to(cr, x + std::cos(a) * s, y + std::sin(a) * s);
    }
  }
  cairo_stroke(cr);
}

void Spikes(cairo_t* cr, double w, double h) {
  // With h = 100 the core is 28 high and each tooth 36, wanting 50.4 of width. A width of 300 then
  // holds five, and step widens to 60 so that whole teeth fill the bar.
  double core = h * 0.28, tip = (h - core) / 2;
  int n = std::max(2, static_cast<int>(w / (tip * 1.4)));
  double step = w / n;
  // Teeth on both long sides.
  for (int side = 0; side < 2; ++side)
    for (int i = 0; i < n; ++i) {
      double x = i * step, base = side ? h - tip : tip, point = side ? h - 1 : 1;
      cairo_move_to(cr, x + 1, base);
      cairo_line_to(cr, x + step / 2, point);
      cairo_line_to(cr, x + step - 1, base);
      cairo_close_path(cr);
    }
  cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 0, h);
  cairo_pattern_add_color_stop_rgb(g, 0, 0.95, 0.35, 0.35);
  cairo_pattern_add_color_stop_rgb(g, 0.3, 0.85, 0.86, 0.9);
  cairo_pattern_add_color_stop_rgb(g, 0.7, 0.85, 0.86, 0.9);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.95, 0.35, 0.35);
  cairo_set_source(cr, g);
  cairo_fill_preserve(cr);
  cairo_pattern_destroy(g);
  cairo_set_line_width(cr, 2);
  cairo_set_source_rgb(cr, 0.15, 0.12, 0.18);
  cairo_stroke(cr);
  // Painted last and 2 pixels beyond the core on both sides, so it covers the outlined bases of
  // the teeth.
  RoundedRect(cr, 0, tip - 2, w, core + 4, 4);
  cairo_set_source_rgb(cr, 0.3, 0.28, 0.36);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.12, 0.1, 0.15);
  cairo_stroke(cr);
}

}  // namespace

// Paints on the first request for a size and returns the cached sprite afterwards. That sprite is
// shared, so a caller needing another pivot must set it on a copy, as FittedPicture::Start does.
std::shared_ptr<engine::Sprite> ZoneArt::Picture(FittedPicture::Kind kind, Vec2 size, bool pull) {
  // Sizes are keyed in whole pixels, so nearly equal zones share a picture; the minimum of 8
  // leaves something to paint on when a scale is zero or tiny.
  int w = std::max(8, static_cast<int>(std::lround(size.x * kPpu))), h = std::max(8, static_cast<int>(std::lround(size.y * kPpu)));
  auto& slot = cache().pictures[{static_cast<int>(kind), w, h, pull}];
  if (slot) return slot;
  using K = FittedPicture::Kind;
  auto tex = Paint(w, h, "zone", [&](cairo_t* cr) {
    switch (kind) {
      case K::Wind: Wind(cr, w, h); break;
      case K::Gravity: Gravity(cr, w, h, pull); break;
      case K::GravityRound: GravityRound(cr, w, pull); break;
      case K::Bounce: Bounce(cr, w, h); break;
      case K::Ice: Frost(cr, w, h); break;
      case K::Spikes: Spikes(cr, w, h); break;
    }
  });
  slot = engine::Sprite::Whole(tex, kPpu);
  return slot;
}

// Brightest at 80 percent of its length and clear at both ends, so it reads as heading along +x.
// It is white because Place supplies the colour and alpha.
std::shared_ptr<engine::Sprite> ZoneArt::Streak() {
  auto& c = cache().streak;
  if (!c)
    c = engine::Sprite::Whole(Paint(96, 12, "wind streak", [](cairo_t* cr) {
                                cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 96, 0);
                                cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 0);
                                cairo_pattern_add_color_stop_rgba(g, 0.8, 1, 1, 1, 0.95);
                                cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
                                cairo_set_source(cr, g);
                                RoundedRect(cr, 0, 3, 96, 6, 3);
                                cairo_fill(cr);
                                cairo_pattern_destroy(g);
                              }),
                              kPpu);
  return c;
}

std::shared_ptr<engine::Sprite> ZoneArt::Chevron() {
  auto& c = cache().chevron;
  if (!c)
    c = engine::Sprite::Whole(Paint(36, 26, "gravity arrow", [](cairo_t* cr) {
                                cairo_move_to(cr, 5, 21);
                                cairo_line_to(cr, 18, 7);
                                cairo_line_to(cr, 31, 21);
                                cairo_set_line_width(cr, 6);
                                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                                cairo_stroke(cr);
                              }),
                              kPpu);
  return c;
}

std::shared_ptr<engine::Sprite> ZoneArt::Ring() {
  auto& c = cache().ring;
  if (!c)
    c = engine::Sprite::Whole(Paint(128, 128, "gravity ring", [](cairo_t* cr) {
                                cairo_arc(cr, 64, 64, 60, 0, 2 * kPi);
                                cairo_set_line_width(cr, 5);
                                cairo_set_source_rgba(cr, 1, 1, 1, 1);
                                cairo_stroke(cr);
                              }),
                              64);  // two world units across at scale 1
  return c;
}

// Fitting

void FittedPicture::Start() {
  engine::GameObject* f = frame.Get();
  engine::Vec3 s = f ? f->transform().worldScale() : engine::Vec3{1, 1, 1};
  size_ = {std::abs(s.x) * baseSize.x, std::abs(s.y) * baseSize.y};
  if (kind == Kind::GravityRound) size_ = {baseSize.x, baseSize.x};  // its field reaches the authored radius only
  if (auto* r = gameObject().Get<engine::SpriteRenderer>()) {
    auto sprite = std::make_shared<engine::Sprite>(*ZoneArt::Picture(kind, size_, pull));
    sprite->pivot = pivot;
    r->sprite = sprite;
  }
  // Keeps the sign that size_ drops: under a frame scale of -2 the local -0.5 multiplies back to
  // 1, so a mirrored zone does not mirror its picture. A scale near zero gives 1 instead of a huge
  // quotient. This cancels out only while the parent carries the frame's world scale.
  auto inv = [](float v) { return std::abs(v) < 1e-4f ? 1.f : 1 / v; };
  transform().SetLocalScale({inv(s.x), inv(s.y), 1});
}

// Motion

void ZoneFlow::Start() {
  auto* fit = gameObject().Get<FittedPicture>();
  size_ = fit ? fit->WorldSize() : Vec2{1, 1};
  std::shared_ptr<engine::Sprite> sprite = mode == Mode::Along ? ZoneArt::Streak()
                                           : (mode == Mode::Up || mode == Mode::Down) ? ZoneArt::Chevron()
                                                                                      : ZoneArt::Ring();
  // A steady pattern from the zone's own seed: drawing never moves the game's random source.
  uint64_t s = 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(count * 7919 + static_cast<int>(mode));
  // Takes the top 24 of 64 bits over two to the 24th, which a float holds exactly, so the result
  // is at least 0 and always below 1.
  auto next = [&s] {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>(s >> 40) / static_cast<float>(1 << 24);
  };
  int n = count;
  // Vertical flows ignore count and use two pieces for each column of about 0.9 units: a width of
  // 4 gives four columns and eight pieces. A narrow zone still gets one column.
  if (mode == Mode::Up || mode == Mode::Down) n = std::max(1, static_cast<int>(size_.x / 0.9f)) * 2;
  for (int i = 0; i < n; ++i) {
    auto* o = engine::GameObject::Create("Flow", &gameObject());
    auto* v = o->Add<engine::SpriteRenderer>();
    v->sprite = sprite;
    v->sortingOrder = FieldArt::kAreaFlowOrder;
    // Braces evaluate left to right, so phase takes the first number and lane the second; swapping
    // the fields would change the pattern.
    Piece p{o, v, next(), next()};
    if (mode == Mode::Up || mode == Mode::Down) {
      int columns = n / 2;
      // Four columns give lanes 0.125, 0.375, 0.625 and 0.875. The phases below put neighbours a
      // quarter cycle apart, so the arrows do not move as one row.
      p.lane = (static_cast<float>(i % columns) + 0.5f) / static_cast<float>(columns);
      p.phase = (i / columns) * 0.5f + (i % 2) * 0.25f;
    } else if (mode == Mode::Out || mode == Mode::In) {
      p.phase = static_cast<float>(i) / static_cast<float>(n);
    }
    pieces_.push_back(p);
    Place(pieces_.back());
  }
}

void ZoneFlow::Place(Piece& p) const {
  engine::GameObject* o = p.node.Get();
  // view is a raw pointer to a component of this node, so it may be touched only once the handle
  // shows the node is alive.
  if (!o) return;
  // Only the fraction counts, which is why Update can let the phase run past 1 in the modes it
  // does not wrap.
  float f = p.phase - std::floor(p.phase);
  float fade = std::sin(static_cast<float>(kPi) * f);
  switch (mode) {
    case Mode::Along:
      // x runs from 0 because the wind's picture has its pivot on the left edge, and 0.8 keeps
      // lanes off the outer tenth on either side. The sine fade hides the jump back to the start.
      o->transform().SetLocalPosition({f * size_.x, (p.lane - 0.5f) * size_.y * 0.8f, 0});
      p.view->color = color.WithAlpha(0.7f * fade);
      break;
    case Mode::Up:
    case Mode::Down: {
      // y is the height above the bottom edge in both modes, so one fade serves both; f * 6 brings
      // an arrow in over the first sixth of its cycle.
      float y = mode == Mode::Up ? f : 1 - f;
      o->transform().SetLocalPosition({(p.lane - 0.5f) * size_.x, y * size_.y, 0});
      o->transform().SetLocalEulerAngles({0, 0, mode == Mode::Up ? 0.f : 180.f});
      // Bright near the edge, gone where the push ends.
      p.view->color = color.WithAlpha(0.85f * (1 - y) * std::min(1.f, f * 6));
      break;
    }
    case Mode::Out:
    case Mode::In: {
      float r = mode == Mode::Out ? f : 1 - f;
      // The ring sprite is one unit in radius at scale 1, so the scale is simply the wanted
      // radius. The floor of 0.02 avoids a zero scale at the centre.
      float scale = std::max(0.02f, r * size_.x / 2);
      o->transform().SetLocalScale({scale, scale, 1});
      p.view->color = color.WithAlpha(0.6f * (1 - r) * std::min(1.f, r * 5));
      break;
    }
  }
}

void ZoneFlow::Update() {
  float length = mode == Mode::Along ? size_.x : (mode == Mode::Up || mode == Mode::Down) ? size_.y : size_.x / 2;
  // Dividing by the distance of one cycle turns world units into phase: at speed 3.2 a wind 8
  // units long gains 0.4 a second and is crossed in 2.5 seconds. The floor of 0.1 prevents a
  // division by zero.
  float dp = engine::Time::deltaTime() * speed / std::max(0.1f, length);
  for (Piece& p : pieces_) {
    p.phase += dp;
    if (mode == Mode::Along && p.phase >= 1) p.phase -= 1;
    Place(p);
  }
}

// Particles


std::vector<core::Particle> ZoneArt::Particles() {
  std::vector<core::Particle> list;
  list.push_back(ObstacleArt::Burst("BounceKick", 12, {0.25f, 0.5f}, {1.5f, 3.5f}, {0.06f, 0.14f}, Color::FromRGBA8(200, 255, 120),
                       Color::FromRGBA8(255, 255, 220), 3, nullptr, {1, 0.2f}, {}, 0.5f));
  list.push_back(ObstacleArt::Burst("SpikesPop", 22, {0.3f, 0.7f}, {1.5f, 4.5f}, {0.08f, 0.2f}, Color::FromRGBA8(255, 120, 110),
                       Color::FromRGBA8(255, 230, 200), 3, nullptr, {1, 0.2f}, {0, -3}, 0.5f));
  list.push_back(ObstacleArt::Burst("CageStars", 10, {0.4f, 0.8f}, {1.f, 2.5f}, {0.08f, 0.16f}, Color::FromRGBA8(255, 240, 120),
                       Color::FromRGBA8(255, 255, 255), 2, nullptr, {1, 0.2f}, {}, 0.5f));
  return list;
}

// Sprites still held elsewhere live on through their own shared pointers; the next request paints
// afresh.
void ZoneArt::UnloadStatic() { cache() = Cache{}; }

}  // namespace game
