// The frame cost of the game with 20 to 160 bubbles on the field (every system; logic and
// offscreen drawing timed and counted apart, with heap allocations per frame) against a floor:
// the same bodies in a bare Box2D world without triggers, stepped on the game's fixed clock, with
// a flat pass over every pair for the attraction. Past 40 bubbles the field is scaled up to hold
// them as loosely as 40 lie on the game's, and a merge is made good between frames, so a case
// keeps its count. Also how fast a headless autoplay level runs against the wall clock.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <optional>

#include "drivers/Autoplay.h"
#include "app/GameScene.h"
#include "engine/audio/Audio.h"
#include "engine/input/Keys.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsImpl.h"
#include "engine/platform/Files.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Runtime.h"
#include "game/flow/GameController.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "ui/UIController.h"
#include "ui/pages/UILevelPopUp.h"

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
    o.ads = Content().startup.ads;  // the shipped settings: no test banner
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

// The game's bodies copied into a world of their own: same shapes, mass data, damping and
// velocities, no triggers; the attraction is a flat pass over every pair of twins.
struct FloorScene {
  b2World world{b2Vec2(0, 0)};
  std::vector<b2Body*> bubbles;
  std::vector<const std::string*> kinds;
  std::vector<engine::Handle<engine::Body>> originals;  // the game's body behind each of `bubbles`
  game::AttractionSettings attraction = game::LevelController::ActiveAttractionSettings();
  float dt = engine::Time::fixedDeltaTime();
  double accumulator = engine::Runtime::Get().clock().accumulator;  // in step with the game's clock
  engine::PhysicsSettings settings = engine::PhysicsWorld::Get().settings;

  explicit FloorScene(b2World& source) {
    world.SetGravity(source.GetGravity());
    for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
      b2BodyDef d;
      d.type = b->GetType();
      d.position = b->GetPosition();
      d.angle = b->GetAngle();
      d.linearVelocity = b->GetLinearVelocity();
      d.angularVelocity = b->GetAngularVelocity();
      d.linearDamping = b->GetLinearDamping();
      d.angularDamping = b->GetAngularDamping();
      d.gravityScale = b->GetGravityScale();
      d.fixedRotation = b->IsFixedRotation();
      d.bullet = b->IsBullet();
      d.awake = b->IsAwake();
      d.enabled = b->IsEnabled();
      b2Body* copy = world.CreateBody(&d);
      for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
        if (f->IsSensor()) continue;
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.density = f->GetDensity();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.filter = f->GetFilterData();
        copy->CreateFixture(&fd);
      }
      if (d.type == b2_dynamicBody) {
        b2MassData md;
        b->GetMassData(&md);
        copy->SetMassData(&md);
      }
      auto* body = reinterpret_cast<engine::Body*>(b->GetUserData().pointer);
      auto* bubble = body ? body->gameObject().Get<game::BubbleBehavior>() : nullptr;
      if (bubble && d.type == b2_dynamicBody) {
        bubbles.push_back(copy);
        kinds.push_back(&bubble->gameObject().name());
        originals.emplace_back(body);
      }
    }
  }
  // Steady play flicks one bubble every kFlickEvery frames; kept moving, each frame flicks its
  // share of them, so every bubble is flicked that often and none ever rests long enough to sleep.
  // The same flicks in both scenes.
  void Flick(long frame, bool everyBubble) {
    if (bubbles.empty()) return;
    if (!everyBubble) {
      if (frame % kFlickEvery == 0) Flick(static_cast<size_t>(frame / kFlickEvery) % bubbles.size(), frame / kFlickEvery);
      return;
    }
    for (size_t i = static_cast<size_t>(frame % kFlickEvery); i < bubbles.size(); i += kFlickEvery) Flick(i, frame + static_cast<long>(i));
  }
  void Flick(size_t i, long turn) {
    float a = static_cast<float>(turn) * 2.39996f;  // the golden angle: every direction in turn
    b2Vec2 v(3 * std::cos(a), 3 * std::sin(a));
    bubbles[i]->SetLinearVelocity(v);
    if (engine::Body* b = originals[i].Get()) b->SetVelocity({v.x, v.y});
  }
  static constexpr long kFlickEvery = 20;
  // The game's clock: fixed steps taken from an accumulator of frame time (5 in every 6 frames
  // step once at 60 fps), not one step a frame.
  void Frame(float frameSeconds) {
    accumulator += frameSeconds;
    const double eps = 1e-6;
    while (dt > 0 && accumulator + eps >= dt) {
      accumulator -= dt;
      Step();
    }
    if (accumulator < 0) accumulator = 0;
  }
  void Step() {
    world.Step(dt, settings.velocityIterations, settings.positionIterations);
    const float reach = attraction.MaxAtrDistance;
    for (size_t i = 0; i < bubbles.size(); ++i)
      for (size_t j = i + 1; j < bubbles.size(); ++j) {
        if (*kinds[i] != *kinds[j]) continue;
        b2Vec2 d = bubbles[j]->GetPosition() - bubbles[i]->GetPosition();
        float dist = d.Length();
        if (dist > reach) continue;
        // Each side of the overlap pulls both, as the bubbles do.
        float f = attraction.MinMaxAttractionForce.Lerp(reach > 0 ? (reach - dist) / reach : 1.f);
        b2Vec2 p = dist > 1e-5f ? (2 * f * dt / dist) * d : b2Vec2(0, 0);
        bubbles[i]->ApplyLinearImpulseToCenter(p, true);
        bubbles[j]->ApplyLinearImpulseToCenter(-p, true);
      }
  }
};

int Awake(b2World& w) {
  int n = 0;
  for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) n += b->IsAwake() && b->GetType() == b2_dynamicBody;
  return n;
}

// Pairs of bubbles whose centres lie within the attraction's reach.
int NearPairs(const std::vector<game::BubbleBehavior*>& bubbles) {
  float reach = game::LevelController::ActiveAttractionSettings().MaxAtrDistance;
  int n = 0;
  for (size_t i = 0; i < bubbles.size(); ++i)
    for (size_t j = i + 1; j < bubbles.size(); ++j) {
      engine::Vec3 d = bubbles[i]->transform().position() - bubbles[j]->transform().position();
      n += d.x * d.x + d.y * d.y <= reach * reach;
    }
  return n;
}

// The first object of the tree whose name starts with `prefix`.
engine::GameObject* FindByPrefix(const std::vector<std::unique_ptr<engine::GameObject>>& objects, const std::string& prefix) {
  for (auto& o : objects) {
    if (o->name().rfind(prefix, 0) == 0) return o.get();
    if (engine::GameObject* found = FindByPrefix(o->children(), prefix)) return found;
  }
  return nullptr;
}

// The field's walls and the camera's view grown by `scale` about the field's middle.
void ScaleField(float scale) {
  if (scale <= 1) return;
  if (engine::GameObject* walls = FindByPrefix(engine::Runtime::Get().scenes().ActiveScene().roots(), "Walls "))
    walls->transform().SetLocalScale({scale, scale, 1});
  if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize *= scale;
}

// A place for one more bubble on the grid the field was filled from, clear of every bubble.
std::optional<engine::Vec3> FreeSlot(const std::vector<game::BubbleBehavior*>& now, float scale, int& next) {
  const int columns = static_cast<int>(10 * scale), rows = static_cast<int>(9 * scale);
  for (int tries = 0; tries < columns * rows; ++tries) {
    int k = next++ % (columns * rows);
    engine::Vec3 p{scale * -2.6f + 0.55f * static_cast<float>(k % columns), scale * -3.4f + 0.8f * static_cast<float>(k / columns), 0};
    bool clear = true;
    for (game::BubbleBehavior* b : now) {
      engine::Vec3 d = b->transform().position() - p;
      clear = clear && d.x * d.x + d.y * d.y > 0.8f * 0.8f;
    }
    if (clear) return p;
  }
  return std::nullopt;
}

void BM_Frame(benchmark::State& state) {
  const size_t bubbles = static_cast<size_t>(state.range(0));
  const bool everyBubble = state.range(2) != 0;
  const float scale = std::max(1.f, std::sqrt(static_cast<float>(bubbles) / 40));
  engine::GraphicsConfig gc;
  gc.headless = true;
  gc.width = 540;
  gc.height = 960;
  std::string err;
  bool drawing = state.range(1) && engine::Graphics::Init(gc, &err);
  {
    Scene scene(11, false);  // the twelfth level
    // Opened as the map opens it: its card, then Play; then its initial spawn.
    for (int i = 0; i < 60 && !ui::UIController::IsDisplayed<ui::UILevelPopUp>(); ++i) scene.runtime->Step(1, 1.f / 60);
    engine::Keys::Push(engine::Command::Confirm);
    for (int i = 0; i < 60 && !game::LevelController::IsLevelRunning(); ++i) scene.runtime->Step(1, 1.f / 60);
    if (!game::LevelController::IsLevelRunning()) {
      state.SkipWithError("the level did not start");
      return;
    }
    scene.runtime->Step(120, 1.f / 60);
    game::LevelBehavior* field = game::LevelController::LevelBehavior();
    ScaleField(scale);
    // Kinds of the branches the recipe does not ask for: no merge can deliver to it, so the level
    // stays in play (a win would put the map and its next level's card over the field).
    std::vector<game::Requirement> kinds;
    for (int b = 0; b < 10; ++b) {
      bool wanted = false;
      if (game::Level* level = game::LevelController::Level())
        for (const game::Requirement& r : level->Requirements().Recipe().Ingridients) wanted = wanted || static_cast<int>(r.branch) == b;
      for (int stage = 0; stage < 3 && !wanted; ++stage) kinds.emplace_back(static_cast<game::Branch>(b), stage, 0);
    }
    int k = 0, slot = 0;
    // Tops the field up to its count: the initial fill, and between frames after a merge.
    auto fill = [&] {
      int added = 0;
      for (std::vector<game::BubbleBehavior*> now = field ? field->GetBubbles() : std::vector<game::BubbleBehavior*>{}; field && now.size() < bubbles;
           now = field->GetBubbles()) {
        game::BubbleData d;
        game::LevelController::CreateBubbleData(kinds[static_cast<size_t>(k++) % kinds.size()], d);
        std::optional<engine::Vec3> at = FreeSlot(now, scale, slot);
        if (!at || !field->SpawnBubble(d, *at, true, {0.5f, 0.3f})) break;
        ++added;
      }
      return added;
    };
    fill();
    scene.runtime->Step(30, 1.f / 60);
    fill();
    if (drawing) engine::Graphics::Render();  // text and art made once
    b2World& gameWorld = engine::PhysicsWorld::Get().impl().world;
    auto floor = std::make_unique<FloorScene>(gameWorld);
    using clock = std::chrono::steady_clock;
    double logicS = 0, drawS = 0, floorS = 0;
    long logicAllocs = 0, drawAllocs = 0, logicNews = 0, drawNews = 0, frame = 0, allocatingFrames = 0, refills = 0;
    double awakeSum = 0;
    for (auto _ : state) {
      // A merge takes bodies away and adds one: the field is topped up and the floor copies it
      // again (not timed).
      if (gameWorld.GetBodyCount() != floor->world.GetBodyCount()) {
        refills += fill();
        floor = std::make_unique<FloorScene>(gameWorld);
      }
      floor->Flick(frame++, everyBubble);
      long a0 = g_allocs, n0 = g_news;
      auto t0 = clock::now();
      scene.runtime->Step(1, 1.f / 60);
      auto t1 = clock::now();
      long a1 = g_allocs, n1 = g_news;
      if (drawing) engine::Graphics::Render();
      auto t2 = clock::now();
      logicAllocs += a1 - a0;
      logicNews += n1 - n0;
      allocatingFrames += a1 != a0;
      drawAllocs += g_allocs - a1;
      drawNews += g_news - n1;
      floor->Frame(1.f / 60);
      auto t3 = clock::now();
      logicS += std::chrono::duration<double>(t1 - t0).count();
      drawS += std::chrono::duration<double>(t2 - t1).count();
      floorS += std::chrono::duration<double>(t3 - t2).count();
      awakeSum += Awake(gameWorld);
    }
    double it = static_cast<double>(state.iterations());
    std::vector<game::BubbleBehavior*> now = field ? field->GetBubbles() : std::vector<game::BubbleBehavior*>{};
    state.counters["bubbles"] = static_cast<double>(now.size());
    state.counters["near_pairs"] = NearPairs(now);
    state.counters["refills"] = static_cast<double>(refills);
    state.counters["awake_mean"] = awakeSum / it;
    state.counters["awake_game"] = Awake(engine::PhysicsWorld::Get().impl().world);
    state.counters["awake_floor"] = Awake(floor->world);
    state.counters["logic_us"] = logicS / it * 1e6;
    state.counters["floor_us"] = floorS / it * 1e6;
    state.counters["ratio_vs_floor"] = floorS > 0 ? logicS / floorS : 0;
    state.counters["allocs_per_frame_logic"] = static_cast<double>(logicAllocs) / it;
    state.counters["news_per_frame_logic"] = static_cast<double>(logicNews) / it;
    state.counters["allocating_frames_logic"] = static_cast<double>(allocatingFrames) / it;
    if (drawing) {
      state.counters["draw_us"] = drawS / it * 1e6;
      state.counters["allocs_per_frame_draw"] = static_cast<double>(drawAllocs) / it;
      state.counters["news_per_frame_draw"] = static_cast<double>(drawNews) / it;
    }
  }
  if (drawing) engine::Graphics::Shutdown();
}
// draw 0: logic alone, many frames, for the ratio; draw 1: with offscreen drawing. moving 0:
// steady play (one flick every 20 frames); moving 1: every bubble flicked every 20 frames.
BENCHMARK(BM_Frame)
    ->ArgNames({"bubbles", "draw", "moving"})
    ->ArgsProduct({{20, 40, 80, 160}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

void BM_AutoplayLevel(benchmark::State& state) {
  double simulated = 0, wall = 0;
  for (auto _ : state) {
    Scene scene(static_cast<int>(state.range(0)), true);
    drivers::AutoplayOptions o;
    o.levels = 1;
    drivers::AutoplayReport r = drivers::RunAutoplay(*scene.runtime, o);
    simulated += r.simulatedSeconds;
    wall += r.wallSeconds;
  }
  state.counters["simulated_seconds_per_second"] = wall > 0 ? simulated / wall : 0;
}
BENCHMARK(BM_AutoplayLevel)->Arg(0)->Arg(11)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
