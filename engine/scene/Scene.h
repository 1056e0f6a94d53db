#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

// A scene owns its root objects. Objects of a scene that has not finished loading are inactive
// in the hierarchy, so their components wake only when the scene is activated.
class Scene {
 public:
  explicit Scene(std::string name, bool loaded = true);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  bool loaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // Depth-first search by name over the whole scene, inactive objects included.
  GameObject* Find(const std::string& name) const;
  void Clear();  // destroys every root at once

 private:
  friend class GameObject;
  friend class Transform;
  friend class SceneManager;
  void Activate();

  std::string name_;
  bool loaded_;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

// A scene's content, built step by step: one step per frame while it loads in the background.
// Steps make their roots with GameObject::CreateIn(scene, ...): the loading scene stays active.
struct SceneDefinition {
  std::vector<std::function<void(Scene&)>> steps;
};

class SceneLoad {
 public:
  float progress() const;  // 0..1; 1 once the scene is active
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  SceneDefinition def_;
  size_t next_ = 0;
  bool done_ = false;
  std::unique_ptr<Scene> staging_;
};

class SceneManager {
 public:
  SceneManager();
  ~SceneManager();
  Scene& ActiveScene() { return *active_; }
  // Where a new root object goes: the scene being built by a background load step, else the active one.
  Scene& CreationScene() { return building_ ? *building_ : *active_; }
  // Objects kept across scene changes live here.
  Scene& PersistentScene() { return *persistent_; }
  void KeepAcrossScenes(GameObject* root);

  void Register(const std::string& name, SceneDefinition def);
  bool Has(const std::string& name) const;
  // Builds the scene at once and makes it active.
  bool LoadScene(const std::string& name);
  // Builds one step per frame; when done (and allowed), the old scene is destroyed.
  std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
  void Tick();  // called once per frame by the runtime
  void Shutdown();

 private:
  void Swap(std::unique_ptr<Scene> next);
  std::vector<std::pair<std::string, SceneDefinition>> defs_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  std::vector<std::shared_ptr<SceneLoad>> loads_;
  Scene* building_ = nullptr;
};

}  // namespace engine
