/*
 * Steps an Animator by hand through a small looping, triggered and flag-driven state machine,
 * checking after each stretch which state it is in and how often its clip event fired.
 */
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

using AnimatorTest = testkit::EngineTest;

AnimatorController CageLike() {
  AnimatorController c;
  c.states = {{"Fly", 0.5f, true, {{0.25f, "WingBeat"}}}, {"Swallow", 0.4f, false, {}}, {"Dazed", 1, true, {}}};
  c.bools = {"IsStunned"};
  c.triggers = {"Capture"};
  // The last flag makes a transition wait until its state has played out, which is how Swallow
  // returns without a condition. An empty source name matches whatever state is current.
  c.transitions = {{"Fly", "Swallow", {{"Capture", true}}, false},
                   {"Swallow", "Fly", {}, true},
                   {"", "Dazed", {{"IsStunned", true}}, false},
                   {"Dazed", "Fly", {{"IsStunned", false}}, false}};
  return c;
}

TEST_F(AnimatorTest, EventsFireEachCycleAndTransitionsFollowParameters) {
  auto* a = GameObject::Create("cage")->Add<Animator>();
  a->SetController(CageLike());
  int beats = 0;
  a->onEvent = [&](const std::string& e) { beats += e == "WingBeat"; };
  Step(100, 0.02f);  // 2 s of flying: four cycles
  EXPECT_EQ(beats, 4);
  EXPECT_EQ(a->CurrentStateName(), "Fly");

  a->SetTrigger("Capture");
  Step(1, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Swallow");
  // Twenty steps since the trigger make 0.4 s, the length of Swallow; two more carry it past the
  // end.
  Step(19, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Swallow");
  Step(2, 0.02f);
  EXPECT_EQ(a->CurrentStateName(), "Fly") << "back after the swallow has played out";

  a->SetBool(Animator::StringToHash("IsStunned"), true);
  Step(1);
  EXPECT_EQ(a->CurrentStateName(), "Dazed");
  Step(10);
  EXPECT_EQ(a->CurrentStateName(), "Dazed");
  a->SetBool("IsStunned", false);
  Step(1);
  EXPECT_EQ(a->CurrentStateName(), "Fly");
  // Play takes effect at once, with no step needed.
  a->Play("Dazed", 0.5f);
  EXPECT_NEAR(a->NormalizedTime(), 0.5f, 1e-6);
}

}  // namespace
