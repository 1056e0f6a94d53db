// Circle triggers on a layer that touches only itself are paired by the engine's own grid; the
// reports they produce must be the ones Box2D sensors produce for the same scene.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "engine/platform/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// Where every Recorder writes. It is not checked for null, so it must point at a live vector
// whenever a step can produce reports.
std::vector<std::string>* g_stream = nullptr;
// The loops below use this as their own counter, so each report carries the number of the step
// that produced it.
int g_step = 0;

// Turns each callback into a line such as "12 enter m3 m4": step, kind, the object that heard it,
// the other object. A pair with a Recorder on both sides therefore gives two lines, one from each
// point of view.
class Recorder : public Component {
 public:
  void OnOverlapBegin(Collider* c) override { Add("enter", c); }
  void OnOverlapStay(Collider* c) override { Add("stay", c); }
  void OnOverlapEnd(Collider* c) override { Add("exit", c); }
  void OnContactBegin(const Contact& c) override { Add("touch", c.collider); }

 private:
  void Add(const char* kind, Collider* c) {
    g_stream->push_back(std::to_string(g_step) + " " + kind + " " + gameObject().name() + " " + c->gameObject().name());
  }
};

// Each step's reports as one sorted list.
std::vector<std::vector<std::string>> ByStep(const std::vector<std::string>& stream) {
  std::vector<std::vector<std::string>> steps;
  for (const std::string& s : stream) {
    // Parsing stops at the space after the step number.
    size_t step = std::stoul(s);
    // Steps without reports stay as empty lists, so an index is always a step number. Quiet steps
    // after the last report are not represented.
    if (steps.size() <= step) steps.resize(step + 1);
    steps[step].push_back(s);
  }
  for (auto& s : steps) std::sort(s.begin(), s.end());
  return steps;
}

class CircleTriggerTest : public testkit::EngineTest {
 protected:
  // A field of bubbles with attraction triggers on "Magnet", walled in, thrown about, some
  // falling asleep, one switched off and on, one made kinematic, one destroyed.
  std::vector<std::string> Record(bool engine, float stayReach = 0) {
    // The old runtime must be gone before the new one is built; assigning directly would construct
    // the second while the first still lives.
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    auto& w = PhysicsWorld::Get();
    w.settings.engineCircleTriggers = engine;
    int magnet = w.NameToLayer("Magnet");
    // Switches the layer off against every layer but itself, the condition for the engine's own
    // pairing.
    for (int l = 0; l < PhysicsWorld::kMaxLayers; ++l) w.SetLayerCollision(magnet, l, l == magnet);
    auto* walls = GameObject::Create("walls");
    walls->Add<EdgeCollider>()->SetPoints({{-3, -4}, {3, -4}, {3, 4}, {-3, 4}}, true);
    // Both recordings must draw the same starting velocities, or their streams could not be
    // compared.
    Random::Seed(7);
    std::vector<GameObject*> bubbles, magnets;
    for (int i = 0; i < 30; ++i) {
      auto* b = GameObject::Create("b" + std::to_string(i));
      // Six columns and five rows, from (-2.5, -3.5) for b0 to (2.0, 1.3) for b29.
      b->transform().SetLocalPosition({-2.5f + 0.9f * (i % 6), -3.5f + 1.2f * (i / 6), 0});
      b->transform().SetLocalScale({0.8f, 0.8f, 1});
      auto* rb = b->Add<Body>();
      rb->SetLinearDamping(i % 3 == 0 ? 4.f : 0.5f);
      b->Add<CircleCollider>()->SetRadius(0.4f);
      b->Add<Recorder>();
      auto* m = GameObject::Create("m" + std::to_string(i), b);
      m->SetLayer(magnet);
      auto* t = m->Add<CircleCollider>();
      // Under the bubble's 0.8 scale this is 0.72 in the world, so two triggers meet at about 1.44
      // between centres. Neighbours 0.9 apart in a row or 1.2 apart in a column overlap from the
      // start.
      t->SetRadius(0.9f);
      t->SetOffset({i % 2 ? 0.1f : 0.f, 0});
      t->SetTrigger(true);
      t->SetStayReach(stayReach);
      m->Add<Recorder>();
      rb->SetVelocity({Random::Range(-3.f, 3.f), Random::Range(-3.f, 3.f)});
      bubbles.push_back(b);
      magnets.push_back(m);
    }
    std::vector<std::string> stream;
    g_stream = &stream;
    for (g_step = 0; g_step < 500; ++g_step) {
      // Each change is made before the step of the same number, so both kinds of pairing meet it
      // at the same moment.
      if (g_step == 60) magnets[4]->SetActive(false);
      if (g_step == 90) magnets[4]->SetActive(true);
      if (g_step == 120) bubbles[7]->Get<Body>()->SetBodyType(BodyType::Kinematic);
      if (g_step == 150) Destroy(bubbles[11]);
      if (g_step == 200) magnets[5]->Get<CircleCollider>()->SetRadius(1.4f);
      if (g_step == 300) bubbles[12]->Get<Body>()->AddImpulse({4, 2});
      if (g_step == 350) bubbles[7]->Get<Body>()->SetBodyType(BodyType::Dynamic);
      if (g_step == 400) bubbles[13]->Get<Body>()->SetSimulated(false);
      runtime->Step(1, 0.02f);
    }
    // The vector is local to this call, so the pointer is cleared before it goes.
    g_stream = nullptr;
    return stream;
  }
};

TEST_F(CircleTriggerTest, ReportsMatchBox2DSensorsForARecordedScene) {
  std::vector<std::string> ours = Record(true), box2d = Record(false);
  ASSERT_GT(box2d.size(), 1000u) << "the scene exercises the triggers";
  size_t enters = 0;
  for (auto& s : box2d) enters += s.find(" enter ") != std::string::npos;
  EXPECT_GT(enters, 50u);
  // Box2D's order within a step follows its contact list; ours follows creation order.
  auto a = ByStep(ours), b = ByStep(box2d);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
}

TEST_F(CircleTriggerTest, StayReachDropsOnlyTheFarStaysEitherWay) {
  // A reach of 1.1 lies below the 1.44 or so at which ordinary triggers meet, so pairs between the
  // two distances overlap without reporting stays.
  std::vector<std::string> all = Record(true), ours = Record(true, 1.1f), box2d = Record(false, 1.1f);
  auto a = ByStep(ours), b = ByStep(box2d), full = ByStep(all);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "step " << i;
  // Enters and exits are untouched; the stays kept are some of the full stream's.
  auto notStays = [](std::vector<std::string> v) {
    std::erase_if(v, [](const std::string& s) { return s.find(" stay ") != std::string::npos; });
    return v;
  };
  // Compared unsorted, since both streams come from the engine's pairing. Solid touches are in
  // here too, so the reach must not alter the motion either.
  EXPECT_EQ(notStays(ours), notStays(all));
  std::vector<std::string> sortedAll = all, sortedOurs = ours;
  std::sort(sortedAll.begin(), sortedAll.end());
  std::sort(sortedOurs.begin(), sortedOurs.end());
  // std::includes needs both ranges sorted, and it counts duplicates: a line kept twice must occur
  // at least twice in the full stream.
  EXPECT_TRUE(std::includes(sortedAll.begin(), sortedAll.end(), sortedOurs.begin(), sortedOurs.end()));
  // Adding on the left avoids an unsigned subtraction that could wrap round.
  EXPECT_LT(ours.size() + 200, all.size()) << "far stays were dropped";
}

TEST_F(CircleTriggerTest, StayReachIsMeasuredBetweenCentresForEachSide) {
  struct Case {
    float distance, reachA, reachB;
    // What each side should hear is listed separately because a reach limits only the stays of the
    // collider it is set on.
    bool aHears, bHears;
  };
  const Case cases[] = {
      {1.0f, 0, 0, true, true},       // no reach: every stay
      {1.0f, 1.1f, 1.1f, true, true},  // within reach
      {1.0f, 1.0f, 1.0f, true, true},  // at the edge
      {1.0f, 0.9f, 0, false, true},    // one side out of reach, the other hears all
      {1.0f, 0.9f, 0.9f, false, false},
  };
  for (bool engine : {true, false}) {
    for (const Case& k : cases) {
      runtime.reset();
      runtime = std::make_unique<Runtime>();
      auto& w = PhysicsWorld::Get();
      w.settings.engineCircleTriggers = engine;
      int magnet = w.NameToLayer("Magnet");
      for (int l = 0; l < PhysicsWorld::kMaxLayers; ++l) w.SetLayerCollision(magnet, l, l == magnet);
      GameObject* objs[2];
      for (int i = 0; i < 2; ++i) {
        objs[i] = GameObject::Create(i ? "b" : "a");
        objs[i]->SetLayer(magnet);
        objs[i]->transform().SetLocalPosition({i * k.distance, 0, 0});
        // Without gravity the two stay exactly the given distance apart through all the steps.
        objs[i]->Add<Body>()->SetGravityScale(0);
        auto* t = objs[i]->Add<CircleCollider>();
        // Two radii of 0.8 overlap up to 1.6, so the pair at distance 1 touches in every case and
        // only the reach decides the stays.
        t->SetRadius(0.8f);
        t->SetTrigger(true);
        t->SetStayReach(i ? k.reachB : k.reachA);
        objs[i]->Add<Recorder>();
      }
      std::vector<std::string> stream;
      g_stream = &stream;
      for (g_step = 0; g_step < 4; ++g_step) runtime->Step(1, 0.02f);
      g_stream = nullptr;
      auto count = [&](const std::string& what) { return std::count(stream.begin(), stream.end(), what); };
      std::string tag = (engine ? "engine " : "box2d ") + std::to_string(k.reachA) + "/" + std::to_string(k.reachB);
      // Enters are expected even where the reach is shorter than the distance.
      EXPECT_EQ(count("0 enter a b"), 1) << tag;
      EXPECT_EQ(count("0 enter b a"), 1) << tag;
      // Step 2 is well after the enter, when an overlapping pair does nothing but stay.
      EXPECT_EQ(count("2 stay a b"), k.aHears ? 1 : 0) << tag;
      EXPECT_EQ(count("2 stay b a"), k.bHears ? 1 : 0) << tag;
    }
  }
}

// No step is run here, so the queries must find a collider that has just been created, and one
// without a body.
TEST_F(CircleTriggerTest, QueriesSeeCircleTriggersOfEitherKind) {
  for (bool engine : {true, false}) {
    runtime.reset();
    runtime = std::make_unique<Runtime>();
    auto& w = PhysicsWorld::Get();
    w.settings.engineCircleTriggers = engine;
    int magnet = w.NameToLayer("Magnet");
    for (int l = 0; l < PhysicsWorld::kMaxLayers; ++l) w.SetLayerCollision(magnet, l, l == magnet);
    auto* m = GameObject::Create("m");
    m->SetLayer(magnet);
    m->transform().SetLocalPosition({1, 0, 0});
    m->transform().SetLocalScale({2, 2, 1});
    auto* t = m->Add<CircleCollider>();
    // Scaled by 2 this is a world radius of 1 around (1, 0): x = 1.9 lies inside and x = 2.1
    // outside.
    t->SetRadius(0.5f);
    t->SetTrigger(true);
    uint32_t mask = PhysicsWorld::LayerMask({"Magnet"});
    EXPECT_EQ(w.OverlapPoint({1.9f, 0}, mask), t) << engine;
    EXPECT_EQ(w.OverlapPoint({2.1f, 0}, mask), nullptr) << engine;
    EXPECT_TRUE(t->OverlapPoint({1, 0.9f})) << engine;
    // The centres are 1.2 apart and the radii add up to 1.3, so they just overlap.
    EXPECT_EQ(w.OverlapCircleAll({2.2f, 0}, 0.3f, mask).size(), 1u) << engine;
    RayHit hit = w.CircleCast({-4, 0}, 0.5f, {1, 0}, 10, mask);
    ASSERT_TRUE(hit) << engine;
    // The moving circle touches when the centres are 0.5 + 1 = 1.5 apart, at x = -0.5, which is
    // 3.5 from the start at -4. The contact point is the trigger's left edge, x = 0.
    EXPECT_NEAR(hit.distance, 3.5f, 0.02f) << engine;
    EXPECT_NEAR(hit.point.x, 0, 0.02f) << engine;
    // Three units above the centre line is more than the 1.5 needed to touch, so this cast misses.
    EXPECT_FALSE(w.CircleCast({-4, 3}, 0.5f, {1, 0}, 10, mask)) << engine;
  }
}

}  // namespace
