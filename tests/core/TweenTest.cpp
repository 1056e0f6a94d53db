/*
 * Drives tweens with fixed time steps and checks values, callbacks and lane counts after known
 * amounts of time. A tween joins one of the update lanes when created, waits out its delay, then
 * is advanced by each pass of its lane until it completes, is killed or loses its target. Handles
 * let a test kill or complete a case from outside, and collections report when the tweens made
 * inside them are done. Since the expected numbers follow from steps times step length, changing a
 * step count usually means recomputing the expectation beside it.
 */
#include <cmath>

#include "core/tween/Tween.h"
#include "core/tween/TweenCases.h"
#include "engine/platform/Log.h"
#include "engine/scene/Time.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::GameObject;
using engine::LogCapture;
using engine::Vec3;

namespace {

class TweenTest : public testkit::EngineTest {
 protected:
  // The lanes start with room for 10 cases, which the growth test relies on, and no custom easings
  // are registered. The target's scale starts at 1.
  void SetUp() override {
    EngineTest::SetUp();
    Tween::Create(10, 10, 10);
    Ease::Init({});
    obj = GameObject::Create("target");
  }
  float ScaleX() const { return obj->transform().localScale().x; }
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, DelayThenDurationFromTheValueAtCreation) {
  int done = 0;
  // Target value 3, duration 1 s, delay 0.5 s.
  auto t = DOScale(obj, 3.f, 1.0f, 0.5f);
  t->OnComplete([&] { ++done; });
  obj->transform().SetLocalScale({2, 2, 2});  // moved during the delay: the start stays 1
  Step(25, 0.02f);                            // 0.5 s: the delay is used up
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  Step(1, 0.02f);
  // One step into the run, the linear value is 1 + (3 - 1) * 0.02 = 1.04. Starting from the moved
  // value 2 would give 2.02.
  EXPECT_NEAR(ScaleX(), 1 + 2 * 0.02f, 1e-4) << "starts from the value at creation";
  int frames = 26;
  // The cap of 200 frames ends the loop even if the completion never comes.
  while (!done && frames < 200) {
    Step(1, 0.02f);
    ++frames;
  }
  EXPECT_NEAR(frames * 0.02f, 1.5f, 0.021f) << "about 1.5 s after creation (the float sum of the steps decides the frame)";
  EXPECT_FLOAT_EQ(ScaleX(), 3);
  Step(10, 0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(t->IsActive);
}

TEST_F(TweenTest, KilledInItsDelayAppliesNothingAndCompleteAppliesTheResultOnce) {
  int done = 0;
  auto t = DOScale(obj, 5.f, 1, 0.5f);
  t->OnComplete([&] { ++done; });
  // 0.2 s, still inside the 0.5 s delay. The 100 steps after the kill cover 2 s, longer than delay
  // and duration together, so a case that had survived would show.
  Step(10, 0.02f);
  EXPECT_TRUE(TweenExtensions::KillActive(t));
  EXPECT_FALSE(TweenExtensions::KillActive(t)) << "a killed case is no longer active";
  Step(100, 0.02f);
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  EXPECT_EQ(done, 0);

  auto c = DOScale(obj, 4.f, 10);
  c->OnComplete([&] { ++done; });
  Step(5, 0.02f);
  // Only marks the case. The end value and the callback come with the lane's next pass, 10 s
  // duration or not.
  c->Complete();
  EXPECT_EQ(done, 0) << "applied by the next pass";
  Step(1, 0.02f);
  EXPECT_FLOAT_EQ(ScaleX(), 4);
  EXPECT_EQ(done, 1);
  Step(5, 0.02f);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TimeScaleZeroFreezesScaledCasesAndTheirDelays) {
  float scaled = 0, unscaled = 0;
  Tween::DoFloat(0, 1, 1, [&](float v) { scaled = v; }, 0.1f);
  // The last argument makes this case run on unscaled time. 30 steps are 0.6 s, less the 0.1 s
  // delay leaves 0.5, while the scaled case doesn't even use up its delay until the time scale is
  // back at 1.
  Tween::DoFloat(0, 1, 1, [&](float v) { unscaled = v; }, 0.1f, true);
  engine::Time::SetTimeScale(0);
  Step(30, 0.02f);
  EXPECT_EQ(scaled, 0);
  EXPECT_NEAR(unscaled, 0.5f, 0.03f);
  engine::Time::SetTimeScale(1);
  Step(30, 0.02f);
  EXPECT_NEAR(scaled, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, CaseStartedInACompletionActionRunsInTheSamePass) {
  int frameOfSecond = -1;
  int frame = 0;
  // The delay ends on the first step, and the inner case lasts 0.01 s, less than one step, so a
  // single visit finishes it.
  Tween::DelayedCall(0.02f, [&] {
    Tween::DoFloat(0, 1, 0.01f, [&](float v) {
      if (v == 1 && frameOfSecond < 0) frameOfSecond = frame;
    });
  });
  // The loop uses the captured variable itself, so the callback records the number of the step it
  // runs in.
  for (frame = 1; frame <= 3; ++frame) Step(1, 0.02f);
  EXPECT_EQ(frameOfSecond, 1) << "visited and finished in the pass that started it";
}

TEST_F(TweenTest, TimeReachedActionsAndTheCompletingStep) {
  int half = 0, late = 0;
  auto t = Tween::DoFloat(0, 1, 1, nullptr);
  // Steps of 0.25 add up exactly in floating point: 0.5 is reached on the second step and the
  // action runs once. The fourth step completes the case, and a completing step doesn't run
  // actions whose time it crosses.
  t->OnTimeReached(0.5f, [&] { ++half; });
  t->OnTimeReached(0.99f, [&] { ++late; });
  Step(3, 0.25f);
  EXPECT_EQ(half, 1);
  EXPECT_EQ(late, 0);
  Step(1, 0.25f);  // this step crosses 0.99 and reaches 1
  EXPECT_TRUE(t->IsCompleted());
  EXPECT_EQ(late, 0);
  EXPECT_EQ(half, 1);
}

TEST_F(TweenTest, EveryEasingStartsAtZeroEndsAtOneAndTheElasticOnesOvershoot) {
  for (int i = 0; i < Ease::kTypeCount; ++i) {
    auto type = static_cast<Ease::Type>(i);
    EXPECT_NEAR(Ease::Interpolate(0, type), 0, 1e-3) << i;
    EXPECT_NEAR(Ease::Interpolate(1, type), 1, 1e-3) << i;
    // 101 samples are taken over the whole range. The 0.01 margins below keep rounding from
    // counting as overshoot, and the in-out forms of back and elastic must leave the range at both
    // ends.
    float top = 0, bottom = 0;
    for (int k = 0; k <= 100; ++k) {
      float v = Ease::Interpolate(k / 100.f, type);
      top = std::max(top, v);
      bottom = std::min(bottom, v);
    }
    bool overshoots = type == Ease::Type::BackOut || type == Ease::Type::ElasticOut || type == Ease::Type::BackInOut ||
                      type == Ease::Type::ElastinInOut;
    bool undershoots = type == Ease::Type::BackIn || type == Ease::Type::ElasticIn || type == Ease::Type::BackInOut ||
                       type == Ease::Type::ElastinInOut;
    EXPECT_EQ(top > 1.01f, overshoots) << i;
    EXPECT_EQ(bottom < -0.01f, undershoots) << i;
  }
  EXPECT_FLOAT_EQ(Ease::Interpolate(0.25f, Ease::Type::QuadIn), 0.0625f);
  EXPECT_NEAR(Ease::Interpolate(0.5f, Ease::Type::BounceOut), 0.71875f, 1e-4);
}

TEST_F(TweenTest, OvershootingCaseEndsExactlyOnTheResult) {
  float seen = 0, top = 0;
  Tween::DoFloat(0, 10, 0.5f, [&](float v) {
         seen = v;
         top = std::max(top, v);
       })
      ->SetEasing(Ease::Type::BackOut);
  // 0.8 s outlasts the 0.5 s duration, so the last value seen is the one written on completion:
  // exactly 10, although the curve went above it on the way.
  Step(40, 0.02f);
  EXPECT_GT(top, 10.f);
  EXPECT_FLOAT_EQ(seen, 10);
}

TEST_F(TweenTest, LanesGrowByFiftyWithAWarning) {
  LogCapture log;
  std::vector<TweenHandle> all;
  // The eleventh case finds the 10 places taken, and the lane grows by 50 to 60.
  for (int i = 0; i < 11; ++i) all.push_back(Tween::DoFloat(0, 1, 1, nullptr));
  EXPECT_TRUE(log.Contains(
      "[Tween]: The amount of the tweens (update) was adjusted. Current size - 60. Change the default amount to prevent performance leak!"));
  EXPECT_EQ(Tween::Holder(UpdateMethod::Update)->Capacity(), 60u);
  EXPECT_EQ(Tween::Holder(UpdateMethod::Update)->Count(), 11);
  // 1.2 s ends the one-second cases. They leave the lane even though the vector still holds their
  // handles.
  Step(60, 0.02f);
  EXPECT_EQ(Tween::Holder(UpdateMethod::Update)->Count(), 0);
}

TEST_F(TweenTest, MissingCustomEasingUsesTheDefaultSCurve) {
  LogCapture log;
  const auto* e = Ease::GetCustomEasingFunction("BackOutLight");
  EXPECT_TRUE(log.Contains("[Tween]: Custom easing BackOutLight is missing!"));
  EXPECT_EQ(e, Ease::DefaultEasingFunction());
  EXPECT_FLOAT_EQ(e->Interpolate(0.5f), 0.5f);
  EXPECT_LT(e->Interpolate(0.1f), 0.1f);  // slow in
  Ease::GetCustomEasingFunction(12345);
  EXPECT_TRUE(log.Contains("[Tween]: Custom easing is missing!"));
  // The curve runs from 0 to 1 over keys at 0 and 2. Progress is stretched over the last key's
  // time, so 0.5 reads the curve at 1 and gives 0.5; read unstretched it would give 0.25.
  Ease::Init({Ease::CustomEasingFunction("Half", Curve::Linear(0, 0, 2, 1))});
  EXPECT_FLOAT_EQ(Ease::GetCustomEasingFunction("Half")->Interpolate(0.5f), 0.5f) << "over the curve's last key time";
}

TEST_F(TweenTest, LanesAdvanceOncePerTheirStep) {
  int fixed = 0, after = 0;
  Tween::DoFloat(0, 1, 100, [&](float) { ++fixed; }, 0, false, UpdateMethod::FixedStep);
  Tween::DoFloat(0, 1, 100, [&](float) { ++after; }, 0, false, UpdateMethod::AfterUpdate);
  // Ten frames are 0.5 s, which holds 25 fixed steps of 0.02 s. The 100 s duration keeps both
  // cases from ending early.
  Step(10, 0.05f);  // 2.5 fixed steps a frame
  EXPECT_EQ(after, 10);
  EXPECT_EQ(fixed, 25);
}

TEST_F(TweenTest, DestroyedTargetEndsTheCaseSilently) {
  int done = 0;
  DOMove(obj, {5, 0, 0}, 1)->OnComplete([&] { ++done; });
  Step(5);
  engine::Destroy(obj);
  // 2 s, beyond the one-second duration, so a case that ignored the loss of its target would have
  // completed and called back.
  Step(100);
  EXPECT_EQ(done, 0);
  EXPECT_EQ(Tween::Holder(UpdateMethod::Update)->Count(), 0);
}

TEST_F(TweenTest, SystemCasesDelayedCallNextFrameAndCondition) {
  int now = 0;
  // A zero delay runs the action inside the call, and there is no case to return a handle for.
  EXPECT_EQ(Tween::DelayedCall(0, [&] { ++now; }), nullptr);
  EXPECT_EQ(now, 1);
  int frames = 0, fired = -1;
  // An offset of 2 lets two passes go by and fires in the third.
  Tween::NextFrame([&] { fired = frames; }, 2);
  for (frames = 1; frames <= 5; ++frames) Step(1);
  EXPECT_EQ(fired, 3);
  int polls = 0;
  // The condition is polled once a pass until it completes its own case; the later passes no
  // longer call it.
  Tween::DoWaitForCondition([&](TweenCase* c) {
    if (++polls == 4) c->Complete();
  });
  Step(10);
  EXPECT_EQ(polls, 4);
  int ticks = 0;
  // Repeats while the callback returns true. The third call returns false and ends the sequence.
  auto seq = Tween::InvokeSequence([&] { return ++ticks < 3; });
  Step(10);
  EXPECT_EQ(ticks, 3);
}

TEST_F(TweenTest, PushPingPongAndFollow) {
  // Two legs of 0.2 s each: up to 2, then on to 0.5, ten steps apiece.
  DOPushScale(obj, {2, 2, 2}, {0.5f, 0.5f, 0.5f}, 0.2f, 0.2f);
  Step(10, 0.02f);
  EXPECT_NEAR(ScaleX(), 2, 1e-4);
  Step(10, 0.02f);
  EXPECT_FLOAT_EQ(ScaleX(), 0.5f);

  // The time covers the way there and back, so 3 is reached after 0.2 s and 1 after 0.4 s. The
  // range comes from the arguments, not from the current scale of 0.5.
  DOPingPongScale(obj, 1, 3, 0.4f);
  Step(10, 0.02f);
  EXPECT_NEAR(ScaleX(), 3, 1e-3);
  Step(10, 0.02f);
  EXPECT_FLOAT_EQ(ScaleX(), 1);

  auto* leader = GameObject::Create("leader");
  leader->transform().SetLocalPosition({10, 0, 0});
  int done = 0;
  DoFollow(obj, leader, 5, 0.1f)->OnComplete([&] { ++done; });
  Step(50, 0.02f);  // 1 s at 5 units a second
  EXPECT_NEAR(obj->transform().position().x, 5, 1e-3);
  // The leader's position is read while following. From 5 to 6 is one unit, 0.2 s at this speed or
  // 10 of the 20 steps.
  leader->transform().SetLocalPosition({6, 0, 0});
  Step(20, 0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(obj->transform().position().x, 6);
}

TEST_F(TweenTest, CollectionsCompleteWhenTheirLastCaseDoes) {
  int done = 0;
  // Tweens created before the matching End call join the collection without being added by hand.
  auto c = Tween::BeginTweenCaseCollection();
  Tween::DoFloat(0, 1, 0.1f, nullptr);
  Tween::DoFloat(0, 1, 0.3f, nullptr);
  Tween::EndTweenCaseCollection();
  c->OnComplete([&] { ++done; });
  Step(10, 0.02f);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(c->IsComplete());
  // 16 steps are 0.32 s, past the longer case's 0.3 s.
  Step(6, 0.02f);
  EXPECT_EQ(done, 1);
  EXPECT_FALSE(TweenExtensions::KillActive(c));
  // Adding a tween to an empty handle makes a new collection.
  auto other = TweenCollectionHandle{} + Tween::DoFloat(0, 1, 1, nullptr);
  EXPECT_TRUE(TweenExtensions::KillActive(other));
}

}  // namespace

namespace {

TEST_F(TweenTest, CasesBehindSeveralHolesKeepRunningAfterCompaction) {
  // Kills between passes leave holes; compaction must move every later case down, not just the first.
  std::vector<GameObject*> objs;
  std::vector<TweenHandle> cases;
  for (int i = 0; i < 6; ++i) {
    objs.push_back(GameObject::Create("o"));
    cases.push_back(DOScale(objs.back(), 2.f, 0.2f));
  }
  TweenExtensions::KillActive(cases[1]);
  TweenExtensions::KillActive(cases[3]);
  Step(1);
  // With 1 and 3 gone this case is third in line, so the kill also checks that a handle still
  // reaches a case that has moved.
  TweenExtensions::KillActive(cases[4]);
  auto late = DOScale(obj, 2.f, 0.2f);
  Step(20);
  for (int i : {0, 2, 5}) EXPECT_FLOAT_EQ(objs[static_cast<size_t>(i)]->transform().localScale().x, 2) << i;
  EXPECT_FLOAT_EQ(ScaleX(), 2);
  EXPECT_FALSE(late->IsActive);
}

}  // namespace

namespace {

TEST_F(TweenTest, ACollectionWhoseHandleIsDroppedStillCallsBack) {
  int done = 0;
  {
    auto c = Tween::BeginTweenCaseCollection();
    Tween::DoFloat(0, 1, 0.1f, nullptr);
    Tween::DoFloat(0, 1, 0.2f, nullptr);
    Tween::EndTweenCaseCollection();
    c->OnComplete([&] { ++done; });
  }  // the caller keeps no handle
  Step(15, 0.02f);
  EXPECT_EQ(done, 1);
  Step(15, 0.02f);
  EXPECT_EQ(done, 1) << "once";
}

}  // namespace
