// Plays every level with the bot over several seeds and reports how often it wins and the turns it used.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Runtime.h"

namespace {
// The whole string has to be a number. For "12x" stoi reads 12 and sets used to 2, which differs
// from the length 3, so the result is false although out is already written. Empty or out-of-range
// text makes stoi throw, and out keeps its value.
bool Number(const char* s, int& out) {
  try {
    size_t used = 0;
    out = std::stoi(s, &used);
    return used == std::string(s).size();
  } catch (...) {
    return false;
  }
}
}  // namespace

int main(int argc, char** argv) {
  // A last of -1 means no range was given; it becomes the final level once the content is loaded.
  int seeds = 5, first = 1, last = -1;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help") {
      std::printf("usage: brewpop-solve [--seeds N] [--levels FIRST-LAST]\n"
                  "Plays each level with the bot once per seed; prints wins and turns per level.\n");
      return 0;
    }
    if (a == "--seeds" && i + 1 < argc && Number(argv[i + 1], seeds) && seeds > 0) {
      ++i;
      continue;
    }
    if (a == "--levels" && i + 1 < argc) {
      std::string r = argv[++i];
      // Splits at the first dash: "3-7" gives 3 and 7, while "-3-7" leaves an empty first part and
      // is refused. A bad range falls through to the error below.
      auto dash = r.find('-');
      if (dash != std::string::npos && Number(r.substr(0, dash).c_str(), first) && Number(r.substr(dash + 1).c_str(), last) &&
          first >= 1 && last >= first)
        continue;
    }
    std::fprintf(stderr, "brewpop-solve: bad argument '%s'\n", a.c_str());
    return 2;
  }
  std::vector<std::string> faults;
  auto content = app::GameContent::Load(faults);  // read once, played many times
  if (!content) {
    for (auto& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
    return 1;
  }
  if (last < 0) last = content->levels->AmountOfLevels();
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  engine::Screen::SetSize(540, 960);
  engine::AudioDevice::Open(true);
  // A fresh directory of our own: each game starts from no save and nobody else's files are touched.
  const std::string base = engine::MakeTempDirectory("brewpop-solve");
  if (base.empty()) {
    std::fprintf(stderr, "brewpop-solve: no temporary directory can be made\n");
    return 1;
  }
  // Only this subdirectory is wiped and set again before each play, so no play finds the save of
  // the one before; base itself goes at the end.
  const std::string dir = base + "/run";
  double simulated = 0, wall = 0;
  int failures = 0;
  for (int level = first; level <= last; ++level) {
    int wins = 0, turnSum = 0, turnMax = 0, limit = 0, chainMax = 0, effects = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
      std::error_code ec;
      std::filesystem::remove_all(dir, ec);
      std::string err;
      if (!engine::DataDirectory::Set(dir, &err)) {
        std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
        return 1;
      }
      // The same seed and level always start the generator alike, so a lost play can be repeated:
      // seed 2 on level 3 gives 2 * 7919 + 3 = 15841.
      engine::Random::Seed(static_cast<uint64_t>(seed) * 7919u + static_cast<uint64_t>(level));
      auto runtime = std::make_unique<engine::Runtime>();
      app::GameSceneOptions o;
      // Levels count from 1 on the command line and from 0 here.
      o.startLevel = level - 1;
      o.autoplay = true;
      app::GameSceneHandles h;
      if (!app::BuildGameScene(o, *content, h, &err)) {
        std::fprintf(stderr, "brewpop-solve: %s\n", err.c_str());
        return 1;
      }
      app::AutoplayOptions ao;
      // One level a run, so the code below looks only at results[0].
      ao.levels = 1;
      ao.maxSecondsPerLevel = 300;
      app::AutoplayReport r = app::RunAutoplay(*runtime, ao);
      simulated += r.simulatedSeconds;
      wall += r.wallSeconds;
      // Turns are summed over won plays only; the limit, the chains and the combo effects below
      // also count lost ones. A run without results adds nothing, but still keeps wins below
      // seeds.
      if (!r.results.empty() && r.results[0].won) {
        ++wins;
        turnSum += r.results[0].turns;
        turnMax = std::max(turnMax, r.results[0].turns);
      }
      if (!r.results.empty()) {
        limit = r.results[0].turnsLimit;
        chainMax = std::max(chainMax, r.results[0].longestChain);
        effects += r.results[0].comboEffects;
      }
      if (!r.results.empty() && !r.results[0].won)
        std::printf("  seed %d lost after %d turns and %.1f s\n", seed, r.results[0].turns, r.results[0].seconds);
      // The runtime goes before the next pass removes the save directory and makes a runtime of
      // its own.
      runtime.reset();
    }
    // A level has to be won on every seed: 4 of 5 counts as a failure, and one such level makes
    // the exit code 1.
    if (wins < seeds) ++failures;
    // With no win the average is printed as 0 instead of dividing by zero; seeds is at least 1, as
    // the argument check demands.
    std::printf("level %d: won %d of %d, turns %.1f on average, %d at most, of %d; combo effects %.2f a play, longest chain %d\n",
                level, wins, seeds, wins ? static_cast<double>(turnSum) / wins : 0.0, turnMax, limit,
                static_cast<double>(effects) / seeds, chainMax);
  }
  std::printf("%.0f simulated seconds in %.1f s of wall time: %.0f simulated seconds per second\n", simulated, wall,
              wall > 0 ? simulated / wall : 0.0);
  engine::AudioDevice::Close();
  std::error_code ec;
  std::filesystem::remove_all(base, ec);
  return failures ? 1 : 0;
}
