/*
 * Checks that a bounce scales its node along curves and can be started again while still running,
 * and that a scale behaviour loops as set and follows the enabling of its component. SetUp makes
 * the tween system before the node, since bounces and behaviours run as tweens that move only when
 * Step advances the frames. The loop tests reuse that fixture and judge a run from the x scale
 * noted after each frame.
 */
#include <algorithm>
#include <cmath>

#include "core/tween/Tween.h"
#include "core/tween/TweenBehavior.h"
#include "core/util/Bounce.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::GameObject;
using engine::Vec3;

namespace {

class BounceTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Tween::Create(20, 5, 5);
    node = GameObject::Create("zone");
  }
  // Falls to 0.7 at time 0.3, rises to 1.2 at 0.6 and ends at 1, so one scale can occur at several
  // times and StartTime has to pick among them.
  static Curve Squash() { return Curve{{{0, 1, 0, 0}, {0.3f, 0.7f, 0, 0}, {0.6f, 1.2f, 0, 0}, {1, 1, 0, 0}}}; }
  GameObject* node = nullptr;
};

TEST_F(BounceTest, JuicyRetriggersDeepenToTheCapAndResumeOnTheMatchingPoint) {
  JuicyBounce b;
  b.bounceDuration = 0.5f;
  b.bounceScaleX = b.bounceScaleZ = Curve::Constant(1);
  b.bounceScaleY = Squash();
  b.Init(node);
  b.Bounce();
  EXPECT_FLOAT_EQ(b.bounceDepth, 1);
  for (int i = 0; i < 24; ++i) {
    Step(1);
    float before = b.bounceValue;
    float s = b.StartTime();
    EXPECT_LT(std::fabs(b.bounceScaleY.Evaluate(s) - b.bounceScaleY.Evaluate(before)), 0.01f);
    EXPECT_LE(s, before + 1e-4f) << "the first matching point";
    b.Bounce();
  }
  EXPECT_FLOAT_EQ(b.bounceDepth, 2) << "1 + 24 x 0.05 capped at 2";
  Step(1);
  float v = b.bounceValue;
  // Depth works as an exponent on the curve's value: at depth 2 a squash of 0.7 becomes 0.49 and a
  // stretch of 1.2 becomes 1.44, while 1 stays 1.
  EXPECT_NEAR(node->transform().localScale().y, std::pow(b.bounceScaleY.Evaluate(v), 2.f), 1e-4);

  Step(40);
  EXPECT_FLOAT_EQ(b.bounceValue, 0);
  EXPECT_FLOAT_EQ(b.bounceDepth, 1) << "the next bounce starts at depth 1 again";
  EXPECT_FLOAT_EQ(node->transform().localScale().y, 1);

  b.Bounce();
  engine::DestroyNow(node);
  Step(40) ;  // the tween stops by itself with its object
  EXPECT_FALSE(b.bounceCase->IsActive);
}

TEST_F(BounceTest, SimpleBounceStartsAtTheCurvesFirstValuesAndCallsBack) {
  SimpleBounce b;
  b.bounceScaleX = b.bounceScaleZ = Curve::Constant(1);
  b.bounceScaleY = Curve::Linear(0, 0.5f, 1, 1);
  b.Init(node);
  int done = 0;
  b.Bounce([&] { ++done; });
  EXPECT_FLOAT_EQ(node->transform().localScale().y, 0.5f);
  Step(15);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(node->transform().localScale().y, 1);
  b.Bounce([&] { ++done; });
  b.Clear();
  Step(15);
  EXPECT_EQ(done, 1) << "a cleared bounce never calls back";
}

TEST(ToggleType, DisabledReturnsTheFallbackEvenWithAValue) {
  EXPECT_EQ(FloatToggle(false, 3.f).Handle(1.f), 1.f);
  EXPECT_EQ(FloatToggle(true, 3.f).Handle(1.f), 3.f);
  EXPECT_EQ(StringToggle(false, "x").Handle("y"), "y");
}

class ScaleBehaviorTest : public BounceTest {
 protected:
  ScaleTweenBehavior* Make(LoopType loop, int loops) {
    // The node is inactive while the fields are set, so that the behaviour first becomes active
    // with its target and loops in place.
    node->SetActive(false);
    auto* t = node->Add<ScaleTweenBehavior>();
    t->target = {2, 2, 2};
    t->duration = 0.2f;
    t->loopType = loop;
    t->loopAmount = loops;
    node->SetActive(true);
    return t;
  }
  std::vector<float> Trace(int frames) {
    std::vector<float> xs;
    for (int i = 0; i < frames; ++i) {
      Step(1);
      xs.push_back(node->transform().localScale().x);
    }
    return xs;
  }
};

TEST_F(ScaleBehaviorTest, LoopKindsRepeatYoyoAndIncrement) {
  // Three 0.2 s loops from 1 toward 2, watched for 1 s.
  struct Case {
    LoopType loop;
    float peak, last;
    bool fallsBack;
  };
  for (Case c : {Case{LoopType::Yoyo, 2, 2, true}, Case{LoopType::Increment, 4, 4, false},
                 Case{LoopType::Repeat, 2, 2, true}}) {
    node = GameObject::Create("node");
    Make(c.loop, 3);
    auto xs = Trace(50);
    int kind = static_cast<int>(c.loop);
    EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), c.peak, 1e-4) << kind;
    EXPECT_NEAR(xs.back(), c.last, 1e-4) << kind << ": stops after its last loop";
    // The low point is sought only after the first climb past 1.85, as each run starts near 1.
    // Yoyo and Repeat come back near 1 from there; Increment goes on from 2 to 3 to 4 and stays
    // above.
    auto first = std::find_if(xs.begin(), xs.end(), [](float x) { return x > 1.85f; });
    float lowAfter = *std::min_element(first, xs.end());
    if (c.fallsBack) EXPECT_LT(lowAfter, 1.2f) << kind;
    else EXPECT_GE(lowAfter, 1.85f) << kind;
  }
}

TEST_F(ScaleBehaviorTest, DisablingStopsItAndEnablingStartsOverFromTheAuthoredStart) {
  auto* t = Make(LoopType::Yoyo, 0);
  // 25 frames of 0.02 s are 0.5 s, halfway through the third 0.2 s leg, so the scale is caught
  // between its ends.
  Step(25);
  EXPECT_TRUE(t->Case()->IsActive) << "0 loops: until disabled";
  t->SetEnabled(false);
  float frozen = node->transform().localScale().x;
  Step(10);
  EXPECT_FLOAT_EQ(node->transform().localScale().x, frozen);
  t->SetEnabled(true);
  EXPECT_FLOAT_EQ(node->transform().localScale().x, 1) << "starts from the value it had when created";
}

}  // namespace
