#include "game/powerups/PUBehavior.h"

#include <algorithm>
#include <cmath>

#include "core/tween/Tween.h"
#include "engine/platform/Language.h"
#include "engine/scene/Time.h"

namespace game {

PUTimer::PUTimer(float d, core::SimpleCallback onCompleted) : duration(d), startTime(engine::Time::time()), isActive(true) {
  // Inactive before the callback runs: whoever watches the timer sees it over. The case dies with the timer.
  delayTweenCase_ = core::Tween::DelayedCall(duration, [this, done = std::move(onCompleted)] {
    isActive = false;
    if (done) done();
  });
}

PUTimer::~PUTimer() { core::TweenExtensions::KillActive(delayTweenCase_); }

float PUTimer::State() const {
  // A zero-length countdown has no case: it is over.
  return delayTweenCase_ ? std::clamp(delayTweenCase_->State(), 0.f, 1.f) : 1.f;
}

std::string PUTimer::Seconds() const {
  float left = duration - duration * State();
  return std::to_string(static_cast<int>(std::lround(left)));
}

void PUTimer::Pause() {
  if (delayTweenCase_) delayTweenCase_->Pause();
}

void PUTimer::Resume() {
  if (delayTweenCase_) delayTweenCase_->Resume();
}

void PUTimer::OnCompleted(core::SimpleCallback callback) {
  if (!callback) return;
  if (core::TweenExtensions::ExistsAndActive(delayTweenCase_) && !delayTweenCase_->IsCompleted())
    delayTweenCase_->OnComplete(std::move(callback));
  else
    callback();
}

void PUTimer::Disable() {
  isActive = false;
  core::TweenExtensions::KillActive(delayTweenCase_);
}

bool PUBehavior::ApplyToElement(engine::GameObject*, engine::Vec3) { return false; }

void PUBehavior::OnSelected() {
  isSelected_ = true;
  isDirty_ = true;
  SelectStateChanged.Invoke(true);
}

void PUBehavior::OnDeselected() {
  isSelected_ = false;
  isDirty_ = true;
  SelectStateChanged.Invoke(false);
}

// The content's message, in the player's language.
std::string PUBehavior::GetFloatingMessage() const { return settings_ ? engine::Tr(settings_->floatingMessage) : std::string(); }

}  // namespace game
