/*
 * Paints the power-up pictures with cairo when they are first asked for, then hands out the same
 * sprite on later calls. Each public getter passes a fixed key and a draw function to one shared
 * cache, and UnloadStatic empties that cache, so the next request paints again. Most closed shapes
 * are laid down as a path and finished by Outlined, which consumes the path; open strokes build
 * their dark rim themselves.
 */
#include "game/art/PowerUpArt.h"

#include <cmath>
#include <map>

#include "engine/render/Painter.h"
#include "game/powerups/PUSettings.h"

namespace game {

using engine::Paint;
using engine::RoundedRect;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int N = PowerUpArt::kIconSize;

// Held inside a function so that the map exists by its first use, whatever the order of static
// initialisation.
std::map<int, std::shared_ptr<engine::Sprite>>& cache() {
  static std::map<int, std::shared_ptr<engine::Sprite>> c;
  return c;
}

// The key alone identifies a picture: name, size and draw count only on a miss. A new picture that
// reused key 10 would come back as the lock.
std::shared_ptr<engine::Sprite> Cached(int key, const char* name, int w, int h, const std::function<void(cairo_t*)>& draw) {
  auto& c = cache();
  if (auto it = c.find(key); it != c.end()) return it->second;
  auto s = engine::Sprite::Whole(Paint(w, h, name, draw));
  c[key] = s;
  return s;
}

// A dark outline under every shape keeps the icons readable on any button colour.
void Outlined(cairo_t* cr, double width, double r, double g, double b) {
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width);
  cairo_set_source_rgba(cr, 0.1, 0.06, 0.16, 0.9);
  // The stroke straddles the path and the opaque fill then covers its inner half, so width 6 shows
  // a 3 pixel rim. Preserve keeps the path for that fill.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill(cr);
}

// Extra moves: a looping arrow around a plus.
void DrawMoves(cairo_t* cr) {
  double c = N / 2.0;
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // The loop is an open arc, which a fill would turn into a solid shape, so it is stroked twice:
  // 22 wide in dark, then 12 in white, leaving 5 pixels of rim on each side.
  for (int pass = 0; pass < 2; ++pass) {
    cairo_new_path(cr);
    // With y pointing down, angles grow clockwise: the arc runs from -63 to 243 degrees and leaves
    // a 54 degree gap centred on the top.
    cairo_arc(cr, c, c, 40, -kPi * 0.35, kPi * 1.35);
    cairo_set_line_width(cr, pass == 0 ? 22 : 12);
    if (pass == 0) cairo_set_source_rgba(cr, 0.1, 0.06, 0.16, 0.9);
    else cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_stroke(cr);
  }
  // The arrow head at the loop's open end.
  double a = -kPi * 0.35, hx = c + 40 * std::cos(a), hy = c + 40 * std::sin(a);
  cairo_move_to(cr, hx + 18, hy - 6);
  cairo_line_to(cr, hx - 6, hy - 20);
  cairo_line_to(cr, hx - 4, hy + 12);
  cairo_close_path(cr);
  Outlined(cr, 5, 1, 1, 1);
  // Both bars share one path, so the fill hides the outlines where they cross.
  cairo_rectangle(cr, c - 6, c - 20, 12, 40);
  cairo_rectangle(cr, c - 20, c - 6, 40, 12);
  Outlined(cr, 5, 1, 0.92, 0.45);
}

// Ready pair: two like bubbles pressed together, a spark where they meet.
void DrawPair(cairo_t* cr) {
  for (auto [x, y] : {std::pair{42.0, 70.0}, std::pair{86.0, 58.0}}) {
    cairo_new_path(cr);
    cairo_arc(cr, x, y, 28, 0, 2 * kPi);
    Outlined(cr, 5, 0.62, 0.86, 1);
    cairo_new_path(cr);
    cairo_arc(cr, x - 9, y - 10, 7, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
    cairo_fill(cr);
  }
  double sx = 64, sy = 40;
  cairo_new_path(cr);
  // Radii alternate between 24 and 8 every 45 degrees, which gives a star of four points. On the
  // empty path the first line_to acts as a move_to.
  for (int i = 0; i < 8; ++i) {
    double a = i * kPi / 4, r = i % 2 == 0 ? 24 : 8;
    cairo_line_to(cr, sx + r * std::cos(a), sy + r * std::sin(a));
  }
  cairo_close_path(cr);
  Outlined(cr, 4, 1, 0.92, 0.45);
}

// Magnet: a red horseshoe with bright poles and two sparks of pull.
void DrawMagnet(cairo_t* cr) {
  double c = N / 2.0;
  cairo_new_path(cr);
  cairo_arc(cr, c, 62, 38, kPi, 2 * kPi);
  cairo_line_to(cr, c + 38, 104);
  cairo_line_to(cr, c + 16, 104);
  cairo_line_to(cr, c + 16, 62);
  // The inner arc must run backwards, over the top from right to left; a forward arc would bulge
  // down between the legs.
  cairo_arc_negative(cr, c, 62, 16, 0, kPi);
  cairo_line_to(cr, c - 16, 104);
  cairo_line_to(cr, c - 38, 104);
  cairo_close_path(cr);
  Outlined(cr, 6, 0.92, 0.26, 0.3);
  for (double x : {c - 38, c + 16}) {
    cairo_rectangle(cr, x, 86, 22, 18);
    Outlined(cr, 4, 0.9, 0.92, 0.96);
  }
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, 6);
  cairo_set_source_rgb(cr, 1, 0.92, 0.45);
  for (double side : {-1.0, 1.0}) {
    cairo_move_to(cr, c + side * 54, 30);
    cairo_line_to(cr, c + side * 44, 40);
    cairo_move_to(cr, c + side * 58, 48);
    cairo_line_to(cr, c + side * 48, 52);
  }
  cairo_stroke(cr);
}

// The centre and radius are the body's; cap, gloss and spark scale with r. For y 84 and r 20 the
// cap's top is at 59 and the spark's centre at 55.
void SmallBomb(cairo_t* cr, double x, double y, double r) {
  cairo_new_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  Outlined(cr, 4, 0.2, 0.18, 0.26);
  cairo_rectangle(cr, x - r * 0.3, y - r * 1.25, r * 0.6, r * 0.4);
  Outlined(cr, 3, 0.55, 0.55, 0.6);
  cairo_new_path(cr);
  cairo_arc(cr, x - r * 0.35, y - r * 0.35, r * 0.25, 0, 2 * kPi);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.55);
  cairo_fill(cr);
  cairo_new_path(cr);
  cairo_arc(cr, x + r * 0.1, y - r * 1.45, r * 0.28, 0, 2 * kPi);
  cairo_set_source_rgb(cr, 1, 0.75, 0.2);
  cairo_fill(cr);
}

// Bomb volley: three bombs falling in a row.
void DrawBombs(cairo_t* cr) {
  SmallBomb(cr, 34, 84, 20);
  SmallBomb(cr, 64, 58, 22);
  SmallBomb(cr, 96, 86, 20);
}

}  // namespace

// The keys are written out, so reordering PUType cannot mix up the pictures. A value outside the
// four cases yields null.
std::shared_ptr<engine::Sprite> PowerUpArt::Icon(PUType type) {
  switch (type) {
    case PUType::MoreMoves: return Cached(0, "pu moves", N, N, DrawMoves);
    case PUType::OnePair: return Cached(1, "pu pair", N, N, DrawPair);
    case PUType::Magnet: return Cached(2, "pu magnet", N, N, DrawMagnet);
    case PUType::Bombs: return Cached(3, "pu bombs", N, N, DrawBombs);
  }
  return nullptr;
}

std::shared_ptr<engine::Sprite> PowerUpArt::Lock() {
  return Cached(10, "pu lock", N, N, [](cairo_t* cr) {
    double c = N / 2.0;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_new_path(cr);
    cairo_arc(cr, c, 54, 24, kPi, 2 * kPi);
    cairo_set_line_width(cr, 18);
    cairo_set_source_rgba(cr, 0.1, 0.06, 0.16, 0.9);
    cairo_stroke_preserve(cr);
    cairo_set_line_width(cr, 10);
    cairo_set_source_rgb(cr, 0.8, 0.82, 0.88);
    cairo_stroke(cr);
    // Painted after the shackle, so that the body hides the round caps reaching below y 54.
    RoundedRect(cr, c - 38, 54, 76, 58, 10);
    Outlined(cr, 6, 1, 0.78, 0.3);
    cairo_new_path(cr);
    cairo_arc(cr, c, 76, 8, 0, 2 * kPi);
    cairo_rectangle(cr, c - 4, 78, 8, 18);
    cairo_set_source_rgb(cr, 0.35, 0.2, 0.1);
    cairo_fill(cr);
  });
}

std::shared_ptr<engine::Sprite> PowerUpArt::TimerRing() {
  return Cached(11, "pu timer ring", N, N, [](cairo_t* cr) {
    double c = N / 2.0;
    cairo_new_path(cr);
    cairo_arc(cr, c, c, 56, 0, 2 * kPi);
    // The inner circle runs the opposite way, so under cairo's default winding rule it cuts a
    // hole, leaving a band 12 pixels wide.
    cairo_arc_negative(cr, c, c, 44, 2 * kPi, 0);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

std::shared_ptr<engine::Sprite> PowerUpArt::Badge() {
  return Cached(12, "pu badge", 64, 64, [](cairo_t* cr) {
    // Radius 29 plus half the 4 pixel stroke reaches 31, just inside the 64 pixel picture.
    cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
    Outlined(cr, 4, 1, 1, 1);
  });
}

std::shared_ptr<engine::Sprite> PowerUpArt::Plus() {
  return Cached(13, "pu plus", 64, 64, [](cairo_t* cr) {
    cairo_arc(cr, 32, 32, 29, 0, 2 * kPi);
    Outlined(cr, 4, 0.45, 0.82, 0.4);
    cairo_rectangle(cr, 27, 14, 10, 36);
    cairo_rectangle(cr, 14, 27, 36, 10);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
  });
}

std::shared_ptr<engine::Sprite> PowerUpArt::Video() {
  return Cached(14, "pu video", 64, 64, [](cairo_t* cr) {
    RoundedRect(cr, 6, 14, 52, 36, 8);
    Outlined(cr, 4, 1, 1, 1);
    cairo_move_to(cr, 26, 22);
    cairo_line_to(cr, 42, 32);
    cairo_line_to(cr, 26, 42);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.9, 0.3, 0.35);
    cairo_fill(cr);
  });
}

// Drops only the cache's own references; a sprite still held elsewhere lives on.
void PowerUpArt::UnloadStatic() { cache().clear(); }

}  // namespace game
