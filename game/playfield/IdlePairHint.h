#pragma once
#include "core/tween/TweenCase.h"

namespace game {

// The idle hint that shows a mergeable pair after a while without a move.
class IdlePairHint {
 public:
  void ActivateWithDelay(float seconds);
  void Stop();
  void Hide() { shown_ = false; }
  bool IsPending() const;
  bool IsShown() const { return shown_; }

 private:
  core::TweenHandle delay_;
  bool shown_ = false;
};

}  // namespace game
