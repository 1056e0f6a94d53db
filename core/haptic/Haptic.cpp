/*
 * Routes vibration requests to one platform wrapper and keeps the player's on/off choice in the
 * save. Init reads that choice before it looks at the wrapper, so the setting works even where
 * nothing can vibrate; Play then does nothing.
 */
#include "core/haptic/Haptic.h"

#include <algorithm>

#include "core/save/SaveController.h"
#include "engine/platform/Haptics.h"
#include "engine/platform/Log.h"

namespace core {

// Maps 0 .. 1 onto 1 .. 255, so even intensity 0 requests the weakest amplitude: 0.4 gives 102.6,
// cut to 102.
int BaseHapticWrapper::Amplitude(float intensity) {
  return static_cast<int>(std::clamp(intensity, 0.f, 1.f) * 254 + 1);
}

void DesktopHapticWrapper::Play(float duration, float intensity) {
  engine::HapticsDevice::Vibrate(Amplitude(intensity), Milliseconds(duration));
}

void Haptic::Init(std::unique_ptr<BaseHapticWrapper> wrapper) {
  save_ = SaveController::GetSaveObject<HapticSave>("haptic");
  isActive_ = save_ ? save_->IsActive : true;
  if (!wrapper) {
    engine::Log::Warning("[Haptic]: Unsupported platform");
    return;
  }
  wrapper_ = std::move(wrapper);
  isInitialized_ = true;
  wrapper_->Init();
}

void Haptic::Play(float duration, float intensity) {
  if (!isActive_ || duration <= 0 || !wrapper_) return;
  wrapper_->Play(duration, intensity);
}

void Haptic::SetIsActive(bool active) {
  isActive_ = active;
  if (save_) {
    save_->IsActive = active;
    SaveController::MarkAsSaveIsRequired();
  }
  // Handlers run last, so they already see the new state in IsActive and in the save object.
  stateChanged_.Invoke(active);
}

int Haptic::OnStateChanged(std::function<void(bool)> handler) {
  return stateChanged_.Subscribe(std::move(handler));
}

void Haptic::UnloadStatic() {
  isActive_ = true;
  isInitialized_ = false;
  wrapper_.reset();
  save_ = nullptr;
  stateChanged_.Clear();
}

}  // namespace core
