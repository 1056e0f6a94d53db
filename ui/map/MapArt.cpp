#include "ui/map/MapArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "engine/platform/Language.h"
#include "engine/render/Painter.h"
#include "engine/scene/StaticState.h"

namespace ui {

namespace {
using engine::Color;
using engine::Vec2;
constexpr double kPi = 3.14159265358979;

constexpr int kPpu = 60;                 // pixels per local unit of the backgrounds
constexpr float kW = 9, kH = 20;          // a chunk's size in local units
// Chunk 0's local heights of the top bar's lower edge and the screen's top on a new player's map.
constexpr float kFirstScreenBarBottom = 1.4f, kFirstScreenTop = 2.9f;
const bool kReset [[maybe_unused]] = engine::StaticState::Register(&MapArt::UnloadStatic);

struct Look {
  Color bottom, top, speck;
};
// The ground colour at a chunk's top is the next look's at its bottom, so the stack is seamless.
const std::array<Color, 3> kGround = {Color::FromRGBA8(40, 84, 58), Color::FromRGBA8(70, 48, 104), Color::FromRGBA8(30, 62, 104)};
Look LookOf(int style) {
  Look l;
  l.bottom = kGround[static_cast<size_t>(style) % 3];
  l.top = kGround[static_cast<size_t>(style + 1) % 3];
  l.speck = style == 0 ? Color::FromRGBA8(120, 190, 110, 90) : style == 1 ? Color::FromRGBA8(200, 140, 230, 80)
                                                                         : Color::FromRGBA8(140, 210, 255, 80);
  return l;
}

// The path winds on one sine wave along the whole map: a level every 2 units, the wave's period
// a whole number of levels in three chunks, so each chunk's path runs on into the next one's.
constexpr float kWave = static_cast<float>(kPi / 3), kSway = 2.4f, kStep = 2;
Vec2 PathPoint(int style, int k) {  // level k of the chunk, counted past its ends too
  float x = kSway * std::sin(kWave * static_cast<float>(MapArt::kLevelsPerChunk * style + k) + kWave);
  return {x, -kH / 2 + kStep / 2 + kStep * static_cast<float>(k)};
}

std::vector<Vec2> LevelPoints(int style) {
  std::vector<Vec2> pts;
  for (int i = 0; i < MapArt::kLevelsPerChunk; ++i) pts.push_back(PathPoint(style, i));
  return pts;
}

// A smooth curve through the points (Catmull-Rom as cubic Béziers), in the picture's units.
template <class ToPicture>
void PathThrough(cairo_t* cr, const std::vector<Vec2>& p, ToPicture to) {
  Vec2 start = to(p[0]);
  cairo_move_to(cr, start.x, start.y);
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    Vec2 p0 = p[i == 0 ? 0 : i - 1], p1 = p[i], p2 = p[i + 1], p3 = p[i + 2 < p.size() ? i + 2 : i + 1];
    Vec2 c1 = to(p1 + (p2 - p0) * (1.f / 6)), c2 = to(p2 - (p3 - p1) * (1.f / 6)), e = to(p2);
    cairo_curve_to(cr, c1.x, c1.y, c2.x, c2.y, e.x, e.y);
  }
}

// The track: a dark edge, the sandy way, stepping stones down its middle; `unit` picture units a local unit.
template <class ToPicture>
void StrokePath(cairo_t* cr, const std::vector<Vec2>& pts, double unit, ToPicture to) {
  cairo_save(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  PathThrough(cr, pts, to);
  cairo_set_source_rgb(cr, 120 / 255.0, 86 / 255.0, 52 / 255.0);
  cairo_set_line_width(cr, 1.25 * unit);
  cairo_stroke_preserve(cr);
  cairo_set_source_rgb(cr, 226 / 255.0, 196 / 255.0, 140 / 255.0);
  cairo_set_line_width(cr, 0.95 * unit);
  cairo_stroke_preserve(cr);
  const double dash[] = {0.22 * unit, 0.5 * unit};
  cairo_set_dash(cr, dash, 2, 0);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.45);
  cairo_set_line_width(cr, 0.16 * unit);
  cairo_stroke(cr);
  cairo_restore(cr);
}

std::shared_ptr<engine::Sprite> Background(int style) {
  const Look l = LookOf(style);
  std::vector<Vec2> pts;  // past both edges, so the curve at each edge is the neighbour's
  for (int k = -2; k < MapArt::kLevelsPerChunk + 2; ++k) pts.push_back(PathPoint(style, k));
  auto tex = engine::Paint(static_cast<int>(kW * kPpu), static_cast<int>(kH * kPpu), "map ground " + std::to_string(style),
                           [&](cairo_t* cr) {
    cairo_pattern_t* g = cairo_pattern_create_linear(0, kH * kPpu, 0, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, l.bottom.r, l.bottom.g, l.bottom.b);
    cairo_pattern_add_color_stop_rgb(g, 1, l.top.r, l.top.g, l.top.b);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
    // Specks of moss, spores or glitter, scattered the same way every time.
    uint32_t seed = 1234u + static_cast<uint32_t>(style) * 977u;
    auto rnd = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return (seed >> 8) / 16777216.0;
    };
    engine::SetColor(cr, l.speck);
    for (int i = 0; i < 260; ++i) {
      double x = rnd() * kW * kPpu, y = rnd() * kH * kPpu, r = 2 + rnd() * 6;
      cairo_arc(cr, x, y, r, 0, 2 * kPi);
      cairo_fill(cr);
    }
    StrokePath(cr, pts, kPpu, [](Vec2 v) { return Vec2{(v.x + kW / 2) * kPpu, (kH / 2 - v.y) * kPpu}; });
  });
  return engine::Sprite::Whole(tex, kPpu, "map ground");
}

using Draw = void (*)(cairo_t*, double s);
std::shared_ptr<engine::Sprite> Picture(const std::string& name, int w, int h, Draw draw) {
  static std::map<std::string, std::shared_ptr<engine::Sprite>>* cache = nullptr;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] {
    delete cache;
    cache = nullptr;
  });
  if (!cache) cache = new std::map<std::string, std::shared_ptr<engine::Sprite>>();
  auto& slot = (*cache)[name];
  if (!slot) slot = engine::Sprite::Whole(engine::Paint(w, h, name, [&](cairo_t* cr) { draw(cr, w / 100.0); }), 100, name);
  return slot;
}

void Disc(cairo_t* cr, double x, double y, double r) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, x, y, r, 0, 2 * kPi);
}

// The pictures are drawn in a 100-unit box scaled by s.
void DrawCauldron(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgba(cr, 0.55, 1, 0.6, 0.35);  // steam
  Disc(cr, 42, 22, 10), Disc(cr, 56, 14, 8), Disc(cr, 50, 6, 5);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.12, 0.1, 0.14);  // legs and pot
  cairo_rectangle(cr, 26, 82, 8, 14), cairo_rectangle(cr, 66, 82, 8, 14);
  cairo_fill(cr);
  cairo_save(cr);
  cairo_translate(cr, 50, 64);
  cairo_scale(cr, 1, 0.82);
  Disc(cr, 0, 0, 34);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.85, 0.35);  // brew
  cairo_save(cr);
  cairo_translate(cr, 50, 42);
  cairo_scale(cr, 1, 0.3);
  Disc(cr, 0, 0, 30);
  cairo_restore(cr);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.7, 1, 0.7);
  Disc(cr, 40, 40, 4), Disc(cr, 58, 38, 3);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.18);  // shine
  Disc(cr, 34, 64, 8);
  cairo_fill(cr);
}

void DrawMushroom(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgb(cr, 0.95, 0.9, 0.8);  // stem
  engine::RoundedRect(cr, 40, 48, 20, 48, 8);
  cairo_fill(cr);
  cairo_move_to(cr, 8, 56);  // cap
  cairo_curve_to(cr, 8, 10, 92, 10, 92, 56);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.86, 0.2, 0.22);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 0.96, 0.9);
  Disc(cr, 30, 38, 6), Disc(cr, 55, 28, 7), Disc(cr, 72, 44, 5), Disc(cr, 46, 48, 4);
  cairo_fill(cr);
}

void DrawBottle(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgb(cr, 0.55, 0.35, 0.2);  // cork
  cairo_rectangle(cr, 42, 4, 16, 12);
  cairo_fill(cr);
  cairo_set_source_rgba(cr, 0.85, 0.92, 1, 0.55);  // glass
  cairo_rectangle(cr, 40, 14, 20, 26);
  Disc(cr, 50, 66, 32);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.85, 0.35, 0.9);  // potion
  cairo_save(cr);
  Disc(cr, 50, 66, 28);
  cairo_clip(cr);
  cairo_rectangle(cr, 0, 58, 100, 50);
  cairo_fill(cr);
  cairo_restore(cr);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.5);
  Disc(cr, 38, 56, 6);
  cairo_fill(cr);
}

void DrawCrystal(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  struct Shard {
    double x, w, h, tilt;
  };
  for (Shard sh : {Shard{30, 18, 60, -0.25}, Shard{70, 16, 50, 0.3}, Shard{50, 22, 88, 0}}) {
    cairo_save(cr);
    cairo_translate(cr, sh.x, 98);
    cairo_rotate(cr, sh.tilt);
    cairo_move_to(cr, -sh.w / 2, 0);
    cairo_line_to(cr, -sh.w / 2, -sh.h * 0.75);
    cairo_line_to(cr, 0, -sh.h);
    cairo_line_to(cr, sh.w / 2, -sh.h * 0.75);
    cairo_line_to(cr, sh.w / 2, 0);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.45, 0.8, 1);
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    cairo_move_to(cr, 0, -sh.h);
    cairo_line_to(cr, 0, 0);
    cairo_stroke(cr);
    cairo_restore(cr);
  }
}

void DrawHerb(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (int i = 0; i < 7; ++i) {
    double a = -kPi / 2 + (i - 3) * 0.32;
    double x = 50 + std::cos(a) * 46, y = 96 + std::sin(a) * 86;
    cairo_move_to(cr, 50, 96);
    cairo_curve_to(cr, 50, 70, x, y + 30, x, y);
    cairo_set_source_rgb(cr, 0.3 + 0.05 * (i % 2), 0.7, 0.35);
    cairo_set_line_width(cr, 9);
    cairo_stroke(cr);
  }
  cairo_set_source_rgb(cr, 0.95, 0.85, 0.3);
  Disc(cr, 30, 30, 6), Disc(cr, 72, 24, 6);
  cairo_fill(cr);
}

void DrawCandle(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgba(cr, 1, 0.8, 0.3, 0.25);  // glow
  Disc(cr, 50, 24, 22);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 0.75, 0.2);  // flame
  cairo_move_to(cr, 50, 6);
  cairo_curve_to(cr, 62, 24, 58, 34, 50, 34);
  cairo_curve_to(cr, 42, 34, 38, 24, 50, 6);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.93, 0.9, 0.82);  // wax
  engine::RoundedRect(cr, 38, 36, 24, 60, 4);
  cairo_fill(cr);
}

// The start of the path: ground that reaches below the first chunk, with the brewer's hut.
void DrawStart(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  const Color g = kGround[0];
  const double top = 44.4;  // the chunk's bottom edge
  // Ground and path are drawn apart, then laid on with their top feathered over the chunk's
  // lowest strip: a hard edge there would filter into a dark line.
  const double edge = top - 2.5;
  cairo_push_group(cr);
  cairo_set_source_rgb(cr, g.r, g.g, g.b);
  cairo_rectangle(cr, 0, edge, 100, 100 - edge);
  cairo_fill(cr);
  // The path comes up from beyond, on the same curve as chunk 0's.
  std::vector<Vec2> pts;
  for (int k = -4; k <= 1; ++k) pts.push_back(PathPoint(0, k));
  StrokePath(cr, pts, 100 / kW, [](Vec2 v) { return Vec2{(v.x + kW / 2) * 100 / kW, (-kH / 2 + 4 - v.y) * 100 / kW}; });
  cairo_pop_group_to_source(cr);
  cairo_pattern_t* feather = cairo_pattern_create_linear(0, edge, 0, top);
  cairo_pattern_add_color_stop_rgba(feather, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(feather, 1, 0, 0, 0, 1);
  cairo_mask(cr, feather);
  cairo_pattern_destroy(feather);
  cairo_pattern_t* fade = cairo_pattern_create_linear(0, top, 0, 100);
  cairo_pattern_add_color_stop_rgba(fade, 0, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgba(fade, 1, 0, 0, 0, 0.5);
  cairo_set_source(cr, fade);
  cairo_rectangle(cr, 0, top, 100, 100 - top);
  cairo_fill(cr);
  cairo_pattern_destroy(fade);
  cairo_translate(cr, 3, 9);
  cairo_scale(cr, 0.34, 0.34);
  cairo_set_source_rgba(cr, 0.8, 0.8, 0.9, 0.4);  // chimney smoke
  Disc(cr, 74, 12, 7), Disc(cr, 80, 5, 5);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.35, 0.25, 0.2);
  cairo_rectangle(cr, 68, 18, 10, 22);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.62, 0.45, 0.28);  // walls
  cairo_rectangle(cr, 18, 50, 64, 46);
  cairo_fill(cr);
  cairo_move_to(cr, 8, 54);  // roof
  cairo_line_to(cr, 50, 16);
  cairo_line_to(cr, 92, 54);
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 0.45, 0.22, 0.45);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.3, 0.18, 0.12);  // door
  engine::RoundedRect(cr, 42, 66, 16, 30, 6);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 1, 0.85, 0.4);  // lit window
  cairo_rectangle(cr, 24, 60, 12, 12), cairo_rectangle(cr, 64, 60, 12, 12);
  cairo_fill(cr);
}

// Where the path runs on past the last level: a signpost that more is brewing.
void DrawEndSign(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgb(cr, 0.42, 0.28, 0.16);  // post
  cairo_rectangle(cr, 46, 40, 8, 58);
  cairo_fill(cr);
  engine::RoundedRect(cr, 4, 14, 92, 40, 6);  // board
  cairo_set_source_rgb(cr, 0.62, 0.43, 0.24);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.36, 0.22, 0.12);
  cairo_set_line_width(cr, 2.5);
  cairo_stroke(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_source_rgb(cr, 1, 0.93, 0.75);
  for (auto [line, y] : {std::pair{engine::Tr("More brews"), 31.0}, std::pair{engine::Tr("coming soon"), 47.0}}) {
    cairo_set_font_size(cr, 13);
    cairo_text_extents_t e;
    cairo_text_extents(cr, line.c_str(), &e);
    if (e.width > 86) {  // a longer line in another language is set smaller, on the board
      cairo_set_font_size(cr, 13 * 86 / e.width);
      cairo_text_extents(cr, line.c_str(), &e);
    }
    cairo_move_to(cr, 50 - e.width / 2 - e.x_bearing, y);
    cairo_show_text(cr, line.c_str());
  }
}

void DrawCircle(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.35);  // shadow
  Disc(cr, 50, 55, 45);
  cairo_fill(cr);
  cairo_set_source_rgb(cr, 0.72, 0.72, 0.72);  // rim
  Disc(cr, 50, 50, 45);
  cairo_fill(cr);
  cairo_pattern_t* g = cairo_pattern_create_radial(40, 36, 4, 50, 50, 40);
  cairo_pattern_add_color_stop_rgb(g, 0, 1, 1, 1);
  cairo_pattern_add_color_stop_rgb(g, 1, 0.86, 0.86, 0.86);
  cairo_set_source(cr, g);
  Disc(cr, 50, 50, 38);
  cairo_fill(cr);
  cairo_pattern_destroy(g);
}

void DrawHalo(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  cairo_pattern_t* g = cairo_pattern_create_radial(50, 50, 20, 50, 50, 50);
  cairo_pattern_add_color_stop_rgba(g, 0, 1, 1, 1, 1);
  cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0);
  cairo_set_source(cr, g);
  cairo_paint(cr);
  cairo_pattern_destroy(g);
}

void DrawStar(cairo_t* cr, double s) {
  cairo_scale(cr, s, s);
  for (int i = 0; i < 10; ++i) {
    double a = -kPi / 2 + i * kPi / 5, r = i % 2 ? 20 : 46;
    if (i == 0) cairo_move_to(cr, 50 + r * std::cos(a), 54 + r * std::sin(a));
    else cairo_line_to(cr, 50 + r * std::cos(a), 54 + r * std::sin(a));
  }
  cairo_close_path(cr);
  cairo_set_source_rgb(cr, 1, 0.85, 0.25);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, 0.6, 0.4, 0.1);
  cairo_set_line_width(cr, 4);
  cairo_stroke(cr);
}

std::map<int, std::shared_ptr<engine::Sprite>>& Backgrounds() {
  static std::map<int, std::shared_ptr<engine::Sprite>> m;
  return m;
}
}  // namespace

void MapArt::UnloadStatic() { Backgrounds().clear(); }

MapChunkLayout MapArt::Layout(int style) {
  MapChunkLayout l;
  l.size = {kW, kH};
  auto& bg = Backgrounds()[style];
  if (!bg) bg = Background(style);
  l.background = bg;
  l.levels = LevelPoints(style);
  l.buttons.circle = Picture("map circle", 128, 128, DrawCircle);
  l.buttons.halo = Picture("map halo", 128, 128, DrawHalo);
  l.buttons.star = Picture("map star", 64, 64, DrawStar);
  // Each look has its own plants and props, set beside the path where it swings away.
  std::vector<std::shared_ptr<engine::Sprite>> props;
  auto cauldron = Picture("map cauldron", 128, 128, DrawCauldron), mushroom = Picture("map mushroom", 128, 128, DrawMushroom),
       bottle = Picture("map bottle", 128, 128, DrawBottle), crystal = Picture("map crystal", 128, 128, DrawCrystal),
       herb = Picture("map herb", 128, 128, DrawHerb), candle = Picture("map candle", 96, 96, DrawCandle);
  if (style == 0) props = {herb, mushroom, herb, cauldron, herb, bottle};
  else if (style == 1) props = {mushroom, candle, mushroom, bottle, mushroom, cauldron};
  else props = {crystal, cauldron, crystal, candle, crystal, bottle};
  for (size_t i = 0; i + 1 < l.levels.size(); ++i) {
    Vec2 a = l.levels[i], b = l.levels[i + 1];
    Vec2 mid = (a + b) * 0.5f;
    float side = mid.x > 0 ? -1.f : 1.f;  // across from where the path leans
    float x = side * (2.6f + 0.5f * static_cast<float>(i % 3)) + mid.x * 0.2f;
    float size = 1.1f + 0.35f * static_cast<float>((i * 7 + static_cast<size_t>(style)) % 3);
    float y = mid.y;
    // A new player's first screen ends in chunk 0 near its sixth level with the top bar over the
    // band above; a prop there sat half under the bar, so it stands lower and smaller.
    if (style == 0 && y + size / 2 > kFirstScreenBarBottom && y - size / 2 < kFirstScreenTop) {
      size = std::min(size, 1.3f);
      y = kFirstScreenBarBottom - size / 2;
    }
    l.decorations.push_back({props[i % props.size()], {std::clamp(x, -3.7f, 3.7f), y}, size, i % 2 == 1});
  }
  l.bottom = {Picture("map start", 360, 360, DrawStart), {0, -kH / 2 - 0.5f}, kW, false};
  l.endSign = {Picture("map end sign", 200, 200, DrawEndSign), {}, 2.6f, false};
  return l;
}

MapData MapArt::GameMapData() {
  MapData d;
  for (int s = 0; s < kStyles; ++s)
    d.chunks.emplace_back(MapChunkStyle{s}, [](const MapChunkStyle& style, engine::GameObject* parent) {
      return BuildMapChunk(Layout(style.index), parent);
    });
  return d;
}

}  // namespace ui
