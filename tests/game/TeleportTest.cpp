// Portals on a real playfield: pairing in level order, a bubble drawn in and thrown out of the
// partner, and the bubbles a portal lets roll over it.
#include <algorithm>

#include "engine/physics/Physics.h"
#include "game/bubbles/PhysicsHelper.h"
#include "game/levels/PortalExits.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "game/obstacles/TeleportBehavior.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Exercises portals both by stepping the physics and by calling their overlap and teleport entry
// points directly. The fixture feeds one `obstacles` record to the controller, to the item
// catalogue and to the portals placed by hand, so all of them come from the same settings. Most
// tests place portals and link them themselves; one goes through the level's item list and checks
// the links made there. Whether a portal took a bubble is read from the bubble's collider, which
// goes off when it is drawn in and comes back on once it is out.
class TeleportTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override {
    ObstacleTemplates::Install(c, obstacles);
    ObstacleTemplates::BindItems(*db, obstacles);
  }
  // `degrees` turns the portal about z: at 0 it faces +y, so -90 faces +x and 90 faces -x. It
  // comes back without a partner; Pair links it.
  TeleportBehavior* PortalAt(Vec3 at, float degrees) {
    engine::GameObject* o = ObstacleTemplates::Teleport(obstacles.teleport).Instantiate(&field->gameObject());
    o->transform().SetPosition(at);
    o->transform().SetLocalRotation(engine::Quat::Euler(0, 0, degrees));
    return o->Get<TeleportBehavior>();
  }
  // The link is set on each portal separately, so either one can serve as the entrance.
  void Pair(TeleportBehavior* a, TeleportBehavior* b) {
    a->SetNeighbour(b);
    b->SetNeighbour(a);
  }
  ObstacleSettings obstacles;
};

TEST_F(TeleportTest, ABubbleGoesInOneAndComesOutOfThePartnerAlongItsFacing) {
  TeleportBehavior* in = PortalAt({-1.5f, -2, 0}, 0);
  TeleportBehavior* out = PortalAt({0, 2, 0}, -90);  // facing +x
  Pair(in, out);
  auto* b = Put(Branch::Bat, 0, {-1.5f, -3.4f, 0});
  b->RB()->SetVelocity({0, 4});
  bool passedOut = false;
  // 120 steps of 0.02 s give 2.4 s. IsPassingOut holds only during the exit, so it is sampled
  // after every step and remembered; one look at the end would miss it.
  for (int i = 0; i < 120; ++i) {
    Step(1);
    passedOut = passedOut || out->IsPassingOut(b);
  }
  EXPECT_TRUE(passedOut);
  EXPECT_GT(b->transform().position().x, 1.f) << "thrown out along +x";
  EXPECT_TRUE(b->ColliderRef()->enabled()) << "solid again once clear";
}

// Thrown out along the exit's facing, a bubble passes through everything for a while: with a wall
// close in front it ended inside the wall, and the physics put it out on the wall's far side.
TEST_F(TeleportTest, AnExitFacingAWallLetsTheBubbleOutWhereItFitsAndTheOpenOneAsFarAsContentIsTold) {
  auto* wall = engine::GameObject::Create("wall");
  wall->SetLayer(PhysicsHelper::LAYER_WALL);
  wall->transform().SetPosition({0, 3.5f, 0});
  wall->Add<engine::BoxCollider>()->SetSize({8, 1});  // its face at y = 3
  // With the wall's face at y = 3, the exits leave 0.5, 0.1 and 5 units of room ahead. The wall is
  // shared by all three cases and goes only after the loop.
  struct Case {
    float exitY;
    const char* what;
  } cases[] = {{2.5f, "the wall a bubble's width ahead"}, {2.9f, "the wall touching the exit"}, {-2.f, "open"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TeleportBehavior* in = PortalAt({-2.5f, -3, 0}, 0);
    TeleportBehavior* out = PortalAt({1, c.exitY, 0}, 0);  // facing +y, at the wall
    Pair(in, out);
    auto* b = Put(Branch::Bat, 0, {-2.5f, -3.9f, 0});
    b->RB()->SetVelocity({0, 4});
    float farthest = 0;
    for (int i = 0; i < 90; ++i) {
      Step(1);
      // Measured only while the portal still carries the bubble, so rolling on afterwards does not
      // lengthen the pass.
      if (out->IsPassingOut(b)) farthest = std::max(farthest, b->transform().position().y - c.exitY);
    }
    const float y = b->transform().position().y;
    // The bubble's top edge has to stay under the wall's face, with 0.05 of slack. One put out on
    // the far side would have its centre above y = 4.
    EXPECT_LT(y + b->GrownRadius(), 3 + 0.05f) << "below the wall, on the field";
    EXPECT_TRUE(b->ColliderRef()->enabled());
    // Only the open exit at y = -2 has room for the whole pass, so the distance and the fixed
    // radius constant are compared with a live bubble there alone.
    if (c.exitY < 0) {
      EXPECT_GT(farthest, kPortalPassDistance - 0.3f) << "the pass the content check counts on";
      EXPECT_LT(farthest, kPortalPassDistance + 0.3f);
      EXPECT_FLOAT_EQ(b->GrownRadius(), kGrownBubbleRadius);
    }
    b->Pop();
    // Each case puts its entrance at the same spot, so the old pair has to be gone before the next
    // one is built.
    engine::DestroyNow(&in->gameObject());
    engine::DestroyNow(&out->gameObject());
    Step(1);
  }
  engine::DestroyNow(wall);
}

TEST_F(TeleportTest, ItsOwnExitCannotDrawABubbleBackUntilReleased) {
  TeleportBehavior* in = PortalAt({-1.5f, -2, 0}, 0);
  TeleportBehavior* out = PortalAt({1.5f, 2, 0}, 0);
  Pair(in, out);
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  // Called on the exit itself, this starts the bubble's way out of that portal, wherever the
  // bubble was before.
  out->TeleportBubble(b);
  b->EnablePhysics();  // as if solid again while still inside
  // `out` has a partner, so without the hold on a bubble still leaving, this overlap would draw it
  // straight back in.
  out->OnOverlapBegin(b->ColliderRef());
  EXPECT_TRUE(b->ColliderRef()->enabled()) << "not drawn in";
  Step(30);
  EXPECT_FALSE(out->IsPassingOut(b));
  EXPECT_GT(b->transform().position().y, 2.5f) << "it went on its way";
}

TEST_F(TeleportTest, PortalsLetFrozenBoxedMergingAndHeldBubblesRollOver) {
  TeleportBehavior* in = PortalAt({-1.5f, -2, 0}, 0);
  Pair(in, PortalAt({1.5f, 2, 0}, 0));
  auto* frozen = Put(Branch::Bat, 0, {-2, 3, 0});
  LevelController::IceSpecialEffect()->SetHealth(2);
  LevelController::IceSpecialEffect()->ApplyEffect(frozen);
  auto* boxed = Put(Branch::Bat, 1, {0, 3, 0});
  LevelController::CrateSpecialEffect()->SetHealth(2);
  LevelController::CrateSpecialEffect()->ApplyEffect(boxed);
  auto* m1 = Put(Branch::Clover, 0, {2, 3, 0});
  auto* m2 = Put(Branch::Clover, 0, {2, 1, 0});
  // Both bubbles are told of the merge, so the state is complete on either side although only m1
  // is tried on the portal.
  m1->StartMergin(m2);
  m2->StartMergin(m1);
  auto* held = Put(Branch::Bat, 2, {-2, 0, 0});
  held->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE_ACTIVE);
  for (BubbleBehavior* b : {frozen, boxed, m1, held}) {
    in->OnOverlapBegin(b->ColliderRef());
    EXPECT_TRUE(b->ColliderRef()->enabled()) << BranchName(b->Data().branch) << "/" << b->Data().stageId;
  }
  // The layer is all that changes between the refusal above and this entry, so it alone decides
  // whether a held bubble is taken.
  held->ColliderRef()->gameObject().SetLayer(PhysicsHelper::LAYER_BUBBLE);  // launched
  in->OnOverlapBegin(held->ColliderRef());
  EXPECT_FALSE(held->ColliderRef()->enabled()) << "a launched bubble is drawn in";
}

TEST_F(TeleportTest, AnExitWithItsForwardOnItsCentreLetsTheBubbleOutAtRest) {
  TeleportBehavior* out = PortalAt({1.5f, 2, 0}, 0);
  // Facing runs from the centre to forwardPoint. With the two on one spot there is no direction to
  // normalise, and the result has to be a plain zero rather than NaN, which would spread into the
  // bubble's velocity.
  out->forwardPoint->transform().SetPosition(out->teleportPosition());
  EXPECT_EQ(out->forwardDirection().Length(), 0);
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  out->TeleportBubble(b);
  EXPECT_EQ(b->RB()->velocity().Length(), 0);
}

TEST_F(TeleportTest, LevelPortalsPairInOrderAndAnOddOneHasNoPartner) {
  std::vector<ItemSave> items;
  // Three portals in list order: the first two link to each other and the third is left over. The
  // turn of 90 degrees takes +y to -x, which the facing check below relies on.
  for (float x : {-2.f, 0.f, 2.f}) items.push_back({Item::Teleport, {x, 1, 0}, {0, 0, 90}, {1.2f, 1.2f, 1}});
  field->SetLevelItems(items, {}, *db);
  std::vector<TeleportBehavior*> portals;
  for (auto& h : field->ItemObjects()) portals.push_back(h->Get<TeleportBehavior>());
  ASSERT_EQ(portals.size(), 3u);
  EXPECT_EQ(portals[0]->Neighbour(), portals[1]);
  EXPECT_EQ(portals[1]->Neighbour(), portals[0]);
  EXPECT_EQ(portals[2]->Neighbour(), nullptr);
  EXPECT_EQ(portals[0]->PairIndex(), portals[1]->PairIndex()) << "a pair shares its colour";
  // A negative index marks a portal that belongs to no pair.
  EXPECT_LT(portals[2]->PairIndex(), 0);
  EXPECT_NEAR(portals[0]->forwardDirection().x, -1, 1e-5) << "turned by the item's rotation";
  EXPECT_FLOAT_EQ(portals[2]->transform().worldScale().x, 1.2f);

  auto* b = Put(Branch::Bat, 0, {2, 1, 0});
  portals[2]->OnOverlapBegin(b->ColliderRef());
  EXPECT_TRUE(b->ColliderRef()->enabled()) << "a portal without a partner lets the bubble roll over";
}

TEST_F(TeleportTest, ThePointsOnTheCentresSideOfTheMouthAreInside) {
  TeleportBehavior* t = PortalAt({0, 0, 0}, 0);  // mouth line at y = 0.1, facing +y
  struct Case {
    Vec2 p;
    bool inside;
  };
  // The mouth line itself counts as outside: y = 0.05 is in, y = 0.1 is not. Moving sideways to x
  // = 0.4 changes nothing, since only the side of the line matters.
  for (Case c : {Case{{0, -0.3f}, true}, Case{{0.4f, 0.05f}, true}, Case{{0, 0.1f}, false}, Case{{-0.2f, 0.5f}, false}})
    EXPECT_EQ(t->IsPointInside(c.p), c.inside) << c.p.x << "," << c.p.y;
}

}  // namespace
