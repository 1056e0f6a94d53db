// The frame cost of the game with 20 to 160 bubbles on the field (every system; logic and
// offscreen drawing timed and counted apart, with heap allocations per frame), and how fast a
// headless autoplay level runs against the wall clock.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

#include "bench/AllocationCount.h"

namespace {

// The content loads on the first call and the static pointer holds it until the program ends, so
// the reference stays valid and later scenes skip the loading.
const app::GameContent& Content() {
  static std::shared_ptr<app::GameContent> content = [] {
    std::vector<std::string> faults;
    return app::GameContent::Load(faults);
  }();
  return *content;
}

// A game scene over a temporary data directory of its own. The constructor changes program-wide
// settings such as the screen size and data directory, so scenes are used one after another, not
// side by side.
struct Scene {
  std::unique_ptr<engine::Runtime> runtime;
  std::string dataDir = engine::MakeTempDirectory("brewpop-bench");
  Scene(int level, bool autoplay) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(540, 960);
    engine::AudioDevice::Open(true);
    // Set before the runtime and the scene exist, so that what they keep in the data directory
    // goes to the temporary one.
    engine::DataDirectory::Set(dataDir);
    engine::Random::Seed(99);
    runtime = std::make_unique<engine::Runtime>();
    app::GameSceneOptions o;
    o.startLevel = level;
    o.autoplay = autoplay;
    app::GameSceneHandles h;
    std::string err;
    app::BuildGameScene(o, Content(), h, &err);
  }
  ~Scene() {
    // The runtime goes first, while the audio device is still open and the directory still there
    // for its teardown.
    runtime.reset();
    engine::AudioDevice::Close();
    // With an error code a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

void BM_Frame(benchmark::State& state) {
  const size_t bubbles = static_cast<size_t>(state.range(0));
  engine::GraphicsConfig gc;
  gc.headless = true;
  gc.width = 540;
  gc.height = 960;
  std::string err;
  // Without graphics the benchmark still runs and measures the logic alone.
  bool drawing = engine::Graphics::Init(gc, &err);
  {
    Scene scene(11, false);
    scene.runtime->Step(120, 1.f / 60);  // the level is up and its initial spawn done
    game::LevelBehavior* field = game::LevelController::LevelBehavior();
    game::BubbleData d;
    int k = 0;
    // Bubbles already on the field count towards the wanted number. The limit of four tries per
    // bubble, 80 for 20 bubbles, ends the loop even if the field never reaches that number.
    while (field && field->GetBubbles().size() < bubbles && k < 4 * static_cast<int>(bubbles)) {
      game::LevelController::CreateBubbleData(game::Requirement(static_cast<game::Branch>(k % 10), k % 3, 0), d);
      // Ten columns 0.55 apart and nine rows 0.8 apart, with each further 90 shifted up by 0.1: k
      // = 95 is column 5, row 0, at x = -2.6 + 2.75 = 0.15 and y = -3.4 + 0.1 = -3.3.
      field->SpawnBubble(d, {-2.6f + 0.55f * (k % 10), -3.4f + 0.8f * ((k / 10) % 9) + 0.1f * (k / 90), 0}, true,
                         {0.5f, 0.3f});
      ++k;
    }
    scene.runtime->Step(30, 1.f / 60);
    if (drawing) engine::Graphics::Render();  // text and art made once
    using clock = std::chrono::steady_clock;
    double logicS = 0, drawS = 0;
    long logicAllocs = 0, drawAllocs = 0;
    for (auto _ : state) {
      // The counter is read at a0, a1 and after drawing, so a1 closes the logic share and opens
      // the drawing share.
      long a0 = g_allocs;
      auto t0 = clock::now();
      scene.runtime->Step(1, 1.f / 60);
      auto t1 = clock::now();
      long a1 = g_allocs;
      if (drawing) engine::Graphics::Render();
      auto t2 = clock::now();
      logicAllocs += a1 - a0;
      drawAllocs += g_allocs - a1;
      logicS += std::chrono::duration<double>(t1 - t0).count();
      drawS += std::chrono::duration<double>(t2 - t1).count();
    }
    double it = static_cast<double>(state.iterations());
    // Counted after the loop, so it can differ from the benchmark's argument if bubbles merged or
    // left meanwhile.
    state.counters["bubbles"] = static_cast<double>(field ? field->GetBubbles().size() : 0);
    state.counters["logic_us"] = logicS / it * 1e6;
    state.counters["draw_us"] = drawS / it * 1e6;
    state.counters["allocs_per_frame_logic"] = static_cast<double>(logicAllocs) / it;
    state.counters["allocs_per_frame_draw"] = static_cast<double>(drawAllocs) / it;
  }
  if (drawing) engine::Graphics::Shutdown();
}
BENCHMARK(BM_Frame)->ArgName("bubbles")->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_AutoplayLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    app::AutoplayOptions o;
    o.levels = 1;
    // The report's own wall time starts after the scene is built, while the benchmark's time also
    // includes building and removing it.
    app::AutoplayReport r = app::RunAutoplay(*scene.runtime, o);
    simulated += r.simulatedSeconds;
    wall += r.wallSeconds;
  }
  state.counters["simulated_seconds_per_second"] = wall > 0 ? simulated / wall : 0;
}
// The arguments are start levels; the fixed three iterations replace the library's own choice of
// count.
BENCHMARK(BM_AutoplayLevel)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
