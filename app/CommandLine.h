#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  bool headlessForced = false;  // --headless given
  std::string dataDir;
  uint64_t seed = 1;
  int64_t frames = -1;
  std::string screenshot;
  int width = 540, height = 960;
  std::string demo = "field";  // what the demo shows: "field" (bubbles) or "widgets"
};

// Parses argv; on a fault returns nothing and sets `error` to a message naming the option.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace app
