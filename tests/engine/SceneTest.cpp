/*
 * Checks that a scene loads in the background and takes over only when allowed, that a template
 * builds from its current parameters, and that registered resets run when a runtime ends. The
 * scene and template tests work in the fixture's runtime; the reset test makes runtimes of its
 * own, one after another, and lets their scopes end them.
 */
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/StaticState.h"
#include "tests/support/TestKit.h"

using namespace engine;

namespace {

// The count is shared by all instances and outlives a test, so a test sets it to 0 before it
// counts.
class Waker : public Component {
 public:
  static inline int awakes = 0;

 protected:
  void Awake() override { ++awakes; }
};

using SceneTest = testkit::EngineTest;

TEST_F(SceneTest, BackgroundLoadReportsProgressAndKeepsPersistentObjects) {
  auto& sm = runtime->scenes();
  SceneDefinition def;
  for (int i = 0; i < 4; ++i)
    def.steps.push_back([i](Scene& s) { GameObject::CreateIn(s, "part" + std::to_string(i))->Add<Waker>(); });
  sm.Register("Game", def);

  auto* keep = GameObject::Create("keep");
  sm.KeepAcrossScenes(keep);
  // Handles, unlike raw pointers, can still be asked whether the object lives after it is
  // destroyed.
  Handle<GameObject> old(GameObject::Create("old")), kept(keep);
  Waker::awakes = 0;

  auto load = sm.LoadSceneAsync("Game");
  ASSERT_TRUE(load);
  // Set before the first step, so the load makes progress but holds back the switch.
  load->allowSceneActivation = false;
  float last = -1;
  for (int i = 0; i < 4; ++i) {
    EXPECT_GT(load->progress(), last);
    last = load->progress();
    Step(1);
  }
  Step(3);
  EXPECT_FALSE(load->isDone());
  EXPECT_LT(load->progress(), 1.f);
  EXPECT_EQ(Waker::awakes, 0) << "a scene that is not active yet wakes nothing";
  EXPECT_TRUE(old.Alive());
  load->allowSceneActivation = true;
  Step(1);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.f);
  EXPECT_EQ(Waker::awakes, 4);
  EXPECT_FALSE(old.Alive());
  EXPECT_TRUE(kept.Alive());
  EXPECT_EQ(sm.ActiveScene().name(), "Game");
  EXPECT_NE(sm.ActiveScene().Find("part3"), nullptr);
  EXPECT_EQ(GameObject::Create("new")->scene(), &sm.ActiveScene());
}

TEST_F(SceneTest, UnknownSceneIsRefused) { EXPECT_EQ(runtime->scenes().LoadSceneAsync("Nope"), nullptr); }

}  // namespace

#include "engine/scene/Template.h"

namespace {

struct IceParams {
  int Health = 1;
};
class Ice : public engine::Component {
 public:
  int health = 0;
  engine::Handle<engine::GameObject> crack;
};

TEST_F(SceneTest, TemplateBuildsFromParametersAsTheyAreNow) {
  // The builder runs anew on each Instantiate and reads the parameters as they are at that moment,
  // so a gets 3 and b gets 5.
  engine::Template<IceParams> ice({}, [](const IceParams& p, engine::GameObject* parent) {
    auto* root = engine::GameObject::Create("Ice", parent);
    auto* crack = engine::GameObject::Create("Crack", root);
    auto* c = root->Add<Ice>();
    c->health = p.Health;
    c->crack = crack;
    return root;
  });
  ice.params.Health = 3;
  auto* a = ice.Instantiate();
  ice.params.Health = 5;
  auto* b = ice.Instantiate({1, 2, 0}, engine::Quat::Identity(), a);
  EXPECT_EQ(a->Get<Ice>()->health, 3);
  EXPECT_EQ(b->Get<Ice>()->health, 5);
  EXPECT_EQ(b->Get<Ice>()->crack.Get(), b->FindChild("Crack"));
  EXPECT_EQ(b->parent(), a);
  EXPECT_FLOAT_EQ(b->transform().position().y, 2);
}

}  // namespace

namespace {

std::vector<std::string>& resetLog() {
  static std::vector<std::string> log;
  return log;
}
void ResetFirst() { resetLog().push_back("first"); }
void ResetSecond() { resetLog().push_back("second"); }

// Static state is reset once per registration, the last registered first, when the runtime ends.
TEST(StaticState, TheRuntimesEndRunsEachResetOnceLastRegisteredFirst) {
  resetLog().clear();
  EXPECT_TRUE(StaticState::Register(&ResetFirst));
  EXPECT_TRUE(StaticState::Register(&ResetSecond));
  EXPECT_TRUE(StaticState::Register(&ResetFirst));  // twice is once
  { Runtime r; }
  // Registering first again neither adds a run nor moves it to the back, which would have put it
  // ahead of second.
  EXPECT_EQ(resetLog(), (std::vector<std::string>{"second", "first"}));
  { Runtime r; }
  EXPECT_EQ(resetLog().size(), 4u) << "registered for good: every runtime's end resets again";
}

}  // namespace
