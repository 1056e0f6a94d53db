/*
 * Draws the obstacles' pictures in code with cairo and describes their particle bursts. The Draw
 * functions each paint one texture; the picture getters call them on first request, wrap most in
 * sprites scaled to world size and keep the result in one static cache. Sprite lists are ordered
 * by remaining health, so that index h - 1 fits h hits left. Particles builds its list anew on
 * each call, and UnloadStatic empties the cache, after which the next request draws again.
 */
#include "game/obstacles/ObstacleArt.h"

#include <cmath>

#include "engine/render/Particles.h"
#include "engine/render/Renderer.h"
#include "engine/render/Painter.h"
#include "game/obstacles/ZoneArt.h"

namespace game {

using engine::Color;
using engine::Gloss;
using engine::Paint;
using engine::RoundedRect;

namespace {

constexpr double kPi = 3.14159265358979;

struct Cache {
  std::vector<std::shared_ptr<engine::Sprite>> ice, crate;
  std::shared_ptr<engine::Texture> bomb;
  std::shared_ptr<engine::Sprite> portal, arrow, splitCrate;
};
Cache& cache() {
  static Cache c;
  return c;
}

// A jagged crack from `from` heading `angle`, with one side branch.
void Crack(cairo_t* cr, double x, double y, double angle, double length) {
  // Each step is a share of the length and a turn added to the heading. The shares add up to 1,
  // and the turns leave headings of +0.35, -0.15, +0.25 and -0.05 radians off the angle, so the
  // crack zigzags yet keeps its course. For length 70 the pieces are 21, 17.5, 17.5 and 14 pixels.
  const double steps[][2] = {{0.3, 0.35}, {0.25, -0.5}, {0.25, 0.4}, {0.2, -0.3}};
  cairo_move_to(cr, x, y);
  double a = angle, bx = 0, by = 0;
  for (int i = 0; i < 4; ++i) {
    a += steps[i][1];
    x += std::cos(a) * length * steps[i][0];
    y += std::sin(a) * length * steps[i][0];
    cairo_line_to(cr, x, y);
    if (i == 1) bx = x, by = y;
  }
  // The branch starts at the joint after the second piece. The function only lays the path; the
  // caller picks width and colour and strokes it.
  cairo_move_to(cr, bx, by);
  cairo_line_to(cr, bx + std::cos(angle + 1.1) * length * 0.3, by + std::sin(angle + 1.1) * length * 0.3);
}

std::shared_ptr<engine::Texture> DrawIce(int cracks) {
  const int n = 128;
  return Paint(n, n, "ice " + std::to_string(cracks), [&](cairo_t* cr) {
    double c = n / 2.0, r = n / 2.0 - 4;
    // The inner circle sits up and to the left, at 46 of 128 pixels, which puts the light there.
    // Opacity grows from 0.45 to 0.85 at the rim, so the bubble shows through the middle.
    cairo_pattern_t* g = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.3, r * 0.1, c, c, r);
    cairo_pattern_add_color_stop_rgba(g, 0, 0.92, 0.98, 1, 0.45);
    cairo_pattern_add_color_stop_rgba(g, 0.75, 0.62, 0.86, 0.98, 0.6);
    cairo_pattern_add_color_stop_rgba(g, 1, 0.45, 0.72, 0.95, 0.85);
    cairo_set_source(cr, g);
    cairo_arc(cr, c, c, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // Facets: a few straight planes across the block.
    cairo_set_line_width(cr, 1.5);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
    for (auto [x0, y0, x1, y1] : {std::tuple{24.0, 40.0, 70.0, 16.0}, {70.0, 16.0, 106.0, 52.0}, {20.0, 80.0, 58.0, 110.0}}) {
      cairo_move_to(cr, x0, y0);
      cairo_line_to(cr, x1, y1);
    }
    // The three lines are stroked as one path, so the translucent white does not double where two
    // of them meet at (70, 16).
    cairo_stroke(cr);
    cairo_arc(cr, c, c, r - 2, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    cairo_set_source_rgba(cr, 0.9, 0.97, 1, 0.95);
    cairo_stroke(cr);
    Gloss(cr, c - r * 0.42, c - r * 0.48, -0.7, r * 0.3, r * 0.12, 0.8, false);
    // Cracks, one more for each hit taken: dark lines with a bright edge.
    const double starts[][3] = {{104, 34, 2.5}, {22, 70, -0.3}, {70, 112, -1.7}};
    for (int i = 0; i < cracks && i < 3; ++i) {
      for (int pass = 0; pass < 2; ++pass) {
        // The path is laid again in each pass because cairo_stroke consumes it. The 2.5 pixel dark
        // line over the 6 pixel white one leaves 1.75 pixels of edge on each side.
        Crack(cr, starts[i][0], starts[i][1], starts[i][2], 70);
        cairo_set_line_width(cr, pass == 0 ? 6 : 2.5);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        if (pass == 0) cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
        else cairo_set_source_rgba(cr, 0.12, 0.3, 0.55, 1);
        cairo_stroke(cr);
      }
    }
  });
}

std::shared_ptr<engine::Texture> DrawCrate(int bolts, bool split) {
  const int n = 128;
  return Paint(n, n, "crate " + std::to_string(bolts) + (split ? " split" : ""), [&](cairo_t* cr) {
    const double x = 8, y = 8, w = n - 16;
    RoundedRect(cr, x, y, w, w, 10);
    cairo_set_source_rgb(cr, 0.62, 0.4, 0.2);
    cairo_fill(cr);
    // Planks.
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.35, 0.2, 0.08, 0.9);
    for (int i = 1; i < 4; ++i) {
      cairo_move_to(cr, x + 12, y + w * i / 4.0);
      cairo_line_to(cr, x + w - 12, y + w * i / 4.0);
    }
    cairo_stroke(cr);
    // Frame and brace.
    cairo_set_line_width(cr, 14);
    cairo_set_source_rgb(cr, 0.45, 0.27, 0.1);
    // A stroke spreads to both sides of its path: inset by 7 and 14 wide, the frame runs from the
    // crate's edge to 14 pixels inside it.
    RoundedRect(cr, x + 7, y + 7, w - 14, w - 14, 6);
    cairo_stroke(cr);
    cairo_move_to(cr, x + 14, y + w - 14);
    cairo_line_to(cr, x + w - 14, y + 14);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.2, 0.1, 0.03, 1);
    RoundedRect(cr, x, y, w, w, 10);
    cairo_stroke(cr);
    // Bolts along the bottom: one for each hit the crate still takes.
    for (int i = 0; i < bolts; ++i) {
      // The row is centred for any count: three bolts land at x = 45, 64 and 83, one at 64. The
      // height, 113, is the middle of the frame's bottom board.
      double bx = n / 2.0 + (i - (bolts - 1) / 2.0) * 19, by = y + w - 7;
      cairo_arc(cr, bx, by, 7.5, 0, 2 * kPi);
      cairo_set_source_rgb(cr, 0.98, 0.82, 0.3);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, 2.5);
      cairo_set_source_rgb(cr, 0.4, 0.25, 0.05);
      cairo_stroke(cr);
    }
    // The hits taken show: split boards.
    if (split) {
      cairo_set_line_width(cr, 4);
      cairo_set_source_rgb(cr, 0.15, 0.07, 0.02);
      Crack(cr, 30, 24, 0.9, 90);
      Crack(cr, 100, 60, 2.6, 70);
      cairo_stroke(cr);
    }
  });
}

std::shared_ptr<engine::Texture> DrawBomb() {
  const int n = 128;
  return Paint(n, n, "bomb", [&](cairo_t* cr) {
    double cx = 60, cy = 72, r = 44;
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - 16, cy - 18, 4, cx, cy, r);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.45, 0.42, 0.55);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.08, 0.07, 0.12);
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, 0.02, 0.02, 0.04);
    cairo_stroke(cr);
    // Cap and fuse.
    cairo_save(cr);
    // The origin moves to (86, 38) and turns about 40 degrees, so a box laid around zero comes out
    // tilted with its centre there; the restore puts the fuse back in texture coordinates.
    cairo_translate(cr, cx + 26, cy - 34);
    cairo_rotate(cr, 0.7);
    RoundedRect(cr, -11, -8, 22, 16, 3);
    cairo_set_source_rgb(cr, 0.55, 0.55, 0.6);
    cairo_fill(cr);
    cairo_restore(cr);
    cairo_move_to(cr, cx + 31, cy - 41);
    cairo_curve_to(cr, cx + 40, cy - 56, cx + 30, cy - 62, cx + 46, cy - 64);
    cairo_set_line_width(cr, 5);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_source_rgb(cr, 0.85, 0.72, 0.45);
    cairo_stroke(cr);
    // A warning skull-free mark: a bright stripe.
    cairo_arc(cr, cx - 14, cy - 16, 9, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
    cairo_fill(cr);
  });
}

std::shared_ptr<engine::Texture> DrawPortal() {
  const int n = 160;
  return Paint(n, n, "portal", [&](cairo_t* cr) {
    double c = n / 2.0;
    // Drawn in white and greys, tinted by the pair's colour.
    cairo_pattern_t* glow = cairo_pattern_create_radial(c, c, c * 0.55, c, c, c);
    // The glow runs from radius 44 to 80, the edge of the texture, and is fully clear there, so
    // the square shows no border.
    cairo_pattern_add_color_stop_rgba(glow, 0, 1, 1, 1, 0.55);
    cairo_pattern_add_color_stop_rgba(glow, 1, 1, 1, 1, 0);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    cairo_arc(cr, c, c, c * 0.66, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 0.1, 0.1, 0.12, 1);
    cairo_fill(cr);
    // Swirl arms.
    cairo_set_line_width(cr, 6);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 4; ++i) {
      double a0 = i * kPi / 2;
      cairo_new_sub_path(cr);
      for (int k = 0; k <= 20; ++k) {
        // Each arm turns 2.4 radians while its radius shrinks from 48 to 7.2; halfway, at k = 10,
        // it has turned 1.2 and stands at 27.6.
        double t = k / 20.0, a = a0 + t * 2.4, r = c * 0.6 * (1 - t * 0.85);
        double px = c + std::cos(a) * r, py = c + std::sin(a) * r;
        if (k == 0) cairo_move_to(cr, px, py);
        else cairo_line_to(cr, px, py);
      }
      cairo_set_source_rgba(cr, 0.85, 0.85, 0.9, 0.75);
      cairo_stroke(cr);
    }
    // The ring comes after the arms and covers their outer ends. Its white band, 48.4 to 60.4, is
    // then split by a thin dark line along the middle.
    cairo_arc(cr, c, c, c * 0.68, 0, 2 * kPi);
    cairo_set_line_width(cr, 12);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
    cairo_arc(cr, c, c, c * 0.68, 0, 2 * kPi);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.2, 0.2, 0.25, 1);
    cairo_stroke(cr);
  });
}

std::shared_ptr<engine::Texture> DrawArrow() {
  const int w = 80, h = 48;
  return Paint(w, h, "portal arrow", [&](cairo_t* cr) {
    // Points up the texture: the portal's forward.
    cairo_move_to(cr, 8, h - 8);
    cairo_line_to(cr, w / 2.0, 10);
    cairo_line_to(cr, w - 8, h - 8);
    cairo_set_line_width(cr, 11);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
  });
}

std::shared_ptr<engine::Texture> DrawRing() {
  const int n = 96;
  return Paint(n, n, "blast ring", [&](cairo_t* cr) {
    cairo_arc(cr, n / 2.0, n / 2.0, n / 2.0 - 6, 0, 2 * kPi);
    cairo_set_line_width(cr, 7);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
  });
}


}  // namespace

core::Particle ObstacleArt::Burst(const std::string& name, int count, engine::FloatRange life, engine::FloatRange speed,
                                  engine::FloatRange size, Color a, Color b, float drag,
                                  std::shared_ptr<engine::Texture> tex, engine::FloatRange sizeOverLife,
                                  engine::Vec2 gravity, float duration) {
  core::Particle p;
  p.particleName = name;
  // Captures by value because the builder runs later, once the arguments of this call are gone.
  p.effect = {name, [=](engine::GameObject* parent) {
                auto* o = engine::GameObject::Create(name, parent);
                auto* ps = o->Add<engine::ParticleSystem>();
                ps->settings.duration = duration;
                ps->settings.bursts = {{0, count}};
                ps->settings.startLifetime = life;
                ps->settings.startSpeed = speed;
                ps->settings.startSize = size;
                ps->settings.startColorA = a;
                ps->settings.startColorB = b;
                ps->settings.drag = drag;
                ps->settings.gravity = gravity;
                ps->settings.sizeOverLifetime = sizeOverLife;
                ps->settings.texture = tex;
                ps->sortingOrder = 32;
                return o;
              }};
  return p;
}

const std::vector<std::shared_ptr<engine::Sprite>>& ObstacleArt::IceSprites() {
  auto& c = cache().ice;
  // Fresh ice comes last: with three pictures the indices 0, 1 and 2 carry 2, 1 and 0 cracks. 128
  // / 1.12 pixels to a unit makes the block 1.12 units wide.
  if (c.empty())
    for (int i = 0; i < kIceSprites; ++i) c.push_back(engine::Sprite::Whole(DrawIce(kIceSprites - 1 - i), 128 / 1.12f));
  return c;
}

const std::vector<std::shared_ptr<engine::Sprite>>& ObstacleArt::CrateSprites() {
  auto& c = cache().crate;
  // Index i gets i + 1 bolts, the hits left at that health.
  if (c.empty())
    for (int i = 0; i < kCrateSprites; ++i) c.push_back(engine::Sprite::Whole(DrawCrate(i + 1, false), 128 / 1.08f));
  return c;
}

const std::shared_ptr<engine::Sprite>& ObstacleArt::SplitCrateSprite() {
  auto& split = cache().splitCrate;
  // One bolt, like crate picture 0, but with broken boards, for a crate that began with more
  // health.
  if (!split) split = engine::Sprite::Whole(DrawCrate(1, true), 128 / 1.08f);
  return split;
}

std::shared_ptr<engine::Texture> ObstacleArt::Bomb() {
  auto& c = cache().bomb;
  if (!c) c = DrawBomb();
  return c;
}

std::shared_ptr<engine::Sprite> ObstacleArt::Portal() {
  auto& c = cache().portal;
  if (!c) c = engine::Sprite::Whole(DrawPortal(), 160 / 1.05f);
  return c;
}

std::shared_ptr<engine::Sprite> ObstacleArt::PortalArrow() {
  auto& c = cache().arrow;
  if (!c) c = engine::Sprite::Whole(DrawArrow(), 80 / 0.36f);
  return c;
}

Color ObstacleArt::PortalColor(int pairIndex) {
  // A negative index gets grey, a colour no pair has.
  if (pairIndex < 0) return Color::FromRGBA8(150, 150, 160);
  static const Color colors[] = {Color::FromRGBA8(80, 220, 255), Color::FromRGBA8(255, 130, 60), Color::FromRGBA8(170, 255, 90),
                                 Color::FromRGBA8(255, 90, 200)};
  // Colours repeat after four pairs: pair 5 gives 5 % 4 = 1, the orange of pair 1.
  return colors[static_cast<size_t>(std::abs(pairIndex) % 4)];
}

void ObstacleArt::TintPortal(engine::GameObject& portal, int pairIndex) {
  Color c = PortalColor(pairIndex);
  std::vector<engine::SpriteRenderer*> views;
  portal.GetAllInTree(views, true);
  // Each view keeps its own alpha, so translucent parts stay translucent after the tint.
  for (auto* r : views) r->color = c.WithAlpha(r->color.a);
}

std::vector<core::Particle> ObstacleArt::Particles() {
  std::vector<core::Particle> list;
  list.push_back(Burst("IceCrack", 14, {0.3f, 0.6f}, {1.2f, 3.f}, {0.06f, 0.16f}, Color::FromRGBA8(235, 250, 255),
                       Color::FromRGBA8(150, 215, 255), 3));
  list.push_back(Burst("CrateCrack", 14, {0.3f, 0.6f}, {1.f, 2.6f}, {0.07f, 0.16f}, Color::FromRGBA8(170, 110, 60),
                       Color::FromRGBA8(110, 70, 30), 3));
  list.push_back(Burst("BombBlast", 46, {0.35f, 0.8f}, {2.f, 7.f}, {0.18f, 0.42f}, Color::FromRGBA8(255, 230, 120),
                       Color::FromRGBA8(255, 120, 40), 3.5f));
  // One still particle makes the shock ring: equal bounds fix its life and size, and the growth
  // from 1 to 9 takes it from 0.6 to 5.4 units.
  list.push_back(Burst("BombRing", 1, {0.35f, 0.35f}, {0, 0}, {0.6f, 0.6f}, Color::FromRGBA8(255, 240, 200),
                       Color::FromRGBA8(255, 240, 200), 0, DrawRing(), {1, 9}));
  for (auto& p : ZoneArt::Particles()) list.push_back(std::move(p));
  return list;
}

// Sprites that others share stay alive through their own pointers, but the references handed out
// by the list getters and SplitCrateSprite now show an empty cache.
void ObstacleArt::UnloadStatic() { cache() = Cache{}; }

}  // namespace game
