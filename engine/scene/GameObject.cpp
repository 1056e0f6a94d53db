/*
 * Maintains the object tree, in which a scene owns its roots and an object owns its children and
 * components. RefreshActiveInHierarchy derives the effective state from the object's own flag and
 * its parent, or the scene for a root, then runs hooks and descends. Destroy only marks and
 * queues, leaving the removal to the runtime. Hooks may change the tree during a walk, so handles
 * guard the objects being visited.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Runtime.h"
#include "engine/scene/Scene.h"

namespace engine {

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {
  activeInHierarchy_ = scene_ && scene_->loaded();
}

GameObject::~GameObject() {
  // Children go first, then components, each unregistering itself.
  children_.clear();
  lookups_.clear();
  components_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent) {
    auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), parent->scene_));
    GameObject* raw = obj.get();
    parent->AdoptChild(std::move(obj));
    // The constructor looked only at the scene; under an inactive parent this turns the new object
    // inactive too.
    raw->RefreshActiveInHierarchy();
    return raw;
  }
  return CreateIn(Runtime::Get().scenes().CreationScene(), std::move(name));
}

GameObject* GameObject::CreateIn(Scene& scene, std::string name) {
  auto obj = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
  GameObject* raw = obj.get();
  scene.roots_.push_back(std::move(obj));
  return raw;
}

void GameObject::SetLayer(int layer) {
  if (layer_ == layer) return;
  layer_ = layer;
  ++layerVersion_;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (parent_ ? parent_->activeInHierarchy_ : (scene_ && scene_->loaded()));
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Handle<GameObject> self(this);
  // Hooks may add components, reparent or destroy: walk by index and re-check.
  for (size_t i = 0; i < components_.size() && self && activeInHierarchy_ == now; ++i) {
    Component* c = components_[i].get();
    if (now) c->RunAwake();
    if (!self) return;
    c->SyncEnabledState();
  }
  // If a hook switched the state back, its nested refresh has already handled the components and
  // children, so this outer pass stops.
  if (!self || activeInHierarchy_ != now) return;
  // Hooks in one child may remove or move its siblings, so the walk uses a copy and skips those
  // gone or reparented.
  std::vector<Handle<GameObject>> kids;
  kids.reserve(children_.size());
  for (auto& ch : children_) kids.emplace_back(ch.get());
  for (auto& k : kids)
    if (GameObject* ch = k.Get(); ch && ch->parent_ == this) ch->RefreshActiveInHierarchy();
}

void GameObject::Attach(std::unique_ptr<Component> c) {
  Component* raw = c.get();
  raw->owner_ = this;
  components_.push_back(std::move(c));
  // Lookups are dropped before the hooks run, so GetComponent inside Awake already finds the new
  // component.
  ComponentsChanged();
  Runtime::Get().RegisterComponent(raw);
  if (activeInHierarchy_) {
    Handle<Component> h(raw);
    raw->RunAwake();
    if (h) raw->SyncEnabledState();
  }
}

void GameObject::SetSceneRecursive(Scene* s) {
  scene_ = s;
  for (auto& c : children_) c->SetSceneRecursive(s);
}

// The object must be in its owner's list, since the search result is used unchecked. parent_ and
// scene_ keep their old values until the new owner sets them.
std::unique_ptr<GameObject> GameObject::DetachFromOwner() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == this; });
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  return owned;
}

// Does not update the active state; the caller refreshes it afterwards, as Create does.
void GameObject::AdoptChild(std::unique_ptr<GameObject> child) {
  child->parent_ = this;
  child->SetSceneRecursive(scene_);
  children_.push_back(std::move(child));
}

GameObject* GameObject::FindChild(const std::string& name) const {
  for (auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

int GameObject::SiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int from = SiblingIndex();
  // The index is the final position: moving A to 2 in A B C D gives B C A D. Clamping turns
  // INT32_MAX into the last place.
  int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  if (from == to) return;
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + to, std::move(owned));
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (GameObject* p = parent_; p; p = p->parent_)
    if (p == ancestor) return true;
  return false;
}

void GameObject::ComponentsChanged() {
  static uint32_t counter = 0;
  // Lookups also remember misses, so an added component would stay unseen without this.
  lookups_.clear();
  componentsVersion_ = ++counter;
}

void Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  // Marks the whole subtree but queues only the top object, so a later Destroy on a descendant
  // returns at once.
  std::function<void(GameObject*)> mark = [&](GameObject* o) {
    o->destroyPending_ = true;
    for (auto& c : o->children_) mark(c.get());
  };
  mark(object);
  Runtime::Get().pendingDestroyObjects_.emplace_back(object);
}

void Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  // GetComponent skips pending components only when it searches, so a remembered pointer to this
  // one has to be dropped.
  component->gameObject().ComponentsChanged();
  Runtime::Get().pendingDestroyComponents_.emplace_back(component);
}

void DestroyNow(GameObject* object) {
  if (object) Runtime::Get().DestroyObjectNow(object);
}

}  // namespace engine
