// The frame cost of the game with 40 bubbles on the field (every system, no drawing), and how
// fast a headless autoplay level runs against the wall clock.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/Autoplay.h"
#include "app/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"

namespace {

const app::GameContent& Content() {
  static std::shared_ptr<app::GameContent> content = [] {
    std::vector<std::string> faults;
    return app::GameContent::Load(faults);
  }();
  return *content;
}

struct Scene {
  std::unique_ptr<engine::Runtime> runtime;
  std::string dataDir = engine::MakeTempDirectory("brewpop-bench");
  Scene(int level, bool autoplay) {
    engine::Log::SetPrintLevel(engine::LogLevel::Error);
    engine::Screen::SetSize(540, 960);
    engine::AudioDevice::Open(true);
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
    runtime.reset();
    engine::AudioDevice::Close();
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
  }
};

void BM_FrameWith40Bubbles(benchmark::State& state) {
  Scene scene(11, false);
  scene.runtime->Step(120, 1.f / 60);  // the level is up and its initial spawn done
  game::LevelBehavior* field = game::LevelController::LevelBehavior();
  game::BubbleData d;
  int k = 0;
  while (field && field->GetBubbles().size() < 40) {
    game::LevelController::CreateBubbleData(game::Requirement(static_cast<game::Branch>(k % 10), k % 3, 0), d);
    field->SpawnBubble(d, {-2.6f + 0.55f * (k % 10), -3.4f + 0.8f * (k / 10), 0}, true, {0.5f, 0.3f});
    ++k;
  }
  scene.runtime->Step(30, 1.f / 60);
  for (auto _ : state) scene.runtime->Step(1, 1.f / 60);
  state.counters["bubbles"] = static_cast<double>(field ? field->GetBubbles().size() : 0);
}
BENCHMARK(BM_FrameWith40Bubbles)->Unit(benchmark::kMicrosecond);

void BM_AutoplayLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    app::AutoplayOptions o;
    o.levels = 1;
    app::AutoplayReport r = app::RunAutoplay(*scene.runtime, o);
    simulated += r.simulatedSeconds;
    wall += r.wallSeconds;
  }
  state.counters["simulated_seconds_per_second"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AutoplayLevel)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
