/*
 * Decodes a UTF-8 name into UTF-16 units, then mixes alternate units into two hashes that are
 * combined at the end. Saved names rely on the result, so changing any constant or step breaks
 * their lookup.
 */
#include "core/util/Hash.h"

#include <vector>

namespace core {

int32_t StringHash(const std::string& name) {
  // Over the UTF-16 code units of the name.
  std::vector<uint16_t> units;
  for (size_t i = 0; i < name.size();) {
    auto c = static_cast<unsigned char>(name[i]);
    uint32_t cp;
    // An unrecognised lead byte, or a sequence cut off by the end, is taken as a single unit.
    size_t len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 1;
    if (i + len > name.size()) len = 1;
    cp = len == 1 ? c : c & (0xFF >> (len + 1));
    for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(name[i + k]) & 0x3F);
    if (cp >= 0x10000) {
      // Splits into a surrogate pair: U+1F600 becomes D83D, DE00.
      cp -= 0x10000;
      units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
      units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      units.push_back(static_cast<uint16_t>(cp));
    }
    i += len;
  }
  uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < units.size() && units[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ units[i];
    if (i + 1 >= units.size() || units[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ units[i + 1];
  }
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

}  // namespace core
