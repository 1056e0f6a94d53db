#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/ContentCheck.h"
#include "app/Demo.h"
#include "engine/host/Host.h"
#include "engine/platform/Files.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::ParseCommandLine(args, error);
  if (!options) {
    std::fprintf(stderr, "brewpop: %s\n%s", error.c_str(), app::Usage().c_str());
    return 2;
  }
  if (options->help) {
    std::printf("%s", app::Usage().c_str());
    return 0;
  }
  if (options->version) {
    std::printf("brewpop %s\n", BREWPOP_VERSION);
    return 0;
  }

  // A game never starts on half-read content.
  if (auto faults = app::CheckContent(); !faults.empty()) {
    std::fprintf(stderr, "brewpop: the content cannot be used:\n");
    for (auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
  }

  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  engine::HostConfig config;
  config.headless = options->headless || !hasDisplay;
  config.width = options->width;
  config.height = options->height;
  config.dataDir = options->dataDir;
  config.seed = options->seed;
  config.frames = options->frames;
  config.screenshot = options->screenshot;
  if (config.headless && config.frames < 0) config.frames = 150;
  auto defaultShot = [&] {
    std::string dir = (config.dataDir.empty() ? engine::DataDirectory::DefaultPath() : config.dataDir) + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "/demo.png";
  };
  if (config.headless && config.screenshot.empty()) config.screenshot = defaultShot();

  engine::Host host;
  if (!host.Start(config, &error)) {
    if (config.headless) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      return 1;
    }
    std::fprintf(stderr, "brewpop: %s; running headless instead\n", error.c_str());
    host.Shutdown();
    config.headless = true;
    if (config.frames < 0) config.frames = 150;
    if (config.screenshot.empty()) config.screenshot = defaultShot();
    if (!host.Start(config, &error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      return 1;
    }
  }

  if (options->demo == "widgets") {
    app::BuildDemoScene();
    app::BuildDemoPage();
  } else if (!app::BuildFieldDemo(&error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    host.Shutdown();
    return 1;
  } else {
    app::BuildFieldHud();
  }
  int64_t frames = host.Run();
  if (config.headless)
    std::printf("Headless demo: ran %lld frames (%.1f s of game time)%s%s; screenshot: %s\n",
                static_cast<long long>(frames), frames * config.headlessFrameTime,
                app::FieldDemoSummary().empty() ? "" : ", ", app::FieldDemoSummary().c_str(), config.screenshot.c_str());
  host.Shutdown();
  return 0;
}
