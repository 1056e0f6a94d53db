// Measures how far apart the families' colours look on an art sheet, for full colour vision and the
// three dichromacies, and shows any picture as a dichromat sees it.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"
#include "game/art/ArtSheet.h"
#include "game/art/ColourVision.h"
#include "game/levels/LevelContent.h"

namespace {

const char* kUsage =
    "usage: brewpop-colour-vision distances SHEET.png\n"
    "       brewpop-colour-vision simulate protanopia|deuteranopia|tritanopia IN.png OUT.png\n"
    "distances: every two families' disc colours on a sheet from brewpop-art-sheet (CIEDE2000), in each view.\n"
    "simulate: IN.png as seen without one kind of cone.\n";

// Gives null for a file that yields no texture or one of zero width. The message is already
// printed by then, so callers just return 1.
std::shared_ptr<engine::Texture> Load(const char* path) {
  auto t = engine::Texture::FromFile(path);
  if (!t || t->width() == 0) std::fprintf(stderr, "brewpop-colour-vision: %s: cannot be read\n", path);
  return t && t->width() > 0 ? t : nullptr;
}

int Distances(const char* path) {
  auto texture = Load(path);
  if (!texture) return 1;
  std::vector<std::string> faults;
  auto db = game::LevelContent::LoadGame(faults);
  if (!db) {
    for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return 1;
  }
  int rows = static_cast<int>(db->branches.size());
  // The size is the one test that the picture is an art sheet: a cell per stage across and a cell
  // per family down. A sheet drawn for another number of families is refused here, before its rows
  // could be matched to the wrong names.
  if (texture->width() != game::ArtSheet::kCell * game::ArtSheet::kStages || texture->height() != game::ArtSheet::kCell * rows) {
    std::fprintf(stderr, "brewpop-colour-vision: %s: not an art sheet of %d families\n", path, rows);
    return 1;
  }
  game::ArtSheet sheet{texture->width(), texture->height(), texture->pixels()};
  std::vector<engine::Color> disks;
  std::vector<std::string> names;
  // Row f of the sheet belongs to branches[f], so disks and names share one index with the
  // database.
  for (int f = 0; f < rows; ++f) {
    disks.push_back(game::DiskColour(sheet, f));
    names.emplace_back(game::BranchName(db->branches[static_cast<size_t>(f)].branch));
    engine::Color c = disks.back();
    std::printf("%-15s #%02X%02X%02X\n", names.back().c_str(), engine::ToByte(c.r), engine::ToByte(c.g), engine::ToByte(c.b));
  }
  std::printf("\n%-31s", "pair");
  for (auto v : game::kVisions) std::printf(" %12s", game::VisionName(v));
  std::printf("\n");
  // One slot per view, by its place in kVisions, so both arrays must be at least as long as that
  // list. The start value lies far above real colour distances, so the first pair replaces it.
  double least[4] = {1e9, 1e9, 1e9, 1e9};
  std::string closest[4];
  // j starts after i, so each pair comes once and no family meets itself: 4 families give 3 + 2 +
  // 1 = 6 lines.
  for (int i = 0; i < rows; ++i)
    for (int j = i + 1; j < rows; ++j) {
      std::string pair = names[static_cast<size_t>(i)] + " / " + names[static_cast<size_t>(j)];
      std::printf("%-31s", pair.c_str());
      for (size_t k = 0; k < game::kVisions.size(); ++k) {
        double d = game::Distance(disks[static_cast<size_t>(i)], disks[static_cast<size_t>(j)], game::kVisions[k]);
        std::printf(" %12.1f", d);
        // The comma keeps both assignments under the if. On a tie the earlier pair stays, since
        // only a smaller distance replaces it.
        if (d < least[k]) least[k] = d, closest[k] = pair;
      }
      std::printf("\n");
    }
  std::printf("\n");
  for (size_t k = 0; k < game::kVisions.size(); ++k)
    std::printf("least %-12s %5.1f  %s\n", game::VisionName(game::kVisions[k]), least[k], closest[k].c_str());
  return 0;
}

// Returns 2 for an unknown vision, before any file is read, and 1 when reading or writing fails.
int Simulate(const std::string& vision, const char* in, const char* out) {
  // Normal doubles as the mark for no match, so asking for normal vision by name is refused like a
  // misspelt one.
  game::Vision v = game::Vision::Normal;
  for (auto k : game::kVisions)
    if (vision == game::VisionName(k) && k != game::Vision::Normal) v = k;
  if (v == game::Vision::Normal) {
    std::fprintf(stderr, "brewpop-colour-vision: no simulation named '%s'\n%s", vision.c_str(), kUsage);
    return 2;
  }
  auto texture = Load(in);
  if (!texture) return 1;
  std::vector<uint32_t> pixels = texture->pixels();
  for (auto& p : pixels) {
    // Red sits in the top byte and alpha in the lowest: 0xFF8000FF becomes r 1, g 128/255 (about
    // 0.5), b 0, a 1.
    engine::Color c{(p >> 24) / 255.f, ((p >> 16) & 255) / 255.f, ((p >> 8) & 255) / 255.f, (p & 255) / 255.f};
    p = engine::Texture::Pack(game::Simulate(c, v));
  }
  // The surface borrows the changed pixels, so the vector has to live until the surface is freed.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), texture->width(), texture->height(), 32,
                                                      texture->width() * 4, SDL_PIXELFORMAT_RGBA8888);
  std::string error;
  bool ok = s && engine::SavePngFile(s, out, &error);
  if (!s) error = SDL_GetError();
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "brewpop-colour-vision: %s: %s\n", out, error.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string verb = argc >= 2 ? argv[1] : "";
  if (argc == 2 && verb == "--help") {
    std::printf("%s", kUsage);
    return 0;
  }
  // A verb with the wrong number of arguments matches neither line and falls through to the usage
  // text and status 2.
  if (verb == "distances" && argc == 3) return Distances(argv[2]);
  if (verb == "simulate" && argc == 5) return Simulate(argv[2], argv[3], argv[4]);
  if (!verb.empty() && verb[0] == '-') std::fprintf(stderr, "brewpop-colour-vision: unknown option '%s'\n", verb.c_str());
  std::fprintf(stderr, "%s", kUsage);
  return 2;
}
