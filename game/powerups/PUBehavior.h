#pragma once
// What every power-up is: a behaviour the controller activates, busy while its effect lasts,
// with an optional countdown the button shows.
#include <memory>
#include <string>

#include "core/tween/TweenCase.h"
#include "core/util/Event.h"
#include "engine/scene/Component.h"
#include "game/powerups/PUSettings.h"

namespace game {

// The countdown of a timed power-up, in scaled game time.
class PUTimer {
 public:
  PUTimer(float duration, core::SimpleCallback onCompleted);
  ~PUTimer();
  PUTimer(const PUTimer&) = delete;
  PUTimer& operator=(const PUTimer&) = delete;

  float duration = 0;
  float startTime = 0;
  bool isActive = false;

  // Progress 0 ... 1.
  float State() const;
  // The time left in whole seconds.
  std::string Seconds() const;
  bool IsActive() const { return isActive; }
  void Pause();
  void Resume();
  // Runs `callback` when the countdown ends, or at once when it no longer runs.
  void OnCompleted(core::SimpleCallback callback);
  void Disable();

 private:
  core::TweenHandle delayTweenCase_;
};

class PUBehavior : public engine::Component {
 public:
  PUSettings* Settings() const { return settings_; }
  void SetSettings(PUSettings* s) { settings_ = s; }
  bool IsBusy() const { return isBusy_; }
  void SetIsBusy(bool v) {
    isBusy_ = v;
    isDirty_ = true;
  }
  bool IsSelected() const { return isSelected_; }
  bool IsDirty() const { return isDirty_; }
  core::Event<bool> SelectStateChanged;

  virtual void Init() = 0;
  // True when the power-up acted; false spends nothing.
  virtual bool Activate() = 0;
  virtual bool ApplyToElement(engine::GameObject* clickableObject, engine::Vec3 clickPosition);
  virtual void OnLevelLoaded() {}
  virtual void OnLevelEnded() {}
  virtual void OnSelected();
  virtual void OnDeselected();
  virtual bool IsActive() const { return true; }
  virtual bool IsSelectable() const { return false; }
  virtual std::string GetFloatingMessage() const;
  virtual std::shared_ptr<PUTimer> GetTimer() const { return nullptr; }
  virtual void OnTimerTick() {}
  virtual void ResetBehavior() {}

  void SetDirty() { isDirty_ = true; }
  void OnRedrawn() { isDirty_ = false; }

 private:
  PUSettings* settings_ = nullptr;
  bool isBusy_ = false, isSelected_ = false, isDirty_ = true;
};

}  // namespace game
