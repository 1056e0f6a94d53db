/*
 * Checks how pools hand out, grow, cap and take back their copies, and how the static PoolManager
 * finds them by name. A copy counts as free while it is inactive; taking one activates it, and a
 * request builds a new one only when none is free and the cap allows. A pool registers itself
 * under its template's name when it is constructed, so a second pool of that name is not Inited
 * and hands out nothing.
 */
#include "core/pool/Pool.h"
#include "engine/scene/Runtime.h"
#include "tests/support/TestKit.h"

using namespace core;
using engine::LogCapture;

namespace {

class Marker : public engine::Component {};

class PoolTest : public testkit::EngineTest {
 protected:
  // The builder keeps its own copy of the name, so it stays usable after the argument is gone.
  static ObjectTemplate Plain(const std::string& name) {
    return {name, [name](GameObject* parent) { return GameObject::Create(name, parent); }};
  }
  static ObjectTemplate WithMarker(const std::string& name) {
    return {name, [name](GameObject* parent) {
              auto* o = GameObject::Create(name, parent);
              o->Add<Marker>();
              return o;
            }};
  }
};

TEST_F(PoolTest, CappedPoolHandsOutNoneWhenFullAndTheFreedCopyAfter) {
  Pool pool(Plain("Bomb"));
  pool.SetCapSize(true, 10);
  std::vector<GameObject*> taken;
  // Names count the copies from 0, so ten of them run from e0 to e9.
  for (int i = 0; i < 10; ++i) taken.push_back(pool.GetPooledObject());
  EXPECT_EQ(taken[0]->name(), "Bomb e0");
  EXPECT_EQ(taken[9]->name(), "Bomb e9");
  EXPECT_EQ(pool.GetPooledObject(), nullptr);
  taken[4]->SetActive(false);
  EXPECT_EQ(pool.GetPooledObject(), taken[4]);
  EXPECT_TRUE(taken[4]->activeSelf());
}

TEST_F(PoolTest, ExternallyDestroyedCopyIsReportedAndNeverHandedOut) {
  auto* container = GameObject::Create("field");
  PoolGeneric<Marker> pool(WithMarker("Bubble"), container);
  auto* a = pool.GetPooledComponent();
  auto* b = pool.GetPooledComponent();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->gameObject().parent(), container);
  // This was entry 0. Its slot stays in the pool's list, which is why the next new copy is e2 and
  // not e1.
  engine::DestroyNow(&a->gameObject());
  b->gameObject().SetActive(false);
  LogCapture log;
  EXPECT_EQ(pool.GetPooledComponent(), b);
  EXPECT_EQ(log.Count("[Pool]: A pooled object (Bubble) was destroyed externally."), 1u);
  auto* c = pool.GetPooledComponent();  // nothing free: a new copy, the dead entry reported again
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->gameObject().name(), "Bubble e2");
  EXPECT_EQ(log.Count("destroyed externally"), 2u);
  // Three entries: the dead one, b and c. With b active nothing is free, and a cap of 3 allows no
  // fourth.
  pool.SetCapSize(true, 3);
  b->gameObject().SetActive(true);
  EXPECT_EQ(pool.GetPooledComponent(), nullptr) << "the dead entry counts towards the cap";
}

TEST_F(PoolTest, RegistryRefusesDuplicatesAndReportsEveryFault) {
  LogCapture log;
  Pool first(Plain("Coin"));
  Pool second(Plain("Coin"));
  EXPECT_TRUE(first.Inited());
  EXPECT_FALSE(second.Inited());
  EXPECT_TRUE(log.Contains("[Pool]: Pool initialization failed. A pool with the name 'Coin' already exists in the PoolManager."));
  EXPECT_EQ(second.GetPooledObject(), nullptr);
  Pool unnamed(ObjectTemplate{"", [](GameObject* p) { return GameObject::Create("x", p); }});
  EXPECT_TRUE(log.Contains("[Pool]: Pool initialization failed. A unique name (ID) must be provided."));
  Pool empty(ObjectTemplate{"Nothing", nullptr});
  EXPECT_TRUE(log.Contains("[Pool] Pool initialization failed. There's no attached "));
  PoolGeneric<Marker> wrong(Plain("NoMarker"));
  EXPECT_TRUE(log.Contains("[Pool] Pool initialization failed. There's no attached component ("));
  EXPECT_FALSE(PoolManager::AddPool(nullptr));
  EXPECT_TRUE(log.Contains("[Pool]: Attempted to add a null pool reference."));
  EXPECT_FALSE(PoolManager::AddPool(&first));
  EXPECT_TRUE(log.Contains("[Pool] Adding a new pool failed. Name \"Coin\" already exists."));
  EXPECT_EQ(PoolManager::GetPoolByName("Missing"), nullptr);
  EXPECT_TRUE(log.Contains("[Pool] Not found pool with name: 'Missing'"));
  EXPECT_FALSE(PoolManager::DestroyPool(nullptr));
  EXPECT_TRUE(log.Contains("[Pool]: Attempted to destroy a null pool reference."));
  EXPECT_EQ(PoolManager::GetPoolByName("Coin"), &first);
}

TEST_F(PoolTest, CreatePoolObjectsReturnAndDestroy) {
  auto* container = GameObject::Create("box");
  Pool pool(Plain("Fx"), container);
  pool.CreatePoolObjects(7);
  EXPECT_EQ(pool.PooledObjects().size(), 7u);
  // The number is a total to reach, not an addition: 7 copies already cover a request for 5.
  pool.CreatePoolObjects(5);
  EXPECT_EQ(pool.PooledObjects().size(), 7u);
  EXPECT_FALSE(pool.PooledObjects()[0]->activeSelf());
  auto* o = pool.GetPooledObject();
  // Moved out of the box while in use; ReturnToPool must bring it back under its container as well
  // as switch it off.
  o->transform().SetParent(nullptr);
  PoolManager::ReturnToPool();
  EXPECT_FALSE(o->activeSelf());
  EXPECT_EQ(o->parent(), container);
  // A handle can be asked whether its object is still alive, where a plain pointer would dangle.
  Handle<GameObject> h(o);
  EXPECT_TRUE(PoolManager::DestroyPool(&pool));
  // Destroying is put off, so the handle is tested only after the flush.
  runtime->FlushDestroys();
  EXPECT_FALSE(h.Alive());
  EXPECT_FALSE(PoolManager::HasPool("Fx"));
  // The name is free again, so GetPool makes a pool for it; the calls after that find the same
  // one.
  EXPECT_EQ(PoolExtensions::GetPool(Plain("Fx"))->Name(), "Fx");
  EXPECT_EQ(PoolExtensions::GetPool(Plain("Fx")), PoolManager::GetPoolByName("Fx"));
}

TEST_F(PoolTest, SceneHolderRegistersAndDestroysItsPools) {
  auto* holderObj = GameObject::Create("holder");
  // Kept inactive until its list is filled, so that the holder starts with the pool in it.
  holderObj->SetActive(false);
  auto* holder = holderObj->Add<PoolSceneHolder>();
  holder->pools.push_back(std::make_unique<Pool>(Plain("Star")));
  holderObj->SetActive(true);
  EXPECT_TRUE(PoolManager::HasPool("Star"));
  engine::Destroy(holderObj);
  Step(1);
  EXPECT_FALSE(PoolManager::HasPool("Star"));
}

}  // namespace

namespace {

// Counts what happens to the objects a template builds.
struct Life {
  int built = 0, destroyed = 0;
  std::vector<Handle<GameObject>> objects;
};
class LifeMarker : public engine::Component {
 public:
  Life* life = nullptr;

 protected:
  // The marker is added first and given its Life after, so life may still be null.
  void OnDestroy() override {
    if (life) ++life->destroyed;
  }
};

// Life is held by reference and written to on each build and destroy, so it has to outlive the
// pool and its marked objects.
ObjectTemplate Counted(const std::string& name, Life& life, bool withMarker) {
  return {name, [name, &life, withMarker](GameObject* parent) {
            auto* o = GameObject::Create(name, parent);
            ++life.built;
            life.objects.emplace_back(o);
            if (withMarker) o->Add<LifeMarker>()->life = &life;
            return o;
          }};
}

TEST_F(PoolTest, TheTemplateCheckKeepsItsCopyAndNamesTheComponentReadably) {
  Life life;
  {
    // Construction already builds one copy to look for the component. The first request returns it
    // as e0, so built stays 1.
    PoolGeneric<LifeMarker> pool(Counted("Bubble", life, true));
    ASSERT_TRUE(pool.Inited());
    auto* first = pool.GetPooledComponent();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "Bubble e0");
    EXPECT_EQ(life.built, 1) << "the copy that shows the component is the first one handed out";
    EXPECT_EQ(life.destroyed, 0) << "nothing is built only to be thrown away";
    EXPECT_EQ(pool.PooledObjects().size(), 1u);
  }
  Life bare;
  LogCapture log;
  PoolGeneric<LifeMarker> wrong(Counted("Plain", bare, false));
  EXPECT_FALSE(wrong.Inited());
  EXPECT_TRUE(log.Contains("There's no attached component (LifeMarker) on the object template of the pool 'Plain'"))
      << "the type is named as it is written";
  ASSERT_EQ(bare.objects.size(), 1u);
  EXPECT_FALSE(bare.objects[0].Alive()) << "no copy without the component is left in the scene";
}

}  // namespace
