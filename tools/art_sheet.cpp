// Writes a sheet of every family at every stage on its bubble, to look at the art in one picture.
#include <SDL.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/PngFile.h"
#include "game/art/ArtSheet.h"
#include "game/art/GameArt.h"
#include "game/levels/LevelContent.h"

// Exits with 0 when the sheet is saved or help was asked for, 2 for a wrong command line, and 1
// when the levels do not load or the picture cannot be made or saved.
int main(int argc, char** argv) {
  const char* usage = "usage: brewpop-art-sheet OUT.png\nDraws every family's stages on one sheet.\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s", usage);
    return 0;
  }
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
  game::ArtSheet sheet = game::DrawArtSheet(*db);
  // SDL does not copy the pixels here, so the sheet must outlive the surface. The pitch is in
  // bytes, four to a pixel.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(sheet.pixels.data(), sheet.width, sheet.height, 32, sheet.width * 4,
                                                      SDL_PIXELFORMAT_RGBA8888);
  std::string error;
  bool ok = s && engine::SavePngFile(s, argv[1], &error);
  // Without a surface SavePngFile never ran and error is still empty, so the reason comes from
  // SDL.
  if (!s) error = SDL_GetError();
  SDL_FreeSurface(s);
  if (!ok) {
    std::fprintf(stderr, "brewpop-art-sheet: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s\n", argv[1]);
  return 0;
}
