/*
 * Checks the transform hierarchy by its numbers: where nested parents put a child, what
 * reparenting keeps or changes, and whether Euler angles survive the way through a rotation and
 * back. Local values go in through setters and world values are read straight after, with no frame
 * step between, so they must follow a change at once.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

using TransformTest = testkit::EngineTest;

TEST_F(TransformTest, WorldPlacementThroughRotatedAndScaledParents) {
  auto* a = GameObject::Create("a");
  a->transform().SetLocalPosition({1, 2, 0});
  a->transform().SetLocalEulerAngles({0, 0, 90});
  a->transform().SetLocalScale({2, 2, 1});
  auto* b = GameObject::Create("b", a);
  b->transform().SetLocalPosition({1, 0, 0});
  b->transform().SetLocalEulerAngles({0, 0, 90});
  b->transform().SetLocalScale({0.5f, 3, 1});
  auto* c = GameObject::Create("c", b);
  c->transform().SetLocalPosition({0, 1, 0});
  // a maps (1,0) to (1,2) + rot90(2,0) = (1,4); b's frame is turned 180 in all.
  ExpectNear(b->transform().position(), {1, 4, 0});
  // c: (0,1) scaled by b to (0,3), turned to (-3,0), moved to (-2,0); a scales to (-4,0), turns to (0,-4), moves.
  ExpectNear(c->transform().position(), {1, -2, 0});
  EXPECT_NEAR(c->transform().eulerAngles().z, 180, 1e-3);
  // Scales multiply axis by axis down the chain, 2 x 0.5 and 2 x 3, without the quarter turns
  // swapping x and y.
  ExpectNear(c->transform().worldScale(), {1, 6, 1});
  // Moving the root moves the leaf.
  a->transform().SetLocalPosition({0, 0, 0});
  ExpectNear(c->transform().position(), {0, -4, 0});
  ExpectNear(c->transform().InverseTransformPoint(c->transform().position()), {0, 0, 0});
}

TEST_F(TransformTest, ReparentKeepingOrNotKeepingWorldPlacement) {
  auto* p = GameObject::Create("p");
  p->transform().SetLocalPosition({5, 0, 0});
  p->transform().SetLocalEulerAngles({0, 0, 45});
  p->transform().SetLocalScale({2, 2, 2});
  auto* o = GameObject::Create("o");
  o->transform().SetLocalPosition({1, 1, 0});
  o->transform().SetLocalEulerAngles({0, 0, 10});

  // For the world placement to hold, the local position must become about (-1.06, 1.77), the angle
  // 10 - 45 = -35 and the scale 1 / 2.
  o->transform().SetParent(p, true);
  ExpectNear(o->transform().position(), {1, 1, 0});
  EXPECT_NEAR(o->transform().eulerAngles().z, 10, 1e-3);
  ExpectNear(o->transform().worldScale(), {1, 1, 1});
  EXPECT_EQ(o->parent(), p);

  o->transform().SetParent(nullptr, false);
  ExpectNear(o->transform().position(), o->transform().localPosition());
  o->transform().SetParent(p, false);
  // Local values kept: the world moves with the parent.
  ExpectNear(o->transform().position(), p->transform().TransformPoint(o->transform().localPosition()));
}

TEST_F(TransformTest, ReparentRefusesCyclesAndUpdatesActivity) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b", a);
  // b is already a's child, so this would close a loop; a has to stay a root.
  a->transform().SetParent(b);
  EXPECT_EQ(a->parent(), nullptr);
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  b->transform().SetParent(hidden);
  EXPECT_FALSE(b->activeInHierarchy());
  // The move must also take b off its old parent's list.
  EXPECT_EQ(a->childCount(), 0u);
}

TEST_F(TransformTest, FullEulerAnglesRoundTrip) {
  // Angles are not compared directly, since one rotation has several triples: {0, 180, 0} equals
  // {180, 0, 180}. Both rotations must carry a probe to the same point instead.
  for (Vec3 e : {Vec3{10, 20, 30}, Vec3{0, 180, 0}, Vec3{45, 0, 300}, Vec3{300, 70, 5}}) {
    Vec3 back = Quat::Euler(e).EulerAngles();
    Quat q1 = Quat::Euler(e), q2 = Quat::Euler(back);
    Vec3 probe{0.3f, 0.5f, 0.7f};
    ExpectNear(q1 * probe, q2 * probe);
  }
  auto* o = GameObject::Create("o");
  o->transform().SetLocalEulerAngles({0, 180, 0});
  ExpectNear(o->transform().TransformDirection({1, 0, 0}), {-1, 0, 0});
}

}  // namespace
