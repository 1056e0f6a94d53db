/*
 * Turns the command line into one run of the program and its exit code. Run answers the
 * informational options, loads the content, reads a replay if one is asked for, and lets PlanRun
 * settle the host's configuration. Recording or playback is set up before the host starts, because
 * both fix the data directory, clock and inputs the game will see. Then a demo, the game scene or
 * the loading scene is built and run. Problems during play are gathered in a list, so that the
 * replay, the final save and the shutdown still happen before Report turns them into a code.
 */
#include "app/Run.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "drivers/Autoplay.h"
#include "app/Demo.h"
#include "app/GameScene.h"
#include "app/Replays.h"
#include "app/LoadingScene.h"
#include "core/save/SaveController.h"
#include "core/util/Content.h"
#include "engine/platform/Application.h"
#include "engine/platform/Files.h"
#include "engine/platform/Language.h"
#include "engine/platform/Log.h"
#include "engine/platform/Motion.h"
#include "startup/GameLoading.h"
#include "game/art/GameArt.h"
#include "drivers/AutoplayBot.h"

namespace app {

namespace {
// What the run asked for and did not get makes it a failure, said on the error stream.
int Report(const std::vector<std::string>& failures) {
  for (auto& f : failures) std::fprintf(stderr, "brewpop: %s\n", f.c_str());
  return failures.empty() ? 0 : 1;
}
// A host failure takes precedence over the configured path, so the summary does not name a picture
// when the host reports that something went wrong.
std::string ShotLine(const engine::Host& host, const engine::HostConfig& config) {
  if (!host.failure().empty()) return "none (" + host.failure() + ")";
  return config.screenshot.empty() ? "none" : config.screenshot;
}
}  // namespace

// Without a data directory in the configuration the folder goes under the default one. An error in
// making it is not returned; the caller gets the path either way.
std::string ScreenshotDirectory(const engine::HostConfig& config) {
  std::string dir = (config.dataDir.empty() ? engine::DataDirectory::DefaultPath() : config.dataDir) + "/screenshots";
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

RunPlan PlanRun(const Options& options, bool hasDisplay) {
  RunPlan plan;
  engine::HostConfig& config = plan.config;
  // A machine without a display gets a headless run even when --headless was not given.
  config.headless = options.headless || !hasDisplay;
  config.width = options.width;
  config.height = options.height;
  config.windowSizeGiven = options.windowGiven;
  config.dataDir = options.dataDir;
  config.seed = options.seed;
  config.frames = options.frames;
  config.screenshot = options.screenshot;
  plan.demo = !options.demo.empty();
  // A negative frame count means no budget was given. This is worked out before the demo's default
  // of 150 frames is filled in below.
  plan.autoplayRun = config.headless && !plan.demo && config.frames < 0;
  // A developer's run never touches the player's progress: without --data-dir it gets a
  // directory of its own, removed at exit with the screenshots it did not ask for.
  if (config.dataDir.empty() && IsDeveloperRun(options, config.headless)) {
    // Shared ownership lets the plan be copied while the directory lasts as long as the last copy.
    // Run keeps its plan to the end, past the final save.
    auto scratch = std::make_shared<TemporaryDataDir>();
    // If the directory cannot be made, dataDir stays empty. Run looks for exactly that and stops,
    // so the run does not fall back to the player's own directory.
    if (scratch->Make(nullptr)) {
      config.dataDir = scratch->path();
      plan.scratch = std::move(scratch);
    }
  }
  // A headless demo has no window to close, so it needs a frame count to end by itself.
  if (config.headless && config.frames < 0 && plan.demo) config.frames = 150;
  // A default picture is chosen only if its folder outlives the run. The bot's run is excluded
  // because it takes its own screenshots through AutoplayOptions.
  if (config.headless && config.screenshot.empty() && !plan.autoplayRun && plan.KeepsScreenshots())
    config.screenshot = ScreenshotDirectory(config) + (plan.demo ? "/demo.png" : "/game.png");
  plan.autoplay = options.autoplay || plan.autoplayRun;
  return plan;
}

namespace {
// A replay's end against the recorded one: 0 when they match, 1 when not.
int CompareEnd(const Replay& recorded, const Replay& run) {
  // States from different frames say nothing about each other: a run stopped at frame 600 of 900
  // is reported on standard output but is not a mismatch.
  if (run.frames < recorded.frames) {
    std::printf("replay stopped at frame %lld of %lld: the end state is not compared\n", static_cast<long long>(run.frames),
                static_cast<long long>(recorded.frames));
    return 0;
  }
  if (run.stateHash == recorded.stateHash) return 0;
  std::fprintf(stderr, "brewpop: the replay ended in another state than recorded (%s)\n", recorded.stateHash.c_str());
  return 1;
}
}  // namespace

// Exit code 2 stands for an option value the game cannot accept, here an unknown language or a
// level past the last. Other failures return 1.
int Run(const Options& given) {
  // The informational options are answered before the content is loaded, so faulty content does
  // not stop them.
  if (given.help) {
    std::printf("%s", Usage().c_str());
    return 0;
  }
  if (given.version) {
    std::printf("brewpop %s\n", BREWPOP_VERSION);
    return 0;
  }

  if (given.listLanguages) {
    for (const engine::Language::Info& l : engine::Language::Available()) std::printf("%-6s %s\n", l.code.c_str(), l.name.c_str());
    return 0;
  }
  if (!given.language.empty() && engine::Language::Match(given.language).empty()) {
    std::fprintf(stderr, "brewpop: the game has no language '%s'; --list-languages names those it has\n", given.language.c_str());
    return 2;
  }

  // A game never starts on half-read content; what is read here serves the whole run.
  if (!given.contentDir.empty()) core::Content::SetDirectory(given.contentDir);
  std::vector<std::string> faults;
  // A null result means the content is unusable, and `faults` then holds the reasons, which are
  // all printed. The shared pointer is later handed to the loading scene as well.
  std::shared_ptr<GameContent> content = GameContent::Load(faults);
  if (!content) {
    std::fprintf(stderr, "brewpop: the content cannot be used:\n");
    for (auto& f : faults) std::fprintf(stderr, "  %s\n", f.c_str());
    return 1;
  }
  // The number of levels is known only now; a level past the last is a bad option like any other.
  if (const int amount = content->levels->AmountOfLevels(); given.level >= amount) {
    // Levels count from 0 inside and from 1 for the player. With 30 levels, a stored 30 is refused
    // and shown as 31; -1, the menu, passes.
    std::fprintf(stderr, "brewpop: option --level takes a level number from 1 to %d, not '%d'\n", amount, given.level + 1);
    return 2;
  }

  std::string error;
  Replay recorded;
  const bool replaying = !given.replay.empty();
  // Comes after the content directory is set, because CheckReplay hashes that directory.
  if (replaying && !ReadReplayFile(given.replay, recorded, error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    return 1;
  }
  if (replaying && !CheckReplay(recorded, core::Content::Directory(), given.anyContent, error)) {
    std::fprintf(stderr, "brewpop: the replay %s is refused: %s\n", given.replay.c_str(), error.c_str());
    return 1;
  }
  // From here on the code reads `options`, not `given`, so a replay runs under the recorded
  // settings.
  const Options options = replaying ? ReplayOptions(recorded, given) : given;

  if (!options.verbose) engine::Log::SetPrintLevel(engine::LogLevel::Warning);
  engine::Motion::SetReduced(options.reducedMotion);
  // Tested before the run, so that a path that cannot be written ends it at once and not after the
  // play.
  if (!options.screenshot.empty() && !CanWriteScreenshot(options.screenshot, &error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    return 1;
  }
  // Only the presence of either variable counts, not whether a display can be opened; host.Start
  // finds that out.
  bool hasDisplay = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  RunPlan plan = PlanRun(options, hasDisplay);
  engine::HostConfig& config = plan.config;
  if (!config.headless) config.icon = game::GameArt::AppIcon(128);  // the desktop icon's picture
  if (config.dataDir.empty() && IsDeveloperRun(options, config.headless)) {
    std::fprintf(stderr, "brewpop: cannot make a temporary data directory; pass --data-dir\n");
    return 1;
  }
  // A replay must open the same first scene as its recording, otherwise the tape's inputs would
  // meet other screens.
  const bool inGame = replaying ? recorded.inGame : plan.autoplayRun;
  // Every play of the game is recorded: to the file asked for, and among the player's last plays.
  const bool keepsPlay = !plan.demo && !replaying && !plan.scratch;
  // A run in a temporary directory is not kept among the last plays, but is still recorded if a
  // file was asked for.
  const bool records = !plan.demo && !replaying && (!options.record.empty() || keepsPlay);
  Replay run;
  // Covers the early returns below, where EndRecording is not reached. Declared before `host`, it
  // is destroyed after it, so the clock is not switched while the host still exists.
  struct ClockBack {
    ~ClockBack() { EndRunClock(); }
  } clockBack;  // whichever way the run ends
  if (replaying) {
    if (!BeginPlayback(recorded, config.dataDir, error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      return 1;
    }
  } else if (records) {
    // An empty dataDir stands for the default directory. The recording needs the real path to read
    // the starting files, and must do so before the host runs and the game can change them.
    const std::string dataDir = config.dataDir.empty() ? engine::DataDirectory::DefaultPath() : config.dataDir;
    run = BeginRecording(options, dataDir, config.width, config.height, config.headless, inGame);
  }

  // Without --headless a window that cannot be opened ends the run: nobody would see it.
  engine::Host host;
  if (!host.Start(config, &error)) {
    std::fprintf(stderr, "brewpop: %s\n", error.c_str());
    return 1;
  }
  content->fonts.Apply();
  engine::Language::Choose(engine::Language::Match(options.language));

  // A demo returns from inside this block: it makes no recording and skips the final save of
  // progress.
  if (plan.demo) {
    // "widgets" and "obstacles" have scenes of their own; any other demo name that gets here
    // builds the field demo.
    if (options.demo == "widgets") {
      BuildDemoScene();
      BuildDemoPage();
    } else if (!(options.demo == "obstacles" ? BuildObstacleDemo(*content, &error) : BuildFieldDemo(*content, &error))) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      host.Shutdown();
      return 1;
    } else {
      BuildFieldHud();
    }
    int64_t frames = host.Run();
    if (config.headless)
      std::printf("Headless demo: ran %lld frames (%.1f s of game time)%s%s; screenshot: %s\n",
                  static_cast<long long>(frames), frames * config.headlessFrameTime,
                  FieldDemoSummary().empty() ? "" : ", ", FieldDemoSummary().c_str(), ShotLine(host, config).c_str());
    host.Shutdown();
    return Report(host.failure().empty() ? std::vector<std::string>{} : std::vector<std::string>{host.failure()});
  }

  GameSceneOptions sceneOptions = RunSceneOptions(options, *content);
  // Replaces what RunSceneOptions set, which knows only the flag. The plan also counts a headless
  // run without a frame budget, and a replay follows its header.
  sceneOptions.autoplay = replaying ? recorded.autoplay : plan.autoplay;
  sceneOptions.replaying = replaying;
  GameSceneHandles handles;
  std::vector<std::string> failures;
  if (inGame) {
    // The bot's run starts the game scene at once.
    if (!BuildGameScene(sceneOptions, *content, handles, &error)) {
      std::fprintf(stderr, "brewpop: %s\n", error.c_str());
      host.Shutdown();
      return 1;
    }
    // The third level's first attempt is given away, so the run shows a game over and a retry too.
    if (handles.bot) handles.bot->giveAwayLevel = 2;
  } else {
    LoadingOptions lo;
    lo.settings = content->startup;
    lo.offline = options.offline;
    // The flag can only switch the check on; without it the authored setting stands.
    if (options.forceCheck) lo.settings.forceNetworkCheck = true;
    // The loading scene has to take the same path as in the recording, so a replay shown in a
    // window still passes the recorded headless value.
    lo.headless = replaying ? recorded.headless : config.headless;
    lo.probeUrl = options.probeUrl;
    lo.configUrl = options.configUrl;
    BuildLoadingScene(lo, sceneOptions, content);
  }
  // Here RunAutoplay drives the runtime in place of host.Run. Replays do not come this way, since
  // their frame count is set.
  if (plan.autoplayRun) {
    drivers::AutoplayOptions ao;
    if (plan.KeepsScreenshots()) ao.screenshotDir = ScreenshotDirectory(config);
    ao.frameTime = config.headlessFrameTime;
    std::printf("Headless run: the bot plays the starter levels (data in %s%s)\n", config.dataDir.c_str(),
                plan.KeepsScreenshots() ? "" : ", removed at exit");
    drivers::AutoplayReport report = drivers::RunAutoplay(host.runtime(), ao);
    std::printf("%s", drivers::Describe(report).c_str());
    // PlanRun sets no default screenshot for the bot's run, so this one was asked for on the
    // command line.
    if (!config.screenshot.empty() && host.WriteScreenshot()) report.screenshots.push_back(config.screenshot);
    for (auto& shot : report.screenshots) std::printf("screenshot: %s\n", shot.c_str());
    failures = report.failures;
    engine::Application::NotifyQuitting();
  } else {
    int64_t frames = host.Run();
    // A run that never got past the loading screen's error did not play.
    if (startup::GameLoading* loading = startup::GameLoading::Instance(); config.headless && loading && !loading->Failure().empty())
      failures.push_back("the start stopped on the loading screen's error: " + loading->Failure());
    if (config.headless && !replaying)
      std::printf("Headless game: ran %lld frames (%.1f s of game time); screenshot: %s\n", static_cast<long long>(frames),
                  frames * config.headlessFrameTime, ShotLine(host, config).c_str());
  }
  int code = 0;
  // A replay needs EndRecording too: it supplies the end state that CompareEnd holds against the
  // recorded one.
  if (replaying || records) {
    // The runtime's own count serves both branches above, as the bot's branch has no result from
    // host.Run.
    EndRecording(run, host.runtime().clock().frameCount);
    std::printf("state hash %s\n", run.stateHash.c_str());
    if (replaying) code = CompareEnd(recorded, run);
    // A failed write is noted and the run goes on, so the save below is still attempted.
    if (!options.record.empty() && !WriteReplayFile(options.record, run, error)) failures.push_back(error);
    if (keepsPlay && !KeepPlay(run, engine::DataDirectory::Path(), kPlaysKept, error)) failures.push_back(error);
  }
  if (!host.failure().empty()) failures.push_back(host.failure());
  core::SaveController::Save(true, false);
  if (core::SaveController::LastWriteFailed())
    failures.push_back("the final save could not be written (see above): this run's progress is not on disk");
  host.Shutdown();
  // Report runs whatever `code` is, so the failures are printed even after a replay mismatch, and
  // the higher code wins.
  return std::max(code, Report(failures));
}

}  // namespace app
