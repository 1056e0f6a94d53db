/*
 * Checks when the runtime calls component hooks, when destruction takes effect, and what lookups
 * and handles answer meanwhile. Recorder components append each hook to one shared log; a test
 * makes a change or steps a frame, then takes the log and compares it with the exact order
 * expected. Waking, enabling and disabling answer a change at once, starting and updating wait for
 * a frame, and destruction waits for the end of one. The last test counts per-frame calls instead,
 * while many objects come and go.
 */
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// Shared by all recorders, so the order between different components can be checked too. Emptied
// before each test.
std::vector<std::string> g_log;

// Records every hook; optional actions run from inside Update.
class Recorder : public Component {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}
  // Called after the Update entry is logged, so hooks it sets off appear behind that entry.
  std::function<void(Recorder&)> onUpdate;
  int updates = 0;

 protected:
  void Awake() override { g_log.push_back(name_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(name_ + ".OnEnable"); }
  void Start() override { g_log.push_back(name_ + ".Start"); }
  void Update() override {
    ++updates;
    g_log.push_back(name_ + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void OnDisable() override { g_log.push_back(name_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(name_ + ".OnDestroy"); }

 private:
  std::string name_;
};

class LifecycleTest : public testkit::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    g_log.clear();
  }
  // Hands over the log and leaves it empty, so each check sees only the hooks since the one
  // before.
  std::vector<std::string> Take() { return std::exchange(g_log, {}); }
};

using V = std::vector<std::string>;

TEST_F(LifecycleTest, HooksRunInOrderAcrossFrames) {
  auto* o = GameObject::Create("a");
  o->Add<Recorder>("a");
  // Both hooks run inside Add, before any frame; Start is held back until the first one.
  EXPECT_EQ(Take(), (V{"a.Awake", "a.OnEnable"}));
  Step(1);
  EXPECT_EQ(Take(), (V{"a.Start", "a.Update"}));
  o->SetActive(false);
  EXPECT_EQ(Take(), (V{"a.OnDisable"}));
  Step(1);
  EXPECT_TRUE(Take().empty());
  o->SetActive(true);
  Step(1);
  EXPECT_EQ(Take(), (V{"a.OnEnable", "a.Update"}));  // Start only once
  Destroy(o);
  EXPECT_TRUE(Take().empty()) << "destroy waits for the end of the frame";
  // Carries out the waiting destruction without running a frame, so no Update appears in between.
  Runtime::Get().FlushDestroys();
  EXPECT_EQ(Take(), (V{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivationAndDisabledComponentStartsWhenEnabled) {
  auto* parent = GameObject::Create("p");
  // The parent is switched off before the child exists, so adding a component below it must not
  // wake anything.
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent);
  auto* r = child->Add<Recorder>("c");
  Step(1);
  EXPECT_TRUE(Take().empty());
  EXPECT_FALSE(child->activeInHierarchy());
  // The child's own flag stays on; only the combined state takes the parent into account.
  EXPECT_TRUE(child->activeSelf());
  // Awake follows the object and runs even for a disabled component, while OnEnable and Start wait
  // for the component itself.
  r->SetEnabled(false);
  parent->SetActive(true);
  EXPECT_EQ(Take(), (V{"c.Awake"}));
  Step(1);
  EXPECT_TRUE(Take().empty());
  r->SetEnabled(true);
  Step(1);
  EXPECT_EQ(Take(), (V{"c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(LifecycleTest, ChangesIssuedFromInsideUpdate) {
  auto* a = GameObject::Create("a");
  auto* b = GameObject::Create("b");
  auto* ra = a->Add<Recorder>("a");
  b->Add<Recorder>("b");
  Step(1);
  Take();
  // a deactivates b, destroys itself and adds a new component, all during its Update.
  ra->onUpdate = [&](Recorder& self) {
    self.onUpdate = nullptr;
    b->SetActive(false);
    Destroy(&self.gameObject());
    // The object is already marked, but it lives until the frame ends, so the newcomer still wakes
    // and is enabled.
    self.gameObject().Add<Recorder>("late");
  };
  // Taken before the step, because the plain pointer may no longer be used once the object is
  // gone.
  Handle<GameObject> ha(a);
  Step(1);
  // b never updates, as it was switched off before its turn, and late never starts. At the end
  // every OnDisable of the object comes before its first OnDestroy.
  EXPECT_EQ(Take(), (V{"a.Update", "b.OnDisable", "late.Awake", "late.OnEnable", "a.OnDisable", "late.OnDisable",
                       "a.OnDestroy", "late.OnDestroy"}));
  EXPECT_FALSE(ha.Alive());
}

TEST_F(LifecycleTest, ComponentAddedDuringUpdateStartsNextFrame) {
  auto* a = GameObject::Create("a");
  auto* ra = a->Add<Recorder>("a");
  Step(1);
  Take();
  ra->onUpdate = [](Recorder& self) {
    self.onUpdate = nullptr;
    self.gameObject().Add<Recorder>("n");
  };
  Step(1);
  EXPECT_EQ(Take(), (V{"a.Update", "n.Awake", "n.OnEnable"}));
  Step(1);
  // Starts come before all updates of the frame, so n.Start precedes even the older a.Update.
  EXPECT_EQ(Take(), (V{"n.Start", "a.Update", "n.Update"}));
}

TEST_F(LifecycleTest, DestroyingParentTakesChildrenAndHandlesReportIt) {
  auto* p = GameObject::Create("p");
  auto* c = GameObject::Create("c", p);
  auto* rc = c->Add<Recorder>("c");
  Handle<GameObject> hp(p), hc(c);
  Handle<Recorder> hr(rc);
  Destroy(p);
  // Marking the parent marks the child at once, yet handles stay alive until the frame ends.
  EXPECT_TRUE(hc.Alive());
  EXPECT_TRUE(c->IsDestroyPending());
  Step(1);
  EXPECT_FALSE(hp.Alive());
  EXPECT_FALSE(hc.Alive());
  EXPECT_FALSE(hr.Alive());
  EXPECT_TRUE(hr.Expired());
  // A new object reusing the slot is not mistaken for the old one.
  auto* fresh = GameObject::Create("fresh");
  EXPECT_FALSE(hp.Alive());
  // Handles must differ even if both name the same storage, so comparing them takes more than the
  // slot.
  EXPECT_NE(Handle<GameObject>(fresh), hp);
}

TEST_F(LifecycleTest, DestroyingComponentOnly) {
  auto* o = GameObject::Create("o");
  auto* r = o->Add<Recorder>("r");
  Step(1);
  Take();
  Destroy(r);
  Step(1);
  // The marked component gets no Update in its last frame, and its object stays.
  EXPECT_EQ(Take(), (V{"r.OnDisable", "r.OnDestroy"}));
  EXPECT_EQ(o->Get<Recorder>(), nullptr);
}

// A base, a type derived from it, and an interface beside Component.
class Shape : public Component {};
class Round : public Shape {};
// Has no tie to Component, so a lookup for it must go by the real type of each component.
struct Tagged {
  virtual ~Tagged() = default;
};
class Label : public Component, public Tagged {};

// Each lookup made before an Add or Destroy leaves an answer that the change must correct, so the
// order of lookups and changes is the point here.
TEST_F(LifecycleTest, LookupsFollowComponentsAsTheyComeAndGo) {
  auto* o = GameObject::Create("o");
  EXPECT_EQ(o->Get<Shape>(), nullptr) << "a miss is remembered too";
  auto* round = o->Add<Round>();
  EXPECT_EQ(o->Get<Shape>(), round) << "found through its base once it joins";
  EXPECT_EQ(o->Get<Round>(), round);
  EXPECT_EQ(o->Get<Label>(), nullptr);
  auto* label = o->Add<Label>();
  // The cast matters: the Tagged part of a Label lies at another address than its Component part.
  EXPECT_EQ(o->Get<Tagged>(), static_cast<Tagged*>(label)) << "an interface beside Component";
  EXPECT_EQ(o->Get<Component>(), round) << "the first in order";
  auto* second = o->Add<Round>();
  Destroy(round);
  EXPECT_EQ(o->Get<Shape>(), second) << "one marked for destruction is passed over at once";
  Step(1);
  EXPECT_EQ(o->Get<Round>(), second);
  // The order of adding was round, label, second, so label moves to the front once round is gone.
  EXPECT_EQ(o->Get<Component>(), label);
  Destroy(second);
  Step(1);
  EXPECT_EQ(o->Get<Shape>(), nullptr);
  EXPECT_EQ(o->Get<Tagged>(), static_cast<Tagged*>(label));
}

}  // namespace

namespace {

// Kinds that override one per-frame call each, over a base that overrides none.
class Still : public Component {};
struct Counts {
  int update = 0, fixed = 0, late = 0;
};
class Ticks : public Still {
 public:
  // Must be set before the first frame, since the hooks use it without a check.
  Counts* counts = nullptr;

 protected:
  void Update() override { ++counts->update; }
};
// Inherits the counting Update, so it takes part in all three per-frame calls.
class LateTicks : public Ticks {
 protected:
  void LateUpdate() override { ++counts->late; }
  void FixedUpdate() override { ++counts->fixed; }
};

TEST_F(LifecycleTest, KindsWithoutPerFrameWorkAreSkippedAndTheRestKeepTheirCallsThroughChurn) {
  Counts a, b;
  std::vector<GameObject*> still;
  // A crowd without per-frame work, made first so that the ticking object sits behind it.
  for (int i = 0; i < 200; ++i) {
    still.push_back(GameObject::Create("still"));
    still.back()->Add<Still>();
  }
  auto* first = GameObject::Create("first")->Add<LateTicks>();
  first->counts = &a;
  Step(2, 0.02f);
  // Most slots emptied: the runtime closes the gaps, and what each kind skips moves along.
  for (int i = 0; i < 150; ++i) Destroy(still[static_cast<size_t>(i)]);
  Step(2, 0.02f);
  auto* second = GameObject::Create("second")->Add<Ticks>();
  second->counts = &b;
  // A copy, so that the frames spent on setting up and thinning out do not count.
  Counts before = a;
  Step(5, 0.02f);
  EXPECT_EQ(a.update - before.update, 5);
  EXPECT_EQ(a.late - before.late, 5);
  // One fixed call for each 0.02 s frame: neither skipped nor doubled after the gaps closed.
  EXPECT_EQ(a.fixed - before.fixed, 5);
  EXPECT_GE(b.update, 4);  // from the frame after it started
  EXPECT_EQ(b.late, 0);
}

}  // namespace
