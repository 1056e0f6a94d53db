#pragma once
// What a run of the program does, decided from its command line and the machine, and the run itself.
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "app/DevRun.h"
#include "engine/host/Host.h"

namespace app {

struct RunPlan {
  engine::HostConfig config;
  bool demo = false;
  // Headless without a frame budget: the bot plays the levels in a data directory of its own.
  bool autoplayRun = false;
  bool autoplay = false;  // the bot plays the game scene
  // A developer's run without --data-dir: its own directory, removed when the plan goes.
  std::shared_ptr<TemporaryDataDir> scratch;
  bool KeepsScreenshots() const { return !scratch; }
};

// Decides the run; makes a developer run's temporary data directory and the screenshot folder.
RunPlan PlanRun(const Options& options, bool hasDisplay);
// The folder screenshots of a run go to (made when missing).
std::string ScreenshotDirectory(const engine::HostConfig& config);
// Runs what the options ask for and returns the exit code: 0 on a normal end, 1 on a fatal error.
int Run(const Options& options);

}  // namespace app
