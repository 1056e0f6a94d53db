#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Autoplay.h"
#include "app/Demo.h"
#include "app/GameScene.h"
#include "core/save/SaveController.h"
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

  // A game never starts on half-read content; what is read here serves the whole run.
  std::vector<std::string> faults;
  std::shared_ptr<app::GameContent> content = app::GameContent::Load(faults);
  if (!content) {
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
  bool demo = !options->demo.empty();
  // Headless without a frame budget: the bot plays the levels; the player's own save stays untouched.
  bool autoplayRun = config.headless && !demo && config.frames < 0;
  if (autoplayRun && config.dataDir.empty()) {
    std::string base = std::filesystem::temp_directory_path().string() + "/brewpop-autoplay-XXXXXX";
    std::vector<char> buf(base.begin(), base.end());
    buf.push_back('\0');
    if (char* made = mkdtemp(buf.data())) config.dataDir = made;
  }
  if (config.headless && config.frames < 0 && demo) config.frames = 150;
  auto shotDir = [&] {
    std::string dir = (config.dataDir.empty() ? engine::DataDirectory::DefaultPath() : config.dataDir) + "/screenshots";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
  };
  if (config.headless && config.screenshot.empty() && !autoplayRun) config.screenshot = shotDir() + (demo ? "/demo.png" : "/game.png");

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
    if (config.screenshot.empty()) config.screenshot = shotDir() + "/game.png";
    if (!host.Start(config, &error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      return 1;
    }
  }

  if (demo) {
    if (options->demo == "widgets") {
      app::BuildDemoScene();
      app::BuildDemoPage();
    } else if (!app::BuildFieldDemo(*content, &error)) {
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

  app::GameSceneOptions sceneOptions;
  sceneOptions.startLevel = options->level;
  sceneOptions.autoplay = options->autoplay || autoplayRun;
  app::GameSceneHandles handles;
  if (!app::BuildGameScene(sceneOptions, *content, handles, &error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    host.Shutdown();
    return 1;
  }
  if (autoplayRun) {
    app::AutoplayOptions ao;
    ao.screenshotDir = shotDir();
    ao.frameTime = config.headlessFrameTime;
    std::printf("Headless run: no display, so the bot plays the starter levels (data in %s)\n", config.dataDir.c_str());
    app::AutoplayReport report = app::RunAutoplay(host.runtime(), ao);
    std::printf("%s", app::Describe(report).c_str());
    for (auto& shot : report.screenshots) std::printf("screenshot: %s\n", shot.c_str());
  } else {
    int64_t frames = host.Run();
    if (config.headless)
      std::printf("Headless game: ran %lld frames (%.1f s of game time); screenshot: %s\n", static_cast<long long>(frames),
                  frames * config.headlessFrameTime, config.screenshot.c_str());
  }
  core::SaveController::Save(true, false);
  app::UnloadGameScene();
  host.Shutdown();
  return 0;
}
