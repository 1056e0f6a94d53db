// A field of bubbles (radius 0.4, four kinds, attraction triggers on "Magnet" that touch only
// each other) in a walled 6 x 8 box, one step at a time in three scenes built from the same
// bodies, mass data and damping:
//   layer  our physics layer with the game's attraction on trigger stays;
//   raw    Box2D with sensor fixtures and the same attraction over touching sensors;
//   floor  Box2D without sensors plus a flat pass over every pair for the attraction.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

#include "bench/AllocationCount.h"

using namespace engine;

namespace {

constexpr float kW = 6, kH = 8, kR = 0.4f, kDt = 0.02f;
constexpr float kReach = 1.3f, kForceEdge = 0.3f, kForceNear = 2.4f;  // the game's attraction settings
constexpr int kKinds = 4;
// The trigger's radius: second argument 1 is the authored one (2 x reach in local units at the
// bubbles' scale 0.8), 0 the one whose overlaps are exactly the pairs in reach.
float g_trigger = kReach / 2;

Vec2 Slot(int i) {
  // Rows of 7 from the bottom; past the box's capacity they pile into each other.
  return {-kW / 2 + 0.45f + 0.85f * (i % 7), -kH / 2 + 0.45f + 0.85f * ((i / 7) % 9) + 0.1f * (i / 63)};
}

Vec2 XY(Vec3 v) { return {v.x, v.y}; }

// The pull between twins, as the bubbles apply it from each side of an overlap.
Vec2 Pull(Vec2 here, Vec2 there, float& dist) {
  Vec2 d = there - here;
  dist = d.Length();
  if (dist > kReach) return {};
  float f = kForceEdge + (kForceNear - kForceEdge) * ((kReach - dist) / kReach);
  return (dist > 1e-5f ? d / dist : Vec2{}) * (f * kDt);
}

class Attractor : public Component {
 public:
  Body* rb = nullptr;
  int kind = 0;
  long stays = 0;
  void OnOverlapStay(Collider* c) override {
    ++stays;
    GameObject& co = c->gameObject();
    if (co.layer() != magnetLayer || !co.parent()) return;
    auto* other = co.parent()->Get<Attractor>();
    if (!other || other == this || other->kind != kind) return;
    float dist = 0;
    Vec2 p = Pull(XY(transform().position()), XY(other->transform().position()), dist);
    if (dist > kReach) return;
    rb->AddImpulse(p);
    other->rb->AddImpulse(p * -1.f);
  }
  static inline int magnetLayer = -1;
};

struct LayerScene {
  Runtime rt;
  std::vector<Attractor*> bubbles;
  explicit LayerScene(int n) {
    auto& w = PhysicsWorld::Get();
    int magnet = Attractor::magnetLayer = w.NameToLayer("Magnet");
    for (int l = 0; l < PhysicsWorld::kMaxLayers; ++l) w.SetLayerCollision(magnet, l, l == magnet);
    auto* walls = GameObject::Create("walls");
    walls->Add<EdgeCollider>()->SetPoints(
        {{-kW / 2, -kH / 2}, {kW / 2, -kH / 2}, {kW / 2, kH / 2}, {-kW / 2, kH / 2}}, true);
    Random::Seed(3);
    for (int i = 0; i < n; ++i) {
      auto* b = GameObject::Create("bubble");
      Vec2 p = Slot(i);
      b->transform().SetLocalPosition({p.x, p.y, 0});
      auto* rb = b->Add<Body>();
      rb->SetLinearDamping(1);
      b->Add<CircleCollider>()->SetRadius(kR);
      auto* a = b->Add<Attractor>();
      a->rb = rb;
      a->kind = i % kKinds;
      auto* m = GameObject::Create("magnet", b);
      m->SetLayer(magnet);
      auto* t = m->Add<CircleCollider>();
      t->SetRadius(g_trigger);
      t->SetStayReach(kReach);
      t->SetTrigger(true);
      rb->SetVelocity({Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)});
      bubbles.push_back(a);
    }
    for (int i = 0; i < 300; ++i) Step();
  }
  void Step() { PhysicsWorld::Get().Step(kDt); }
  b2World& world() { return PhysicsWorld::Get().impl().world; }
};

// Box2D bodies as our layer builds them: density 1 on every fixture, sensors included, then the
// mass set to 1 with the inertia scaled alike, angular damping 0.05.
struct RawScene {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bodies;
  std::vector<int> kinds;
  RawScene(int n, bool sensors) {
    b2BodyDef wd;
    b2Body* walls = world.CreateBody(&wd);
    b2Vec2 pts[4] = {{-kW / 2, -kH / 2}, {kW / 2, -kH / 2}, {kW / 2, kH / 2}, {-kW / 2, kH / 2}};
    for (int i = 0; i < 4; ++i) {
      b2EdgeShape edge;
      edge.SetTwoSided(pts[i], pts[(i + 1) % 4]);
      walls->CreateFixture(&edge, 1);
    }
    Random::Seed(3);
    for (int i = 0; i < n; ++i) {
      b2BodyDef d;
      d.type = b2_dynamicBody;
      Vec2 p = Slot(i);
      d.position = {p.x, p.y};
      d.linearDamping = 1;
      d.angularDamping = 0.05f;
      b2Body* b = world.CreateBody(&d);
      b2CircleShape c;
      c.m_radius = kR;
      b2FixtureDef cd;
      cd.shape = &c;
      cd.density = 1;
      cd.friction = 0.4f;
      cd.filter.maskBits = 0xFFFF & ~2;
      b->CreateFixture(&cd);
      b2CircleShape t;
      t.m_radius = g_trigger;
      b2MassData md, tm;
      b->GetMassData(&md);
      t.ComputeMass(&tm, 1);
      if (sensors) {
        b2FixtureDef fd;
        fd.shape = &t;
        fd.density = 1;
        fd.isSensor = true;
        fd.filter.categoryBits = 2;
        fd.filter.maskBits = 2;
        b->CreateFixture(&fd);
      }
      // The sensor weighs in either way, so the two scenes move alike.
      md.mass += tm.mass;
      md.I += tm.I;
      md.I *= 1 / md.mass;
      md.mass = 1;
      b->SetMassData(&md);
      b->SetLinearVelocity({Random::Range(-1.f, 1.f), Random::Range(-1.f, 1.f)});
      bodies.push_back(b);
      kinds.push_back(i % kKinds);
    }
    for (int i = 0; i < 300; ++i) Step();
  }
  void PullPair(b2Body* a, b2Body* b, float times) {
    float dist = 0;
    b2Vec2 pa = a->GetPosition(), pb = b->GetPosition();
    Vec2 p = Pull({pa.x, pa.y}, {pb.x, pb.y}, dist) * times;
    if (dist > kReach) return;
    a->ApplyLinearImpulseToCenter({p.x, p.y}, true);
    b->ApplyLinearImpulseToCenter({-p.x, -p.y}, true);
  }
  void Step() {
    world.Step(kDt, 8, 3);
    bool sensors = false;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
      if (!c->IsTouching() || !c->GetFixtureA()->IsSensor() || !c->GetFixtureB()->IsSensor()) continue;
      sensors = true;
      b2Body *a = c->GetFixtureA()->GetBody(), *b = c->GetFixtureB()->GetBody();
      if (a != b && KindOfFast(a) == KindOfFast(b)) PullPair(a, b, 2);
    }
    if (sensors) return;
    // The floor: every pair once, no broad phase at all.
    for (size_t i = 0; i < bodies.size(); ++i)
      for (size_t j = i + 1; j < bodies.size(); ++j)
        if (kinds[i] == kinds[j]) PullPair(bodies[i], bodies[j], 2);
  }
  static int KindOfFast(b2Body* b) { return static_cast<int>(b->GetUserData().pointer); }
};

int Awake(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() == b2_dynamicBody;
  return n;
}

int Touching(b2World& w) {
  int n = 0;
  for (b2Contact* c = w.GetContactList(); c; c = c->GetNext()) n += c->IsTouching();
  return n;
}

void BM_PhysicsStep(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  g_trigger = state.range(1) ? 2 * kReach * 0.8f : kReach / 2;
  LayerScene layer(n);
  RawScene raw(n, true), floor(n, false);
  for (RawScene* s : {&raw, &floor})
    for (size_t i = 0; i < s->bodies.size(); ++i) s->bodies[i]->GetUserData().pointer = static_cast<uintptr_t>(s->kinds[i]);
  double layerS = 0, rawS = 0, floorS = 0;
  long layerAllocs = 0;
  using clock = std::chrono::steady_clock;
  for (auto _ : state) {
    long a0 = g_allocs;
    auto t0 = clock::now();
    layer.Step();
    auto t1 = clock::now();
    layerAllocs += g_allocs - a0;
    raw.Step();
    auto t2 = clock::now();
    floor.Step();
    auto t3 = clock::now();
    layerS += std::chrono::duration<double>(t1 - t0).count();
    rawS += std::chrono::duration<double>(t2 - t1).count();
    floorS += std::chrono::duration<double>(t3 - t2).count();
  }
  double it = static_cast<double>(state.iterations());
  long stays = 0;
  for (Attractor* a : layer.bubbles) stays += a->stays;
  state.counters["layer_us"] = layerS / it * 1e6;
  state.counters["raw_us"] = rawS / it * 1e6;
  state.counters["floor_us"] = floorS / it * 1e6;
  state.counters["ratio_vs_baseline"] = rawS > 0 ? layerS / rawS : 0;
  state.counters["ratio_vs_floor"] = floorS > 0 ? layerS / floorS : 0;
  state.counters["allocs_per_frame"] = static_cast<double>(layerAllocs) / it;  // the layer's step, at malloc
  state.counters["stays_per_step"] = static_cast<double>(stays) / (it + 300);
  state.counters["awake_layer"] = Awake(layer.world());
  state.counters["awake_raw"] = Awake(raw.world);
  state.counters["awake_floor"] = Awake(floor.world);
  state.counters["contacts_layer"] = Touching(layer.world());
  state.counters["contacts_raw"] = Touching(raw.world);
  state.counters["contacts_floor"] = Touching(floor.world);
}
BENCHMARK(BM_PhysicsStep)->ArgNames({"bubbles", "authored"})->ArgsProduct({{20, 40, 80, 160}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
