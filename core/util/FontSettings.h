#pragma once
// Which font files the game's text is drawn from: files shipped in the content, or families the
// system's font configuration finds. Every file is found while the content is read, so a missing
// font is a content fault, not text that silently never draws.
#include <cstddef>
#include <string>

namespace core {

struct FontSettings {
  static constexpr size_t kFontBytes = size_t{64} << 20;

  std::string regular, bold;  // font files, each found when loaded

  // Each of "regular" and "bold" is {"file": path under the content} or {"family": pattern};
  // a missing file or style takes the engine's default family. Throws ContentError naming the
  // file and field, or the pattern no font on this system matches.
  static FontSettings Load(const std::string& relativePath = "settings/fonts.json");
  void Apply() const;
};

}  // namespace core
