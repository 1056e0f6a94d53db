// Force zones on a real playfield: the pushes of wind and the two gravities at their edges, the
// bubbles each contact zone refuses, spikes taking a merging pair and giving its material back,
// and the zones placed from a level's item list.
#include <cmath>
#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Time.h"
#include "game/controls/ControlsData.h"
#include "game/obstacles/AreaZones.h"
#include "game/obstacles/CageBehavior.h"
#include "game/obstacles/ContactZones.h"
#include "game/obstacles/CrateSpecialEffect.h"
#include "game/obstacles/IceSpecialEffect.h"
#include "game/obstacles/ObstacleTemplates.h"
#include "tests/game/FieldFixture.h"

using namespace game;
using engine::Vec2;
using engine::Vec3;

namespace {

// Checks the zones at three depths: force formulas called directly with chosen points, contacts
// and overlaps reported by hand, and full physics runs. Area zones keep a set of the bubbles
// inside them and push these on each step, while contact zones act once when struck. All zones are
// built from the shared `obstacles` settings, and several tests then overwrite a zone's force to
// get round numbers. Damping is shared state: a push by the wind or the bounce pad lowers it for
// every bubble on the field, not just the one pushed.
class ZoneTest : public fieldkit::FieldTest {
 protected:
  void Configure(LevelController& c) override {
    ObstacleTemplates::Install(c, obstacles);
    // The test catalogue knows portals only; these zones by their game names.
    std::erase_if(db->items, [](const LevelItem& i) { return i.type != Item::Teleport; });
    for (auto [type, name] : {std::pair{Item::Wind, "Wind"}, {Item::GravityZone, "GravityZone"},
                              {Item::GravityZoneRound, "GravityZoneRound"}, {Item::BounceZone, "BounceZone"},
                              {Item::IceZone, "IceZone"}, {Item::SpikesZone, "SpikesZone"}, {Item::CageBehaviour, "Cage"}})
      db->items.push_back({type, {name, nullptr}});
    // Has to follow the loop above: the rows went in with a null template, and this call ties them
    // to the real ones.
    ObstacleTemplates::BindItems(*db, obstacles);
  }
  // `Zone` has to be the component that the template `t` carries, as the result is used unchecked.
  // The scale sets the zone's size, and `degrees` turns it about z.
  template <class Zone>
  Zone* Place(const ObjectTemplateRef& t, Vec3 at, Vec3 scale = {1, 1, 1}, float degrees = 0) {
    engine::GameObject* o = t.Instantiate(&field->gameObject());
    o->transform().SetPosition(at);
    o->transform().SetLocalRotation(engine::Quat::Euler(0, 0, degrees));
    o->transform().SetLocalScale(scale);
    return o->Get<Zone>();
  }
  // The zone hears `b` strike it.
  static void Strike(ContactZoneBehavior* zone, BubbleBehavior* b) {
    // Only the collider, its object and the body are filled in, with no contact point or normal.
    // The zones struck this way have to work out directions from positions.
    engine::Contact c;
    c.collider = b->ColliderRef();
    c.gameObject = &b->ColliderRef()->gameObject();
    c.body = b->RB();
    zone->OnContactBegin(c);
  }
  static void MergePair(BubbleBehavior* a, BubbleBehavior* b) {
    a->StartMergin(b);
    b->StartMergin(a);
  }
  // Counts queue entries, not their worth: a stage-2 bubble given back as four stage-0 entries
  // counts 4.
  int Queued(Branch branch) {
    int n = 0;
    for (auto& s : LevelController::Level()->SpawnQueue()) n += s.branch == branch;
    return n;
  }
  ObstacleSettings obstacles;
};

TEST_F(ZoneTest, WindGivesItsEntryImpulseOncePerStay) {
  auto* wind = Place<WindZoneBehavior>(ObstacleTemplates::Wind(obstacles.wind), {-2, 0, 0}, {4, 2, 1});
  auto* b = Put(Branch::Bat, 0, {0, 0, 0});
  b->RB()->SetVelocity({0, 1});
  // The overlap is reported by hand and no step runs in this test, so every change in velocity
  // comes from these calls alone.
  wind->OnOverlapBegin(b->ColliderRef());
  Vec2 once = b->RB()->velocity();
  EXPECT_NEAR(once.y, 0.9f, 1e-4) << "slowed to nine tenths";
  EXPECT_GT(once.x, 0) << "thrown along the wind";
  wind->OnOverlapBegin(b->ColliderRef());
  EXPECT_EQ(b->RB()->velocity().x, once.x) << "a second entry without leaving gives nothing";
  EXPECT_EQ(wind->ActiveBubbles().size(), 1u);
  wind->OnOverlapEnd(b->ColliderRef());
  EXPECT_TRUE(wind->ActiveBubbles().empty());
  wind->OnOverlapBegin(b->ColliderRef());
  // The entry slows the bubble to nine tenths before it pushes, so x becomes about 0.9 + 1 = 1.9
  // times once.x. Slowing without a push would land on 0.9 times, which is why the bound sits
  // there.
  EXPECT_GT(b->RB()->velocity().x, once.x * 0.9f) << "after leaving, a new entry pushes again";
}

TEST_F(ZoneTest, TheEntryImpulseRunsAlongTheTurnedWindScaledByDampingAndStep) {
  float step = engine::Time::fixedDeltaTime();
  ASSERT_TRUE(BubblesPhysicsData::Instance());
  // The entry first drops every bubble to the least damping; the impulse scales with that.
  float damping = BubblesPhysicsData::Instance()->BubbleDragMin();
  // 210 degrees makes both components negative (cos = -0.87, sin = -0.5), so a lost sign in either
  // axis shows.
  for (float degrees : {0.f, 90.f, 210.f}) {
    auto* wind = Place<WindZoneBehavior>(ObstacleTemplates::Wind(obstacles.wind), {-2, 0, 0}, {4, 2, 1}, degrees);
    auto* b = Put(Branch::Bat, 0, {0, 0, 0});
    b->RB()->SetVelocity({0, 0});
    // Set away from the minimum on purpose: an impulse scaled by the bubble's earlier damping
    // would not match the speed worked out below.
    b->RB()->SetLinearDamping(2);
    wind->OnOverlapBegin(b->ColliderRef());
    float rad = degrees * 3.14159265f / 180;
    // Force times damping times step is the impulse, and dividing by the mass turns it into the
    // change of speed.
    float speed = obstacles.wind.initialForce * damping * step / b->RB()->mass();
    EXPECT_NEAR(b->RB()->velocity().x, std::cos(rad) * speed, 1e-4) << degrees;
    EXPECT_NEAR(b->RB()->velocity().y, std::sin(rad) * speed, 1e-4) << degrees;
    // The next wind covers the same spot, so the old one is switched off to leave a single zone
    // acting.
    wind->gameObject().SetActive(false);
  }
}

TEST_F(ZoneTest, WhileABubbleIsInTheWindEveryBubbleKeepsTheLeastDamping) {
  auto* data = BubblesPhysicsData::Instance();
  ASSERT_TRUE(data);
  // The hold at least damping plus the easing back, with 0.2 s to spare. After this long a single
  // drop would have worn off, so damping that is still low has to have been renewed.
  float settle = data->MinDragDuration() + data->DragTransitionDuration() + 0.2f;
  auto* wind = Place<WindZoneBehavior>(ObstacleTemplates::Wind(obstacles.wind), {-3, 2, 0}, {6, 1.5f, 1});
  wind->force = wind->sideForce = 0;  // only the damping is watched
  auto* inside = Put(Branch::Bat, 0, {-1, 2, 0});
  auto* outside = Put(Branch::Clover, 0, {0, -3, 0});
  // Without gravity or wind force the bubble stays where it was put, and so inside the zone for
  // the whole wait.
  inside->RB()->SetGravityScale(0);
  Step(static_cast<int>(settle / 0.02f));
  ASSERT_TRUE(wind->Contains(inside));
  // Read from the bubble that never touches the wind, which shows the drop reaches the whole
  // field.
  EXPECT_NEAR(outside->RB()->linearDamping(), data->BubbleDragMin(), 1e-4) << "held down by the wind's every step";
  // Moved straight out of the zone, three units down, so the wind has nobody left to renew the
  // damping for.
  inside->transform().SetPosition({0, -1, 0});
  Step(static_cast<int>(settle / 0.02f));
  ASSERT_FALSE(wind->Contains(inside));
  EXPECT_NEAR(outside->RB()->linearDamping(), data->BubbleDragMax(), 1e-3) << "eased back once the wind is empty";
}

TEST_F(ZoneTest, WindTurnsBubblesAsideOnlyWithinSideZoneSizeOfItsFarEnd) {
  // From (-2, 0) to (2, 0); the far end is (2, 0).
  auto* wind = Place<WindZoneBehavior>(ObstacleTemplates::Wind(obstacles.wind), {-2, 0, 0}, {4, 2, 1});
  wind->force = 100;
  wind->sideForce = 50;
  struct Case {
    float sideZoneSize;
    Vec2 p;
    float along, aside;  // expected per unit step
  };
  // Beyond sideZoneSize from the far end the push is whole. Nearer, it is scaled by 1 - distance /
  // sideZoneSize: (1, 0.5) lies sqrt(1.25) = 1.118 from (2, 0), so 100 * (1 - 0.559) = 44.1 is
  // left. The sideways force is not scaled; it is 50 up or down by the side of the line the bubble
  // is on. A size of 0 must not end up as a divisor.
  for (Case c : {Case{2, {-1, 0.5f}, 100, 0},      // far from the end: the full steady push
                 Case{2, {1, 0.5f}, 100 * (1 - std::sqrt(1.25f) / 2), 50},
                 Case{2, {1, -0.5f}, 100 * (1 - std::sqrt(1.25f) / 2), -50},  // below the zone's line: down
                 Case{2, {2, 0.1f}, 100 * (1 - 0.05f), 50},
                 Case{0, {2, 0.1f}, 100, 0},  // no side zone: never aside, and the full push
                 Case{0, {1, 0.5f}, 100, 0}}) {
    wind->sideZoneSize = c.sideZoneSize;
    Vec2 along, aside;
    // A step of 1 makes the results equal the forces themselves.
    wind->Forces(c.p, 1, along, aside);
    EXPECT_NEAR(along.x, c.along, 1e-3) << c.sideZoneSize << " at " << c.p.x << "," << c.p.y;
    EXPECT_NEAR(aside.x, 0, 1e-6);
    EXPECT_NEAR(aside.y, c.aside, 1e-4) << c.sideZoneSize << " at " << c.p.x << "," << c.p.y;
  }
}

TEST_F(ZoneTest, LinearGravityIsFullAHairAboveItsBottomEdgeAndNothingOnItOrAZoneHeightUp) {
  // Bottom edge from (1, 0) to (-1, 0), 3 high.
  auto* g = Place<GravityZoneBehavior>(ObstacleTemplates::Gravity(obstacles.gravity), {0, 0, 0}, {2, 3, 1});
  g->force = 6;
  struct Case {
    Vec2 p;
    Vec2 impulse;
  };
  // Strength is force * (1 - distance / height), with the distance taken to a half-line from
  // positionA through positionB. At (0.5, 1.5) that is 6 * (1 - 1.5 / 3) = 3, straight up. At (2,
  // 0.5) the nearest point is the corner (1, 0), 1.118 away, so about 3.76 acts along the slant,
  // or (3.37, 1.68).
  for (Case c : {Case{{0, 0}, {0, 0}},           // on the edge: no direction
                 Case{{0, 0.001f}, {0, 6}},      // a hair above: all of it
                 Case{{0.5f, 1.5f}, {0, 3}},     // half way up
                 Case{{0, 3}, {0, 0}},           // a zone height up: faded out
                 Case{{-3, 0.6f}, {0, 4.8f}},    // past positionB the half-line goes on
                 // beside positionA the half-line ends: pushed away from that corner
                 Case{{2, 0.5f}, Vec2{1, 0.5f} / std::sqrt(1.25f) * (6 * (1 - std::sqrt(1.25f) / 3))}}) {
    Vec2 got = g->ImpulseAt(c.p, 1);
    EXPECT_NEAR(got.x, c.impulse.x, 1e-3) << c.p.x << "," << c.p.y;
    // Looser than x because a hair above the edge the exact value is 6 * (1 - 0.001 / 3) = 5.998,
    // not 6.
    EXPECT_NEAR(got.y, c.impulse.y, 1e-2) << c.p.x << "," << c.p.y;
  }
  g->force = -6;
  // Half way up, -6 * 0.5 = -3, and times the step of 0.02 that makes -0.06.
  EXPECT_NEAR(g->ImpulseAt({0, 1.5f}, 0.02f).y, -0.06f, 1e-5) << "negative pulls towards the edge";
}

TEST_F(ZoneTest, RadialGravityIsNothingAtItsCentreAndAtItsRim) {
  auto* g = Place<GravityZoneRoundBehavior>(ObstacleTemplates::GravityRound(obstacles.gravityRound), {1, 1, 0}, {2, 2, 1});
  g->force = 4;
  // The zone is placed at scale 2, yet the push already reaches zero at r from the centre and not
  // at 2r.
  float r = obstacles.gravityRound.radius;  // as authored, not scaled
  struct Case {
    Vec2 p;
    Vec2 impulse;
  };
  // The push points outwards and fades evenly: r / 2 out leaves 4 * 0.5 = 2, r / 4 out leaves 4 *
  // 0.75 = 3. At twice the radius it stays 0; unclamped, the same formula would give -4 and pull.
  // The centre has no direction, so it gives zero too.
  for (Case c : {Case{{1, 1}, {0, 0}}, Case{{1 + r, 1}, {0, 0}}, Case{{1, 1 + r / 2}, {0, 2}},
                 Case{{1 - r / 4, 1}, {-3, 0}}, Case{{1 + 2 * r, 1}, {0, 0}}}) {
    Vec2 got = g->ImpulseAt(c.p, 1);
    EXPECT_NEAR(got.x, c.impulse.x, 1e-4) << c.p.x << "," << c.p.y;
    EXPECT_NEAR(got.y, c.impulse.y, 1e-4) << c.p.x << "," << c.p.y;
  }
}

TEST_F(ZoneTest, AnAreaZoneHearsABubbleThroughThePhysicsAndForgetsAPoppedOne) {
  auto* g = Place<GravityZoneBehavior>(ObstacleTemplates::Gravity(obstacles.gravity), {0, -2, 0}, {3, 3, 1});
  g->force = 20;
  auto* b = Put(Branch::Bat, 0, {0, -1.5f, 0});
  // Unlike the tests that report overlaps by hand, this one needs real steps for the trigger to be
  // noticed.
  Step(5);
  ASSERT_EQ(g->ActiveBubbles().size(), 1u) << "the trigger report reached the zone";
  float y0 = b->transform().position().y;
  Step(20);
  EXPECT_GT(b->transform().position().y, y0 + 0.1f) << "pushed away from the bottom edge";
  b->Pop();
  // The popped bubble is looked for one step later, when the zone has had its turn to drop it.
  Step(1);
  EXPECT_TRUE(g->ActiveBubbles().empty());
}

TEST_F(ZoneTest, TheIceZoneFreezesAFreeBubbleAndRefusesMergingAndEffectBubbles) {
  auto* zone = Place<IceZoneBehavior>(ObstacleTemplates::IceZone(obstacles.iceZone), {0, 3, 0}, {3, 1, 1});
  auto* m1 = Put(Branch::Clover, 0, {-2, 2, 0});
  auto* m2 = Put(Branch::Clover, 0, {-2, 1, 0});
  MergePair(m1, m2);
  auto* boxed = Put(Branch::Bat, 1, {0, 1, 0});
  LevelController::CrateSpecialEffect()->SetHealth(2);
  LevelController::CrateSpecialEffect()->ApplyEffect(boxed);
  auto* free = Put(Branch::Bat, 0, {2, 2, 0});
  // Keeps `free` from being the last movable bubble, which the zone would refuse to freeze. Once
  // `free` is iced, this one is the last: the boxed bubble and the merging pair do not count as
  // movable.
  auto* last = Put(Branch::Clover, 1, {2, -2, 0});
  struct Case {
    BubbleBehavior* b;
    int after;  // the effect type afterwards, -1 for none
    const char* what;
  };
  // The order of the cases does not matter to the first two, which are refused for their own
  // state. The boxed bubble has to keep its crate, not swap it for ice.
  for (Case c : {Case{m1, -1, "merging"}, Case{boxed, int(BubbleSpecialEffect::Type::Crate), "boxed"},
                 Case{free, int(BubbleSpecialEffect::Type::Ice), "free"}}) {
    Strike(zone, c.b);
    BubbleSpecialEffect* e = c.b->SpecialEffect();
    EXPECT_EQ(e ? int(e->effectType) : -1, c.after) << c.what;
  }
  auto* ice = dynamic_cast<IceSpecialEffect*>(free->SpecialEffect());
  ASSERT_TRUE(ice);
  EXPECT_EQ(ice->CurrentHealth(), 1) << "one hit breaks it";
  // The zone lies above at y = 3 and the bubble at y = 2, so towards it means upwards.
  EXPECT_GT(free->RB()->velocity().y, 0) << "thrown towards the zone";
  Strike(zone, last);
  EXPECT_FALSE(last->SpecialEffect()) << "the last bubble that could move stays free";
}

TEST_F(ZoneTest, ABubbleFlungAtTheIceZoneFreezesAndComesToRest) {
  Place<IceZoneBehavior>(ObstacleTemplates::IceZone(obstacles.iceZone), {0, 2, 0}, {3, 1, 1});
  Put(Branch::Clover, 1, {0, -3, 0});  // something left to flick
  auto* b = Put(Branch::Bat, 0, {0, 0.6f, 0});
  b->RB()->SetVelocity({0, 6});
  // 0.8 s is enough to cross the short gap at speed 6 and freeze; the next 0.6 s let the frozen
  // bubble slide to a stop.
  Step(40);
  ASSERT_TRUE(b->SpecialEffect());
  EXPECT_EQ(b->SpecialEffect()->effectType, BubbleSpecialEffect::Type::Ice);
  Step(30);
  EXPECT_LT(b->RB()->velocity().Length(), 0.01f) << "still once the slide is over";
}

TEST_F(ZoneTest, SpikesPopAnyBubbleAndGiveItsMaterialAndAMergingPartnersBack) {
  Level& level = MakeLevel(6, {Requirement(Branch::Bat, 2, 3)});
  Start();
  Step(120);
  // Emptied only after the level has had 2.4 s to start up, so the counts below hold nothing but
  // what the spikes give back.
  level.SpawnQueue().clear();
  auto* zone = Place<SpikesZoneBehavior>(ObstacleTemplates::SpikesZone(obstacles.spikes), {0, -3.5f, 0}, {3, 1, 1});
  auto* m1 = Put(Branch::Clover, 1, {-2, 2, 0});
  auto* m2 = Put(Branch::Clover, 1, {-2, 1, 0});
  MergePair(m1, m2);
  auto* frozen = Put(Branch::Bat, 2, {2, 2, 0});
  LevelController::IceSpecialEffect()->SetHealth(2);
  LevelController::IceSpecialEffect()->ApplyEffect(frozen);
  struct Case {
    BubbleBehavior* b;
    Branch branch;
    int queued;
  };
  // A stage-1 clover is worth 2^1 = 2 and its partner another 2, which makes 4. The stage-2 bat is
  // worth 2^2 = 4 by itself. Using a different branch for each case keeps the two counts apart.
  for (Case c : {Case{m1, Branch::Clover, 4}, Case{frozen, Branch::Bat, 4}}) {
    Strike(zone, c.b);
    EXPECT_FALSE(c.b->gameObject().activeSelf()) << BranchName(c.branch);
    EXPECT_EQ(Queued(c.branch), c.queued) << BranchName(c.branch) << ": 2^stage each, both of a pair";
  }
  EXPECT_FALSE(m2->gameObject().activeSelf()) << "the partner went too";
  EXPECT_FALSE(frozen->SpecialEffect()) << "popping took the ice off";
}

TEST_F(ZoneTest, SpikesRefillTheFieldFromTheQueueTheyGaveTo) {
  Level& level = MakeLevel(4, {Requirement(Branch::Bat, 2, 3)});
  Start();
  Step(120);
  // Takes away whatever the level's start brought in, so the final count depends only on the
  // bubbles put down below.
  field->Clear();
  level.SpawnQueue().clear();
  auto* zone = Place<SpikesZoneBehavior>(ObstacleTemplates::SpikesZone(obstacles.spikes), {0, -3.5f, 0}, {3, 1, 1});
  Put(Branch::Bat, 0, {-2, 2, 0});
  auto* spiked = Put(Branch::Clover, 1, {2, 2, 0});
  Strike(zone, spiked);
  EXPECT_TRUE(level.SpawnQueue().empty()) << "both stage-0 clovers came straight back onto the field";
  // The untouched bat plus two stage-0 clovers, 2^1 from the spiked stage-1 one, make 3.
  EXPECT_EQ(field->BubbleCount(), 3);
}

TEST_F(ZoneTest, TheBouncePadKicksAFreeBubbleTowardsItsPositionButNotAMergingOne) {
  auto* pad = Place<BounceZoneBehavior>(ObstacleTemplates::BounceZone(obstacles.bounce), {0, 3, 0}, {2, 1, 1});
  pad->force = 5;
  auto* b = Put(Branch::Bat, 0, {0, -1, 0});
  auto* m1 = Put(Branch::Clover, 0, {2, -1, 0});
  MergePair(m1, Put(Branch::Clover, 0, {2, -2, 0}));
  auto* bystander = Put(Branch::Bat, 1, {-2, -3, 0});
  // Raised first so that the drop to the least damping can be seen on a bubble the pad never
  // touches.
  bystander->RB()->SetLinearDamping(2);
  Strike(pad, b);
  Strike(pad, m1);
  ASSERT_TRUE(BubblesPhysicsData::Instance());
  EXPECT_NEAR(bystander->RB()->linearDamping(), BubblesPhysicsData::Instance()->BubbleDragMin(), 1e-5)
      << "a kick drops every bubble to the least damping";
  EXPECT_GT(b->RB()->velocity().y, 0) << "towards the pad above";
  // The pad's direction has length 1, so the impulse is at most 5 and the speed at most 5 / mass,
  // however far away the pad is. An unnormalised offset of 4 units would give four times that.
  EXPECT_LE(b->RB()->velocity().Length(), 5 / b->RB()->mass() + 1e-3) << "a unit vector times force";
  EXPECT_EQ(m1->RB()->velocity().Length(), 0);
  pad->force = -5;
  // Cleared so that the sign checked next comes from the second kick alone.
  b->RB()->SetVelocity({0, 0});
  Strike(pad, b);
  EXPECT_LT(b->RB()->velocity().y, 0) << "negative throws it away";
}

TEST_F(ZoneTest, LevelItemsBuildEveryZoneWhereTheLevelPutsIt) {
  std::vector<ItemSave> items = {{Item::Wind, {-2, 0, 0}, {0, 0, 30}, {3, 1.5f, 1}},
                                 {Item::GravityZone, {0, -3, 0}, {0, 0, 0}, {4, 2, 1}},
                                 {Item::GravityZoneRound, {1, 1, 0}, {0, 0, 0}, {1, 1, 1}},
                                 {Item::BounceZone, {-2, 3, 0}, {0, 0, 90}, {2, 1, 1}},
                                 {Item::IceZone, {2, 3, 0}, {0, 0, 0}, {1.5f, 1, 1}},
                                 {Item::SpikesZone, {0, 4, 0}, {0, 0, 0}, {2, 1, 1}}};
  field->SetLevelItems(items, {}, *db);
  auto& objs = field->ItemObjects();
  ASSERT_EQ(objs.size(), items.size());
  EXPECT_TRUE(objs[0]->Get<WindZoneBehavior>());
  EXPECT_TRUE(objs[1]->Get<GravityZoneBehavior>());
  EXPECT_TRUE(objs[2]->Get<GravityZoneRoundBehavior>());
  EXPECT_TRUE(objs[3]->Get<BounceZoneBehavior>());
  EXPECT_TRUE(objs[4]->Get<IceZoneBehavior>());
  EXPECT_TRUE(objs[5]->Get<SpikesZoneBehavior>());
  // Objects are matched with items by index, so the field has to build them in list order.
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_NEAR(objs[i]->transform().position().x, items[i].position.x, 1e-5) << ItemName(items[i].type);
    EXPECT_NEAR(objs[i]->transform().worldScale().x, items[i].scale.x, 1e-5) << ItemName(items[i].type);
  }
  auto* wind = objs[0]->Get<WindZoneBehavior>();
  Vec3 end = wind->EndPosition();
  // The wind is turned by 30 degrees, but its end is (1, 0). Following the rotation it would be
  // near (0.6, 1.5).
  EXPECT_NEAR(end.x, -2 + 3, 1e-4) << "the far end lies a box width along the world's x, whatever the rotation";
  EXPECT_NEAR(end.y, 0, 1e-4);
}

TEST_F(ZoneTest, ABubbleTakenOutOfThePhysicsAndMovedAwayLeavesTheArea) {
  auto* g = Place<GravityZoneBehavior>(ObstacleTemplates::Gravity(obstacles.gravity), {0, -2, 0}, {3, 3, 1});
  auto* b = Put(Branch::Bat, 0, {0, -1.5f, 0});
  Step(3);
  ASSERT_EQ(g->ActiveBubbles().size(), 1u);
  // Out of the simulation the bubble can be moved without the trigger seeing it go, so the zone
  // cannot rely on an end report alone to forget it.
  b->RB()->SetSimulated(false);  // as a cage swallows it
  Step(3);
  // The zone reaches from its bottom edge at y = -2 up to y = 1, so y = 3 is well outside.
  b->transform().SetPosition({0, 3, 0});
  Step(3);
  b->RB()->SetSimulated(true);  // spat out far from the zone
  Step(3);
  EXPECT_TRUE(g->ActiveBubbles().empty()) << "no push follows it across the field";
}

// A caged bubble is out of the physics; a gravity's push still went into its velocity, which it
// kept unmoving: the bot waited for ever for the field to come to rest, and the bubble, freed, flew
// off at whatever it had saved up in the cage.
TEST_F(ZoneTest, ACaptiveInAZoneTakesNoPushAndLeavesItsCageAtRest) {
  struct Case {
    const char* zone;
    // Held as a function so that each zone is built only when its case runs; zones built together
    // would all push the same bubble.
    std::function<AreaZoneBehavior*()> place;
  };
  const Case cases[] = {
      {"wind", [&] { return Place<WindZoneBehavior>(ObstacleTemplates::Wind(obstacles.wind), {-3, 0, 0}, {6, 3, 1}); }},
      {"gravity", [&] { return Place<GravityZoneBehavior>(ObstacleTemplates::Gravity(obstacles.gravity), {0, -1.5f, 0}, {6, 3, 1}); }},
      {"vortex", [&] { return Place<GravityZoneRoundBehavior>(ObstacleTemplates::GravityRound(obstacles.gravityRound), {1, 0, 0}, {2, 2, 1}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    AreaZoneBehavior* zone = c.place();
    auto* b = Put(Branch::Bat, 1, {0, 0, 0});
    auto* other = Put(Branch::Clover, 0, {-3, 3.5f, 0});  // a cage leaves the last movable bubble free
    Step(3);
    // The rest proves nothing unless the zone already holds the bubble before the cage takes it.
    ASSERT_TRUE(zone->Contains(b));
    engine::GameObject* cageObject = ObstacleTemplates::Cage(obstacles.cage).Instantiate(&field->gameObject());
    cageObject->transform().SetPosition(b->transform().position());
    auto* cage = cageObject->Get<CageBehavior>();
    b->RB()->SetVelocity({0, 0});
    ASSERT_TRUE(cage->TrySwallow(b));
    Step(25);  // the cage's flight to it
    // The cage must not carry its captive away: it has to stay within the zone's reach for the
    // whole wait.
    cage->DisableMovement();
    Step(100);  // 2 s in the zone's reach
    EXPECT_LT(b->RB()->velocity().Length(), 1e-4f) << "a caged bubble holds still";
    // Raised as by the NextLevel combo: freed where it is.
    b->SwapData(LevelController::IncrementData(b->Data()));
    // Swapping in the next stage is what frees the bubble. It is back in the physics for these ten
    // steps, so the zone may push it again; the limit of 1 below allows for that, but not for two
    // seconds of stored push.
    Step(10);
    ASSERT_FALSE(b->SpecialEffect()) << "freed";
    EXPECT_LT(b->RB()->velocity().Length(), 1.f) << "it leaves with no speed saved up in the cage";
    engine::Destroy(cageObject);
    engine::Destroy(&zone->gameObject());
    // Every case uses the same spots, so zone, cage and both bubbles are cleared and two steps run
    // before the next one starts.
    b->Pop();
    other->Pop();
    Step(2);
  }
}

// Twins held on either side of a frozen bubble at a vortex's centre, as on the crystal levels: a flick
// takes one out of the zone's hold, and a flick into the frozen bubble it is pressed on cracks it.
TEST_F(ZoneTest, AFlickLeavesTheVortexsHoldAndStrikesTheFrozenBubbleItIsPressedOn) {
  StartWithAPairHeldInAMerge();
  auto* vortex = Place<GravityZoneRoundBehavior>(ObstacleTemplates::GravityRound(obstacles.gravityRound), {0, 0, 0});
  float radius = obstacles.gravityRound.radius;
  auto* frozen = Put(Branch::Clover, 0, {0, 0, 0});
  // Five hits' worth, so the ice outlasts any knocks while the twins settle and there is still
  // some left to crack.
  LevelController::IceSpecialEffect()->SetHealth(5);
  LevelController::IceSpecialEffect()->ApplyEffect(frozen);
  auto* ice = dynamic_cast<IceSpecialEffect*>(frozen->SpecialEffect());
  ASSERT_TRUE(ice);
  auto* left = Put(Branch::Bat, 0, {-0.9f, 0, 0});
  auto* right = Put(Branch::Bat, 0, {0.9f, 0.05f, 0});
  Step(90);
  ASSERT_TRUE(vortex->Contains(left) && vortex->Contains(right));
  // Taken only after 1.8 s of settling, as the twins' arrival may itself cost health. The next 30
  // steps show that resting contact does not.
  const int health = ice->CurrentHealth();
  Step(30);
  ASSERT_EQ(ice->CurrentHealth(), health) << "pressed on, not struck";
  // A press, a pull and a release, as the player's finger makes them.
  auto flick = [&](BubbleBehavior* b, Vec2 pull) {
    // Read once, so the pull is measured from where the press began even if the bubble drifts
    // between events.
    Vec3 at = b->transform().position();
    engine::Input::Push({engine::PointerEvent::Type::Down, ScreenOf(at), 0});
    // Each pointer event gets its own step, so that press, pull and release are handled one after
    // another.
    Step(1);
    engine::Input::Push({engine::PointerEvent::Type::Move, ScreenOf(at + Vec3{pull.x, pull.y, 0}), 0});
    Step(1);
    engine::Input::Push({engine::PointerEvent::Type::Up, ScreenOf(at + Vec3{pull.x, pull.y, 0}), 0});
    Step(1);
  };
  int turn = LevelController::Turn();
  flick(left, {0.8f, 0});  // pulled towards the centre: flung out of it
  float farthest = 0;
  for (int i = 0; i < 90; ++i) {
    Step(1);
    // The largest distance is kept because the bubble may come back within the 90 steps. The
    // vortex sits at the origin, so the length of the position is the distance from its centre.
    farthest = std::max(farthest, left->transform().position().Length());
  }
  EXPECT_EQ(LevelController::Turn(), turn + 1);
  EXPECT_GT(farthest, radius) << "the flick left the zone's hold";

  // This twin sits at x = 0.9, and a flick flies opposite to its pull, so pulling towards +x sends
  // it at the frozen bubble at the centre.
  flick(right, {0.8f, 0});  // pulled away from the frozen bubble: flung into it
  Step(10);
  EXPECT_EQ(ice->CurrentHealth(), health - 1) << "the flick struck the frozen bubble it was pressed on";
}

}  // namespace
