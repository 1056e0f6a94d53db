#pragma once
// PNG files made whole in memory before they touch the disk, so a failed write is reported.
#include <string>

struct SDL_Surface;

namespace engine {

// Encodes `surface` and writes it to `path` (see WriteWholeFile); `error` says what failed.
bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string* error = nullptr);

}  // namespace engine
