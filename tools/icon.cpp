// Draws the program's icon at one size as a PNG: the build makes the desktop icons with it.
#include <SDL.h>

#include <charconv>
#include <cstdio>
#include <string>

#include "engine/render/PngFile.h"
#include "game/art/GameArt.h"

int main(int argc, char** argv) {
  const char* usage = "usage: brewpop-icon SIZE OUT.png\nDraws the program's icon, SIZE x SIZE pixels (16 to 1024).\n";
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::printf("%s", usage);
    return 0;
  }
  int size = 0;
  // With a wrong argument count the text stays empty; from_chars then reports an error and size
  // keeps its 0.
  std::string s = argc == 3 ? argv[1] : "";
  // from_chars stops at the first character that is no digit and still succeeds, so end is
  // compared too: "64px" reads as 64 but leaves "px" and is refused. A number too big for int sets
  // ec.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), size);
  if (argc != 3 || ec != std::errc() || end != s.data() + s.size() || size < 16 || size > 1024) {
    // A leading dash counts as an option, so "-5" gets this message and not the one about SIZE.
    if (argc >= 2 && argv[1][0] == '-') std::fprintf(stderr, "brewpop-icon: unknown option '%s'\n", argv[1]);
    else if (argc == 3) std::fprintf(stderr, "brewpop-icon: SIZE takes a whole number from 16 to 1024, not '%s'\n", argv[1]);
    std::fprintf(stderr, "%s", usage);
    return 2;
  }
  auto icon = game::GameArt::AppIcon(size);
  SDL_Surface* surface = icon->ViewSurface();
  std::string error;
  bool ok = surface && engine::SavePngFile(surface, argv[2], &error);
  if (!surface) error = SDL_GetError();
  SDL_FreeSurface(surface);
  if (!ok) {
    std::fprintf(stderr, "brewpop-icon: %s: %s\n", argv[2], error.c_str());
    return 1;
  }
  return 0;
}
