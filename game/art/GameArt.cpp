/*
 * Paints the game's icons, bubble, arrow and aiming ring as cairo vector pictures, and supplies
 * the Fizzloom particle effect. A stage icon is built in layers by DrawIcon from a family
 * silhouette, its inner marks, a background, pips and a numbered badge. Finished sprites go into
 * one map keyed by name, so a repeated request returns the same sprite; the bubble body has its
 * own static, and the app icon is painted anew on each call. BindDatabase resolves the icon names
 * of the content through IconByName, and UnloadStatic empties the map so that later requests paint
 * again.
 */
#include "game/art/GameArt.h"

#include "game/art/ComboArt.h"
#include "game/art/TutorialArt.h"

#include <cmath>
#include <map>

#include "engine/render/Particles.h"
#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"

namespace game {

using engine::Color;
using engine::Gloss;
using engine::Paint;
using engine::RoundedRect;
using engine::SetColor;

namespace {

constexpr double kPi = 3.14159265358979;

// Built on first call and returned by reference, so callers read and fill the same map. Family
// icons and potions use keys like "Bat/2"; the other sprites use keys that start with '#'.
std::map<std::string, std::shared_ptr<engine::Sprite>>& cache() {
  static std::map<std::string, std::shared_ptr<engine::Sprite>> c;
  return c;
}

// Silhouettes in a unit box around the origin (y down), filled by the caller.
void BatPath(cairo_t* cr) {
  // Runs from the middle of the head along the right wing to the tail, then back along the left
  // with the x values mirrored. A point changed on one side needs its twin changed too.
  cairo_move_to(cr, 0, -0.35);
  cairo_curve_to(cr, 0.15, -0.55, 0.45, -0.6, 0.95, -0.45);
  cairo_curve_to(cr, 0.8, -0.2, 0.85, 0.05, 0.9, 0.25);
  cairo_curve_to(cr, 0.7, 0.1, 0.55, 0.15, 0.5, 0.3);
  cairo_curve_to(cr, 0.38, 0.15, 0.25, 0.2, 0.18, 0.35);
  cairo_curve_to(cr, 0.1, 0.45, 0.05, 0.5, 0, 0.55);
  cairo_curve_to(cr, -0.05, 0.5, -0.1, 0.45, -0.18, 0.35);
  cairo_curve_to(cr, -0.25, 0.2, -0.38, 0.15, -0.5, 0.3);
  cairo_curve_to(cr, -0.55, 0.15, -0.7, 0.1, -0.9, 0.25);
  cairo_curve_to(cr, -0.85, 0.05, -0.8, -0.2, -0.95, -0.45);
  cairo_curve_to(cr, -0.45, -0.6, -0.15, -0.55, 0, -0.35);
  cairo_close_path(cr);
  // Ears.
  cairo_move_to(cr, -0.2, -0.3);
  cairo_line_to(cr, -0.12, -0.62);
  cairo_line_to(cr, -0.02, -0.36);
  cairo_close_path(cr);
  cairo_move_to(cr, 0.2, -0.3);
  cairo_line_to(cr, 0.12, -0.62);
  cairo_line_to(cr, 0.02, -0.36);
  cairo_close_path(cr);
}

void BonesPath(cairo_t* cr) {
  // Saving and restoring affects the rotation but not the path: points are transformed as they are
  // added, so the bone stays tilted by 45 degrees after the restore.
  cairo_save(cr);
  cairo_rotate(cr, -kPi / 4);
  cairo_rectangle(cr, -0.62, -0.14, 1.24, 0.28);
  for (double sx : {-0.68, 0.68})
    for (double sy : {-0.16, 0.16}) {
      // Without a new sub-path cairo_arc would draw a line from the current point to the start of
      // the circle.
      cairo_new_sub_path(cr);
      cairo_arc(cr, sx, sy, 0.22, 0, 2 * kPi);
    }
  cairo_restore(cr);
}

void CloverPath(cairo_t* cr) {
  for (int i = 0; i < 3; ++i) {
    // With y pointing down, -90 degrees is straight up. The leaves point up, lower right (30
    // degrees) and lower left (150 degrees).
    double a = -kPi / 2 + i * 2 * kPi / 3;
    double cx = std::cos(a) * 0.36, cy = std::sin(a) * 0.36;
    // A heart-shaped leaf: two lobes leaning out from the centre.
    for (double side : {-1.0, 1.0}) {
      double la = a + side * 0.45;
      cairo_new_sub_path(cr);
      cairo_arc(cr, cx + std::cos(la) * 0.12, cy + std::sin(la) * 0.12, 0.27, 0, 2 * kPi);
    }
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.2, 0, 2 * kPi);
  // Stem.
  cairo_move_to(cr, 0.02, 0.1);
  cairo_curve_to(cr, 0.12, 0.45, 0.3, 0.7, 0.42, 0.85);
  cairo_line_to(cr, 0.34, 0.9);
  cairo_curve_to(cr, 0.2, 0.72, 0.02, 0.5, -0.08, 0.12);
  cairo_close_path(cr);
}

void CrystalBluePath(cairo_t* cr) {
  cairo_move_to(cr, 0, -0.92);
  cairo_line_to(cr, 0.42, -0.45);
  cairo_line_to(cr, 0.42, 0.5);
  cairo_line_to(cr, 0, 0.92);
  cairo_line_to(cr, -0.42, 0.5);
  cairo_line_to(cr, -0.42, -0.45);
  cairo_close_path(cr);
}

void CrystalYellowPath(cairo_t* cr) {
  auto diamond = [&](double x, double y, double w, double h) {
    cairo_move_to(cr, x, y - h);
    cairo_line_to(cr, x + w, y);
    cairo_line_to(cr, x, y + h);
    cairo_line_to(cr, x - w, y);
    cairo_close_path(cr);
  };
  // All three diamonds are traced in the same direction, so where the side ones overlap the middle
  // one the winding fill keeps them solid.
  diamond(0, -0.1, 0.36, 0.78);
  diamond(-0.5, 0.35, 0.24, 0.5);
  diamond(0.5, 0.35, 0.24, 0.5);
}

void EyePath(cairo_t* cr) {
  cairo_move_to(cr, -0.95, 0);
  // The control points sit at 0.62, but the curve reaches three quarters of that, about 0.465,
  // which leaves room for the iris of radius 0.34.
  cairo_curve_to(cr, -0.5, -0.62, 0.5, -0.62, 0.95, 0);
  cairo_curve_to(cr, 0.5, 0.62, -0.5, 0.62, -0.95, 0);
  cairo_close_path(cr);
}

void FeatherPath(cairo_t* cr) {
  cairo_save(cr);
  // Details turns the quill by the same angle, so the two must change together.
  cairo_rotate(cr, kPi / 5);
  cairo_move_to(cr, 0, -0.95);
  cairo_curve_to(cr, 0.42, -0.6, 0.42, 0.25, 0.05, 0.7);
  cairo_line_to(cr, 0.04, 0.95);
  cairo_line_to(cr, -0.04, 0.95);
  cairo_line_to(cr, -0.05, 0.7);
  cairo_curve_to(cr, -0.42, 0.25, -0.42, -0.6, 0, -0.95);
  cairo_close_path(cr);
  cairo_restore(cr);
}

void FlowerPath(cairo_t* cr) {
  for (int i = 0; i < 5; ++i) {
    double a = -kPi / 2 + i * 2 * kPi / 5;
    cairo_new_sub_path(cr);
    // The scale turns a unit circle into a petal 0.45 long and 0.32 wide, pointing outwards. It is
    // restored before anything is stroked, so the outline keeps an even width.
    cairo_save(cr);
    cairo_translate(cr, std::cos(a) * 0.5, std::sin(a) * 0.5);
    cairo_rotate(cr, a);
    cairo_scale(cr, 0.45, 0.32);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 0.3, 0, 2 * kPi);
}

void ShroomPurplePath(cairo_t* cr) {
  // A tall pointed cap over a slim stem.
  cairo_move_to(cr, 0.05, -0.95);
  cairo_curve_to(cr, 0.3, -0.5, 0.7, -0.1, 0.8, 0.1);
  cairo_curve_to(cr, 0.4, 0.18, -0.4, 0.18, -0.8, 0.1);
  cairo_curve_to(cr, -0.7, -0.1, -0.25, -0.5, 0.05, -0.95);
  cairo_close_path(cr);
  cairo_move_to(cr, -0.16, 0.14);
  cairo_curve_to(cr, -0.2, 0.5, -0.24, 0.75, -0.28, 0.9);
  cairo_line_to(cr, 0.28, 0.9);
  cairo_curve_to(cr, 0.24, 0.75, 0.2, 0.5, 0.16, 0.14);
  cairo_close_path(cr);
}

void ShroomRedPath(cairo_t* cr) {
  // A wide dome cap over a stout stem.
  cairo_move_to(cr, -0.95, 0.05);
  cairo_curve_to(cr, -0.95, -0.85, 0.95, -0.85, 0.95, 0.05);
  cairo_curve_to(cr, 0.5, 0.2, -0.5, 0.2, -0.95, 0.05);
  cairo_close_path(cr);
  RoundedRect(cr, -0.3, 0.05, 0.6, 0.82, 0.18);
}

void PathFor(cairo_t* cr, Branch b) {
  // Only adds to the current path, so callers start from an empty one and stroke or fill it
  // themselves. There is no default: a family without a case here would get an icon with no
  // silhouette.
  switch (b) {
    case Branch::Bat: BatPath(cr); break;
    case Branch::Bones: BonesPath(cr); break;
    case Branch::Clover: CloverPath(cr); break;
    case Branch::Crystal_Blue: CrystalBluePath(cr); break;
    case Branch::Crystal_Yellow: CrystalYellowPath(cr); break;
    case Branch::Eyeball: EyePath(cr); break;
    case Branch::Feather: FeatherPath(cr); break;
    case Branch::Flower_Orange: FlowerPath(cr); break;
    case Branch::Shroom_Purple: ShroomPurplePath(cr); break;
    case Branch::Shroom_Red: ShroomRedPath(cr); break;
  }
}

// Inner marks drawn in the family's ink over the white silhouette.
void Details(cairo_t* cr, Branch b, Color ink) {
  // Works in the same unit box as the silhouettes, so positions and line widths are fractions of
  // the icon's scale. Some cases leave another colour set; whatever is drawn next has to choose
  // its own.
  SetColor(cr, ink);
  switch (b) {
    case Branch::Eyeball:
      cairo_arc(cr, 0, 0, 0.34, 0, 2 * kPi);
      cairo_fill(cr);
      SetColor(cr, Color{0.08f, 0.06f, 0.1f, 1});
      cairo_arc(cr, 0, 0, 0.15, 0, 2 * kPi);
      cairo_fill(cr);
      SetColor(cr, Color::White());
      cairo_arc(cr, -0.1, -0.1, 0.06, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Branch::Shroom_Red:
      for (auto [x, y, r] : {std::tuple{-0.45, -0.2, 0.13}, {0.1, -0.45, 0.12}, {0.5, -0.15, 0.1}, {-0.05, -0.12, 0.08}}) {
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
    case Branch::Flower_Orange:
      cairo_arc(cr, 0, 0, 0.2, 0, 2 * kPi);
      cairo_fill(cr);
      break;
    case Branch::Crystal_Blue:
      cairo_set_line_width(cr, 0.06);
      // The ridge and shoulder lines start and end on the corners of CrystalBluePath, and must
      // move with them.
      cairo_move_to(cr, 0, -0.92);
      cairo_line_to(cr, 0, 0.92);
      cairo_move_to(cr, -0.42, -0.45);
      cairo_line_to(cr, 0, -0.2);
      cairo_line_to(cr, 0.42, -0.45);
      cairo_stroke(cr);
      break;
    case Branch::Feather:
      cairo_save(cr);
      cairo_rotate(cr, kPi / 5);
      cairo_set_line_width(cr, 0.06);
      cairo_move_to(cr, 0, -0.8);
      cairo_line_to(cr, 0, 0.9);
      cairo_stroke(cr);
      cairo_restore(cr);
      break;
    case Branch::Bat:
      SetColor(cr, Color{1, 0.85f, 0.3f, 1});
      for (double x : {-0.1, 0.1}) {
        cairo_arc(cr, x, -0.2, 0.055, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
    case Branch::Bones:
      cairo_set_line_width(cr, 0.05);
      cairo_move_to(cr, -0.25, 0.12);
      cairo_line_to(cr, -0.05, -0.02);
      cairo_line_to(cr, 0.08, 0.06);
      cairo_stroke(cr);
      break;
    case Branch::Clover:
      cairo_set_line_width(cr, 0.05);
      for (int i = 0; i < 3; ++i) {
        // The same angles as in CloverPath, so each vein runs along the middle of its leaf.
        double a = -kPi / 2 + i * 2 * kPi / 3;
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, std::cos(a) * 0.5, std::sin(a) * 0.5);
      }
      cairo_stroke(cr);
      break;
    case Branch::Crystal_Yellow:
      cairo_set_line_width(cr, 0.05);
      // The axes of the middle diamond: centred at y -0.1 with a half height of 0.78, it runs from
      // -0.88 to 0.68.
      cairo_move_to(cr, 0, -0.88);
      cairo_line_to(cr, 0, 0.68);
      cairo_move_to(cr, -0.36, -0.1);
      cairo_line_to(cr, 0.36, -0.1);
      cairo_stroke(cr);
      break;
    case Branch::Shroom_Purple:
      for (auto [x, y, r] : {std::tuple{-0.3, -0.05, 0.09}, {0.05, -0.45, 0.08}, {0.35, -0.08, 0.07}}) {
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        cairo_fill(cr);
      }
      break;
  }
}

// The family's enum value is the index, so the colours must stay in the order of Branch, and a new
// family needs its own entry or the read goes past the end.
Color Ink(Branch b) {
  static const Color inks[] = {Color::FromRGBA8(70, 40, 110), Color::FromRGBA8(120, 105, 90), Color::FromRGBA8(40, 110, 40),
                               Color::FromRGBA8(40, 90, 170),  Color::FromRGBA8(190, 140, 20), Color::FromRGBA8(60, 140, 220),
                               Color::FromRGBA8(40, 130, 130), Color::FromRGBA8(230, 150, 40), Color::FromRGBA8(100, 40, 130),
                               Color::FromRGBA8(170, 30, 40)};
  return inks[static_cast<int>(b)];
}

// Behind the silhouette, richer at every stage: nothing, a bold ring, a medallion, rays, a golden burst.
void StageBackground(cairo_t* cr, int stage, double n, Color ink) {
  if (stage >= 3) {
    // Rays turning out from the centre.
    int rays = stage >= 4 ? 12 : 8;
    for (int i = 0; i < rays; ++i) {
      // The half width of a ray, so each fills 55 percent of its share of the circle: with 8 rays,
      // 24.75 of every 45 degrees.
      double a = i * 2 * kPi / rays, w = kPi / rays * 0.55;
      cairo_move_to(cr, 0, 0);
      cairo_arc(cr, 0, 0, n * 0.47, a - w, a + w);
      cairo_close_path(cr);
    }
    if (stage >= 4) cairo_set_source_rgba(cr, 1, 0.86, 0.35, 0.75);
    else cairo_set_source_rgba(cr, 1, 1, 0.9, 0.45);
    cairo_fill(cr);
  }
  if (stage >= 1) {
    double r = n * (stage >= 2 ? 0.36 : 0.34);
    // Expects the origin at the bubble's centre. From stage 2 on, the nearly opaque disc is
    // painted over the inner part of the rays, so they show mainly between 0.36 and 0.47 of the
    // width.
    cairo_arc(cr, 0, 0, r, 0, 2 * kPi);
    if (stage >= 2) {
      SetColor(cr, ink.WithAlpha(0.85f));
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, n * 0.03);
      if (stage >= 4) cairo_set_source_rgba(cr, 1, 0.84, 0.3, 1);
      else cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
      cairo_stroke(cr);
    } else {
      // Wide enough to survive the bubble's size on the field.
      cairo_set_source_rgba(cr, 1, 1, 1, 0.16);
      cairo_fill_preserve(cr);
      cairo_set_line_width(cr, n * 0.05);
      cairo_set_source_rgba(cr, 1, 1, 1, 0.9);
      cairo_stroke(cr);
    }
  }
}

// One pip per stage along the top of the bubble: counted at a glance where a numeral is too small.
void StagePips(cairo_t* cr, int stage, double n) {
  // Neighbouring pips are about 0.132 n apart along the arc (0.3 times 0.44) and 0.08 n across, so
  // they stay separate.
  const double step = 0.3, r = n * 0.04, at = n * 0.44;
  for (int i = 0; i <= stage; ++i) {
    // Spreads the row evenly about the top. Stage 1 gives -0.15 and 0.15 radians, stage 2 gives
    // -0.3, 0 and 0.3; dividing by an integer 2 would push the odd stages off centre.
    double a = -kPi / 2 + (i - stage / 2.0) * step;
    cairo_new_sub_path(cr);
    cairo_arc(cr, std::cos(a) * at, std::sin(a) * at, r, 0, 2 * kPi);
  }
  cairo_set_source_rgba(cr, 0.12, 0.08, 0.18, 0.9);
  cairo_set_line_width(cr, n * 0.02);
  // The stroke comes first and keeps the path, so the white fill covers its inner half and leaves
  // a thin dark edge.
  cairo_stroke_preserve(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 1);
  cairo_fill(cr);
}

// The stage number on a badge at the lower left (a recipe slot shows its count at the right),
// large enough to read on a bubble about 55 px wide and in a recipe slot.
void StageBadge(cairo_t* cr, int stage, double n) {
  double x = -n * 0.25, y = n * 0.25, r = n * 0.17;
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
  static const Color fills[] = {Color::FromRGBA8(245, 245, 245), Color::FromRGBA8(140, 220, 255), Color::FromRGBA8(150, 240, 140),
                                Color::FromRGBA8(255, 170, 90), Color::FromRGBA8(255, 215, 70)};
  // The upper end is clamped here, but the stage must not be negative.
  SetColor(cr, fills[std::min(stage, 4)]);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, n * 0.03);
  cairo_set_source_rgba(cr, 0.12, 0.08, 0.18, 1);
  cairo_stroke(cr);
  // Stages count from zero in the code and from one on the badge, so stage 0 reads "1".
  std::string digit = std::to_string(stage + 1);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, r * 1.7);
  cairo_text_extents_t e;
  cairo_text_extents(cr, digit.c_str(), &e);
  // Centres the inked box of the digit rather than its advance. The bearings are the offset from
  // the text origin to that box, and without them the digit would sit off the middle of the badge.
  cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y - e.height / 2 - e.y_bearing);
  cairo_set_source_rgba(cr, 0.12, 0.08, 0.18, 1);
  cairo_show_text(cr, digit.c_str());
}

// Draws from back to front: light edge, stage background, shadow, rim, white body, inner marks,
// pips, badge. Stages above 4 look like stage 4 and read "5" on the badge, though the texture's
// name keeps the stage that was asked for.
std::shared_ptr<engine::Texture> DrawIcon(Branch b, int stage) {
  const int n = GameArt::kIconSize;
  return Paint(n, n, std::string(BranchName(b)) + "/" + std::to_string(stage), [&](cairo_t* cr) {
    // Scale of the unit box as a fraction of the icon's width. At the last stage a wing tip at
    // 0.95 lands about 0.37 n from the centre, inside the light edge at 0.47 n.
    static const double sizes[] = {0.23, 0.28, 0.32, 0.36, 0.39};
    const int s = std::min(stage, 4);
    double size = n * sizes[s];  // the silhouette grows with the stage
    // A light edge over the tinted body: a dark family's disc still stands out on the dark field.
    cairo_arc(cr, n / 2.0, n / 2.0, n * 0.47, 0, 2 * kPi);
    cairo_set_line_width(cr, n * 0.04);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.4);
    cairo_stroke(cr);
    // From here on the origin is the icon's centre, raised slightly. The background, pips and
    // badge all rely on it.
    cairo_translate(cr, n / 2.0, n / 2.0 - n * 0.02);
    StageBackground(cr, s, n, Ink(b));
    cairo_save(cr);
    // Stroke widths are scaled as well, so the rim grows with the silhouette. The matching restore
    // returns to pixels before the pips and badge, which are sized from n.
    cairo_scale(cr, size, size);
    // Soft shadow, then the white body with a dark rim.
    cairo_save(cr);
    cairo_translate(cr, 0.05, 0.07);
    PathFor(cr, b);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.28);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
    cairo_restore(cr);
    // The rim is a wide stroke under the fill, so overlapping parts show one outer outline;
    // from the fourth stage on it is gold.
    PathFor(cr, b);
    // Half of the stroke lies under the white body, so the rim shows 0.07 units wide, or 0.1 from
    // the fourth stage on.
    cairo_set_line_width(cr, s >= 3 ? 0.2 : 0.14);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    if (s >= 3) cairo_set_source_rgba(cr, 0.95, 0.72, 0.15, 1);
    else SetColor(cr, Ink(b).WithAlpha(0.9f));
    cairo_stroke(cr);
    // cairo_stroke consumed the path, so the silhouette is added again for the body.
    PathFor(cr, b);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    SetColor(cr, Color{0.98f, 0.97f, 0.94f, 1});
    cairo_fill(cr);
    Details(cr, b, Ink(b));
    cairo_restore(cr);
    StagePips(cr, s, n);
    StageBadge(cr, s, n);
  });
}

// A flask of `liquid` in a unit box around the origin (y down).
void PaintPotion(cairo_t* cr, Color liquid) {
  // Traced twice: once for the glass and its outline, once as the clip that keeps the liquid
  // inside.
  auto flask = [&] {
    cairo_move_to(cr, -0.18, -0.9);
    cairo_line_to(cr, 0.18, -0.9);
    cairo_line_to(cr, 0.18, -0.35);
    cairo_curve_to(cr, 0.75, -0.15, 0.8, 0.85, 0, 0.9);
    cairo_curve_to(cr, -0.8, 0.85, -0.75, -0.15, -0.18, -0.35);
    cairo_close_path(cr);
  };
  flask();
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_fill_preserve(cr);
  cairo_set_line_width(cr, 0.08);
  cairo_set_source_rgba(cr, 0.2, 0.15, 0.3, 1);
  cairo_stroke(cr);
  // The clip is limited to the liquid. Without the restore the stopper, which reaches above the
  // neck, would be cut off.
  cairo_save(cr);
  flask();
  cairo_clip(cr);
  // The liquid's surface is the top of this rectangle, at y 0.05. The bubbles drawn afterwards all
  // lie below it; the highest reaches 0.15.
  cairo_rectangle(cr, -1, 0.05, 2, 1);
  SetColor(cr, liquid);
  cairo_fill(cr);
  cairo_restore(cr);
  for (auto [x, y, r] : {std::tuple{-0.2, 0.35, 0.08}, {0.15, 0.55, 0.06}, {0.05, 0.2, 0.05}}) {
    cairo_arc(cr, x, y, r, 0, 2 * kPi);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_fill(cr);
  }
  RoundedRect(cr, -0.26, -1.0, 0.52, 0.16, 0.05);
  cairo_set_source_rgba(cr, 0.55, 0.35, 0.2, 1);
  cairo_fill(cr);
}

std::shared_ptr<engine::Texture> DrawPotion(int variant) {
  const int n = GameArt::kIconSize;
  static const Color liquids[] = {Color::FromRGBA8(240, 90, 140), Color::FromRGBA8(90, 200, 120), Color::FromRGBA8(110, 150, 255),
                                  Color::FromRGBA8(255, 190, 60), Color::FromRGBA8(190, 110, 255)};
  // Variants repeat after five colours: variant 7 takes entry 2 and looks like variant 2.
  Color liquid = liquids[std::abs(variant) % 5];
  return Paint(n, n, "Potion/" + std::to_string(variant), [&](cairo_t* cr) {
    cairo_translate(cr, n / 2.0, n / 2.0);
    cairo_scale(cr, n * 0.42, n * 0.42);
    PaintPotion(cr, liquid);
  });
}

// The glossy disc of diameter n at the origin's corner, its body multiplied by `tint` (white
// for the body the renderer tints, a family colour where it is drawn finished).
void PaintBubble(cairo_t* cr, double n, Color tint) {
  // Each grey level is multiplied by the tint, so white leaves pure grey shading for the renderer
  // to colour. The white rim is drawn without it.
  auto stop = [&](cairo_pattern_t* p, double at, double grey, double alpha) {
    cairo_pattern_add_color_stop_rgba(p, at, grey * tint.r, grey * tint.g, grey * tint.b, alpha);
  };
  // One pixel short of the half width, so the smoothed edge of the disc is not cut by the
  // picture's border.
  double c = n / 2.0, r = n / 2.0 - 1;
  // A body lit from the upper left, darker at the rim.
  cairo_pattern_t* g = cairo_pattern_create_radial(c - r * 0.3, c - r * 0.35, r * 0.1, c, c, r);
  stop(g, 0, 1, 1);
  stop(g, 0.7, 0.86, 1);
  stop(g, 1, 0.58, 1);
  cairo_set_source(cr, g);
  cairo_arc(cr, c, c, r, 0, 2 * kPi);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
  // A crisp rim and a glossy highlight.
  cairo_arc(cr, c, c, r - n * 0.02, 0, 2 * kPi);
  cairo_set_line_width(cr, n * 0.025);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.35);
  cairo_stroke(cr);
  Gloss(cr, c - r * 0.38, c - r * 0.48, -0.6, r * 0.34, r * 0.17, 0.95, true);
}

}  // namespace

// The key has the same form as the names IconByName reads, so both ways of asking share one
// sprite. The picture is kIconSize pixels wide at as many pixels a unit, which makes it one unit
// wide.
std::shared_ptr<engine::Sprite> GameArt::StageIcon(Branch branch, int stage) {
  std::string key = std::string(BranchName(branch)) + "/" + std::to_string(stage);
  auto& c = cache();
  if (auto it = c.find(key); it != c.end()) return it->second;
  auto s = engine::Sprite::Whole(DrawIcon(branch, stage), kIconSize, key);
  c[key] = s;
  return s;
}

// Reads names of the form "family/number", such as "Bat/2" or "Potion/3". A name without a slash,
// without a readable number, with a negative one or with an unknown family gives null, and the
// caller chooses the fallback.
std::shared_ptr<engine::Sprite> GameArt::IconByName(const std::string& name) {
  auto slash = name.find('/');
  if (slash == std::string::npos) return nullptr;
  std::string family = name.substr(0, slash);
  int index = 0;
  try {
    // stoi throws both when there is no number and when it does not fit an int, and either one
    // ends in null. Text after the digits is ignored, so "Bat/2x" reads as stage 2.
    index = std::stoi(name.substr(slash + 1));
  } catch (...) {
    return nullptr;
  }
  // The number becomes a table index further on, where a negative one would read before the start.
  if (index < 0) return nullptr;
  if (family == "Potion") {
    auto& c = cache();
    if (auto it = c.find(name); it != c.end()) return it->second;
    auto s = engine::Sprite::Whole(DrawPotion(index), kIconSize, name);
    c[name] = s;
    return s;
  }
  for (int b = 0; b < kBranchCount; ++b)
    if (family == BranchName(static_cast<Branch>(b))) return StageIcon(static_cast<Branch>(b), index);
  return nullptr;
}

// Kept outside the shared map, as a texture rather than a sprite, so it registers its own reset.
// After a reset the next call paints it again.
std::shared_ptr<engine::Texture> GameArt::BubbleBody() {
  static std::shared_ptr<engine::Texture> body;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { body.reset(); });
  if (body) return body;
  const int n = 256;
  body = Paint(n, n, "bubble body", [&](cairo_t* cr) { PaintBubble(cr, n, Color::White()); });
  return body;
}

// Nothing is cached here: each call paints a new texture at the size asked for, and all measures
// scale with it.
std::shared_ptr<engine::Texture> GameArt::AppIcon(int size) {
  const double n = size;
  return Paint(size, size, "app icon", [&](cairo_t* cr) {
    // A small margin, as desktop icons keep, and the potion a recipe brews inside the bubble.
    cairo_translate(cr, n * 0.03, n * 0.03);
    PaintBubble(cr, n * 0.94, Color::FromRGBA8(120, 205, 240));
    // Adds to the shift above, so the flask's origin is at 0.5 n across and 0.53 n down. At this
    // scale it reaches from 0.23 n to 0.8 n, well inside the disc.
    cairo_translate(cr, n * 0.47, n * 0.5);
    cairo_scale(cr, n * 0.3, n * 0.3);
    PaintPotion(cr, Color::FromRGBA8(240, 90, 140));
  });
}

std::shared_ptr<engine::Sprite> GameArt::Arrow() {
  auto& c = cache();
  // The key has no slash, so no name passed to IconByName can reach this entry.
  if (auto it = c.find("#arrow"); it != c.end()) return it->second;
  const int w = 96, h = 64;
  auto tex = Paint(w, h, "arrow", [&](cairo_t* cr) {
    // A chevron pointing down the texture (the display's local downward axis).
    cairo_move_to(cr, 8, 8);
    cairo_line_to(cr, w / 2.0, h - 14);
    cairo_line_to(cr, w - 8, 8);
    cairo_set_line_width(cr, 14);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    cairo_stroke(cr);
  });
  // 96 by 64 pixels at 160 a unit makes the arrow 0.6 by 0.4 units.
  auto s = engine::Sprite::Whole(tex, 160, "arrow");
  c["#arrow"] = s;
  return s;
}

std::shared_ptr<engine::Sprite> GameArt::TrajectoryBase() {
  auto& c = cache();
  if (auto it = c.find("#trajectory"); it != c.end()) return it->second;
  const int n = 192;
  auto tex = Paint(n, n, "trajectory", [&](cairo_t* cr) {
    // A radius of 90 pixels shown at 100 a unit, so the dashed ring has a radius of 0.9 units
    // before any scaling.
    cairo_arc(cr, n / 2.0, n / 2.0, n / 2.0 - 6, 0, 2 * kPi);
    cairo_set_line_width(cr, 5);
    double dash[] = {14, 10};
    cairo_set_dash(cr, dash, 2, 0);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
    cairo_stroke(cr);
  });
  auto s = engine::Sprite::Whole(tex, 100, "trajectory");
  c["#trajectory"] = s;
  return s;
}

// Replaces the icon of every stage, so running it again after UnloadStatic gives the database
// newly painted sprites.
void GameArt::BindDatabase(LevelDatabase& db) {
  for (auto& fam : db.branches)
    for (size_t i = 0; i < fam.stages.size(); ++i) {
      auto& st = fam.stages[i];
      st.icon = IconByName(st.iconName);
      // A missing or unreadable name falls back to the family's own icon, with the position in the
      // list as the stage.
      if (!st.icon) st.icon = StageIcon(fam.branch, static_cast<int>(i));
    }
  for (auto& l : db.levels) {
    auto& r = l->requirements.recipe;
    // An empty name leaves the preview as it was, while a name that IconByName cannot resolve sets
    // it to null.
    if (!r.resultPreviewName.empty()) r.ResultPreview = IconByName(r.resultPreviewName);
  }
}

core::Particle GameArt::Fizzloom() {
  core::Particle fizz;
  fizz.particleName = "Fizzloom";
  // Nothing is created until the template runs. Each run builds an object with its own particle
  // system, so changing the settings of one effect does not touch another.
  fizz.effect = {"Fizzloom", [](engine::GameObject* parent) {
                   auto* o = engine::GameObject::Create("Fizzloom", parent);
                   auto* ps = o->Add<engine::ParticleSystem>();
                   ps->settings.duration = 0.5f;
                   ps->settings.bursts = {{0, 26}};
                   ps->settings.startLifetime = {0.35f, 0.7f};
                   ps->settings.startSpeed = {1.2f, 3.2f};
                   ps->settings.startSize = {0.08f, 0.2f};
                   ps->settings.startColorA = Color::FromRGBA8(255, 244, 170);
                   ps->settings.startColorB = Color::FromRGBA8(190, 255, 240);
                   ps->settings.drag = 2.5f;
                   ps->settings.sizeOverLifetime = {1, 0.2f};
                   ps->sortingOrder = 30;
                   return o;
                 }};
  return fizz;
}

// Drops only the map's references: a sprite still held elsewhere stays alive, and the next request
// paints a new one. The combo and tutorial pictures are kept apart from this map, so their own
// unloading is called as well.
void GameArt::UnloadStatic() {
  cache().clear();
  ComboArt::UnloadStatic();
  TutorialArt::UnloadStatic();
}

}  // namespace game
