// Start-up to the first frame, in its parts: the sounds (made on workers), the rest of the
// content, the scene with the art it paints, and the first frame drawn offscreen. Each
// iteration starts from nothing: no content, art or runtime is kept from the one before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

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

}  // namespace

BENCHMARK_MAIN();
