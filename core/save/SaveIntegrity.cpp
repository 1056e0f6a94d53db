/*
 * Keeps checksum and size pairs for save files and tells whether given bytes match one of them.
 * The pairs go to text with a header line and come back through a parser that rejects the whole
 * text at the first malformed line.
 */
#include "core/save/SaveIntegrity.h"

#include <array>
#include <cstdio>
#include <sstream>

namespace core {

namespace {
constexpr const char* kHeader = "brewpop-save-sums 1";

std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    // Eight shift steps per table entry let Crc32 handle a byte with one lookup.
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
}  // namespace

// The table is built on the first call. Empty input gives 0.
uint32_t Crc32(const uint8_t* bytes, size_t size) {
  static const std::array<uint32_t, 256> table = MakeTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool SaveSums::Matches(const std::vector<uint8_t>& bytes) const {
  uint32_t crc = Crc32(bytes.data(), bytes.size());
  // Checksum and size must agree within the same line.
  for (auto& l : lines)
    if (l.size == bytes.size() && l.crc == crc) return true;
  return false;
}

void SaveSums::Add(const std::vector<uint8_t>& bytes) { lines.push_back({Crc32(bytes.data(), bytes.size()), bytes.size()}); }

std::string SaveSums::ToText() const {
  std::string out = std::string(kHeader) + "\n";
  char buf[48];
  for (auto& l : lines) {
    std::snprintf(buf, sizeof buf, "%08x %llu\n", l.crc, static_cast<unsigned long long>(l.size));
    out += buf;
  }
  return out;
}

std::optional<SaveSums> SaveSums::Parse(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  SaveSums s;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    unsigned crc = 0;
    unsigned long long size = 0;
    char extra = 0;
    // The extra character catches trailing text: it makes the count 3, and only exactly 2 passes.
    if (std::sscanf(line.c_str(), "%8x %llu%c", &crc, &size, &extra) != 2) return std::nullopt;
    s.lines.push_back({crc, size});
  }
  return s;
}

}  // namespace core
