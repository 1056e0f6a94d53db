#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
 public:
  // Creates an object under `parent`, or as a root of the active scene. The parent (or scene) owns it.
  static GameObject* Create(std::string name = "GameObject", GameObject* parent = nullptr);
  static GameObject* CreateIn(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool HasTag(const std::string& t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void SetLayer(int layer);
  uint32_t LayerVersion() const { return layerVersion_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  Scene* scene() const { return scene_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  size_t childCount() const { return children_.size(); }
  GameObject* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
  GameObject* FindChild(const std::string& name) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
  bool IsChildOf(const GameObject* ancestor) const;

  template <class T, class... Args>
  T* Add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // Looked up once per type and remembered until the components change.
  template <class T>
  T* Get() const {
    const void* key = &TypeKey<T>::key;
    for (const Lookup& l : lookups_)
      if (l.type == key) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) {
        found = t;
        break;
      }
    lookups_.push_back({key, found});
    return found;
  }
  // Changes whenever a component joins or leaves (or is marked for destruction); never repeats
  // across objects, so a cache keyed by object and version cannot mistake a newcomer at an old address.
  uint32_t ComponentsVersion() const { return componentsVersion_; }
  template <class T>
  T* GetInTree(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = Get<T>()) return t;
    for (auto& ch : children_)
      if (auto* t = ch->GetInTree<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetAllInTree(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsDestroyPending()) out.push_back(t);
    for (auto& ch : children_) ch->GetAllInTree<T>(out, includeInactive);
  }
  template <class T>
  T* GetInAncestry() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->Get<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool IsDestroyPending() const { return destroyPending_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Runtime;
  friend class Component;
  friend class SceneManager;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  GameObject(std::string name, Scene* scene);

  void Attach(std::unique_ptr<Component> c);
  void ComponentsChanged();
  template <class T>
  struct TypeKey {
    static constexpr char key = 0;
  };
  struct Lookup {
    const void* type;
    void* found;
  };
  mutable std::vector<Lookup> lookups_;
  uint32_t componentsVersion_ = 0;
  void RefreshActiveInHierarchy();
  void SetSceneRecursive(Scene* s);
  std::unique_ptr<GameObject> DetachFromOwner();
  void AdoptChild(std::unique_ptr<GameObject> child);

  std::string name_;
  std::string tag_ = "NoTag";
  int layer_ = 0;
  uint32_t layerVersion_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyPending_ = false;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform transform_{this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

// Marks an object (with its subtree) or a component for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Destroys at once; only for tear-down paths, never from inside a hook of the object itself.
void DestroyNow(GameObject* object);

}  // namespace engine
