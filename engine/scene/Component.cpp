/*
 * Turns a component's flags into hook calls. Each change of state goes through SyncEnabledState,
 * which compares the wanted state with the last one reported and calls OnEnable or OnDisable only
 * when they differ.
 */
#include "engine/scene/Component.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Runtime.h"

namespace engine {

void Component::Idle(uint8_t phase) {
  if (updateSlot_ != UINT32_MAX && Runtime::Exists()) Runtime::Get().MarkIdle(updateSlot_, phase);
}

Component::~Component() {
  if (Runtime::Exists()) Runtime::Get().UnregisterComponent(this);
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const { return enabledCalled_; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  SyncEnabledState();
}

void Component::RunAwake() {
  if (awoken_ || destroyed_) return;
  awoken_ = true;
  Awake();
}

void Component::SyncEnabledState() {
  bool should = enabled_ && awoken_ && !destroyed_ && owner_->activeInHierarchy();
  if (should && !enabledCalled_) {
    // Set before the hook runs, so a SetEnabled(false) inside OnEnable sees it and calls
    // OnDisable.
    enabledCalled_ = true;
    if (!started_) Runtime::Get().QueueStart(this);
    OnEnable();
  } else if (!should && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

}  // namespace engine
