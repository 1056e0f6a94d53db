/*
 * Computes CRC-32 sums of save bytes and keeps them, with their byte counts, as a small text
 * record. ToText writes a header, the sums and a closing check line over the text itself; Parse
 * reads that back and rejects a check that disagrees. Matches then tells whether given bytes have
 * an entry.
 */
#include "core/save/SaveIntegrity.h"

#include <array>
#include <cstdio>

namespace core {

namespace {
constexpr const char* kHeader = "brewpop-save-sums 1";

std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> t{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    t[i] = c;
  }
  return t;
}
}  // namespace

uint32_t Crc32(const uint8_t* bytes, size_t size) {
  static const std::array<uint32_t, 256> table = MakeTable();
  uint32_t c = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

bool SaveSums::Matches(const std::vector<uint8_t>& bytes) const {
  uint32_t crc = Crc32(bytes.data(), bytes.size());
  for (auto& l : lines)
    if (l.size == bytes.size() && l.crc == crc) return true;
  return false;
}

void SaveSums::Add(const std::vector<uint8_t>& bytes) { lines.push_back({Crc32(bytes.data(), bytes.size()), bytes.size()}); }

std::string SaveSums::ToText() const {
  std::string out = std::string(kHeader) + "\n";
  // The longest entry needs 31 bytes: 8 hex digits, a space, up to 20 decimal digits, the newline
  // and the terminator.
  char buf[48];
  for (auto& l : lines) {
    std::snprintf(buf, sizeof buf, "%08x %llu\n", l.crc, static_cast<unsigned long long>(l.size));
    out += buf;
  }
  std::snprintf(buf, sizeof buf, "check %08x\n", Crc32(reinterpret_cast<const uint8_t*>(out.data()), out.size()));
  return out + buf;
}

// Text without a check line still parses, with selfChecked left false, so a caller that needs the
// check must test that flag.
std::optional<SaveSums> SaveSums::Parse(const std::string& text) {
  SaveSums s;
  bool header = false;
  for (size_t at = 0; at < text.size();) {
    size_t eol = text.find('\n', at);
    if (eol == std::string::npos) eol = text.size();
    std::string line = text.substr(at, eol - at);
    size_t lineStart = at;
    at = eol + 1;
    if (s.selfChecked) return std::nullopt;  // nothing follows the check
    if (!header) {
      if (line != kHeader) return std::nullopt;
      header = true;
      continue;
    }
    if (line.empty()) continue;
    unsigned crc = 0;
    unsigned long long size = 0;
    char extra = 0;
    if (line.rfind("check ", 0) == 0) {
      // The trailing %c must find nothing: "check 0000002a" gives 1, but "check 0000002ax" gives 2
      // and is rejected. The sum covers the bytes before this line, as in ToText.
      if (std::sscanf(line.c_str(), "check %8x%c", &crc, &extra) != 1 ||
          crc != Crc32(reinterpret_cast<const uint8_t*>(text.data()), lineStart))
        return std::nullopt;
      s.selfChecked = true;
    } else if (std::sscanf(line.c_str(), "%8x %llu%c", &crc, &size, &extra) == 2) {
      s.lines.push_back({crc, size});
    } else {
      return std::nullopt;
    }
  }
  if (!header) return std::nullopt;
  return s;
}

}  // namespace core
