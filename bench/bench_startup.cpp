// Start-up to the first frame, in its parts: the sounds (made on workers), the rest of the
// content, the scene with the art it paints, and the first frame drawn offscreen. Each
// iteration starts from nothing: no content, art or runtime is kept from the one before.
// Then the whole of it as a player meets it: the game program started as a process, timed to
// the line it prints once its first frame is presented (headless: run), and to its exit.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameContent.h"
#include "app/GameScene.h"
#include "core/audio/SoundSynth.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Runtime.h"

namespace {

using clock_type = std::chrono::steady_clock;
double Since(clock_type::time_point t) { return std::chrono::duration<double>(clock_type::now() - t).count(); }

void BM_StartUp(benchmark::State& state) {
  engine::Log::SetPrintLevel(engine::LogLevel::Error);
  double sounds = 0, content = 0, scene = 0, frame = 0, total = 0;
  for (auto _ : state) {
    std::string dataDir = engine::MakeTempDirectory("brewpop-bench");
    auto t0 = clock_type::now();
    // The sounds alone, for their share; the content load makes them again, beside the rest.
    auto clips = core::SoundSynth::LoadClips();
    sounds += Since(t0);
    benchmark::DoNotOptimize(clips);
    auto t1 = clock_type::now();
    std::vector<std::string> faults;
    std::shared_ptr<app::GameContent> c = app::GameContent::Load(faults);
    if (!c) {
      state.SkipWithError("the content cannot be used");
      break;
    }
    auto t2 = clock_type::now();
    engine::Screen::SetSize(540, 960);
    engine::GraphicsConfig gc;
    gc.headless = true;
    gc.width = 540;
    gc.height = 960;
    std::string err;
    engine::Graphics::Init(gc, &err);
    engine::AudioDevice::Open(true);
    engine::DataDirectory::Set(dataDir);
    engine::Random::Seed(99);
    {
      auto runtime = std::make_unique<engine::Runtime>();
      c->fonts.Apply();
      app::GameSceneOptions o;
      app::GameSceneHandles h;
      app::BuildGameScene(o, *c, h, &err);
      auto t3 = clock_type::now();
      runtime->Step(1, 1.f / 60);
      engine::Graphics::Render();
      auto t4 = clock_type::now();
      content += std::chrono::duration<double>(t2 - t1).count();
      scene += std::chrono::duration<double>(t3 - t2).count();
      frame += std::chrono::duration<double>(t4 - t3).count();
      total += std::chrono::duration<double>(t4 - t1).count();
    }
    engine::AudioDevice::Close();
    engine::Graphics::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
  double it = static_cast<double>(state.iterations());
  state.counters["sounds_ms"] = sounds / it * 1e3;
  state.counters["content_with_sounds_ms"] = content / it * 1e3;
  state.counters["scene_and_art_ms"] = scene / it * 1e3;
  state.counters["first_frame_ms"] = frame / it * 1e3;
  state.counters["to_first_frame_ms"] = total / it * 1e3;
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond)->Iterations(5);

extern "C" char** environ;

// The game program beside this one.
std::string GameProgram() {
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : (self.parent_path() / "brewpop").string();
}

// window 0: --headless; window 1: a window on $DISPLAY. One frame, offline, a scratch data folder.
void BM_ProcessToFirstFrame(benchmark::State& state) {
  const bool window = state.range(0) != 0;
  const std::string program = GameProgram();
  if (window && !std::getenv("DISPLAY")) {
    state.SkipWithError("no display: set DISPLAY to a (virtual) display");
    return;
  }
  std::vector<std::string> args = {program, "--offline", "--verbose", "--frames", "1", "--window", "540x960"};
  if (!window) args.push_back("--headless");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  double toFirst = 0, toExit = 0;
  for (auto _ : state) {
    int out[2];
    if (pipe(out) != 0) {
      state.SkipWithError("no pipe");
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    auto t0 = clock_type::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
      close(out[0]);
      state.SkipWithError(("cannot start " + program).c_str());
      return;
    }
    double first = -1;
    std::FILE* lines = fdopen(out[0], "r");
    char line[512];
    while (std::fgets(line, sizeof line, lines))
      if (first < 0 && std::string(line).rfind("First frame", 0) == 0) first = Since(t0);
    std::fclose(lines);
    int status = 0;
    waitpid(pid, &status, 0);
    double exit = Since(t0);
    if (first < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game ended without its first frame, or failed");
      return;
    }
    toFirst += first;
    toExit += exit;
  }
  double it = static_cast<double>(state.iterations());
  state.counters["to_first_frame_ms"] = toFirst / it * 1e3;
  state.counters["to_exit_ms"] = toExit / it * 1e3;
}
BENCHMARK(BM_ProcessToFirstFrame)->ArgName("window")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
