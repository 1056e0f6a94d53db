#pragma once
// The integrity record beside the save file: the checksum and size of the save and of its
// previous good copy (`.bak`), written before either changes, so every moment of a write (and a
// crash at any of them) leaves files that match a line of it, and damage matches none.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace core {

uint32_t Crc32(const uint8_t* bytes, size_t size);

struct SaveSums {
  struct Line {
    uint32_t crc = 0;
    uint64_t size = 0;
  };
  std::vector<Line> lines;
  // The record's own last line checks the lines above it: a record that passes is whole, so a
  // file it does not vouch for is damaged. Records of older versions have no such line.
  bool selfChecked = false;

  bool Matches(const std::vector<uint8_t>& bytes) const;
  void Add(const std::vector<uint8_t>& bytes);
  std::string ToText() const;
  // None when the text is not a record of ours, or fails its own check (then it vouches for nothing).
  static std::optional<SaveSums> Parse(const std::string& text);
};

}  // namespace core
