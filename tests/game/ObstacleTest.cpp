// Ice and crates on a real playfield: hits, breaking, releasing bubbles, and the check that
// fails a field on which nothing can move.
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/art/FieldArt.h"
#include "game/bubbles/BubbleGraphicsBehavior.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleArt.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Installs ice and crates whose strikes count at any speed, so tests can call OnBubbleCollided on
// resting bubbles. Tests that need the speed rule turn it on for their own copies.
class ObstacleTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override {
    obstacles.ice.useVelocity = false;
    obstacles.crate.useVelocity = false;
    obstacles.crate.dropBubbles = 3;
    // Comes after the changes above, so the templates are installed from the adjusted settings.
    ObstacleTemplates::Install(c, obstacles);
  }
  // Sets the health on the shared template and then applies it, in that order, because the copy
  // takes over the health at that moment. The template keeps the value for later copies. Returns
  // null if the effect applied is not ice.
  IceSpecialEffect* Freeze(BubbleBehavior* b, int health) {
    LevelController::IceSpecialEffect()->SetHealth(health);
    return dynamic_cast<IceSpecialEffect*>(LevelController::IceSpecialEffect()->ApplyEffect(b));
  }
  // Works like Freeze, on the crate template.
  CrateSpecialEffect* Box(BubbleBehavior* b, int health) {
    LevelController::CrateSpecialEffect()->SetHealth(health);
    return dynamic_cast<CrateSpecialEffect*>(LevelController::CrateSpecialEffect()->ApplyEffect(b));
  }
  BubbleBehavior* Moving(Branch br, Vec3 at, Vec2 velocity) {
    BubbleBehavior* b = Put(br, 0, at);
    b->RB()->SetVelocity(velocity);
    return b;
  }
  // Adds up the comparisons as 0 or 1; family and stage must both match.
  int CountOf(Branch br, int stage) {
    int n = 0;
    for (BubbleBehavior* b : field->GetBubbles()) n += b->Data().branch == br && b->Data().stageId == stage;
    return n;
  }
  ObstacleSettings obstacles;
};

TEST_F(ObstacleTest, IceHoldsItsBubbleStillOutOfReachAndApart) {
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  IceSpecialEffect* ice = Freeze(b, 2);
  ASSERT_TRUE(ice);
  EXPECT_EQ(b->SpecialEffect(), ice);
  EXPECT_EQ(ice->LinkedBubble(), b);
  EXPECT_EQ(&ice->gameObject().transform().parent()->gameObject(), &b->gameObject()) << "a child of its bubble";
  EXPECT_EQ(ice->CurrentHealth(), 2) << "the template's health at the moment of copying";
  // A static body is not moved by forces or by bubbles bumping into it, so the ice holds its
  // place.
  EXPECT_EQ(b->RB()->bodyType(), engine::BodyType::Static);
  EXPECT_FALSE(b->IsMagnetActive());
  EXPECT_FALSE(b->IsActive());
  EXPECT_FALSE(b->CanBeMerge());
  EXPECT_FALSE(ice->IsDragAllowed());
  // Although its health is only 2, the ice starts with the last picture of the list; the picture
  // is tied to health only once it has been struck.
  EXPECT_EQ(ice->iceSpriteView->sprite, ice->crackSprites.back()) << "fresh ice whatever its health";
}

TEST_F(ObstacleTest, WhatStrikesIceAndWhatDoesNot) {
  auto* target = Put(Branch::Bat, 0, {0, 0, 0});
  IceSpecialEffect* ice = Freeze(target, 5);
  auto* otherIce = Put(Branch::Clover, 0, {2, 0, 0});
  Freeze(otherIce, 1);
  auto* crated = Put(Branch::Clover, 0, {-2, 0, 0});
  Box(crated, 1);
  auto* free = Put(Branch::Bat, 1, {0, 2, 0});
  // Strikes are delivered by direct calls with no physics step between them, so each call accounts
  // for exactly one change: 5, 5, 4, 3.
  ice->OnBubbleCollided(otherIce);
  EXPECT_EQ(ice->CurrentHealth(), 5) << "ice never cracks ice";
  ice->OnBubbleCollided(crated);
  EXPECT_EQ(ice->CurrentHealth(), 4) << "a crate strikes";
  ice->OnBubbleCollided(free);
  EXPECT_EQ(ice->CurrentHealth(), 3) << "a free bubble strikes";
  // With 3 health left the picture is the one at index 2.
  EXPECT_EQ(ice->iceSpriteView->sprite, ice->crackSprites[2]) << "the picture follows the health left";
}

TEST_F(ObstacleTest, WithUseVelocityAStrikeAtExactlyMinVelocityCounts) {
  auto* target = Put(Branch::Bat, 0, {0, 0, 0});
  IceSpecialEffect* ice = Freeze(target, 5);
  auto* crateBubble = Put(Branch::Clover, 0, {2, 2, 0});
  CrateSpecialEffect* crate = Box(crateBubble, 5);
  // Set on the two copies, since the fixture installed the templates with the speed rule off.
  ice->useVelocity = crate->useVelocity = true;
  ice->minVelocity = crate->minVelocity = 2;
  auto* striker = Put(Branch::Bat, 1, {-2, 2, 0});
  struct Case {
    Vec2 velocity;
    int lost;
  };
  // 1.99 falls short of 2, exactly 2 counts, and straight down at 3 counts as well, so it is the
  // length of the velocity that matters and not its direction or sign.
  for (Case c : {Case{{1.99f, 0}, 0}, Case{{2, 0}, 1}, Case{{0, -3}, 1}}) {
    // Damage carries over from case to case, so the loss is measured against the health just
    // before each strike.
    int iceBefore = ice->CurrentHealth(), crateBefore = crate->CurrentHealth();
    striker->RB()->SetVelocity(c.velocity);
    ice->OnBubbleCollided(striker);
    crate->OnBubbleCollided(striker);
    EXPECT_EQ(iceBefore - ice->CurrentHealth(), c.lost) << c.velocity.x;
    EXPECT_EQ(crateBefore - crate->CurrentHealth(), c.lost) << c.velocity.x;
  }
}

// A crate shows a bolt per hit it still takes; its boards split only when a hit brought it to its
// last, never on a crate made with one.
TEST_F(ObstacleTest, ACrateSplitsOnlyWhenHitDownToItsLastBolt) {
  auto* weak = Put(Branch::Clover, 0, {-2, 2, 0});
  CrateSpecialEffect* one = Box(weak, 1);
  ASSERT_TRUE(one && one->crateSpriteView);
  // The whole crate's picture is found at health - 1: index 0 for one bolt, index 1 for two.
  EXPECT_EQ(one->crateSpriteView->sprite, ObstacleArt::CrateSprites()[0]) << "whole, one bolt";
  auto* strong = Put(Branch::Clover, 0, {2, 2, 0});
  CrateSpecialEffect* two = Box(strong, 2);
  EXPECT_EQ(two->crateSpriteView->sprite, ObstacleArt::CrateSprites()[1]);
  two->Hit();
  EXPECT_EQ(two->crateSpriteView->sprite, ObstacleArt::SplitCrateSprite()) << "hit down to its last bolt";
  // Were the two pictures the same, the checks above could not tell a split crate from one made
  // with a single bolt.
  EXPECT_NE(ObstacleArt::SplitCrateSprite(), ObstacleArt::CrateSprites()[0]);
}

TEST_F(ObstacleTest, ACrateThrownAtAWallTakesNoHit) {
  FieldArt::Walls("Base").Instantiate(&field->gameObject());
  // Starts just short of the wall. The 40 steps of 0.02 s at speed 8 would carry it some 6 units
  // if nothing stopped it, so ending below 3.1 shows that it was held.
  auto* b = Put(Branch::Bat, 0, {2.2f, 0, 0});
  CrateSpecialEffect* crate = Box(b, 2);
  b->RB()->SetVelocity({8, 0});
  Step(40);
  // Breaking takes the crate off its bubble, so the pointer may be read only once the effect is
  // known to be still there. With the speed rule off, even the lightest strike would have cost
  // health had walls counted.
  ASSERT_TRUE(b->SpecialEffect());
  EXPECT_EQ(crate->CurrentHealth(), 2);
  EXPECT_LT(b->transform().position().x, 3.1f) << "it did meet the wall";
}

TEST_F(ObstacleTest, IceOfHealthOneBreaksAtTheFirstStrikeAndMergesAtOnce) {
  auto* frozen = Put(Branch::Bat, 0, {0, 0, 0});
  Freeze(frozen, 1);
  Moving(Branch::Bat, {-1.6f, 0, 0}, {5, 0});
  // Stops at the step in which the merged bubble appears, with 60 steps (1.2 s) as the limit if it
  // never does.
  for (int i = 0; i < 60 && CountOf(Branch::Bat, 1) == 0; ++i) Step(1);
  EXPECT_EQ(CountOf(Branch::Bat, 1), 1) << "the striker and the thawed bubble merged";
  // Both stage-0 bubbles must be used up; one left over would mean that the stage-1 bubble came
  // from elsewhere.
  EXPECT_EQ(CountOf(Branch::Bat, 0), 0);
}

TEST_F(ObstacleTest, ABrokenCrateLeavesAnOrdinaryBubbleAndItsDrops) {
  MakeLevel(1, {{Branch::Clover, 0, 6}});
  Start();
  Step(20);
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  // Taken before boxing, because the crate puts its own mass, damping and material on the bubble
  // and has to give these back when it breaks.
  float massBefore = b->RB()->mass(), dragBefore = b->RB()->linearDamping();
  engine::Material materialBefore = b->ColliderRef()->material();
  CrateSpecialEffect* crate = Box(b, 2);
  EXPECT_FALSE(b->Graphics()->meshView()->enabled()) << "only the crate shows";
  EXPECT_FLOAT_EQ(b->RB()->mass(), crate->mass);
  EXPECT_TRUE(crate->IsDragAllowed());
  // Counted with the crate already on, so that any change is due to the two hits.
  size_t queued = LevelController::Level()->SpawnQueue().size(), onField = field->GetBubbles().size();
  crate->Hit();
  EXPECT_EQ(crate->CurrentHealth(), 1);
  EXPECT_EQ(crate->crateSpriteView->sprite, crate->splitSprite) << "one bolt left, its boards split";
  // The second hit uses up the last health and breaks the crate; from here on only the bubble is
  // examined, not the crate.
  crate->Hit();
  EXPECT_FALSE(b->SpecialEffect());
  EXPECT_TRUE(b->Graphics()->meshView()->enabled());
  EXPECT_FLOAT_EQ(b->RB()->mass(), massBefore);
  EXPECT_FLOAT_EQ(b->RB()->linearDamping(), dragBefore);
  EXPECT_FLOAT_EQ(b->ColliderRef()->material().bounciness, materialBefore.bounciness);
  EXPECT_TRUE(b->IsActive() && b->IsMagnetActive());
  // The queue may hold fewer than the three drops configured, and then only those come out.
  size_t drops = std::min<size_t>(3, queued);
  EXPECT_EQ(field->GetBubbles().size(), onField + drops) << "drops come from the queue";
  EXPECT_EQ(LevelController::Level()->SpawnQueue().size(), queued - drops);
}

// Drops land up to half a unit from the crate; beside a wall they landed in it and stayed there,
// out of reach (level 59: the last piece of a recipe stuck in the top wall).
TEST_F(ObstacleTest, ACrateBrokenAgainstAWallDropsItsBubblesOnTheFieldsSide) {
  // Four rounds of three drops take twelve bubbles, so thirty entries keep the queue from running
  // dry.
  MakeLevel(1, {{Branch::Clover, 0, 30}});
  // Without attraction the bubbles stay apart and don't merge, which would upset the count of six.
  StopAttraction();
  Start();
  Step(20);
  field->Clear();
  lc->TurnMade(nullptr);  // past the first launch: twins may spawn near each other
  auto* wall = engine::GameObject::Create("wall");
  // The layer is what marks this collider as a wall when free room is looked for.
  wall->SetLayer(PhysicsHelper::LAYER_WALL);
  wall->Add<engine::EdgeCollider>()->SetPoints({{3, -6}, {3, 6}});
  Step(1);
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    Put(Branch::Clover, 0, {-2, -1, 0});  // a pair on the field: drops come from the queue
    Put(Branch::Clover, 0, {-2, 1, 0});
    // The rounds put the crate at heights -3, -1, 1 and 3, all beside the wall. It is 0.4 from the
    // wall while drops land up to 0.5 away, so an unchecked drop could have its centre at 3.1,
    // behind the wall.
    auto* b = Put(Branch::Bat, 0, {2.6f, -3 + 2.f * round, 0});
    Box(b, 1)->Hit();
    ASSERT_EQ(field->GetBubbles().size(), 6u) << "the pair, the crate's bubble and three drops";
    // The pair stands at x = -2 and the crate's own bubble was placed by the test, so only drops
    // are measured.
    for (BubbleBehavior* d : field->GetBubbles())
      if (d != b && d->transform().position().x > 0) {
        // Uses the full-grown radius, as a bubble just dropped is still growing and would seem to
        // fit where it later does not.
        EXPECT_LE(d->transform().position().x + d->GrownRadius(), 3 + 1e-3f) << "put down clear of the wall";
      }
    Step(30);
    // Looks again after 0.6 s, when the bubbles have had time to grow and push each other.
    for (BubbleBehavior* d : field->GetBubbles()) EXPECT_LT(d->transform().position().x, 3) << "still on the field's side";
    field->Clear();
  }
  // The wall has no parent, so clearing the field leaves it standing and the test removes it
  // itself.
  engine::DestroyNow(wall);
}

TEST_F(ObstacleTest, ACrateWithNoDropsBreaksAlone) {
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  CrateSpecialEffect* crate = Box(b, 1);
  // Changed on the copy after it was applied; it takes effect because the number of drops is read
  // when the crate breaks.
  crate->dropBubbles = 0;
  size_t before = field->GetBubbles().size();
  crate->Hit();
  EXPECT_FALSE(b->SpecialEffect());
  EXPECT_EQ(field->GetBubbles().size(), before);
}

// Records the calls it hears, to show the order in which effects are swapped.
class Recorder : public BubbleSpecialEffect {
 public:
  // Belongs to the test and must outlive the effect. The builder sets it right after adding the
  // component, before the first recorded call uses it.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void OnCreated() override { log->push_back(name + " created"); }
  void OnMerged() override { log->push_back(name + " merged"); }
  void OnBubbleCollided(BubbleBehavior*) override {}
  bool IsMergeAllowed() override { return false; }
  void OnBubbleDisabled() override {
    log->push_back(name + " disabled");
    // The effect disposes of its own object when taken off; Destroy is used rather than DestroyNow
    // because one of its methods is still running.
    engine::Destroy(&gameObject());
  }
  bool IsDragAllowed() override { return true; }
};

TEST_F(ObstacleTest, AnEffectReplacingAnotherTakesTheOldOneOffFirst) {
  std::vector<std::string> log;
  // Makes a template whose copies write to the shared log. The builder captures the name by value,
  // as it runs after this lambda has returned, and the log by reference, as the test owns it.
  auto recorder = [&log](const std::string& name) {
    SpecialEffectTemplate t;
    t.name = name;
    t.build = [&log, name](engine::GameObject* parent, const SpecialEffectTemplate&) {
      auto* o = engine::GameObject::Create(name, parent);
      auto* r = o->Add<Recorder>();
      r->log = &log;
      r->name = name;
      return o;
    };
    return t;
  };
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  EXPECT_TRUE(b->IsActive());
  recorder("first").ApplyEffect(b);
  auto* second = recorder("second").ApplyEffect(b);
  // The old effect is switched off before the new one is created, so what it restores on the
  // bubble cannot overwrite what the new one has set.
  EXPECT_EQ(log, (std::vector<std::string>{"first created", "first disabled", "second created"}));
  EXPECT_EQ(b->SpecialEffect(), second);
  EXPECT_TRUE(b->IsActive()) << "active unless the effect says otherwise";
  b->Pop();
  EXPECT_EQ(log.back(), "second disabled") << "every copy ends in exactly one OnBubbleDisabled";
  // Popping the bubble must end its effect once, not a second time when the object is destroyed.
  EXPECT_EQ(std::count(log.begin(), log.end(), "second disabled"), 1);
}

TEST_F(ObstacleTest, FreezingTheLastMovableBubbleLosesTheLevelAfterTheCheckUnlessPostponed) {
  MakeLevel(1, {{Branch::Clover, 0, 2}});
  // The pair is held by a merge that never completes, so it neither turns into a new bubble nor
  // offers a move while the timers run.
  StartWithAPairHeldInAMerge();
  Freeze(Put(Branch::Bat, 0, {-1, -2, 0}), 3);
  Step(50);  // 1.0 s
  // The delay is 1.5 s and starts again with each freeze: the first would be due at 1.5 s, this
  // one at 1.0 moves it to 2.5 s. The two looks at 2.4 and 2.6 s lie on either side of that.
  Freeze(Put(Branch::Clover, 1, {1, -2, 0}), 3);
  Step(70);  // 2.4 s: the first check would have failed the level at 1.5 s
  EXPECT_TRUE(LevelController::IsGameplayActive()) << "the second freeze postponed the check";
  Step(10);  // 2.6 s
  EXPECT_FALSE(LevelController::IsGameplayActive()) << "nothing could move: lost";
}

TEST_F(ObstacleTest, AMovableBubbleAddedWithinTheDelaySavesTheLevel) {
  MakeLevel(1, {{Branch::Clover, 0, 2}});
  StartWithAPairHeldInAMerge();
  Box(Put(Branch::Bat, 0, {-1, -2, 0}), 3);
  Step(50);
  // Arrives 1.0 s after the boxing, ahead of the check. It differs from the boxed bubble in family
  // and stage, so it helps by being movable and not by forming a pair.
  Put(Branch::Clover, 1, {1, -2, 0});
  // Runs on to 3.0 s, well past the 1.5 s delay, so a loss would have shown by now.
  Step(100);
  EXPECT_TRUE(LevelController::IsGameplayActive()) << "a bubble that can move arrived in time";
}

}  // namespace
