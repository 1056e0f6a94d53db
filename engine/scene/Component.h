#pragma once
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Runtime;
struct Contact;
class Collider;
class Component;
void Destroy(Component*);

// Base of every behaviour. The runtime calls the hooks in this order: Awake once the object is
// first active, OnEnable/OnDisable as active-and-enabled changes, Start before the first Update,
// then Update, FixedUpdate and LateUpdate each frame, OnDestroy last.
class Component : public Object {
 public:
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool IsDestroyPending() const { return destroyPending_; }

 protected:
  Component() = default;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The defaults tell the runtime that this kind has nothing to do there: it stops calling them.
  virtual void Update() { Idle(kIdleUpdate); }
  virtual void FixedUpdate() { Idle(kIdleFixedUpdate); }
  virtual void LateUpdate() { Idle(kIdleLateUpdate); }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 public:
  // Physics reports, delivered after each fixed step.
  virtual void OnContactBegin(const Contact&) {}
  virtual void OnContactEnd(const Contact&) {}
  virtual void OnOverlapBegin(Collider*) {}
  virtual void OnOverlapStay(Collider*) {}
  virtual void OnOverlapEnd(Collider*) {}

 private:
  friend class GameObject;
  friend class Runtime;
  friend void Destroy(Component*);
  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not
  bool destroyPending_ = false;
  bool destroyed_ = false;
  uint32_t updateSlot_ = UINT32_MAX;
  static constexpr uint8_t kIdleFixedUpdate = 1, kIdleUpdate = 2, kIdleLateUpdate = 4;
  void Idle(uint8_t phase);

  void SyncEnabledState();  // calls OnEnable/OnDisable when the effective state changed
  void RunAwake();
};

}  // namespace engine
