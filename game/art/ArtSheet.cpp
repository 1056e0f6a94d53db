/*
 * Paints the bubbles of all families into one pixel buffer and measures mean colours back from it.
 * DrawArtSheet composes each cell in layers, dusk, tinted body, then icon, and packs the result.
 * DiskColour and RimColour read the finished sheet through RingColour, which averages a ring of a
 * row's first cell, so what they report includes the tint and the blending.
 */
#include "game/art/ArtSheet.h"

#include <cmath>

#include "game/art/GameArt.h"

namespace game {

namespace {

// Red sits in the top byte and alpha in the lowest: 0xFF000080 gives red 1 and alpha about 0.5.
engine::Color Unpack(uint32_t p) {
  return {(p >> 24) / 255.f, ((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f};
}

// Takes the nearest texel without filtering; the clamp keeps u or v of 1 on the last column or
// row.
engine::Color At(const engine::Texture& t, float u, float v) {
  int x = std::min(t.width() - 1, std::max(0, static_cast<int>(u * t.width())));
  int y = std::min(t.height() - 1, std::max(0, static_cast<int>(v * t.height())));
  return Unpack(t.pixels()[static_cast<size_t>(y) * t.width() + x]);
}

// The result is opaque whatever the inputs' alpha, so layers can be stacked one after another.
engine::Color Over(engine::Color under, engine::Color top, float alpha) {
  return {under.r + (top.r - under.r) * alpha, under.g + (top.g - under.g) * alpha, under.b + (top.b - under.b) * alpha, 1};
}

}  // namespace

engine::Color ArtSheet::At(int x, int y) const { return Unpack(pixels[static_cast<size_t>(y) * width + x]); }

ArtSheet DrawArtSheet(const LevelDatabase& db) {
  const int cell = ArtSheet::kCell;
  ArtSheet sheet;
  sheet.width = cell * ArtSheet::kStages;
  sheet.height = cell * static_cast<int>(db.branches.size());
  const engine::Color dusk = kSheetDusk;
  // Cells of a family with fewer than kStages stages stay plain dusk.
  sheet.pixels.assign(static_cast<size_t>(sheet.width) * sheet.height, engine::Texture::Pack(dusk));
  auto body = GameArt::BubbleBody();
  for (size_t f = 0; f < db.branches.size(); ++f) {
    const auto& family = db.branches[f];
    for (int st = 0; st < ArtSheet::kStages && st < static_cast<int>(family.stages.size()); ++st) {
      const auto& icon = family.stages[static_cast<size_t>(st)].icon;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          float u = (x + 0.5f) / cell, v = (y + 0.5f) / cell;
          engine::Color b = At(*body, u, v);
          // The tint multiplies the body's colour, but the untinted body's alpha decides how much
          // dusk shows through.
          engine::Color c = Over(dusk, b * family.backgroundColor, b.a);
          if (icon && icon->texture) {
            engine::Color i = At(*icon->texture, u, v);
            c = Over(c, i, i.a);
          }
          // Rows of cells are interleaved in memory: for f = 1, st = 2, x = y = 0 the index is 112
          // * 560 + 224 = 62944.
          sheet.pixels[static_cast<size_t>(static_cast<int>(f) * cell + y) * sheet.width + st * cell + x] = engine::Texture::Pack(c);
        }
    }
  }
  return sheet;
}

namespace {

// The mean colour of the first-stage cell of `row` over the ring from `inner` to `outer` (in cells),
// on the right half only, away from the highlight and the badge.
engine::Color RingColour(const ArtSheet& sheet, int row, double inner, double outer) {
  const int cell = ArtSheet::kCell;
  double sum[3] = {0, 0, 0};
  int count = 0;
  for (int y = 0; y < cell; ++y)
    for (int x = 0; x < cell; ++x) {
      double dx = (x + 0.5) / cell - 0.5, dy = (y + 0.5) / cell - 0.5, r = std::hypot(dx, dy);
      // Distances are fractions of a cell from its centre, so 0.5 is the cell's edge.
      if (r < inner || r > outer || dx < 0.05) continue;
      engine::Color c = sheet.At(x, row * cell + y);
      sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
      ++count;
    }
  // A ring too thin to hold a pixel centre gives black instead of a division by zero.
  if (count == 0) return engine::Color::Black();
  return {static_cast<float>(sum[0] / count), static_cast<float>(sum[1] / count), static_cast<float>(sum[2] / count), 1};
}

}  // namespace

// The first stage's icon stays inside the disc's ring.
engine::Color DiskColour(const ArtSheet& sheet, int row) { return RingColour(sheet, row, 0.3, 0.44); }

// In a 112-pixel cell this ring runs from about 51 to 55 pixels from the centre.
engine::Color RimColour(const ArtSheet& sheet, int row) { return RingColour(sheet, row, 0.455, 0.49); }

}  // namespace game
