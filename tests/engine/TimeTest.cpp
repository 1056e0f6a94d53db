/*
 * Checks how frames turn into fixed steps of 0.02 s, how the time scale affects the clocks, in
 * which order the phases run, and that a seeded, scripted run can be repeated bit for bit. Each
 * frame-length case and each scripted run gets a fresh Runtime, so no leftover time or object
 * reaches the next.
 */
#include <cstdint>
#include <cstring>

#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

class FixedCounter : public Component {
 public:
  int fixed = 0;
  float fixedDelta = 0;

 protected:
  void FixedUpdate() override {
    ++fixed;
    // Inside a fixed step deltaTime is the step's length, not the frame's.
    fixedDelta = Time::deltaTime();
  }
};

using TimeTest = testkit::EngineTest;

TEST_F(TimeTest, FixedStepsPerFrameForSeveralFrameLengths) {
  struct Case {
    float dt;
    int frames;
    int expectedSteps;
  };
  // 60 frames of 1/60 s make 1 s, or 50 steps. The 1 s frame is cut to 1/3 s, which holds 16.67
  // steps, so 16 run.
  const Case cases[] = {
      {0.02f, 10, 10},   // one a frame
      {0.01f, 10, 5},    // every other frame
      {0.05f, 4, 10},    // 2.5 a frame, the remainder carried
      {1.f / 60, 60, 50},
      {1.0f, 1, 16},     // capped by the longest frame (1/3 s)
  };
  for (const Case& c : cases) {
    // The old runtime ends before the new one starts; make_unique alone would have both alive for
    // a moment.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    auto* o = GameObject::Create("o");
    auto* f = o->Add<FixedCounter>();
    Step(c.frames, c.dt);
    EXPECT_EQ(f->fixed, c.expectedSteps) << "frame length " << c.dt;
    EXPECT_FLOAT_EQ(f->fixedDelta, 0.02f);
  }
}

TEST_F(TimeTest, TimeScaleZeroStopsFixedStepsAndScaledTime) {
  auto* f = GameObject::Create("o")->Add<FixedCounter>();
  Step(5, 0.02f);
  int before = f->fixed;
  float t = Time::time();
  Time::SetTimeScale(0);
  Step(50, 0.02f);
  EXPECT_EQ(f->fixed, before);
  EXPECT_FLOAT_EQ(Time::time(), t);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0);
  EXPECT_NEAR(Time::unscaledTime(), 55 * 0.02f, 1e-4);
  EXPECT_EQ(Time::frameCount(), 55);
  Time::SetTimeScale(0.5f);
  // 4 * 0.02 * 0.5 = 0.04 s of scaled time, which is two steps.
  Step(4, 0.02f);
  EXPECT_EQ(f->fixed, before + 2);
}

TEST_F(TimeTest, PhaseHooksRunInFrameOrder) {
  std::vector<std::string> order;
  // Hooks are added in another order than they run, so running them as added would fail the check.
  runtime->AddHook(Phase::Render, [&] { order.push_back("render"); });
  runtime->AddHook(Phase::AfterUpdate, [&] { order.push_back("after"); });
  runtime->AddHook(Phase::Update, [&] { order.push_back("update"); });
  runtime->AddHook(Phase::Physics, [&] { order.push_back("physics"); });
  runtime->AddHook(Phase::FixedStep, [&] { order.push_back("fixed"); });
  Step(1, 0.02f);
  EXPECT_EQ(order, (std::vector<std::string>{"fixed", "physics", "update", "after", "render"}));
}

// Moves by random steps and follows the pointer: the whole state depends on seed and script.
class Walker : public Component {
 protected:
  void FixedUpdate() override {
    Vec3 p = transform().localPosition();
    p.x += Random::Range(-1.f, 1.f) * 0.1f;
    if (Input::IsPressed()) p.y = Input::PointerPosition().y * 0.01f;
    transform().SetLocalPosition(p);
  }
};

uint64_t RunScripted(uint64_t seed) {
  Runtime rt;
  Random::Seed(seed);
  Input::Reset();
  Input::Script({{PointerEvent::Type::Down, {10, 20}, 0.1},
                 {PointerEvent::Type::Move, {30, 200}, 0.4},
                 {PointerEvent::Type::Up, {30, 200}, 0.7}});
  // The walkers draw from one shared random sequence, so the order in which they update is part of
  // the result.
  for (int i = 0; i < 5; ++i) GameObject::Create("w")->Add<Walker>();
  rt.Step(60, 1.f / 60);
  uint64_t h = 1469598103934665603ull;
  for (auto& r : rt.scenes().ActiveScene().roots()) {
    Vec3 p = r->transform().position();
    for (float f : {p.x, p.y}) {
      uint32_t bits;
      // Takes the exact bits of the float, so even the smallest difference in a position changes
      // the hash.
      std::memcpy(&bits, &f, 4);
      h = (h ^ bits) * 1099511628211ull;
    }
  }
  return h;
}

TEST(Determinism, SameSeedAndScriptGiveTheSameState) {
  uint64_t a = RunScripted(7), b = RunScripted(7), c = RunScripted(8);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

}  // namespace
