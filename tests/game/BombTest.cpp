// Bombs on a real playfield: what lights the fuse, how long it burns, what the blast reaches,
// and the level's scheduled bombs.
#include "engine/physics/Physics.h"
#include "game/obstacles/BombBehavior.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Each test gets a playfield whose obstacle templates come from this fixture's own `obstacles`.
// Strikes are delivered by calling the bomb's contact handler directly, while fuses and fades run
// on stepped time at 0.02 s a step.
class BombTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override { ObstacleTemplates::Install(c, obstacles); }
  BombBehavior* BombAt(Vec3 at) {
    engine::GameObject* o = field->SpawnBomb();
    EXPECT_TRUE(o);
    o->transform().SetPosition(at);
    return o->Get<BombBehavior>();
  }
  // The bomb hears `bubble` strike it at `speed`.
  void Strike(BombBehavior* bomb, BubbleBehavior* bubble, float speed) {
    // The contact carries only the object and its body, so the speed has to be on the body before
    // the handler runs. No physics step is involved, which lets the striking bubble sit far away
    // at (-3, -3).
    bubble->RB()->SetVelocity({speed, 0});
    engine::Contact c;
    c.gameObject = &bubble->gameObject();
    c.body = bubble->RB();
    bomb->OnContactBegin(c);
  }
  // The health goes onto the controller's shared effect before ApplyEffect, because the effect put
  // on the bubble starts from it. Tests keep the returned effect and read the damage from its
  // CurrentHealth().
  IceSpecialEffect* Freeze(BubbleBehavior* b, int health) {
    LevelController::IceSpecialEffect()->SetHealth(health);
    return dynamic_cast<IceSpecialEffect*>(LevelController::IceSpecialEffect()->ApplyEffect(b));
  }
  CrateSpecialEffect* Box(BubbleBehavior* b, int health) {
    LevelController::CrateSpecialEffect()->SetHealth(health);
    return dynamic_cast<CrateSpecialEffect*>(LevelController::CrateSpecialEffect()->ApplyEffect(b));
  }
  // Counts only direct children of the field that are switched on themselves, so bombs waiting
  // inactive in the pool are left out.
  int ActiveBombs() {
    int n = 0;
    for (auto& ch : field->gameObject().children()) n += ch->Get<BombBehavior>() && ch->activeSelf();
    return n;
  }
  ObstacleSettings obstacles;
};

TEST_F(BombTest, OnlyAStrikeAtMinVelocityOrFasterLightsTheFuse) {
  BombBehavior* bomb = BombAt({0, 0, 0});
  auto* b = Put(Branch::Bat, 0, {-3, -3, 0});
  Strike(bomb, b, bomb->minVelocity - 0.01f);
  EXPECT_FALSE(bomb->IsExploded());
  // The same bomb serves for both strikes because the weak one left it unlit. IsExploded() turns
  // true as soon as the fuse is lit, not when the blast comes.
  Strike(bomb, b, bomb->minVelocity);
  EXPECT_TRUE(bomb->IsExploded());
  EXPECT_FLOAT_EQ(bomb->TimeMultiplier(), 1);
}

TEST_F(BombTest, ASecondStrikeOrForceDuringTheFuseDoesNotRestartIt) {
  BombBehavior* bomb = BombAt({0, 0, 0});
  auto* b = Put(Branch::Bat, 0, {-3, -3, 0});
  Strike(bomb, b, 5);
  Step(50);  // 1.0 s of the 2 s fuse
  Strike(bomb, b, 5);
  bomb->ForceExplode(3);
  EXPECT_FLOAT_EQ(bomb->TimeMultiplier(), 1) << "a lit bomb ignores a forced explosion";
  // 50 + 62 steps make 2.24 s, just past the 2.0 s fuse and the 0.2 s fade. Had the second strike
  // restarted the fuse at 1.0 s, it would burn until 3.0 s and the bomb would still be active
  // here.
  Step(51 + 11);  // the fuse ends at 2.0 s, the fade 0.2 s later
  EXPECT_FALSE(bomb->gameObject().activeSelf()) << "went off at its first fuse's end and went back to its pool";
}

TEST_F(BombTest, AForcedExplosionScalesTheFuseAndTheFade) {
  BombBehavior* bomb = BombAt({0, 0, 0});
  auto* near = Put(Branch::Bat, 0, {1.3f, 0, 0});
  // The multiplier applies to both times: 2 s * 0.8 = 1.6 s of fuse and 0.2 s * 0.8 = 0.16 s of
  // fade. The burst therefore falls between steps 79 and 81, and the bomb is gone after 1.76 s.
  bomb->ForceExplode(0.8f);
  Step(79);  // 1.58 s
  EXPECT_EQ(near->RB()->velocity().Length(), 0) << "still burning";
  Step(2);  // 1.62 s
  EXPECT_GT(near->RB()->velocity().x, 0) << "the blast came at 1.6 s and pushed outwards";
  EXPECT_TRUE(bomb->gameObject().activeSelf()) << "fading";
  Step(8);  // 1.78 s: the fade lasts 0.16 s
  EXPECT_FALSE(bomb->gameObject().activeSelf());
}

// A bomb lit as the level ended burst afterwards, on the next level's field: returning it to its
// pool puts its fuse out.
TEST_F(BombTest, ABombBackInItsPoolNeverBursts) {
  BombBehavior* bomb = BombAt({0, 0, 0});
  bomb->ForceExplode(1);
  Step(5);
  field->Clear();  // every bomb back to its pool
  // Placed half a unit from where the bomb stood, so a late burst would show twice: as lost ice
  // health and as a push.
  auto* iced = Put(Branch::Bat, 0, {0, 0.5f, 0});
  IceSpecialEffect* ice = Freeze(iced, 3);
  Step(200);  // well past the fuse
  EXPECT_EQ(ice->CurrentHealth(), 3) << "nothing burst";
  EXPECT_EQ(iced->RB()->velocity().Length(), 0);
  EXPECT_FALSE(bomb->IsExploded()) << "taken again, it starts unlit";
}

TEST_F(BombTest, TheBlastReachesInsideItsRadiusOnly) {
  BombBehavior* bomb = BombAt({0, 0, 0});
  // Distances are taken from the bomb's own radius, so the cases stay inside, on and outside the
  // rim if it is retuned. The five bubbles differ in branch or stage, so no two are twins that
  // could merge.
  const float r = bomb->explosionDistance;
  CrateSpecialEffect* atCentre = Box(Put(Branch::Bat, 0, {0, 0, 0}), 3);
  IceSpecialEffect* inside = Freeze(Put(Branch::Clover, 0, {0, r * 0.5f, 0}), 3);
  CrateSpecialEffect* atRim = Box(Put(Branch::Bat, 1, {r, 0, 0}), 3);
  auto* halfway = Put(Branch::Clover, 1, {-r * 0.5f, 0, 0});
  auto* beyond = Put(Branch::Bat, 2, {0, -r - 0.5f, 0});
  // A hundredth of the 2 s fuse is 0.02 s, a single step, so the bubbles have hardly any time to
  // drift from their places before the blast.
  bomb->ForceExplode(0.01f);
  Step(2);
  EXPECT_EQ(atCentre->CurrentHealth(), 2) << "no push at the centre, but a hit";
  EXPECT_EQ(atCentre->LinkedBubble()->RB()->velocity().Length(), 0);
  EXPECT_EQ(inside->CurrentHealth(), 2);
  EXPECT_EQ(atRim->CurrentHealth(), 3) << "exactly at the radius: neither pushed nor hit";
  EXPECT_EQ(atRim->LinkedBubble()->RB()->velocity().Length(), 0);
  EXPECT_LT(halfway->RB()->velocity().x, 0) << "thrown away from the bomb";
  EXPECT_EQ(beyond->RB()->velocity().Length(), 0);
}

TEST_F(BombTest, ScheduledBombsDueTogetherComeWithTheSameSpawn) {
  Level& l = MakeLevel(2, {{Branch::Bat, 0, 6}});
  l.requirements.bombsData = {{3}, {5}, {2}};
  Start();
  Step(60);
  EXPECT_EQ(ActiveBombs(), 0);
  // Launches only advance the turn count; the bombs appear with the next spawn. After three
  // launches the entries for 3 and 2 are due, although the list is unsorted, and 5 stays pending.
  for (int i = 0; i < 3; ++i) field->OnBubbleLaunched.Invoke(nullptr);
  field->SpawnRandomBubble(false, false);
  EXPECT_EQ(ActiveBombs(), 2) << "the entries for turns 2 and 3";
  ASSERT_EQ(field->PendingBombs().size(), 1u);
  EXPECT_EQ(field->PendingBombs()[0].MovesToSpawn(), 5);
}

}  // namespace
