/*
 * Paints the cage's pictures with cairo and animates its parts. Each picture is painted on first
 * request and kept in one shared cache, so later cages reuse it until UnloadStatic empties it.
 * Controller sets up the states Fly, Capture and Stunned, and CageView reads the current state's
 * name each frame to choose how wings and body move. The names in the two places must therefore
 * stay the same.
 */
#include "game/obstacles/CageArt.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Painter.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace game {

using engine::Paint;
using engine::RoundedRect;

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kSize = 160;
constexpr float kPpu = 128;  // the cage is 1.25 units across: room for a bubble of 0.8

// Holders share ownership with the cache, so emptying it does not take a picture from a sprite
// still in use.
struct Cache {
  std::shared_ptr<engine::Sprite> back, front, wing;
  std::shared_ptr<engine::Texture> star;
};
Cache& cache() {
  static Cache c;
  return c;
}

void Gold(cairo_t* cr) { cairo_set_source_rgb(cr, 0.98, 0.78, 0.3); }
void Dark(cairo_t* cr) { cairo_set_source_rgb(cr, 0.28, 0.16, 0.05); }

// A stroke with a dark edge, so the bars read on any bubble colour.
void Outlined(cairo_t* cr, double width) {
  // The wide dark stroke keeps the path for the narrower gold one on top: at width 5 the dark line
  // is 8 wide and shows 1.5 pixels on either side. The last stroke clears the path; otherwise the
  // caller's next arc would be joined to it by a line.
  cairo_set_line_width(cr, width + 3);
  Dark(cr);
  cairo_stroke_preserve(cr);
  cairo_set_line_width(cr, width);
  Gold(cr);
  cairo_stroke(cr);
}

}  // namespace

std::shared_ptr<engine::Sprite> CageArt::Back() {
  auto& c = cache().back;
  if (!c)
    c = engine::Sprite::Whole(Paint(kSize, kSize, "cage back", [](cairo_t* cr) {
                                // Centre and radius match the rim drawn in Front, since the two
                                // pictures are laid over each other.
                                cairo_arc(cr, 80, 86, 56, 0, 2 * kPi);
                                cairo_pattern_t* g = cairo_pattern_create_radial(80, 86, 10, 80, 86, 56);
                                cairo_pattern_add_color_stop_rgba(g, 0, 0.3, 0.2, 0.45, 0.35);
                                cairo_pattern_add_color_stop_rgba(g, 1, 0.12, 0.06, 0.2, 0.7);
                                cairo_set_source(cr, g);
                                cairo_fill(cr);
                                // The context holds its own reference to the pattern, so the one
                                // from its creation has to be given back here.
                                cairo_pattern_destroy(g);
                              }),
                              kPpu);
  return c;
}

std::shared_ptr<engine::Sprite> CageArt::Front() {
  auto& c = cache().front;
  if (!c)
    c = engine::Sprite::Whole(Paint(kSize, kSize, "cage front", [](cairo_t* cr) {
                                const double cx = 80, cy = 86, r = 56;
                                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                                // Bars, bowed like a dome.
                                for (int k = -2; k <= 2; ++k) {
                                  double x = cx + k * 20;
                                  // Half the circle's height at this bar, so the bar ends just
                                  // inside the rim. The outer bars lie 40 from the centre: sqrt(56
                                  // * 56 - 40 * 40) is about 39. The spacing must keep every bar
                                  // closer than r, or the root would be of a negative number.
                                  double half = std::sqrt(r * r - (x - cx) * (x - cx));
                                  cairo_move_to(cr, x, cy - half + 3);
                                  // Both control points move outwards by 6 per step from the
                                  // middle, so the middle bar is straight and the outer ones bow
                                  // by 9 pixels at their widest, three quarters of 12.
                                  cairo_curve_to(cr, x + k * 6, cy - half * 0.3, x + k * 6, cy + half * 0.3, x, cy + half - 3);
                                  Outlined(cr, 3.5);
                                }
                                cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
                                Outlined(cr, 5);
                                // A band round the middle and a base ring.
                                cairo_move_to(cr, cx - r + 4, cy + 26);
                                cairo_curve_to(cr, cx - 20, cy + 36, cx + 20, cy + 36, cx + r - 4, cy + 26);
                                Outlined(cr, 6);
                                // The head on top: a cap with eyes, and a hook.
                                cairo_arc(cr, cx, cy - r - 2, 12, 0, 2 * kPi);
                                Outlined(cr, 4);
                                cairo_save(cr);
                                // A unit half circle scaled to 30 by 16 makes the cap. Cairo's y
                                // axis points down, so the angles from pi to 2 pi give the upper
                                // half.
                                cairo_translate(cr, cx, cy - r + 8);
                                cairo_scale(cr, 30, 16);
                                cairo_arc(cr, 0, 0, 1, kPi, 2 * kPi);
                                cairo_close_path(cr);
                                // The scale is dropped before stroking, or the pen would be
                                // stretched with it and the outline would be uneven. The path
                                // survives the restore.
                                cairo_restore(cr);
                                Gold(cr);
                                cairo_fill_preserve(cr);
                                cairo_set_line_width(cr, 3);
                                Dark(cr);
                                cairo_stroke(cr);
                                for (double ex : {cx - 11, cx + 11}) {
                                  cairo_arc(cr, ex, cy - r + 1, 6, 0, 2 * kPi);
                                  cairo_set_source_rgb(cr, 1, 1, 1);
                                  cairo_fill_preserve(cr);
                                  cairo_set_line_width(cr, 1.5);
                                  Dark(cr);
                                  cairo_stroke(cr);
                                  // The pupils sit one pixel right of and below the middle of the
                                  // white.
                                  cairo_arc(cr, ex + 1, cy - r + 2, 3, 0, 2 * kPi);
                                  cairo_set_source_rgb(cr, 0.1, 0.05, 0.1);
                                  cairo_fill(cr);
                                }
                                // A glint on the rim.
                                cairo_arc(cr, cx, cy, r - 6, kPi * 1.1, kPi * 1.4);
                                cairo_set_line_width(cr, 3);
                                cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
                                cairo_stroke(cr);
                              }),
                              kPpu);
  return c;
}

std::shared_ptr<engine::Sprite> CageArt::Wing() {
  auto& c = cache().wing;
  if (!c) {
    // Drawn reaching right from its root at the left edge; the left wing is its mirror.
    auto tex = Paint(84, 64, "cage wing", [](cairo_t* cr) {
      cairo_move_to(cr, 2, 34);
      cairo_curve_to(cr, 20, 6, 56, 0, 82, 6);
      cairo_curve_to(cr, 70, 16, 74, 22, 62, 28);
      cairo_curve_to(cr, 70, 34, 64, 40, 52, 42);
      cairo_curve_to(cr, 56, 50, 46, 54, 34, 52);
      cairo_curve_to(cr, 24, 58, 10, 50, 2, 40);
      cairo_close_path(cr);
      cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, 84, 0);
      cairo_pattern_add_color_stop_rgb(g, 0, 0.85, 0.8, 1);
      cairo_pattern_add_color_stop_rgb(g, 1, 1, 1, 1);
      cairo_set_source(cr, g);
      cairo_fill_preserve(cr);
      cairo_pattern_destroy(g);
      cairo_set_line_width(cr, 2.5);
      cairo_set_source_rgb(cr, 0.35, 0.3, 0.5);
      cairo_stroke(cr);
      cairo_set_line_width(cr, 1.5);
      // The three feather lines are gathered into one path, each starting with its own move, and
      // stroked together after the loop.
      for (auto [x0, y0, x1, y1] : {std::tuple{14.0, 36.0, 60.0, 28.0}, {14.0, 40.0, 50.0, 42.0}, {12.0, 44.0, 34.0, 51.0}}) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
      }
      cairo_stroke(cr);
    });
    c = engine::Sprite::Whole(tex, kPpu);
    // The wing turns about its root: 0.02 of the 84 pixel width is about 1.7, next to the path's
    // start at x = 2.
    c->pivot = {0.02f, 0.4f};
  }
  return c;
}

std::shared_ptr<engine::Texture> CageArt::Star() {
  auto& c = cache().star;
  if (!c)
    c = Paint(32, 32, "daze star", [](cairo_t* cr) {
      for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between radius 15 and 6, which gives five points.
        // The first is at -90 degrees, straight up, at (16, 1).
        double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 6 : 15;
        double x = 16 + std::cos(a) * r, y = 16 + std::sin(a) * r;
        if (i == 0) cairo_move_to(cr, x, y);
        else cairo_line_to(cr, x, y);
      }
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill(cr);
    });
  return c;
}

engine::AnimatorController CageArt::Controller(float wingBeat, float captureDuration) {
  engine::AnimatorController a;
  // The "Wing" event sits half way through the flying beat, at 0.25 seconds for a beat of 0.5.
  // CageView's flap crosses zero there and starts its downward half.
  a.states = {{"Fly", wingBeat, true, {{wingBeat * 0.5f, "Wing"}}}, {"Capture", captureDuration, false, {}}, {"Stunned", 0.8f, true, {}}};
  // Capture leads back to Fly without a condition, once it has played out, while a stun is entered
  // and left through the IsStunned flag alone.
  a.transitions = {{"Fly", "Capture", {{"Capture", true}}, false},
                   {"Fly", "Stunned", {{"IsStunned", true}}, false},
                   {"Capture", "Stunned", {{"IsStunned", true}}, false},
                   {"Capture", "Fly", {}, true},
                   {"Stunned", "Fly", {{"IsStunned", false}}, false}};
  a.bools = {"IsStunned"};
  a.triggers = {"Capture"};
  return a;
}

void CageView::LateUpdate() {
  if (!animator) return;
  const std::string& state = animator->CurrentStateName();
  float t = engine::Time::time();
  float flap = 0, tilt = 0, bob = 0;
  if (state == "Stunned") {
    // Dazed wings hang around -35 degrees and sway by 4, timed by the game clock and not by the
    // state's progress.
    flap = -35 + 4 * std::sin(t * 3);
    tilt = 12 * std::sin(t * 5);
  } else if (state == "Capture") {
    flap = 35 * std::sin(t * 50);
  } else {
    // Flap and bob follow the state's own progress, which keeps them in step with the wing event.
    // At a quarter of the beat the flap is 28 degrees and the body is 0.04 up; at three quarters
    // both are reversed.
    float phase = animator->NormalizedTime();
    flap = 28 * std::sin(2 * static_cast<float>(kPi) * phase);
    bob = 0.04f * std::sin(2 * static_cast<float>(kPi) * phase);
  }
  if (auto* w = rightWing.Get()) w->transform().SetLocalEulerAngles({0, 0, flap});
  // The left wing is a mirror image, so it needs the opposite angle to move together with the
  // right one.
  if (auto* w = leftWing.Get()) w->transform().SetLocalEulerAngles({0, 0, -flap});
  if (auto* b = body.Get()) {
    b->transform().SetLocalEulerAngles({0, 0, tilt});
    b->transform().SetLocalPosition({0, bob, 0});
  }
  // Clamping at zero keeps the alpha below from rising above 1. With 0.075 seconds of the 0.15
  // left, the bars' alpha is 1 - 0.7 * 0.5 = 0.65.
  flashLeft_ = std::max(0.f, flashLeft_ - engine::Time::deltaTime());
  if (auto* r = bars.Get()) {
    // A blink of the bars, back to their own look.
    r->color = engine::Color{1, 1, 1, 1 - 0.7f * flashLeft_ / kFlashTime};
  }
}

// Pictures asked for after this are painted afresh.
void CageArt::UnloadStatic() { cache() = Cache{}; }

}  // namespace game
