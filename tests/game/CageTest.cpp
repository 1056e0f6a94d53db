// The wandering cage on a real playfield: what it swallows and refuses, the blows that stun it
// and those that do not, the daze and the released bubble's pass-through, bombs, the heading
// before and after the first wall, and the level lost when it swallows the last playable bubble.
#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "game/art/FieldArt.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/obstacles/BombBehavior.h"
#include "game/obstacles/CageBehavior.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

class CageTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override {
    ObstacleTemplates::Install(c, obstacles);
    db->items.push_back({Item::CageBehaviour, {"Cage", nullptr}});
    ObstacleTemplates::BindItems(*db, obstacles);
  }
  // A cage leaves the last bubble that could be flicked at it: a free one, out of the physics in a
  // corner, keeps the tests' captives fair game.
  void SetUp() override {
    FieldTest::SetUp();
    Bystander();
  }
  void Bystander() { Put(Branch::Clover, 3, {-2.5f, -4.5f, 0})->RB()->SetSimulated(false); }
  CageBehavior* CageAt(Vec3 at) {
    engine::GameObject* o = ObstacleTemplates::Cage(obstacles.cage).Instantiate(&field->gameObject());
    o->transform().SetPosition(at);
    return o->Get<CageBehavior>();
  }
  // A cage at `at` that has swallowed a fresh bubble and finished its flight to it.
  CageBehavior* Carrying(Vec3 at, BubbleBehavior** held = nullptr) {
    CageBehavior* cage = CageAt(at);
    BubbleBehavior* b = Put(Branch::Bat, 1, at + Vec3{0.3f, 0, 0});
    EXPECT_TRUE(cage->TrySwallow(b));
    Step(25);  // 0.5 s: past the 0.3 s flight
    EXPECT_FALSE(cage->IsCapturing());
    if (held) *held = b;
    return cage;
  }
  // The cage hears `bubble` strike it at `speed`.
  static void Strike(CageBehavior* cage, BubbleBehavior* bubble, float speed) {
    bubble->RB()->SetVelocity({speed, 0});
    engine::Contact c;
    c.collider = bubble->ColliderRef();
    c.gameObject = &bubble->ColliderRef()->gameObject();
    c.body = bubble->RB();
    cage->OnContactBegin(c);
  }
  void Blast(Vec3 at) {
    engine::GameObject* o = field->SpawnBomb();
    ASSERT_TRUE(o);
    o->transform().SetPosition(at);
    o->Get<BombBehavior>()->ForceExplode(0.05f);
    Step(30);
  }
  ObstacleSettings obstacles;
};

TEST_F(CageTest, ItSwallowsAFreeBubbleAndCarriesItWhereverItFlies) {
  CageBehavior* cage = CageAt({0, 0, 0});
  auto* b = Put(Branch::Bat, 1, {0.5f, 0, 0});
  Step(2);  // the capture area hears it
  ASSERT_TRUE(cage->IsBubbleCaptured());
  EXPECT_EQ(cage->CapturedBubble(), b);
  ASSERT_TRUE(b->SpecialEffect());
  EXPECT_EQ(b->SpecialEffect()->effectType, BubbleSpecialEffect::Type::Cage);
  EXPECT_FALSE(b->SpecialEffect()->IsDragAllowed());
  EXPECT_FALSE(b->SpecialEffect()->IsMergeAllowed());
  EXPECT_FALSE(b->IsActive()) << "a caged bubble cannot be picked up nor counts as playable";
  EXPECT_FALSE(b->RB()->simulated()) << "out of the physics while held";
  EXPECT_FALSE(cage->cageTrigger->enabled()) << "one captive at a time";
  EXPECT_FALSE(cage->IsMovementActive()) << "still while it flies to the bubble";
  Step(20);
  EXPECT_LT((cage->transform().position() - b->transform().position()).Length(), CageBehavior::kArrival + 0.05f);
  EXPECT_TRUE(cage->IsMovementActive());
  cage->transform().SetPosition({-1, 2, 0});
  EXPECT_NEAR(b->transform().position().y, 2, 0.25f) << "the captive travels with the cage";
}

TEST_F(CageTest, IceCrateCagedAndMergingBubblesAreNeverSwallowed) {
  CageBehavior* other = Carrying({2, 3, 0});
  BubbleBehavior* caged = other->CapturedBubble();
  auto* frozen = Put(Branch::Bat, 0, {-2, 0, 0});
  LevelController::IceSpecialEffect()->SetHealth(2);
  LevelController::IceSpecialEffect()->ApplyEffect(frozen);
  auto* boxed = Put(Branch::Bat, 0, {0, 0, 0});
  LevelController::CrateSpecialEffect()->SetHealth(2);
  LevelController::CrateSpecialEffect()->ApplyEffect(boxed);
  auto* m1 = Put(Branch::Clover, 0, {2, 0, 0});
  auto* m2 = Put(Branch::Clover, 0, {2, -1, 0});
  m1->StartMergin(m2);
  m2->StartMergin(m1);
  CageBehavior* cage = CageAt({0, -3, 0});
  for (BubbleBehavior* b : {frozen, boxed, caged, m1})
    EXPECT_FALSE(cage->TrySwallow(b)) << BranchName(b->Data().branch) << "/" << b->Data().stageId;
  EXPECT_FALSE(cage->IsBubbleCaptured());
  EXPECT_EQ(other->CapturedBubble(), caged);
}

TEST_F(CageTest, AnEmptyCageIsNeverStunnedByABlowOrABomb) {
  CageBehavior* cage = CageAt({0, 0, 0});
  auto* striker = Put(Branch::Clover, 0, {-3, -3, 0});
  Strike(cage, striker, 8);
  cage->Stun({1, 0, 0});
  EXPECT_FALSE(cage->IsStunned());
  Blast({0.8f, 0, 0});
  EXPECT_FALSE(cage->IsStunned());
}

TEST_F(CageTest, OnlyABlowAtMinVelocityOrFasterStunsACarryingCage) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  auto* striker = Put(Branch::Clover, 0, {-2, 0, 0});
  struct Case {
    float speed;
    bool stuns;
  };
  for (Case c : {Case{0, false}, Case{cage->minVelocity - 0.001f, false}, Case{cage->minVelocity, true}}) {
    Step(10);  // any flash of the blow before has gone
    Strike(cage, striker, c.speed);
    EXPECT_EQ(cage->IsStunned(), c.stuns) << c.speed;
    // A weak blow is seen (and heard, where there is sound): a blink of the bars.
    ASSERT_TRUE(cage->view);
    EXPECT_EQ(cage->view->IsFlashing(), !c.stuns) << c.speed;
  }
  EXPECT_FALSE(cage->IsBubbleCaptured());
  EXPECT_FALSE(held->SpecialEffect()) << "free of the cage";
  EXPECT_EQ(held->transform().parent(), &field->gameObject().transform()) << "back on the field";
  EXPECT_LT(held->transform().position().x, -0.5f) << "spat out towards the blow";
}

TEST_F(CageTest, ABubbleFlungAtACarryingCageStunsItThroughThePhysics) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  cage->DisableMovement();
  auto* striker = Put(Branch::Clover, 0, {-2, 0, 0});
  striker->RB()->SetGravityScale(0);
  striker->RB()->SetVelocity({8, 0});
  for (int i = 0; i < 30 && !cage->IsStunned(); ++i) Step(1);
  EXPECT_TRUE(cage->IsStunned()) << "the blow reached the cage";
  EXPECT_FALSE(held->SpecialEffect());
}

TEST_F(CageTest, ABombStunsACarryingCageThroughItsCaptive) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  Blast({1, 0, 0});
  EXPECT_TRUE(cage->IsStunned());
  EXPECT_FALSE(held->SpecialEffect());
}

TEST_F(CageTest, ADazedCageSwallowsNothingUntilTheDazeEnds) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  float damping = held->RB()->linearDamping();
  cage->Stun({1, 0, 0});
  ASSERT_TRUE(cage->IsStunned());
  EXPECT_FALSE(cage->IsMovementActive());
  EXPECT_NEAR(held->RB()->velocity().x, -cage->launchForce * damping / held->RB()->mass(), 1e-4)
      << "spat out with launchForce times its damping, back along the blow";
  EXPECT_NEAR(held->RB()->velocity().y, 0, 1e-5);
  EXPECT_TRUE(cage->stunParticles->isPlaying());
  EXPECT_TRUE(cage->cageAnimator->GetBool(engine::Animator::StringToHash("IsStunned")));
  Step(1);
  EXPECT_EQ(cage->cageAnimator->CurrentStateName(), "Stunned") << "the dazed animation plays";
  auto* free = Put(Branch::Clover, 0, {3, 3, 0});
  EXPECT_FALSE(cage->TrySwallow(free));
  EXPECT_FALSE(cage->TrySwallow(held)) << "nor the bubble it just spat out";
  cage->Stun({1, 0, 0});  // a second blow while empty does nothing
  Step(static_cast<int>(cage->stunDuration / 0.02f) - 5);
  EXPECT_TRUE(cage->IsStunned());
  Step(10);
  EXPECT_FALSE(cage->IsStunned());
  EXPECT_TRUE(cage->IsMovementActive());
  EXPECT_TRUE(cage->cageTrigger->enabled()) << "the capture area is back";
  EXPECT_FALSE(cage->stunParticles->isPlaying());
  EXPECT_FALSE(cage->cageAnimator->GetBool(engine::Animator::StringToHash("IsStunned")));
  EXPECT_TRUE(cage->TrySwallow(free));
}

TEST_F(CageTest, ABubbleThatWaitedInTheCaptureAreaIsSwallowedOnceTheDazeEnds) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  cage->Stun({0, -1, 0});  // the captive goes up and away
  cage->DisableMovement();
  auto* waiting = Put(Branch::Clover, 0, {0.5f, 0, 0});
  waiting->RB()->SetGravityScale(0);
  Step(10);
  ASSERT_TRUE(cage->IsStunned());
  EXPECT_FALSE(cage->IsBubbleCaptured()) << "the capture area is off while dazed";
  cage->gameObject().Get<engine::Body>()->SetVelocity({0, 0});
  waiting->RB()->SetVelocity({0, 0});
  waiting->transform().SetPosition(cage->transform().position() + Vec3{0.5f, 0, 0});
  Step(static_cast<int>(cage->stunDuration / 0.02f) - 12);  // both come to rest and fall asleep
  ASSERT_TRUE(cage->IsStunned());
  EXPECT_FALSE(cage->gameObject().Get<engine::Body>()->body()->IsAwake());
  EXPECT_FALSE(waiting->RB()->body()->IsAwake());
  for (int i = 0; i < 10 && cage->IsStunned(); ++i) Step(1);
  ASSERT_FALSE(cage->IsStunned());
  // The capture area switched back on is looked at against its sleeping neighbour on the next step.
  Step(1);
  EXPECT_EQ(cage->CapturedBubble(), waiting) << "it stayed inside the area, so it is taken on the first step";
}

TEST_F(CageTest, TheSpatOutBubblePassesThroughTheCageForHalfASecond) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  auto ignoring = [&] { return engine::PhysicsWorld::Get().IsIgnoring(cage->cageCollider, held->ColliderRef()); };
  EXPECT_FALSE(ignoring());
  cage->Stun({1, 0, 0});
  EXPECT_TRUE(ignoring());
  Step(23);  // 0.46 s
  EXPECT_TRUE(ignoring());
  Step(4);
  EXPECT_FALSE(ignoring()) << "solid to each other again after 0.5 s";
  EXPECT_TRUE(cage->IsStunned()) << "and the capture area stays off for the whole daze";
  EXPECT_FALSE(cage->cageTrigger->enabled());
}

TEST_F(CageTest, RemovingACarryingCageFreesItsCaptiveAndEndsAPassThrough) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  cage->gameObject().SetActive(false);
  EXPECT_FALSE(cage->IsBubbleCaptured());
  Step(2);
  EXPECT_EQ(held->transform().parent(), &field->gameObject().transform()) << "a frame later it is the field's again";
  EXPECT_TRUE(held->gameObject().activeInHierarchy());

  BubbleBehavior* spat = nullptr;
  CageBehavior* other = Carrying({2, 2, 0}, &spat);
  other->Stun({1, 0, 0});
  other->gameObject().SetActive(false);
  Step(1);  // a completed tween runs its end on the next update
  EXPECT_FALSE(engine::PhysicsWorld::Get().IsIgnoring(other->cageCollider, spat->ColliderRef()));
}

TEST_F(CageTest, APoppedCaptiveLeavesTheCageEmptyAndTheBubbleOutOfIt) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  held->Pop();
  EXPECT_FALSE(cage->IsBubbleCaptured());
  EXPECT_EQ(cage->CapturedBubble(), nullptr);
  EXPECT_NE(held->transform().parent(), &cage->transform()) << "the pool never hands out a bubble inside a cage";
  EXPECT_TRUE(cage->cageTrigger->enabled());
  EXPECT_TRUE(cage->IsMovementActive());
  EXPECT_TRUE(cage->TrySwallow(Put(Branch::Clover, 0, {0.4f, 0, 0})));
}

// The NextLevel combo raises a caged bubble through its swap, which frees it where it is; the
// capture area came back on around it and swallowed it again at once.
TEST_F(CageTest, ABubbleRaisedOutOfTheCageStaysFreeUntilItHasLeftTheCaptureArea) {
  BubbleBehavior* held = nullptr;
  CageBehavior* cage = Carrying({0, 0, 0}, &held);
  cage->DisableMovement();
  held->SwapData(LevelController::IncrementData(held->Data()));
  Step(20);  // the swap's 0.15 s
  ASSERT_EQ(held->Data().stageId, 2);
  EXPECT_FALSE(held->SpecialEffect()) << "freed and raised";
  held->RB()->SetVelocity({0, 0});
  held->transform().SetPosition(cage->transform().position());
  Step(30);
  EXPECT_FALSE(cage->IsBubbleCaptured()) << "still inside the area, and not taken again";
  EXPECT_FALSE(held->SpecialEffect());
  held->transform().SetPosition(cage->transform().position() + Vec3{4, 0, 0});
  Step(5);
  held->transform().SetPosition(cage->transform().position() + Vec3{0.3f, 0, 0});
  Step(5);
  EXPECT_EQ(cage->CapturedBubble(), held) << "out and back in: fair game again";
}

TEST_F(CageTest, ItFliesStraightUntilItsFirstWallContact) {
  CageBehavior* cage = CageAt({0, 0, 0});
  float heading = cage->TargetAngle();
  Step(100);
  EXPECT_EQ(cage->RotationDirection(), 0);
  EXPECT_EQ(cage->TargetAngle(), heading);
  Vec2 v = cage->gameObject().Get<engine::Body>()->velocity();
  ASSERT_GT(v.Length(), 0.01f) << "the wings moved it";
  float rad = heading * 3.14159265f / 180;
  EXPECT_NEAR(Vec2::Dot(v / v.Length(), {std::cos(rad), std::sin(rad)}), 1, 1e-3) << "along its heading";

  auto* wall = engine::GameObject::Create("Wall", &field->gameObject());
  wall->SetLayer(PhysicsHelper::LAYER_WALL);
  engine::Contact c;
  c.gameObject = wall;
  cage->OnContactBegin(c);
  cage->OnContactBegin(c);  // a second piece of the same wall, in the same step
  EXPECT_NE(cage->RotationDirection(), 0);
  float turned = std::fmod(heading - cage->TargetAngle() + 720, 360.f);
  EXPECT_GE(turned, 180 - 60);
  EXPECT_LE(turned, 180 + 60) << "back the way it came, give or take 60 degrees, and only once";
}

// Also pressing a bubble: held no faster than its slow flight, it pinned a bubble against a wall
// for good, and every flick of that bubble moved nothing.
TEST_F(CageTest, PressedIntoAWallOrABubbleItTakesANewHeadingEveryStuckTime) {
  auto* wall = engine::GameObject::Create("Wall", &field->gameObject());
  wall->SetLayer(PhysicsHelper::LAYER_WALL);
  BubbleBehavior* pinned = Put(Branch::Clover, 0, {-3, -3, 0});
  const int stuckSteps = static_cast<int>(CageBehavior::STUCK_RESET_TIME / 0.02f);
  for (engine::GameObject* against : {wall, &pinned->ColliderRef()->gameObject()}) {
    for (bool stays : {true, false}) {
      SCOPED_TRACE(against->name());
      engine::Contact c;
      c.gameObject = against;
      CageBehavior* cage = CageAt({0, 0, 0});
      Step(1);
      cage->DisableMovement();  // no wing beats: only what it presses turns it
      cage->OnContactBegin(c);
      if (!stays) cage->OnContactEnd(c);
      float heading = cage->TargetAngle();
      Step(stuckSteps - 5);
      // A wall turns it there and then, so the clock starts anew; a bubble does not turn it.
      if (against == wall) {
        EXPECT_EQ(cage->TargetAngle(), heading) << "not before " << CageBehavior::STUCK_RESET_TIME << " s";
    }
    int changed = 0;
    // A fresh heading is a whole number; a draw may repeat the old one, so watch a few resets.
    for (int i = 0; i < 4; ++i) {
      float before = cage->TargetAngle();
      Step(stuckSteps + 10);
      changed += cage->TargetAngle() != before;
      EXPECT_EQ(cage->TargetAngle(), std::round(cage->TargetAngle()));
    }
    EXPECT_EQ(changed > 0, stays) << (stays ? "still pressed there: freed" : "let go: left alone");
    cage->gameObject().SetActive(false);
    }
  }
}

// Two cages and the last two bubbles: caged both, nothing could be flicked to free either and the
// level was lost with turns in hand.
TEST_F(CageTest, ACageLeavesTheLastPlayableBubbleAndTheLevelPlaysOn) {
  MakeLevel(1, {{Branch::Clover, 0, 2}});
  StartWithAPairHeldInAMerge();
  auto* first = Put(Branch::Clover, 0, {-1.6f, -2, 0});
  auto* last = Put(Branch::Clover, 0, {1.6f, -2, 0});
  ASSERT_TRUE(CageAt({-2, -2, 0})->TrySwallow(first));
  CageBehavior* cage = CageAt({2, -2, 0});
  EXPECT_FALSE(cage->TrySwallow(last)) << "the last playable bubble";
  Step(80);  // 1.6 s: past the check the first swallow armed
  EXPECT_FALSE(cage->IsBubbleCaptured());
  EXPECT_TRUE(last->IsActive());
  EXPECT_TRUE(LevelController::IsGameplayActive()) << "a bubble is left to strike the cage with";
}

TEST_F(CageTest, ALevelClosedOrStartedAgainWhileACageCarriesLeavesNothingBehind) {
  Level& level = MakeLevel(4, {{Branch::Clover, 0, 4}});
  level.items.push_back({Item::CageBehaviour, {0, 1, 0}, {}, {1, 1, 1}});
  for (int round = 0; round < 2; ++round) {
    Start();
    Step(20);
    ASSERT_EQ(field->ItemObjects().size(), 1u) << round;
    auto* cage = field->ItemObjects()[0]->Get<CageBehavior>();
    ASSERT_TRUE(cage);
    BubbleBehavior* b = Put(Branch::Clover, 0, {0.4f, 1, 0});
    ASSERT_TRUE(cage->TrySwallow(b) || cage->IsBubbleCaptured());
    Step(25);
  }
  LevelController::CloseLevel();
  Step(3);
  for (BubbleBehavior* b : field->GetBubbles()) EXPECT_FALSE(b->SpecialEffect()) << "no bubble left caged";
  Start();
  Step(60);
  for (BubbleBehavior* b : field->GetBubbles())
    EXPECT_EQ(b->transform().parent(), &field->gameObject().transform()) << "a pooled bubble never starts inside an old cage";
}


// A bubble held beside an empty cage is the player's; flicked away from it, it gets away and the turn
// buys a move, not a swallow on the spot.
TEST_F(CageTest, ABubbleFlickedAwayFromAnEmptyCageGetsAway) {
  StartWithAPairHeldInAMerge();
  auto* b = Put(Branch::Bat, 1, {1.0f, -1.0f, 0});
  Step(30);
  Vec3 at = b->transform().position();
  engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf(at), 0});
  Step(1);
  ASSERT_EQ(field->SelectedBubble(), b);
  CageBehavior* cage = CageAt(at + Vec3{-0.9f, 0, 0});
  cage->DisableMovement();
  Step(5);
  ASSERT_FALSE(cage->IsBubbleCaptured()) << "not the bubble in the player's hand";
  engine::Input::Push({engine::PointerEvent::Type::Move, ScreenOf(at + Vec3{-0.8f, 0, 0}), 0});
  Step(1);
  engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf(at + Vec3{-0.8f, 0, 0}), 0});
  Step(30);
  EXPECT_FALSE(cage->IsBubbleCaptured()) << "the flick took it out of reach";
  EXPECT_GT(b->transform().position().x - at.x, 0.5f) << "it flew";
}


// On a walled field the cage flies no faster than an eye can follow, even knocked about, and turns
// before a wing passes a wall.
TEST_F(CageTest, ItFliesSlowlyAndItsWingsStayInsideTheWalls) {
  FieldArt::BindDatabase(*db);  // walls with colliders
  StartWithAPairHeldInAMerge();
  CageBehavior* cage = CageAt({2.2f, 0, 0});
  auto* body = cage->gameObject().Get<engine::Body>();
  body->SetVelocity({6, 0});  // struck hard towards the wall
  const float span = obstacles.cage.wingSpan;
  const uint32_t walls = 1u << PhysicsHelper::LAYER_WALL;
  float fastest = 0;
  int wingOut = 0;
  for (int i = 0; i < 1000; ++i) {  // 20 s
    Step(1);
    fastest = std::max(fastest, body->velocity().Length());
    Vec3 p = cage->transform().position();
    wingOut += engine::PhysicsWorld::Get().OverlapCircleAny({p.x, p.y}, span * 0.8f, walls);
  }
  EXPECT_LE(fastest, obstacles.cage.maxSpeed + 1e-3f);
  EXPECT_EQ(wingOut, 0) << "steps with a wing deep in a wall";
}


// A bubble resting on a wall lies within the wings' reach of it: the cage still reaches and carries
// it, so a blow can free it again.
TEST_F(CageTest, ABubbleOnAWallIsCarriedOffAndCanBeFreed) {
  FieldArt::BindDatabase(*db);  // walls with colliders
  StartWithAPairHeldInAMerge();
  Bystander();
  const uint32_t walls = 1u << PhysicsHelper::LAYER_WALL;
  Vec3 at{2.0f, -1.0f, 0};
  while (!engine::PhysicsWorld::Get().OverlapCircleAny({at.x + 0.45f, at.y}, 0.01f, walls) && at.x < 4) at.x += 0.05f;
  auto* b = Put(Branch::Bat, 1, at);  // its rim on the wall
  Step(20);
  CageBehavior* cage = CageAt(at + Vec3{-1.0f, 0, 0});
  Step(2);
  ASSERT_TRUE(cage->IsBubbleCaptured());
  Step(50);
  EXPECT_FALSE(cage->IsCapturing()) << "the flight to it ended";
  auto* striker = Put(Branch::Clover, 0, cage->transform().position() + Vec3{-1.5f, 0, 0});
  Strike(cage, striker, 2);
  EXPECT_TRUE(cage->IsStunned());
  EXPECT_FALSE(b->SpecialEffect()) << "freed";
}

}  // namespace
