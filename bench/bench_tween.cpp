// The update pass over N running float cases, against a flat array of the same tweens advanced
// by hand; and heap allocations per pass in steady state.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

#include "core/tween/Tween.h"
#include "engine/scene/Runtime.h"

#include "bench/AllocationCount.h"

using namespace core;

namespace {

float g_sink = 0;

// The baseline: four floats and a plain function pointer, stored contiguously and advanced without
// any bookkeeping.
struct FlatTween {
  float start, result, state, duration;
  void (*apply)(float);
};

void BM_TweenPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Runtime rt;
  Tween::Create(n + 10, 10, 10);
  // At 1/60 s a pass, a duration of 1e9 s advances by about 1.7e-11 of the whole, so no tween ends
  // and each pass handles all n.
  for (int i = 0; i < n; ++i) Tween::DoFloat(0, 1, 1e9f, [](float v) { g_sink += v; });
  std::vector<FlatTween> flat(static_cast<size_t>(n), FlatTween{0, 1, 0, 1e9f, [](float v) { g_sink += v; }});
  TweensHolder* lane = Tween::Holder(UpdateMethod::Update);
  const float dt = 1.f / 60;
  lane->Update(dt, dt, 1);  // warm up
  double engineSeconds = 0, flatSeconds = 0;
  long allocs = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    // The count spans the engine's pass only; the flat loop is left out of it.
    long before = g_allocs.load();
    auto t0 = clock::now();
    lane->Update(dt, dt, 1);
    auto t1 = clock::now();
    allocs += g_allocs.load() - before;
    for (auto& f : flat) {
      // Progress is a fraction of the duration, and a single step is capped at 1.
      f.state += std::min(dt / f.duration, 1.f);
      f.apply(f.start + (f.result - f.start) * f.state);
    }
    auto t2 = clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    flatSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double it = static_cast<double>(state.iterations());
  state.counters["engine_us"] = engineSeconds / it * 1e6;
  state.counters["flat_us"] = flatSeconds / it * 1e6;
  // A value of 3 means that the engine's pass takes three times as long as the flat one.
  state.counters["ratio_vs_baseline"] = flatSeconds > 0 ? engineSeconds / flatSeconds : 0;
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / it;
  // Clears the tweens while the runtime still exists, so the next size starts without them.
  Tween::UnloadStatic();
}
BENCHMARK(BM_TweenPass)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
