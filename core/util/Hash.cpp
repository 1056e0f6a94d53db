#include "core/util/Hash.h"

namespace core {

int32_t StringHash(const std::string& name) {
  // Over the UTF-16 code units of the name, alternating between two halves; a zero unit ends it.
  // The units are hashed as they are decoded: names are hashed while playing, with no heap.
  uint32_t h[2] = {5381, 5381};
  size_t k = 0;
  bool ended = false;
  auto unit = [&](uint32_t u) {
    if (ended || u == 0) {
      ended = true;
      return;
    }
    h[k & 1] = (h[k & 1] * 33u) ^ u;
    ++k;
  };
  for (size_t i = 0; i < name.size() && !ended;) {
    auto c = static_cast<unsigned char>(name[i]);
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > name.size()) len = 1;
    uint32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t j = 1; j < len; ++j) cp = (cp << 6) | (static_cast<unsigned char>(name[i + j]) & 0x3F);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      unit(0xD800 + (cp >> 10));
      unit(0xDC00 + (cp & 0x3FF));
    } else {
      unit(cp);
    }
    i += len;
  }
  return static_cast<int32_t>(h[0] + h[1] * 1566083941u);
}

}  // namespace core
