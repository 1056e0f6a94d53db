// Writes a sheet of every family at every stage on its bubble, to look at the art in one picture.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "game/art/GameArt.h"
#include "game/levels/LevelContent.h"

namespace {
struct Rgba {
  float r, g, b, a;
};
// Nearest-texel lookup: u and v are fractions of the width and height, and the clamp puts u = 1,
// which would give x = width, back on the last column. The packed pixel holds red in its top byte
// and alpha in its lowest.
Rgba At(const engine::Texture& t, float u, float v) {
  int x = std::min(t.width() - 1, std::max(0, static_cast<int>(u * t.width())));
  int y = std::min(t.height() - 1, std::max(0, static_cast<int>(v * t.height())));
  uint32_t p = t.pixels()[static_cast<size_t>(y) * t.width() + x];
  return {(p >> 24) / 255.f, ((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f};
}
}  // namespace

int main(int argc, char** argv) {
  const char* usage = "usage: brewpop-art-sheet OUT.png\nDraws every family's stages on one sheet.\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s", usage);
    return 0;
  }
  // A lone argument that begins with '-' is taken for an option, so the output name cannot start
  // with a dash.
  if (argc != 2 || argv[1][0] == '-') {
    if (argc == 2) std::fprintf(stderr, "brewpop-art-sheet: unknown option '%s'\n", argv[1]);
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  std::vector<std::string> faults;
  auto db = game::LevelContent::LoadGame(faults);
  if (!db) {
    for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return 1;
  }
  game::GameArt::BindDatabase(*db);
  const int cell = 112, stages = 5;
  // Five columns of 112 make the sheet 560 pixels wide, with one row of 112 for each family.
  int w = cell * stages, h = cell * static_cast<int>(db->branches.size());
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888);
  auto body = game::GameArt::BubbleBody();
  // A family with fewer than five stages leaves the rest of its row as the surface was created.
  for (size_t f = 0; f < db->branches.size(); ++f)
    for (int st = 0; st < stages && st < static_cast<int>(db->branches[f].stages.size()); ++st) {
      auto icon = db->branches[f].stages[static_cast<size_t>(st)].icon;
      engine::Color tint = db->branches[f].backgroundColor;
      for (int y = 0; y < cell; ++y)
        for (int x = 0; x < cell; ++x) {
          // The half pixel samples at pixel centres: x = 0 gives about 0.004 and x = 111 about
          // 0.996, so u stays inside 0..1.
          float u = (x + 0.5f) / cell, v = (y + 0.5f) / cell;
          Rgba bg{0.15f, 0.12f, 0.22f, 1};
          Rgba b = At(*body, u, v);
          // The body is multiplied by the family's tint and mixed over the backdrop by its alpha:
          // 0 keeps the backdrop, 1 replaces it. The icon is then mixed over that result in the
          // same way.
          Rgba c{bg.r + (b.r * tint.r - bg.r) * b.a, bg.g + (b.g * tint.g - bg.g) * b.a, bg.b + (b.b * tint.b - bg.b) * b.a, 1};
          Rgba i = At(*icon->texture, u, v);
          c = {c.r + (i.r - c.r) * i.a, c.g + (i.g - c.g) * i.a, c.b + (i.b - c.b) * i.a, 1};
          uint32_t px = (uint32_t(c.r * 255) << 24) | (uint32_t(c.g * 255) << 16) | (uint32_t(c.b * 255) << 8) | 255u;
          // The pitch is in bytes and a pixel takes four, so pitch / 4 is the row step in pixels;
          // it may be larger than w.
          static_cast<uint32_t*>(s->pixels)[(static_cast<int>(f) * cell + y) * (s->pitch / 4) + st * cell + x] = px;
        }
    }
  std::string error;
  bool ok = engine::SavePngFile(s, argv[1], &error);
  // Freed before the result is looked at, so a failed save releases it too.
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "brewpop-art-sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
