/*
 * Checks the physics layer on top of Box2D: contact and overlap reports, layers, body kinds,
 * sleeping, queries and layer files. Most tests build balls and zones that carry a Listener, give
 * them speed, step the world and then count what the listeners wrote into one shared list.
 * Handlers may also destroy or add objects while reports are being delivered, which the tests use
 * to check that delivery goes on. Queries and impulses are checked straight after a change,
 * without a step between.
 */
#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// Holds names and a copy of the contact rather than pointers, so a report can still be read after
// its objects are destroyed.
struct Report {
  std::string kind, self, other;
  Contact col;
};
// All listeners write here in order of delivery. A test that runs several rounds has to empty it
// itself.
std::vector<Report> g_reports;

// Writes down every physics report its object hears.
class Listener : public Component {
 public:
  // Runs after the report is stored, so a handler that destroys its own object still leaves that
  // report to be counted.
  std::function<void(Listener&, const std::string&)> onReport;

  void OnContactBegin(const Contact& c) override { Add("enter", c.gameObject, &c); }
  void OnContactEnd(const Contact& c) override { Add("exit", c.gameObject, &c); }
  void OnOverlapBegin(Collider* c) override { Add("tenter", &c->gameObject()); }
  void OnOverlapStay(Collider* c) override { Add("tstay", &c->gameObject()); }
  void OnOverlapEnd(Collider* c) override { Add("texit", &c->gameObject()); }

 private:
  // Overlap reports carry no contact, so theirs is left default-made and must not be asked for
  // points.
  void Add(const std::string& kind, GameObject* other, const Contact* c = nullptr) {
    Report r{kind, gameObject().name(), other->name(), c ? *c : Contact{}};
    g_reports.push_back(r);
    if (onReport) onReport(*this, kind);
  }
};

class PhysicsTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_reports.clear();
  }
  GameObject* Ball(const std::string& name, Vec2 at, float radius = 0.5f, bool trigger = false) {
    auto* o = GameObject::Create(name);
    // Placed before the body is added, so the body is made where the ball belongs.
    o->transform().SetLocalPosition({at.x, at.y, 0});
    o->Add<Body>();
    auto* c = o->Add<CircleCollider>();
    c->SetRadius(radius);
    c->SetTrigger(trigger);
    o->Add<Listener>();
    return o;
  }
  // Without a second argument the reports of all objects count; each match adds one.
  int Count(const std::string& kind, const std::string& self = "") {
    int n = 0;
    for (auto& r : g_reports) n += r.kind == kind && (self.empty() || r.self == self);
    return n;
  }
  Body* BodyOf(GameObject* o) { return o->Get<Body>(); }
};

TEST_F(PhysicsTest, ThrownCirclesReportOneBeginEachWithPointAndImpulse) {
  auto* a = Ball("a", {-2, 0});
  auto* b = Ball("b", {2, 0});
  for (auto* o : {a, b}) o->Get<Collider>()->SetMaterial({0.4f, 1});
  // The gap between the surfaces is 3 and closes at 10 a second, so they meet after 0.3 s, about
  // 15 of the 50 steps. That leaves time to bounce but not to meet again.
  BodyOf(a)->SetVelocity({5, 0});
  BodyOf(b)->SetVelocity({-5, 0});
  Step(50);
  EXPECT_EQ(Count("enter", "a"), 1);
  EXPECT_EQ(Count("enter", "b"), 1);
  for (auto& r : g_reports) {
    if (r.kind != "enter") continue;
    ASSERT_GE(r.col.contactCount(), 1);
    EXPECT_GT(r.col.GetContact(0).normalImpulse, 0);
    EXPECT_NEAR(r.col.GetContact(0).point.x, 0, 0.1f) << "the contact lies between them";
    // The normal points from the other ball towards this one.
    EXPECT_EQ(r.col.GetContact(0).normal.x < 0, r.self == "a");
  }
  EXPECT_LT(BodyOf(a)->velocity().x, 0) << "they bounced";
  // The centre of a is near -0.5 when they touch, so lying left of that shows it has moved back.
  EXPECT_LT(a->transform().position().x, -0.5f) << "transforms follow the bodies";
}

TEST_F(PhysicsTest, TriggerEnterStayExitAlsoAgainstTriggerAndOnChildObject) {
  // Has no body of its own. The box reaches from -1 to 1, so the ball's child trigger of radius
  // 0.3 overlaps it from x = -1.3 to 1.3.
  auto* zone = GameObject::Create("zone");
  auto* zc = zone->Add<BoxCollider>();
  zc->SetSize({2, 2});
  zc->SetTrigger(true);
  zone->Add<Listener>();
  // A body whose trigger sits on a child: the body's object hears it.
  auto* ball = GameObject::Create("ball");
  ball->transform().SetLocalPosition({-3, 0, 0});
  auto* rb = ball->Add<Body>();
  ball->Add<Listener>();
  auto* magnet = GameObject::Create("magnet", ball);
  auto* mc = magnet->Add<CircleCollider>();
  mc->SetRadius(0.3f);
  mc->SetTrigger(true);
  rb->SetVelocity({5, 0});
  // 60 steps of 0.02 s at speed 5 carry the ball from -3 to 3, well out on the far side, so the
  // exit falls within the run.
  Step(60);
  EXPECT_EQ(Count("tenter", "zone"), 1);
  EXPECT_EQ(Count("tenter", "ball"), 1) << "the child trigger's report reaches the body's object";
  EXPECT_EQ(Count("texit", "zone"), 1);
  // Inside for about (2 + 0.6) / 5 s = 26 steps; a stay on each of them after the first.
  int stays = Count("tstay", "zone");
  // Two steps of slack either way cover the frames in which the edges happen to be crossed.
  EXPECT_GE(stays, 22);
  EXPECT_LE(stays, 28);
  // Both sides of one overlap must hear the same number of stays.
  EXPECT_EQ(Count("tstay", "ball"), stays);
  // Order: enter, stays, exit.
  std::vector<std::string> zoneKinds;
  for (auto& r : g_reports)
    if (r.self == "zone") zoneKinds.push_back(r.kind);
  EXPECT_EQ(zoneKinds.front(), "tenter");
  EXPECT_EQ(zoneKinds.back(), "texit");
}

TEST_F(PhysicsTest, LayerMatrixAndIgnoredPairs) {
  auto& w = PhysicsWorld::Get();
  auto* a = Ball("a", {-2, 0});
  auto* b = Ball("b", {2, 0});
  a->SetLayer(w.NameToLayer("Bubble"));
  b->SetLayer(w.NameToLayer("Wall"));
  w.SetLayerCollision(w.NameToLayer("Bubble"), w.NameToLayer("Wall"), false);
  BodyOf(a)->SetVelocity({5, 0});
  BodyOf(b)->SetVelocity({-5, 0});
  // Each run of 60 steps moves a ball 6 units, so a goes from -2 to 4 and b from 2 to -4, through
  // each other.
  Step(60);
  EXPECT_EQ(Count("enter"), 0);
  EXPECT_GT(a->transform().position().x, 2) << "passed through";

  // The layers may collide again, so from here only the ignored pair keeps the balls apart.
  w.SetLayerCollision(w.NameToLayer("Bubble"), w.NameToLayer("Wall"), true);
  auto* c1 = a->Get<Collider>();
  auto* c2 = b->Get<Collider>();
  w.IgnoreCollision(c1, c2);
  // Sent back the way they came, which also puts them at -2 and 2 again for the last run.
  BodyOf(a)->SetVelocity({-5, 0});
  BodyOf(b)->SetVelocity({5, 0});
  Step(60);
  EXPECT_EQ(Count("enter"), 0) << "an ignored pair passes through";
  w.IgnoreCollision(c1, c2, false);
  BodyOf(a)->SetVelocity({5, 0});
  BodyOf(b)->SetVelocity({-5, 0});
  Step(60);
  EXPECT_EQ(Count("enter", "a"), 1) << "and collides again once the ignore is undone";
}

TEST_F(PhysicsTest, LayerChangeTakesEffectAtTheNextStep) {
  auto& w = PhysicsWorld::Get();
  w.SetLayerCollision(w.NameToLayer("BubbleActive"), w.NameToLayer("Bubble"), false);
  auto* a = Ball("a", {0, 0});
  // The centres are 0.8 apart and the radii add up to 1, so the contact begins in the first step
  // without any motion.
  auto* b = Ball("b", {0.8f, 0});  // overlapping already
  a->SetLayer(w.NameToLayer("Bubble"));
  b->SetLayer(w.NameToLayer("Bubble"));
  Step(1);
  EXPECT_EQ(Count("enter", "a"), 1);
  // Neither ball has to move away: the contact that already exists must be dropped because the
  // layers no longer match.
  b->SetLayer(w.NameToLayer("BubbleActive"));
  Step(1);
  EXPECT_EQ(Count("exit", "a"), 1);
}

TEST_F(PhysicsTest, SimulationOffNeitherMovesNorReports) {
  auto* a = Ball("a", {-2, 0});
  auto* b = Ball("b", {0, 0});
  BodyOf(a)->SetVelocity({5, 0});
  BodyOf(b)->SetSimulated(false);
  // Long enough for a to cross the place where b sits, from -2 to 4.
  Step(60);
  EXPECT_EQ(Count("enter"), 0);
  EXPECT_FLOAT_EQ(b->transform().position().x, 0);
  EXPECT_EQ(PhysicsWorld::Get().OverlapPoint({0, 0}), nullptr) << "nor is it found";
  BodyOf(b)->SetSimulated(true);
  // Queries find the body again at once, without waiting for a step.
  EXPECT_NE(PhysicsWorld::Get().OverlapPoint({0, 0}), nullptr);
}

TEST_F(PhysicsTest, BodyKindsImpulsesForcesAndDamping) {
  auto& w = PhysicsWorld::Get();
  w.settings.gravity = {0, -10};
  auto* a = Ball("a", {0, 0});
  auto* rb = BodyOf(a);
  // Gravity pulls throughout, so staying at 0 is due to the body kind alone.
  rb->SetBodyType(BodyType::Static);
  Step(10);
  EXPECT_FLOAT_EQ(a->transform().position().y, 0);
  rb->SetBodyType(BodyType::Dynamic);
  Step(10);
  EXPECT_LT(a->transform().position().y, -0.1f) << "a static body made dynamic falls";
  // With gravity gone, the speeds below come only from the impulse, the force and the damping.
  w.settings.gravity = {0, 0};

  rb->SetVelocity({0, 0});
  rb->SetMass(2);
  rb->AddImpulse({3, 0});
  // An impulse changes the speed immediately: 3 / 2 = 1.5 before any step.
  EXPECT_NEAR(rb->velocity().x, 1.5f, 1e-5) << "impulse / mass";
  rb->SetVelocity({0, 0});
  // A force acts only while a step runs, giving 4 * 0.02 / 2 = 0.04. It is spent after that step,
  // or the damping figures below would not hold.
  rb->AddForce({4, 0});
  Step(1, 0.02f);
  EXPECT_NEAR(rb->velocity().x, 4 * 0.02f / 2, 1e-5) << "force * dt / mass";

  rb->SetVelocity({10, 0});
  rb->SetLinearDamping(5);
  Step(1, 0.02f);
  // Box2D divides the speed by 1 + dt * damping in each step, here 1.1, so 10 becomes about 9.09.
  EXPECT_NEAR(rb->velocity().x, 10 / (1 + 0.02f * 5), 1e-3);
  Step(49, 0.02f);
  // One step and 49 more make 50 divisions by 1.1, leaving about 0.085.
  EXPECT_NEAR(rb->velocity().x, 10 / std::pow(1.1f, 50.f), 1e-3);
}

TEST_F(PhysicsTest, ASpinningBodyTurnsItsObjectPastAHalfTurnAndARotationSetByHandIsKept) {
  auto* a = Ball("a", {0, 0});
  auto* rb = BodyOf(a);
  // Any damping would slow the spin and spoil the even 3.6 degrees per step expected below.
  rb->SetAngularDamping(0);
  rb->SetAngularVelocity(180);  // degrees a second
  // Brings a difference into -180 to 180, because the angle read back may wrap. At step 60 the
  // turn is 216 degrees; if that is read as -144, the difference of -360 becomes 0.
  auto wrapped = [](float deg) { return std::remainder(deg, 360.f); };
  // 75 steps make 270 degrees, passing the half turn at step 50.
  for (int i = 1; i <= 75; ++i) {
    Step(1, 0.02f);
    ASSERT_NEAR(wrapped(a->transform().rotation().ZDegrees() - 3.6f * i), 0, 0.05f) << "step " << i;
  }
  // Turned by hand between steps: the body starts again from there.
  a->transform().SetRotation(Quat::AxisAngle({0, 0, 1}, 10));
  // Otherwise three more steps would add 10.8 degrees to the angle set by hand.
  rb->SetAngularVelocity(0);
  Step(3, 0.02f);
  EXPECT_NEAR(a->transform().rotation().ZDegrees(), 10, 0.05f);
}

TEST_F(PhysicsTest, ABodyWithItsCollidersOffKeepsItsMassAndMovesUnderAnImpulse) {
  PhysicsWorld::Get().settings.gravity = {0, 0};
  auto* a = Ball("a", {0, 0});
  auto* rb = BodyOf(a);
  rb->SetMass(2);
  // Box2D works out mass from the fixtures of a body, so the mass set above has to outlast the
  // collider being switched off.
  a->Get<CircleCollider>()->SetEnabled(false);
  rb->AddImpulse({4, 0});
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5) << "impulse / mass, as with the collider on";
  Step(10, 0.02f);
  // Speed 2 for 0.2 s makes 0.4.
  EXPECT_NEAR(a->transform().position().x, 0.4f, 1e-3);
  a->Get<CircleCollider>()->SetEnabled(true);
  rb->SetVelocity({0, 0});
  rb->AddImpulse({4, 0});
  // Switching the collider back on must not add its own mass to the 2 that was set.
  EXPECT_NEAR(rb->velocity().x, 2, 1e-5);
}

TEST_F(PhysicsTest, DestroyingInsideAHandlerIsSafeAndTheQueueGoesOn) {
  auto* wall = GameObject::Create("wall");
  auto* wc = wall->Add<BoxCollider>();
  wc->SetSize({0.5f, 10});
  // The wall destroys itself on the first contact it hears, while the report for the other ball
  // may still be waiting.
  wall->Add<Listener>()->onReport = [](Listener& self, const std::string& kind) {
    if (kind == "enter") Destroy(&self.gameObject());
  };
  // Same distance and speed, so both balls reach the wall in the same step. At heights 1 and -1
  // with radius 0.5 they do not touch each other.
  auto* a = Ball("a", {-2, 1});
  auto* b = Ball("b", {-2, -1});
  BodyOf(a)->SetVelocity({8, 0});
  BodyOf(b)->SetVelocity({8, 0});
  Handle<GameObject> hw(wall);
  Step(40);
  EXPECT_FALSE(hw.Alive());
  EXPECT_EQ(Count("enter", "a"), 1);
  EXPECT_EQ(Count("enter", "b"), 1) << "both balls still heard their contact";
}

TEST_F(PhysicsTest, AStayHandlerThatAddsOrDestroysAListener) {
  auto* zone = GameObject::Create("zone");
  auto* zc = zone->Add<CircleCollider>();
  zc->SetRadius(2);
  zc->SetTrigger(true);
  auto* first = zone->Add<Listener>();
  int firstStays = 0;
  Listener* late = nullptr;
  first->onReport = [&](Listener& self, const std::string& kind) {
    if (kind != "tstay") return;
    // The newcomer hears from the next report on; the one destroyed hears nothing more.
    if (++firstStays == 1) late = self.gameObject().Add<Listener>();
    // Destroying itself takes the listener out before the next frame, so its count stops at three.
    if (firstStays == 3) Destroy(&self);
  };
  Ball("a", {0, 0});
  // The first step reports only the enter; the six after it bring one stay each.
  Step(1);
  EXPECT_EQ(Count("tenter", "zone"), 1);
  for (int i = 0; i < 6; ++i) runtime->Step(1, 0.02f);
  EXPECT_EQ(firstStays, 3);
  ASSERT_NE(late, nullptr);
  // Six stays over six frames: three heard by the first, five by the newcomer.
  EXPECT_EQ(Count("tstay", "zone"), 3 + 5);
  Destroy(late);
  // Physics reports come before the waiting destruction is carried out, which is why one more stay
  // arrives.
  Step(1);
  EXPECT_EQ(Count("tstay", "zone"), 9) << "marked for destruction, it hears until the frame ends";
  Step(2);
  EXPECT_EQ(Count("tstay", "zone"), 9) << "nobody is left to hear";
  EXPECT_EQ(Count("tstay", "a"), 6 + 3) << "the other side went on hearing throughout";
}

TEST_F(PhysicsTest, DeactivatedWhileOverlappingTheOtherSideGetsItsExit) {
  auto* zone = GameObject::Create("zone");
  auto* zc = zone->Add<CircleCollider>();
  zc->SetRadius(2);
  zc->SetTrigger(true);
  zone->Add<Listener>();
  auto* a = Ball("a", {0, 0});
  Step(3);
  EXPECT_EQ(Count("tenter", "zone"), 1);
  // An overlap cut off this way never ends by motion, so the next step has to report the end to
  // the side that remains.
  a->SetActive(false);
  Step(1);
  EXPECT_EQ(Count("texit", "zone"), 1);
  EXPECT_EQ(Count("texit", "a"), 0) << "an inactive object hears nothing";
  int stays = Count("tstay", "zone");
  Step(5);
  // No stay may follow the exit, however many steps run.
  EXPECT_EQ(Count("tstay", "zone"), stays);
}

// A trigger switched back on over a ball at rest: both ends asleep would never be looked at,
// so the overlap must be reported on the very next step.
TEST_F(PhysicsTest, ATriggerSwitchedOnOverASleepingBallReportsItOnTheNextStep) {
  // Three ways to carry the trigger: two shapes without a body, and a body that can itself fall
  // asleep.
  enum Holder { StaticBox, StaticCircle, RestingBody };
  for (Holder holder : {StaticBox, StaticCircle, RestingBody}) {
    SCOPED_TRACE(holder);
    // The three rounds share one test, so reports of the round before must go, or the exact counts
    // would fail.
    g_reports.clear();
    auto* ball = Ball("ball", {0.4f, 0});
    // Without gravity the ball stays put over the zone and can come to rest.
    BodyOf(ball)->SetGravityScale(0);
    auto* zone = GameObject::Create("zone");
    zone->Add<Listener>();
    Collider* trigger = nullptr;
    if (holder == StaticBox) {
      auto* box = zone->Add<BoxCollider>();
      box->SetSize({2, 2});
      trigger = box;
    } else {
      if (holder == RestingBody) zone->Add<Body>()->SetGravityScale(0);
      auto* circle = zone->Add<CircleCollider>();
      circle->SetRadius(1);
      trigger = circle;
    }
    trigger->SetTrigger(true);
    Step(3);
    // The overlap must be seen once first, so that the second enter can only come from switching
    // the trigger on again.
    ASSERT_EQ(Count("tenter", "zone"), 1);
    trigger->SetEnabled(false);
    Step(60);  // long enough for everything to fall asleep
    // If the ball were still awake, the normal contact update would find the overlap and the test
    // would prove nothing.
    ASSERT_FALSE(BodyOf(ball)->body()->IsAwake());
    if (holder == RestingBody) {
      ASSERT_FALSE(BodyOf(zone)->body()->IsAwake());
    }
    trigger->SetEnabled(true);
    Step(1);
    EXPECT_EQ(Count("tenter", "zone"), 2);
    EXPECT_EQ(Count("tenter", "ball"), 2);
    // Both go before the next round, so a leftover zone cannot overlap the new ball.
    Destroy(ball);
    Destroy(zone);
    Step(1);
  }
}

TEST_F(PhysicsTest, QueriesAreDeterministicAndFollowLayersAndScale) {
  auto& w = PhysicsWorld::Get();
  auto* big = GameObject::Create("big");
  big->Add<CircleCollider>()->SetRadius(2);
  auto* small = GameObject::Create("small");
  small->transform().SetLocalPosition({0.5f, 0, 0});
  small->Add<CircleCollider>()->SetRadius(0.3f);
  small->SetLayer(w.NameToLayer("Bubble"));
  // The point lies inside both circles, so the answer has to come from a fixed rule and stay the
  // same on each call.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(&w.OverlapPoint({0.5f, 0})->gameObject(), big) << "the first made wins";
  EXPECT_EQ(&w.OverlapPoint({0.5f, 0}, PhysicsWorld::LayerMask({"Bubble"}))->gameObject(), small);
  EXPECT_EQ(w.OverlapPoint({5, 5}), nullptr);
  EXPECT_EQ(w.OverlapCircleAll({0.5f, 0}, 0.1f).size(), 2u);
  EXPECT_FALSE(w.OverlapCircleAny({3, 3}, 0.5f));
  // The collider follows its object's scale as it changes.
  small->transform().SetLocalScale({4, 4, 1});
  // Scaled by 4, the radius grows from 0.3 to 1.2 and the circle reaches from -0.7 to 1.7. No step
  // has run, so the query itself must see the new scale.
  EXPECT_NE(w.OverlapPoint({1.6f, 0}, PhysicsWorld::LayerMask({"Bubble"})), nullptr);
  auto hit = w.CircleCast({-6, 0}, 0.2f, {1, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(&hit.collider->gameObject(), big);
  // The moving circle stops when its edge meets the big one: 6 to the centre, less both radii,
  // makes 3.8. The small circle starts at -0.7 and is reached later.
  EXPECT_NEAR(hit.distance, 6 - 2 - 0.2f, 0.02f);
  EXPECT_FALSE(w.CircleCast({-6, 5}, 0.2f, {1, 0}, 10));
}

TEST_F(PhysicsTest, EdgeChainsStopBodiesFromEitherSide) {
  PhysicsWorld::Get().settings.gravity = {0, -10};
  auto* floor = GameObject::Create("floor");
  // One chain makes a floor along y = 0 and a wall at x = 3, open at the top and on the left.
  floor->Add<EdgeCollider>()->SetPoints({{-3, 0}, {3, 0}, {3, 3}});
  auto* above = Ball("above", {0, 1}, 0.25f);
  // Starts beyond the wall and flies into it from outside, while the other ball lands on the floor
  // from above.
  auto* ceilingSide = Ball("right", {4, 1.5f}, 0.25f);
  BodyOf(ceilingSide)->SetVelocity({-6, 0});
  Step(100);
  // At rest the centre sits one radius above the floor.
  EXPECT_NEAR(above->transform().position().y, 0.25f, 0.05f);
  EXPECT_GT(ceilingSide->transform().position().x, 3) << "the wall holds from its other side too";
}

TEST_F(PhysicsTest, LayersLoadFromContentWithClearErrors) {
  auto& w = PhysicsWorld::Get();
  std::string err;
  EXPECT_TRUE(w.LoadLayers(R"({"layers":["Default","Bubble","Wall"],"ignore":[["Bubble","Wall"]]})", &err)) << err;
  // Asked in the opposite order to the file, since an ignored pair holds both ways.
  EXPECT_FALSE(w.GetLayerCollision(w.NameToLayer("Wall"), w.NameToLayer("Bubble")));
  // Pairs not listed under ignore collide, a layer with itself included.
  EXPECT_TRUE(w.GetLayerCollision(w.NameToLayer("Bubble"), w.NameToLayer("Bubble")));
  struct Case {
    const char* text;
    const char* mention;
  };
  // Each text has a single fault, and the message has to name it, down to the layer or the index
  // of the entry.
  const Case bad[] = {{"{", "not JSON"},
                      {R"({"layer":[]})", "'layers'"},
                      {R"({"layers":["A","A"]})", "appears twice"},
                      {R"({"layers":["A"],"ignore":[["A","B"]]})", "unknown layer 'B'"},
                      {R"({"layers":["A"],"ignore":[["A"]]})", "ignore[0]"}};
  for (auto& c : bad) {
    EXPECT_FALSE(w.LoadLayers(c.text, &err));
    // Only a fragment is compared, so the rest of the message may be reworded freely.
    EXPECT_NE(err.find(c.mention), std::string::npos) << err;
  }
}

}  // namespace
