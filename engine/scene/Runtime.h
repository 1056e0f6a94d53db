#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Time.h"

namespace engine {

// Where systems outside the component model join the frame.
enum class Phase {
  FrameStart,   // after input is read, before any step
  FixedStep,    // after FixedUpdate, each fixed step (tween lane FixedStep)
  Physics,      // after FixedStep hooks, each fixed step (step and reports)
  Update,       // after Update (tween lane Update)
  AfterUpdate,  // after LateUpdate (tween lane AfterUpdate)
  Render,       // after deferred destroys
  Count
};

// The scene runtime: owns the scenes, runs the frame in its fixed order and keeps the clock.
// One is current at a time; Runtime::Get() reaches it from anywhere on the main thread.
class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Get();
  static bool Exists();

  // One frame of `dt` seconds of real time.
  void Frame(float dt);
  // The hand-driven clock of tests and headless runs.
  void Step(int frames, float dt);

  Clock& clock() { return clock_; }
  const Clock& clock() const { return clock_; }
  SceneManager& scenes() { return *scenes_; }

  using HookId = int;
  HookId AddHook(Phase phase, std::function<void()> fn);
  void RemoveHook(HookId id);

  // Runs `fn` on the main thread at the start of the next frame; callable from any thread.
  void Post(std::function<void()> fn);

  // Destroys queued during this frame, run now (the end of the frame does this on its own).
  void FlushDestroys();

  // Keeps a service (the physics world, say) alive until the scenes are gone.
  void Own(std::shared_ptr<void> service) { services_.push_back(std::move(service)); }

  size_t ComponentCount() const { return components_.size() - holes_; }

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyNow(GameObject*);

  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void QueueStart(Component* c);
  void RunPendingStarts();
  template <class F>
  void ForEachLive(uint8_t phase, F&& f);
  void MarkIdle(uint32_t slot, uint8_t phase) {
    if (slot < idle_.size()) idle_[slot] |= phase;
    stale_ |= phase;
  }
  void RunHooks(Phase p);
  void DrainPosted();
  void DestroyObjectNow(GameObject* o);
  void DestroyComponentNow(Component* c);

  Clock clock_;
  std::unique_ptr<SceneManager> scenes_;
  std::vector<Component*> components_;
  // Per slot of components_: the per-frame calls its kind does not override, skipped unread.
  std::vector<uint8_t> idle_;
  size_t holes_ = 0;
  // Per phase (bit 1, 2, 4): the slots that do not skip it, in slot order; rebuilt when stale.
  std::vector<uint32_t> live_[3];
  uint8_t stale_ = 7;
  int iterating_ = 0;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<GameObject>> pendingDestroyObjects_;
  std::vector<Handle<Component>> pendingDestroyComponents_;
  struct Hook {
    HookId id;
    std::function<void()> fn;
  };
  std::vector<Hook> hooks_[static_cast<int>(Phase::Count)];
  HookId nextHook_ = 1;
  std::vector<std::shared_ptr<void>> services_;
  std::mutex postedMutex_;
  std::vector<std::function<void()>> posted_;
};

}  // namespace engine
