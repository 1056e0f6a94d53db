// Frame cost of the component loop, and offscreen drawing of deforming meshes.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include "engine/platform/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "engine/scene/Time.h"

using namespace engine;

namespace {

class Drifter : public Component {
 protected:
  void Update() override {
    Vec3 p = transform().localPosition();
    // Scaled by the frame's time: 0.1 units a second, about 0.0017 in a frame of 1/60 s.
    p.x += 0.1f * Time::deltaTime();
    transform().SetLocalPosition(p);
  }
};

void BM_FrameWith1000UpdatingComponents(benchmark::State& state) {
  Runtime rt;
  const int n = 1000;
  for (int i = 0; i < n; ++i) GameObject::Create("o")->Add<Drifter>();
  // One frame ahead of the timing, so work done only on the first frame is not measured.
  rt.Frame(1.f / 60);
  for (auto _ : state) rt.Frame(1.f / 60);
  // The rate is billions of updates per second, and inverting it gives nanoseconds per update: 100
  // frames in 1 ms are 1e5 updates, 1e-4 / 1e-3 = 0.1, inverted 10 ns.
  state.counters["ns_per_component_update"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * n * 1e-9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWith1000UpdatingComponents)->Unit(benchmark::kMicrosecond);

void BM_Draw80MeshesOf64Triangles(benchmark::State& state) {
  SDL_Init(0);
  GraphicsConfig c;
  c.width = 540;
  c.height = 960;
  Graphics::Init(c);
  {
    // Lives in an inner block, so the runtime and its meshes are gone before Graphics::Shutdown.
    Runtime rt;
    GameObject::Create("cam")->Add<Camera>()->orthographicSize = 5;
    auto disc = Mesh::Disc(0.4f, 64);
    std::vector<MeshRenderer*> meshes;
    Random::Seed(1);
    for (int i = 0; i < 80; ++i) {
      auto* o = GameObject::Create("m");
      o->transform().SetLocalPosition({Random::Range(-2.5f, 2.5f), Random::Range(-4.f, 4.f), 0});
      auto* r = o->Add<MeshRenderer>();
      // Each renderer owns a copy, because the loop below rewrites its vertices while the shared
      // disc must keep the rest shape.
      r->mesh = std::make_shared<Mesh>(*disc);
      r->properties.color = Color(Random::Value(), Random::Value(), Random::Value());
      meshes.push_back(r);
    }
    rt.Frame(1.f / 60);
    float t = 0;
    // The measured time covers the rewriting of the vertices as well as the drawing.
    for (auto _ : state) {
      t += 0.016f;
      for (auto* r : meshes)  // rewrite the vertices as a wobbling bubble does
        for (size_t v = 1; v < r->mesh->vertices.size(); ++v) {
          Vec3 ref = disc->vertices[v];
          // Between 0.9 and 1.1, applied to the rest shape and not to the last frame's vertices,
          // so the wobble never builds up.
          float k = 1 + 0.1f * std::sin(t * 5 + v);
          r->mesh->vertices[v] = {ref.x * k, ref.y * k, 0};
        }
      Graphics::Render();
    }
    // Taken from the last frame drawn, not summed over the iterations.
    state.counters["triangles"] = Graphics::LastFrameStats().triangles;
  }
  Graphics::Shutdown();
}
BENCHMARK(BM_Draw80MeshesOf64Triangles)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
