/*
 * Owns the root objects of scenes and replaces the active scene with one built in the background.
 * LoadSceneAsync() queues a load with its own staging scene; Tick() runs one build step of the
 * front load per call and, once the steps are used up, swaps the staging scene in. A separate
 * persistent scene holds roots that must outlive such swaps. Objects change scene by moving their
 * owning pointer from one root list to another.
 */
#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/platform/Log.h"
#include "engine/scene/Runtime.h"

namespace engine {

Scene::Scene(std::string name, bool loaded) : name_(std::move(name)), loaded_(loaded) {}

Scene::~Scene() { Clear(); }

void Scene::Clear() {
  // The list is read afresh on each turn because destroy hooks may change it. Without a runtime
  // the roots are simply freed.
  while (!roots_.empty()) {
    if (Runtime::Exists())
      DestroyNow(roots_.back().get());  // runs the hooks
    else
      roots_.pop_back();
  }
}

static GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, const std::string& name) {
  for (auto& o : list) {
    if (o->name() == name) return o.get();
    if (GameObject* f = FindIn(o->children(), name)) return f;
  }
  return nullptr;
}

GameObject* Scene::Find(const std::string& name) const { return FindIn(roots_, name); }

void Scene::Activate() {
  loaded_ = true;
  // Waking a root can run component code that adds or destroys roots, so the loop walks a list of
  // handles instead of roots_.
  std::vector<Handle<GameObject>> roots;
  for (auto& r : roots_) roots.emplace_back(r.get());
  for (auto& h : roots)
    if (GameObject* r = h.Get()) r->RefreshActiveInHierarchy();
}

float SceneLoad::progress() const {
  if (done_) return 1.f;
  // With 2 of 4 steps done this gives 0.45. It stays at 0.9 while activation is held back.
  size_t total = def_.steps.size();
  // The last tenth is the activation itself.
  return total == 0 ? 0.9f : 0.9f * static_cast<float>(next_) / static_cast<float>(total);
}

SceneManager::SceneManager()
    : persistent_(std::make_unique<Scene>("KeepAcrossScenes")), active_(std::make_unique<Scene>("Scene")) {}

SceneManager::~SceneManager() { Shutdown(); }

void SceneManager::Shutdown() {
  // Drops unfinished loads first, along with whatever their staging scenes already hold. The
  // destructor calls this again, by which time the scenes are normally empty.
  loads_.clear();
  if (active_) active_->Clear();
  if (persistent_) persistent_->Clear();
}

void SceneManager::KeepAcrossScenes(GameObject* root) {
  if (!root) return;
  if (root->parent()) {
    Log::Warning("KeepAcrossScenes only works for root objects");
    return;
  }
  Scene* from = root->scene();
  if (from == persistent_.get()) return;
  auto& list = from->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == root; });
  if (it == list.end()) return;
  auto owned = std::move(*it);
  list.erase(it);
  owned->SetSceneRecursive(persistent_.get());
  persistent_->roots_.push_back(std::move(owned));
}

void SceneManager::Register(const std::string& name, SceneDefinition def) {
  for (auto& [n, d] : defs_)
    if (n == name) {
      d = std::move(def);
      return;
    }
  defs_.emplace_back(name, std::move(def));
}

bool SceneManager::Has(const std::string& name) const {
  return std::any_of(defs_.begin(), defs_.end(), [&](auto& p) { return p.first == name; });
}

bool SceneManager::LoadScene(const std::string& name) {
  auto load = LoadSceneAsync(name);
  if (!load) return false;
  while (!load->isDone()) Tick();
  return true;
}

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
  auto it = std::find_if(defs_.begin(), defs_.end(), [&](auto& p) { return p.first == name; });
  if (it == defs_.end()) {
    Log::Error("Scene '" + name + "' is not registered");
    return nullptr;
  }
  auto load = std::make_shared<SceneLoad>();
  load->name_ = name;
  // A copy, so registering the name again does not alter a load under way.
  load->def_ = it->second;
  load->staging_ = std::make_unique<Scene>(name, false);
  loads_.push_back(load);
  return load;
}

void SceneManager::Tick() {
  if (loads_.empty()) return;
  auto load = loads_.front();
  if (load->next_ < load->def_.steps.size()) {
    // While a step runs, CreationScene() answers with the staging scene.
    building_ = load->staging_.get();
    load->def_.steps[load->next_](*load->staging_);
    building_ = nullptr;
    ++load->next_;
    return;
  }
  // Activation takes a call of its own: a scene of 3 steps is done on the fourth Tick() at the
  // earliest. Loads behind this one wait until it has been activated.
  if (!load->allowSceneActivation) return;
  loads_.erase(loads_.begin());
  Swap(std::move(load->staging_));
  load->done_ = true;
}

void SceneManager::Swap(std::unique_ptr<Scene> next) {
  std::unique_ptr<Scene> old = std::move(active_);
  // The new scene is in place before the old one is destroyed, so ActiveScene() is valid inside
  // the old objects' hooks. The new roots wake last, after the old ones are gone.
  active_ = std::move(next);
  old.reset();  // destroys the old scene's objects, with their hooks
  active_->Activate();
}

}  // namespace engine
