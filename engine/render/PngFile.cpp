#include "engine/render/PngFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/platform/Files.h"

namespace engine {

namespace {
// A growing byte buffer behind SDL's stream interface: the PNG is made in memory first, so a
// failed write to disk is seen and reported instead of leaving an empty or torn file.
struct MemoryStream {
  std::vector<unsigned char> bytes;
  size_t at = 0;
};
MemoryStream& StreamOf(SDL_RWops* rw) { return *static_cast<MemoryStream*>(rw->hidden.unknown.data1); }
Sint64 StreamSize(SDL_RWops* rw) { return static_cast<Sint64>(StreamOf(rw).bytes.size()); }
Sint64 StreamSeek(SDL_RWops* rw, Sint64 offset, int whence) {
  MemoryStream& m = StreamOf(rw);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(m.at) : StreamSize(rw);
  if (base + offset < 0) return -1;
  m.at = static_cast<size_t>(base + offset);
  return static_cast<Sint64>(m.at);
}
size_t StreamRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
size_t StreamWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
  MemoryStream& m = StreamOf(rw);
  size_t n = size * count;
  if (m.bytes.size() < m.at + n) m.bytes.resize(m.at + n);
  std::memcpy(m.bytes.data() + m.at, data, n);
  m.at += n;
  return count;
}
int StreamClose(SDL_RWops* rw) {
  SDL_FreeRW(rw);
  return 0;
}
}  // namespace

bool SavePngFile(SDL_Surface* surface, const std::string& path, std::string* error) {
  MemoryStream png;
  SDL_RWops* rw = SDL_AllocRW();
  if (!rw) {
    if (error) *error = SDL_GetError();
    return false;
  }
  rw->size = StreamSize;
  rw->seek = StreamSeek;
  rw->read = StreamRead;
  rw->write = StreamWrite;
  rw->close = StreamClose;
  rw->hidden.unknown.data1 = &png;
  if (IMG_SavePNG_RW(surface, rw, 1) != 0 || png.bytes.empty()) {  // closes the stream either way
    if (error) *error = "cannot make the picture for " + path + ": " + SDL_GetError();
    return false;
  }
  return WriteWholeFile(path, png.bytes.data(), png.bytes.size(), error);
}

}  // namespace engine
