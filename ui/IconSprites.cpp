/*
 * Draws the coin pixel by pixel and the heart with cairo, both at 64 by 64. Each sprite is made on
 * first request and then shared; its reset hook, registered once, drops it, and the next request
 * draws it again.
 */
#include "ui/IconSprites.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/ui/Text.h"
#include "engine/scene/StaticState.h"

namespace ui {

using engine::Color;

std::shared_ptr<engine::Sprite> CoinSprite() {
  static std::shared_ptr<engine::Sprite> coin;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { coin.reset(); });
  if (coin) return coin;
  const int n = 64;
  std::vector<uint32_t> px(static_cast<size_t>(n) * n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Pixel centres map to -1..1: x = 0 gives 0.5 / 64 * 2 - 1 = -0.984.
      float dx = (x + 0.5f) / n * 2 - 1, dy = (y + 0.5f) / n * 2 - 1, d = std::hypot(dx, dy);
      // Alpha falls from 1 to 0 across the last pixel inside the circle: d = 0.98 gives 0.02 * 32
      // = 0.64.
      float edge = std::clamp((1 - d) * n * 0.5f, 0.f, 1.f);
      // The mark covers 8 by 28 pixels and stays well inside the rim.
      bool rim = d > 0.78f, mark = std::fabs(dx) < 0.14f && std::fabs(dy) < 0.45f;
      Color c = rim ? Color::FromRGBA8(214, 140, 30) : mark ? Color::FromRGBA8(255, 236, 150) : Color::FromRGBA8(250, 196, 50);
      float shine = std::max(0.f, 1 - std::hypot(dx + 0.35f, dy + 0.35f) / 0.5f) * 0.35f;
      px[static_cast<size_t>(y) * n + x] = engine::Texture::Pack({c.r + shine, c.g + shine, c.b + shine, edge});
    }
  coin = engine::Sprite::Whole(engine::Texture::FromPixels(n, n, std::move(px), "coin"));
  return coin;
}

void RegisterTextSprites() { engine::TextSprites::Register("Coins", CoinSprite()); }

std::shared_ptr<engine::Sprite> HeartSprite() {
  static std::shared_ptr<engine::Sprite> heart;
  static const bool reset [[maybe_unused]] = engine::StaticState::Register([] { heart.reset(); });
  if (heart) return heart;
  auto tex = engine::Paint(64, 64, "heart", [](cairo_t* cr) {
    // Starts at the bottom tip; the last two curves mirror the first two about x = 32, so change
    // them in pairs (x = 6 against 58).
    cairo_move_to(cr, 32, 56);
    cairo_curve_to(cr, 6, 38, 2, 22, 10, 13);
    cairo_curve_to(cr, 18, 4, 30, 8, 32, 18);
    cairo_curve_to(cr, 34, 8, 46, 4, 54, 13);
    cairo_curve_to(cr, 62, 22, 58, 38, 32, 56);
    cairo_close_path(cr);
    cairo_set_source_rgba(cr, 0.93, 0.27, 0.36, 1);
    // Keeps the path, which the outline below strokes.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgba(cr, 0.55, 0.08, 0.16, 1);
    cairo_stroke(cr);
    cairo_arc(cr, 20, 20, 5, 0, 6.2832);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.6);
    cairo_fill(cr);
  });
  heart = engine::Sprite::Whole(tex);
  return heart;
}

}  // namespace ui
