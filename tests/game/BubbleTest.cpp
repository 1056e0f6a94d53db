/*
 * Drives real bubbles through spawning, merging, launching, attraction, swapping and aiming,
 * advancing the engine by hand at 0.02 s a step. The fixture registers its own field with
 * LevelController, so a finished merge arrives at that field's override, which logs the pair and
 * spawns the next stage for the tests to inspect. Tests mostly let new bubbles grow in for 30
 * steps before setting velocities or striking them. Particle and haptic effects are checked
 * through counters, so those tests compare against a count taken earlier or a record reset in the
 * setup.
 */
#include <algorithm>
#include <cmath>

#include "core/haptic/Haptic.h"
#include "core/particles/ParticlesController.h"
#include "core/tween/Tween.h"
#include "core/tween/TweenSettings.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Haptics.h"
#include "game/art/GameArt.h"
#include "game/bubbles/BubbleBehavior.h"
#include "game/bubbles/BubbleTemplate.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/controls/TrajectoryController.h"
#include "game/flow/LevelController.h"
#include "game/playfield/LevelBehavior.h"
#include "tests/game/GameplayKit.h"
#include "tests/support/TestKit.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// A field of our own: records merges and places the next stage where the merge ended.
class TestField : public LevelBehavior {
 public:
  // What the merge callback received, with the claiming bubble's velocity copied at that moment,
  // since the bubble itself is put away afterwards and can no longer be asked.
  struct Merge {
    BubbleBehavior *a, *b;
    Vec3 position;
    Vec2 velocity;
  };
  std::vector<Merge> merges;
  std::vector<BubbleBehavior*> removed;
  BubbleBehavior* produced = nullptr;

  void OnBubblesMerged(BubbleBehavior* a, BubbleBehavior* b, Vec3 position) override {
    merges.push_back({a, b, position, a->RB()->velocity()});
    // Works on a copy, so the merged bubble keeps its own stage. The icon has to move along with
    // the stage, because a bubble's object is named after its icon.
    BubbleData next = a->Data();
    next.stageId += 1;
    next.icon = GameArt::StageIcon(next.branch, next.stageId);
    // The full velocity is passed in. The reduction to 35 % that the tests expect happens while
    // the new bubble is spawned, not here.
    produced = Spawn(next, position, a->RB()->velocity());
  }
  void RemoveBubble(BubbleBehavior* b) override {
    // Noted before the base class takes the bubble off the field. The same bubble may be listed
    // more than once, so tests ask whether it occurs, not how often.
    removed.push_back(b);
    LevelBehavior::RemoveBubble(b);
  }
  BubbleBehavior* Spawn(const BubbleData& data, Vec3 at, Vec2 velocity = {}) {
    // The flag is set only for a non-zero velocity. A bubble spawned with the default velocity
    // counts as at rest and arrives without the appearance particle.
    return SpawnBubble(data, at, velocity.SqrLength() > 0, velocity);
  }
};

class BubbleTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gameplaykit::Start(settings);
    auto* fieldObj = engine::GameObject::Create("Field");
    field = fieldObj->Add<TestField>();
    field->Init(settings.BubbleTemplate());
    // From here on bubbles reach this field through LevelController, so it must be registered
    // before a test spawns anything.
    LevelController::UseLevelBehavior(field);
    auto* particles = engine::GameObject::Create("Particles")->Add<core::ParticlesController>();
    // A small replacement for the effect bubbles ask for by name: one burst of 8 at time 0, over
    // in 0.3 s. It has to be in the list before Init() runs.
    core::Particle fizz;
    fizz.particleName = "Fizzloom";
    fizz.effect = {"Fizzloom", [](engine::GameObject* parent) {
                     auto* o = engine::GameObject::Create("fizz", parent);
                     auto* ps = o->Add<engine::ParticleSystem>();
                     ps->settings.duration = 0.3f;
                     ps->settings.bursts = {{0, 8}};
                     return o;
                   }};
    particles->particles.push_back(std::move(fizz));
    particles->Init();
    // Clears requests recorded earlier, so a test can compare RequestCount() with an absolute
    // number.
    engine::HapticsDevice::ResetRecord();
    core::Haptic::Init();
  }
  static BubbleData Item(Branch b, int stage) {
    BubbleData d;
    d.branch = b;
    d.stageId = stage;
    d.icon = GameArt::StageIcon(b, stage);
    d.color = engine::Color::FromRGBA8(120, 80, 200);
    return d;
  }
  BubbleSettings settings;
  TestField* field = nullptr;
};

TEST_F(BubbleTest, TwinsThatTouchMergeOnceIntoTheNextStage) {
  auto* a = field->Spawn(Item(Branch::Bat, 0), {-1.5f, 0, 0});
  auto* b = field->Spawn(Item(Branch::Bat, 0), {1.5f, 0, 0});
  Step(30);  // grown in
  // Without damping the closing speed stays at least 4. The centres are 3 apart and the discs 1
  // wide, leaving a gap of 2, so they meet within about 0.5 s, well inside the 120 steps allowed.
  for (auto* x : {a, b}) x->RB()->SetLinearDamping(0);
  a->RB()->SetVelocity({3, 0});
  b->RB()->SetVelocity({-1, 0});  // the pair keeps moving, so the result arrives with a velocity
  size_t particlesBefore = core::ParticlesController::ActiveCount();
  // Stops on the very step the merge ends, while the 0.3 s particle is still alive to be counted.
  for (int i = 0; i < 120 && field->merges.empty(); ++i) Step(1);
  ASSERT_EQ(field->merges.size(), 1u);
  EXPECT_EQ(core::ParticlesController::ActiveCount(), particlesBefore + 1) << "the merged bubble arrives with Fizzloom";
  Step(60);
  EXPECT_EQ(field->merges.size(), 1u) << "merged once";
  const auto& m = field->merges[0];
  EXPECT_FALSE(a->gameObject().activeSelf());
  EXPECT_FALSE(b->gameObject().activeSelf());
  ASSERT_TRUE(field->produced);
  EXPECT_EQ(field->produced->Data().stageId, 1);
  EXPECT_EQ(m.a->Data().stageId, 0);
  EXPECT_EQ(std::count(field->removed.begin(), field->removed.end(), a) > 0 &&
                std::count(field->removed.begin(), field->removed.end(), b) > 0,
            true)
      << "both left the field";
}

TEST_F(BubbleTest, TheMergeEndsAtTheClaimingBubbleAfterTwoTenthsWithAThirdOfItsSpeed) {
  auto* a = field->Spawn(Item(Branch::Clover, 1), {0, 0, 0});
  auto* b = field->Spawn(Item(Branch::Clover, 1), {1.5f, 0, 0});
  Step(30);
  a->RB()->SetVelocity({4, 0.5f});
  b->RB()->SetVelocity({0, 0});
  int frames = 0;
  while (!a->IsMerging() && frames < 60) Step(1), ++frames;
  ASSERT_TRUE(a->IsMerging() && b->IsMerging());
  // Either bubble may claim the other, depending on which one handles the contact first. The
  // absorbed one is recognised by its disabled collider, and the claimer is its partner.
  BubbleBehavior* claimer = a->MergingPartner() == b && !b->ColliderRef()->enabled() ? a : b;
  EXPECT_FALSE((claimer == a ? b : a)->ColliderRef()->enabled()) << "the absorbed one loses its collider";
  int mergeFrames = 0;
  while (field->merges.empty() && mergeFrames < 60) Step(1), ++mergeFrames;
  ASSERT_EQ(field->merges.size(), 1u);
  // 0.2 s is 10 steps; the tolerance of 0.03 s accepts one step more or less.
  EXPECT_NEAR(mergeFrames * 0.02f, 0.2f, 0.03f) << "the 0.2 s animation";
  const auto& m = field->merges[0];
  EXPECT_EQ(m.a, claimer);
  Vec3 p = field->produced->transform().position();
  EXPECT_NEAR(p.x, m.position.x, 1e-4);
  EXPECT_NEAR(p.y, m.position.y, 1e-4);
  Vec2 v = field->produced->RB()->velocity();
  EXPECT_NEAR(v.x, m.velocity.x * 0.35f, 1e-3);
  EXPECT_NEAR(v.y, m.velocity.y * 0.35f, 1e-3);
}

TEST_F(BubbleTest, DifferentStagesBounceWithoutSquishingButWallsSquish) {
  auto* a = field->Spawn(Item(Branch::Bat, 0), {-1, 0, 0});
  auto* b = field->Spawn(Item(Branch::Bat, 1), {1, 0, 0});
  Step(30);
  a->RB()->SetVelocity({4, 0});
  b->RB()->SetVelocity({-4, 0});
  bool squished = false;
  for (int i = 0; i < 40; ++i) {
    Step(1);
    // Looked at after every step, because a wobble lasts only 0.4 s and could be over by the end
    // of the 40 steps.
    squished = squished || a->Graphics()->IsSquishing() || b->Graphics()->IsSquishing();
  }
  EXPECT_TRUE(field->merges.empty());
  EXPECT_FALSE(squished) << "plain bubbles do not squish on each other";
  EXPECT_LT(a->RB()->velocity().x, 0) << "they bounced";

  auto* wall = engine::GameObject::Create("wall");
  wall->SetLayer(PhysicsHelper::LAYER_WALL);
  wall->Add<engine::EdgeCollider>()->SetPoints({{3, -5}, {3, 5}});
  auto* c = field->Spawn(Item(Branch::Eyeball, 0), {2, 3, 0});
  Step(30);
  // The rim starts at x = 2.5 and the wall stands at x = 3, so at speed 6 the hit comes after
  // roughly 0.08 s, early in the 30 steps watched.
  c->RB()->SetVelocity({6, 0});
  squished = false;
  for (int i = 0; i < 30; ++i) {
    Step(1);
    squished = squished || c->Graphics()->IsSquishing();
  }
  EXPECT_TRUE(squished) << "a wall makes it wobble";
}

TEST_F(BubbleTest, PoppingEitherMergingBubbleCancelsTheMerge) {
  // The first round pops the bubble that was set moving, the second its partner, in a row 2 units
  // higher. Four steps are 0.08 s of the 0.2 s animation, so the pop lands in the middle of it.
  for (int which = 0; which < 2; ++which) {
    field->merges.clear();
    auto* a = field->Spawn(Item(Branch::Feather, 0), {0, 2.f * which, 0});
    auto* b = field->Spawn(Item(Branch::Feather, 0), {1.5f, 2.f * which, 0});
    Step(30);
    a->RB()->SetVelocity({3, 0});
    for (int i = 0; i < 60 && !a->IsMerging(); ++i) Step(1);
    ASSERT_TRUE(a->IsMerging());
    Step(4);  // mid-animation
    (which == 0 ? a : b)->Pop();
    EXPECT_FALSE(a->gameObject().activeSelf());
    EXPECT_FALSE(b->gameObject().activeSelf());
    EXPECT_FALSE(a->IsMerging() || b->IsMerging());
    Step(30);
    EXPECT_TRUE(field->merges.empty()) << "nothing is produced";
    EXPECT_EQ(a->Graphics()->CurrentVertices(), a->Graphics()->VerticesRef()) << "no half-merged shape";
  }
}

TEST_F(BubbleTest, LaunchStrengthIsClampedAndShapedByTheCurve) {
  auto* b = field->Spawn(Item(Branch::Bones, 0), {0, 0, 0});
  Step(30);
  float fMin = settings.physics.ForceMin(), fMax = settings.physics.ForceMax(), power = settings.controls.ControlsPower();
  struct Case {
    float drag;
    float expected;
  };
  // The curve is read at the strength's share of the maximum and scales that strength. A drag of
  // 0.1 is raised to fMin, 1.5 is multiplied by the controls' power, and 9 is cut to fMax; a drag
  // of 0 gives no launch at all.
  auto speedFor = [&](float F) { return F * settings.controls.ControlsCurve().Evaluate(F / fMax); };
  for (Case c : {Case{0, 0}, Case{0.1f, speedFor(fMin)}, Case{1.5f, speedFor(1.5f * power)}, Case{9, speedFor(fMax)}}) {
    // Stops the bubble between cases, so each speed measured comes from its own launch alone.
    b->RB()->SetVelocity({0, 0});
    Vec3 at = b->transform().position();
    b->Launch({at.x - c.drag, at.y, 0});  // pulled back to the left: flies right
    EXPECT_NEAR(b->RB()->velocity().x, c.expected, 1e-3) << "drag " << c.drag;
    EXPECT_NEAR(b->RB()->velocity().y, 0, 1e-4);
  }
}

TEST_F(BubbleTest, AttractionPullsOnlyIdenticalNamesWithinRange) {
  struct Case {
    Branch other;
    float gap;
    bool enabled;
    bool pulled;
  };
  float range = settings.physics.attractionSettings.MaxAtrDistance;
  for (Case c : {Case{Branch::Bat, range - 0.2f, true, true}, Case{Branch::Bones, range - 0.2f, true, false},
                 Case{Branch::Bat, range + 0.4f, true, false}, Case{Branch::Bat, range - 0.2f, false, false}}) {
    AttractionSettings s = settings.physics.attractionSettings;
    s.AttractionEnabled = c.enabled;
    // Must come before the spawns: the bubbles' attraction triggers are expected to be on or off
    // as soon as they appear.
    LevelController::SetAttractionSettings(s);
    auto* a = field->Spawn(Item(Branch::Bat, 0), {-2, -3, 0});
    auto* b = field->Spawn(Item(c.other, 0), {-2 + c.gap, -3, 0});
    EXPECT_EQ(a->attractionTrigger->gameObject().activeSelf(), c.enabled);
    Step(5);
    // Both must drift towards each other; the small threshold keeps numerical noise from passing
    // as a pull.
    bool moved = a->RB()->velocity().x > 1e-4f && b->RB()->velocity().x < -1e-4f;
    EXPECT_EQ(moved, c.pulled) << static_cast<int>(c.other) << " gap " << c.gap << " enabled " << c.enabled;
    // Every case uses the same spot, so both bubbles have to leave before the next pair is
    // spawned.
    a->Pop();
    b->Pop();
    Step(1);
  }
}

TEST_F(BubbleTest, AppearanceParticlesAndSwapDataFollowTheVelocity) {
  size_t before = core::ParticlesController::ActiveCount();
  auto* rest = field->Spawn(Item(Branch::Clover, 0), {0, 0, 0});
  EXPECT_EQ(core::ParticlesController::ActiveCount(), before) << "spawned at rest: no particle";
  auto* moving = field->Spawn(Item(Branch::Clover, 0), {2, 2, 0}, {2, 0});
  EXPECT_EQ(core::ParticlesController::ActiveCount(), before + 1);
  EXPECT_EQ(rest->gameObject().name(), "Clover/0") << "named after its icon";

  Step(30);
  moving->RB()->SetVelocity({4, 0});
  // With damping on, the speed would sink during the swap and the result could not be compared
  // with 4 * 0.35 = 1.4.
  moving->RB()->SetLinearDamping(0);
  rest->SwapData(Item(Branch::Clover, 1));
  moving->SwapData(Item(Branch::Clover, 2));
  Step(8);  // past the 0.15 s grow
  EXPECT_EQ(rest->Data().stageId, 1);
  EXPECT_LT(rest->RB()->velocity().Length(), 1e-4) << "a resting bubble stays at rest";
  EXPECT_NEAR(moving->RB()->velocity().x, 4 * 0.35f, 0.05f) << "35 % of the speed";
}

TEST_F(BubbleTest, ALaunchRestoresTheMeshAndAMergeStopsTheWobble) {
  auto* b = field->Spawn(Item(Branch::Eyeball, 0), {0, 0, 0});
  Step(30);
  b->SetTargetSquish({-2.5f, 0.3f, 0});
  EXPECT_NE(b->Graphics()->CurrentVertices(), b->Graphics()->VerticesRef()) << "aiming bends it";
  b->Launch({-2.5f, 0.3f, 0});
  EXPECT_EQ(b->Graphics()->CurrentVertices(), b->Graphics()->VerticesRef()) << "exactly the reference shape";

  engine::ContactPoint contact;
  contact.point = {0.4f, 0};
  contact.normalImpulse = 3;
  b->Graphics()->Squish(contact);
  Step(2);
  EXPECT_TRUE(b->Graphics()->IsSquishing());
  auto* other = field->Spawn(Item(Branch::Eyeball, 0), {3, 3, 0});
  // The wobble is two steps old and would otherwise run on, writing to the same mesh the merge is
  // about to shape. No end callback is needed, as the merge is aborted below.
  b->Graphics()->DoMerge(&other->gameObject(), nullptr);
  EXPECT_FALSE(b->Graphics()->IsSquishing()) << "the merge stops the latest wobble";
  b->Graphics()->AbortMerge();
  EXPECT_EQ(b->Graphics()->CurrentVertices(), b->Graphics()->VerticesRef());
}

// Round, a bubble is drawn as one quad of its pictures; bent or wobbling, as its mesh; and a
// wobble that has run its course leaves it round, so it goes back to the quad.
TEST_F(BubbleTest, ARoundBubbleIsDrawnAsAQuadAndABentOneAsItsMesh) {
  auto* b = field->Spawn(Item(Branch::Eyeball, 0), {0, 0, 0});
  Step(30);
  auto* view = b->gameObject().Get<engine::MeshRenderer>();
  ASSERT_TRUE(view);
  ASSERT_TRUE(view->asQuad);
  EXPECT_FLOAT_EQ(view->asQuad->w, 1.f) << "the square round the disc of radius 0.5";
  b->SetTargetSquish({-2.5f, 0.3f, 0});
  EXPECT_FALSE(view->asQuad) << "aiming bends it";
  b->Launch({-2.5f, 0.3f, 0});
  EXPECT_TRUE(view->asQuad);

  engine::ContactPoint contact;
  contact.point = {0.4f, 0};
  contact.normalImpulse = 3;
  b->Graphics()->Squish(contact);
  Step(2);
  EXPECT_FALSE(view->asQuad) << "wobbling";
  // With the two steps above this makes 0.64 s, so the 0.4 s wobble has ended and the view has had
  // time to return to the quad.
  Step(30);  // the wobble lasts 0.4 s
  EXPECT_FALSE(b->Graphics()->IsSquishing());
  EXPECT_EQ(b->Graphics()->CurrentVertices(), b->Graphics()->VerticesRef()) << "round again";
  EXPECT_TRUE(view->asQuad);
}

TEST_F(BubbleTest, EachArrowTicksItsHapticOncePerDrag) {
  auto* host = engine::GameObject::Create("Controls");
  auto* t = TrajectoryController::Build(host, 4);
  t->Init();
  auto* b = field->Spawn(Item(Branch::Bat, 0), {0, 0, 0});
  TrajectoryController::BeginDrag(b);
  // The strength rises past all four arrows, falls to 0.4 and rises again. The second climb must
  // add no ticks, since an arrow that has ticked stays spent until the next BeginDrag.
  for (float f : {0.6f, 1.5f, 2.6f, 0.4f, 2.6f}) TrajectoryController::Drag(b->transform().position(), {1, 0, 0}, f);
  EXPECT_TRUE(TrajectoryController::IsDragging());
  EXPECT_TRUE(t->trajectoryObject->activeSelf());
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 4) << "one tick per arrow, however the strength swings";
  EXPECT_FLOAT_EQ(t->arrows.back().arrowSprite->color.a, 1) << "fully lit at full strength";
  TrajectoryController::Drag(b->transform().position(), {1, 0, 0}, 0.5f);
  EXPECT_FLOAT_EQ(t->arrows.front().arrowSprite->color.a, 0) << "dark at the least strength";
  TrajectoryController::BeginTutorialDrag(&b->gameObject(), {0, 1, 0});
  EXPECT_FLOAT_EQ(t->arrows.front().arrowSprite->color.a, 0) << "the tutorial never recolours a player's aim";
  TrajectoryController::OnBubblePoped(b);
  EXPECT_FALSE(TrajectoryController::IsDragging());
  EXPECT_FALSE(t->trajectoryObject->activeSelf());
  TrajectoryController::BeginDrag(b);
  // One jump to full strength passes all four arrows at once. The record was not reset, so their 4
  // ticks add to the 4 of the first drag.
  TrajectoryController::Drag(b->transform().position(), {1, 0, 0}, 2.6f);
  EXPECT_EQ(engine::HapticsDevice::RequestCount(), 8) << "a new press re-arms every arrow";
}

}  // namespace
