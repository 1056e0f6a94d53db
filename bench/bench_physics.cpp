// A settled field of bubbles (radius 0.4, attraction trigger 1.2 on a child) in a walled 6 x 8
// box: one step through our physics layer against the same scene in raw Box2D.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

using namespace engine;

namespace {

constexpr float kW = 6, kH = 8, kR = 0.4f, kTrigger = 1.2f, kDt = 0.02f;

Vec2 Slot(int i) {
  // Rows of 7 from the bottom; past the box's capacity they pile into each other.
  return {-kW / 2 + 0.45f + 0.85f * (i % 7), -kH / 2 + 0.45f + 0.85f * ((i / 7) % 9) + 0.1f * (i / 63)};
}

class StayCounter : public Component {
 public:
  int stays = 0;
  void OnOverlapStay(Collider*) override { ++stays; }
};

struct LayerScene {
  Runtime rt;
  explicit LayerScene(int n) {
    auto* walls = GameObject::Create("walls");
    walls->AddComponent<EdgeCollider>()->SetPoints(
        {{-kW / 2, -kH / 2}, {kW / 2, -kH / 2}, {kW / 2, kH / 2}, {-kW / 2, kH / 2}}, true);
    Random::Seed(3);
    for (int i = 0; i < n; ++i) {
      auto* b = GameObject::Create("bubble");
      Vec2 p = Slot(i);
      b->transform().SetLocalPosition({p.x, p.y, 0});
      auto* rb = b->AddComponent<Body>();
      rb->SetLinearDamping(1);
      b->AddComponent<CircleCollider>()->SetRadius(kR);
      b->AddComponent<StayCounter>();
      auto* magnet = GameObject::Create("magnet", b);
      auto* t = magnet->AddComponent<CircleCollider>();
      t->SetRadius(kTrigger);
      t->SetTrigger(true);
      rb->SetVelocity({Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)});
    }
    for (int i = 0; i < 300; ++i) PhysicsWorld::Get().Step(kDt);
  }
};

struct RawListener : b2ContactListener {
  int events = 0;
  void BeginContact(b2Contact*) override { ++events; }
  void EndContact(b2Contact*) override { ++events; }
};

struct RawScene {
  b2World world{b2Vec2(0, 0)};
  RawListener listener;
  explicit RawScene(int n) {
    world.SetContactListener(&listener);
    b2BodyDef wd;
    b2Body* walls = world.CreateBody(&wd);
    b2Vec2 pts[4] = {{-kW / 2, -kH / 2}, {kW / 2, -kH / 2}, {kW / 2, kH / 2}, {-kW / 2, kH / 2}};
    for (int i = 0; i < 4; ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided(pts[i], pts[(i + 1) % 4]);
      walls->CreateFixture(&edge, 0);
    }
    Random::Seed(3);
    for (int i = 0; i < n; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      Vec2 p = Slot(i);
      d.position = {p.x, p.y};
      d.linearDamping = 1;
      b2Body* b = world.CreateBody(&d);
      b2CircleShape c;
      c.m_radius = kR;
      b->CreateFixture(&c, 1);
      b2CircleShape t;
      t.m_radius = kTrigger;
      b2FixtureDef fd;
      fd.shape = &t;
      fd.isSensor = true;
      b->CreateFixture(&fd);
      b->SetLinearVelocity({Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)});
    }
    for (int i = 0; i < 300; ++i) world.Step(kDt, 8, 3);
  }
};

void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  LayerScene layer(n);
  RawScene raw(n);
  double layerSeconds = 0, rawSeconds = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    auto t0 = clock::now();
    PhysicsWorld::Get().Step(kDt);
    auto t1 = clock::now();
    raw.world.Step(kDt, 8, 3);
    auto t2 = clock::now();
    layerSeconds += std::chrono::duration<double>(t1 - t0).count();
    rawSeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  double it = static_cast<double>(state.iterations());
  state.counters["layer_us"] = layerSeconds / it * 1e6;
  state.counters["raw_box2d_us"] = rawSeconds / it * 1e6;
  long stays = 0;
  for (auto& r : layer.rt.scenes().ActiveScene().roots())
    if (auto* sc = r->GetComponent<StayCounter>()) stays += sc->stays;
  state.counters["stays_per_step"] = static_cast<double>(stays) / (it + 300);
  state.counters["ratio_vs_baseline"] = rawSeconds > 0 ? layerSeconds / rawSeconds : 0;
}
BENCHMARK(BM_PhysicsStep)->Arg(20)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
