// The update pass over N running float cases, against a flat array of the same tweens advanced
// by hand; and heap allocations per pass in steady state. Every tween writes its own target, so
// neither loop waits on the one before, and both run the same easings (all linear, or every kind
// in turn) and check the target before writing it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "core/tween/Ease.h"
#include "core/tween/Tween.h"
#include "engine/scene/Runtime.h"

#include "bench/AllocationCount.h"

using namespace core;

namespace {

struct FlatTween {
  float start, result, state, duration;
  const Ease::IEasingFunction* ease;  // none: linear
  float* target;
};

void FlatPass(std::vector<FlatTween>& flat, float dt) {
  for (auto& f : flat) {
    f.state += std::min(dt / f.duration, 1.f);
    float p = f.ease ? f.ease->Interpolate(f.state) : f.state;
    if (f.target) *f.target = f.start + (f.result - f.start) * p;
  }
}

Ease::Type EasingOf(int i, bool mixed) {
  return mixed ? static_cast<Ease::Type>(i % Ease::kTypeCount) : Ease::Type::Linear;
}

void BM_TweenPass(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const bool mixed = state.range(1) != 0;
  engine::Runtime rt;
  Tween::Create(n + 10, 10, 10);
  // Tweens last far longer than the run, so none completes and the set stays the same.
  const float duration = 1e6f;
  std::vector<float> engineTargets(static_cast<size_t>(n), 0), flatTargets(static_cast<size_t>(n), 0);
  std::vector<FlatTween> flat;
  flat.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    float* target = &engineTargets[static_cast<size_t>(i)];
    Tween::DoFloat(0, 1, duration, [target](float v) { *target = v; })->SetEasing(EasingOf(i, mixed));
    Ease::Type type = EasingOf(i, mixed);
    flat.push_back({0, 1, 0, duration, type == Ease::Type::Linear ? nullptr : Ease::GetFunction(type),
                    &flatTargets[static_cast<size_t>(i)]});
  }
  TweensHolder* lane = Tween::Holder(UpdateMethod::Update);
  const float dt = 1.f / 60;
  lane->Update(dt, dt, 1);  // warm up
  FlatPass(flat, dt);
  double engineSeconds = 0, flatSeconds = 0;
  long allocs = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    long before = g_allocs.load();
    auto t0 = clock::now();
    lane->Update(dt, dt, 1);
    auto t1 = clock::now();
    allocs += g_allocs.load() - before;
    FlatPass(flat, dt);
    benchmark::ClobberMemory();
    auto t2 = clock::now();
    engineSeconds += std::chrono::duration<double>(t1 - t0).count();
    flatSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  // Both loops must have done the same work: the same value in every target.
  for (size_t i = 0; i < engineTargets.size(); ++i)
    if (std::abs(engineTargets[i] - flatTargets[i]) > 1e-6f) {
      state.SkipWithError("the floor and the engine disagree on a tween's value");
      break;
    }
  double it = static_cast<double>(state.iterations());
  state.counters["engine_us"] = engineSeconds / it * 1e6;
  state.counters["floor_us"] = flatSeconds / it * 1e6;
  state.counters["ratio_vs_floor"] = flatSeconds > 0 ? engineSeconds / flatSeconds : 0;
  state.counters["allocs_per_iter"] = static_cast<double>(allocs) / it;
  Tween::UnloadStatic();
}
// mixed 0: every tween linear; mixed 1: the easings taken in turn.
BENCHMARK(BM_TweenPass)
    ->ArgNames({"tweens", "mixed"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
