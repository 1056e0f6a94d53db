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
  std::string contentDir;   // --content DIR: read the content from DIR
  uint64_t seed = 1;
  int64_t frames = -1;
  std::string screenshot;
  int width = 540, height = 960;
  bool windowGiven = false;  // --window given: the remembered window size is not used
  bool verbose = false;      // --verbose: routine service messages too
  bool reducedMotion = false;  // --reduced-motion: no bursts of particles, glides or large wobbles
  std::string demo;         // a demo instead of the game: "field" (bubbles) or "widgets"
  int level = -1;           // --level N: open straight into level N (1-based on the command line)
  bool autoplay = false;    // --autoplay: the bot plays
  bool offline = false;     // --offline: no connection checks
  bool forceCheck = false;  // --force-check: the watch probes whatever the device reports
  std::string probeUrl;     // --probe-url URL
  std::string configUrl;    // --config-url URL
  bool adTestScreens = false;  // --ads test: the dummy provider serves every ad type
  std::string record;       // --record FILE: write the run's replay to FILE
  std::string replay;       // --replay FILE: play FILE's run again
  bool anyContent = false;  // --any-content: a replay plays on content other than it was made with
  std::string language;     // --language CODE: the texts in CODE, whatever the system or the settings say
  bool listLanguages = false;  // --list-languages: print each language's code and name, then exit
  std::string edit;         // --edit FILE: the level editor on FILE
};

// Parses argv; on a fault returns nothing and sets `error` to a message naming the option.
std::optional<Options> ParseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string Usage();

}  // namespace app
