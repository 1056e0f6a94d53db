#pragma once
// Pools hand out inactive copies of one object template again; a copy is free while it is
// inactive, and whoever took it gives it back by deactivating it.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/util/TypeName.h"
#include "engine/platform/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/StaticState.h"
#include "engine/scene/Template.h"

namespace core {

using engine::GameObject;
using engine::Handle;

// What a pool copies: a builder that makes a fresh hierarchy under a parent.
struct ObjectTemplate {
  std::string name;
  std::function<GameObject*(GameObject* parent)> build;
  explicit operator bool() const { return static_cast<bool>(build); }
  template <class P>
  static ObjectTemplate From(std::string name, const engine::Template<P>* t) {
    return {std::move(name), [t](GameObject* parent) { return t->Instantiate(parent); }};
  }
};

class IPool {
 public:
  virtual ~IPool();
  virtual const std::string& Name() const = 0;
  virtual void Init() = 0;
  virtual GameObject* GetPooledObject() = 0;
  virtual void CreatePoolObjects(int count) = 0;
  virtual void ReturnToPoolEverything(bool resetParent) = 0;
  virtual void Clear() = 0;
};

class PoolManager {
 public:
  static bool AddPool(IPool* pool);
  static bool HasPool(const std::string& name);
  static bool PoolExists(const std::string& name) { return HasPool(name); }
  static IPool* GetPoolByName(const std::string& name);
  static bool DestroyPool(IPool* pool);
  static void ReturnToPool();
  static std::string FormatName(const std::string& name, int index) { return name + " e" + std::to_string(index); }
  static void Forget(IPool* pool);  // a pool going away takes itself out
  static size_t Count() { return poolsList_.size(); }
  static void UnloadStatic();
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);
  // Pools made by GetPool for an object, kept here.
  static IPool* Adopt(std::unique_ptr<IPool> pool);

 private:
  static inline std::vector<IPool*> poolsList_;
  static inline std::map<std::string, IPool*> poolsDictionary_;
  static inline std::vector<std::unique_ptr<IPool>> owned_;
};

// The shared body of both pool kinds; `Entry` is what the list keeps for each copy.
template <class Entry>
class PoolBase : public IPool {
 public:
  ~PoolBase() override { PoolManager::Forget(this); }

  const std::string& Name() const override { return name; }
  const ObjectTemplate& ObjectTemplate_() const { return objectTemplate; }
  GameObject* ObjectsContainer() const { return objectsContainer.Get(); }
  bool CapSize() const { return capSize; }
  int MaxSize() const { return maxSize; }
  void SetCapSize(bool cap, int max = 10) {
    capSize = cap;
    maxSize = max;
  }
  bool Inited() const { return inited; }
  const std::vector<Entry>& PooledObjects() const { return pooledObjects; }

  void CreatePoolObjects(int count) override {
    Init();
    if (!inited) return;
    while (static_cast<int>(pooledObjects.size()) < count)
      if (!MakeCopy(false)) return;
  }

  void ReturnToPoolEverything(bool resetParent) override {
    if (!inited) return;
    for (auto& e : pooledObjects) {
      GameObject* o = ObjectOf(e);
      if (!o) continue;
      if (resetParent) o->transform().SetParent(objectsContainer.Get());
      o->SetActive(false);
    }
  }

  void Clear() override {
    if (!inited) return;
    for (auto& e : pooledObjects)
      if (GameObject* o = ObjectOf(e)) engine::Destroy(o);
    pooledObjects.clear();
  }

 protected:
  PoolBase(ObjectTemplate t, std::string n, GameObject* container)
      : objectTemplate(std::move(t)), objectsContainer(container), name(n.empty() ? objectTemplate.name : std::move(n)) {}

  virtual GameObject* ObjectOf(const Entry& e) const = 0;
  virtual bool MakeEntry(GameObject* copy, Entry& out) const = 0;
  virtual bool CheckTemplate() { return true; }

  void InitBase() {
    if (inited) return;
    if (name.empty()) {
      engine::Log::Error("[Pool]: Pool initialization failed. A unique name (ID) must be provided. Please ensure the "
                         "'name' field is not empty before proceeding.");
      return;
    }
    if (PoolManager::HasPool(name)) {
      engine::Log::Error("[Pool]: Pool initialization failed. A pool with the name '" + name +
                         "' already exists in the PoolManager. Please use a unique name for each pool to avoid conflicts.");
      return;
    }
    if (!objectTemplate) {
      engine::Log::Error("[Pool] Pool initialization failed. There's no attached object template to the pool '" + name + "'.");
      return;
    }
    pooledObjects.clear();
    if (!CheckTemplate()) return;
    if (PoolManager::AddPool(this)) inited = true;
    else {
      for (auto& e : pooledObjects)
        if (GameObject* o = ObjectOf(e)) engine::DestroyNow(o);
      pooledObjects.clear();
    }
  }

  // The first free copy in creation order, or a new one unless the cap is reached.
  const Entry* Take() {
    Init();
    if (!inited) return nullptr;
    for (auto& e : pooledObjects) {
      GameObject* o = ObjectOf(e);
      if (!o) {
        engine::Log::Error("[Pool]: A pooled object (" + name +
                           ") was destroyed externally. This may indicate that an object was not properly returned to the "
                           "pool, or its parent object was destroyed. Please review your object management logic to "
                           "prevent unintended object destruction.");
        continue;
      }
      if (!o->activeSelf()) {
        o->SetActive(true);
        return &e;
      }
    }
    if (capSize && static_cast<int>(pooledObjects.size()) >= maxSize) return nullptr;
    return MakeCopy(true);
  }

  const Entry* MakeCopy(bool active) {
    GameObject* copy = objectTemplate.build(objectsContainer.Get());
    if (!copy) return nullptr;
    copy->SetName(PoolManager::FormatName(name, static_cast<int>(pooledObjects.size())));
    copy->SetActive(active);
    Entry e;
    if (!MakeEntry(copy, e)) {
      engine::DestroyNow(copy);  // a copy that cannot be handed out is not left in the scene
      return nullptr;
    }
    pooledObjects.push_back(e);
    return &pooledObjects.back();
  }

  ObjectTemplate objectTemplate;
  Handle<GameObject> objectsContainer;
  std::string name;
  bool capSize = false;
  int maxSize = 10;
  std::vector<Entry> pooledObjects;
  bool inited = false;
};

class Pool : public PoolBase<Handle<GameObject>> {
 public:
  explicit Pool(ObjectTemplate t, GameObject* container = nullptr) : Pool(std::move(t), "", container) {}
  Pool(ObjectTemplate t, std::string name, GameObject* container = nullptr) : PoolBase(std::move(t), std::move(name), container) {
    Init();
  }
  void Init() override { InitBase(); }
  GameObject* GetPooledObject() override {
    const auto* e = Take();
    return e ? e->Get() : nullptr;
  }

 protected:
  GameObject* ObjectOf(const Handle<GameObject>& e) const override { return e.Get(); }
  bool MakeEntry(GameObject* copy, Handle<GameObject>& out) const override {
    out = copy;
    return true;
  }
};

// Hands out a component T of each copy.
template <class T>
class PoolGeneric : public PoolBase<Handle<T>> {
  using Base = PoolBase<Handle<T>>;

 public:
  explicit PoolGeneric(ObjectTemplate t, GameObject* container = nullptr) : PoolGeneric(std::move(t), "", container) {}
  PoolGeneric(ObjectTemplate t, std::string name, GameObject* container = nullptr) : Base(std::move(t), std::move(name), container) {
    Init();
  }
  void Init() override { Base::InitBase(); }
  GameObject* GetPooledObject() override {
    T* c = GetPooledComponent();
    return c ? &c->gameObject() : nullptr;
  }
  T* GetPooledComponent() {
    const auto* e = Base::Take();
    return e ? e->Get() : nullptr;
  }

 protected:
  GameObject* ObjectOf(const Handle<T>& e) const override {
    T* c = e.Get();
    return c ? &c->gameObject() : nullptr;
  }
  bool MakeEntry(GameObject* copy, Handle<T>& out) const override {
    T* c = copy->Get<T>();
    if (!c) return false;
    out = c;
    return true;
  }
  bool CheckTemplate() override {
    // A template is a builder whose components show only once built: the first copy is made
    // now and kept as the pool's first free object.
    if (Base::MakeCopy(false)) return true;
    Base::pooledObjects.clear();
    engine::Log::Error("[Pool] Pool initialization failed. There's no attached component (" + TypeName(typeid(T)) +
                       ") on the object template of the pool '" + Base::name + "'.");
    return false;
  }
};

// Authored pools of a scene: set up on creation, destroyed with the holder.
class PoolSceneHolder : public engine::Component {
 public:
  std::vector<std::unique_ptr<Pool>> pools;

 protected:
  void Awake() override {
    for (auto& p : pools) p->Init();
  }
  void OnDestroy() override {
    for (auto& p : pools) PoolManager::DestroyPool(p.get());
  }
};

namespace PoolExtensions {
inline bool Destroy(IPool* pool) { return PoolManager::DestroyPool(pool); }
// The pool named like the template, made (as a plain pool of it) when there is none.
IPool* GetPool(const ObjectTemplate& t);
}  // namespace PoolExtensions

}  // namespace core
