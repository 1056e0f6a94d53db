/*
 * Arms a one-shot timer whose callback marks the hint shown; re-arming replaces a pending timer
 * but leaves a shown mark.
 */
#include "game/playfield/IdlePairHint.h"

#include "core/tween/Tween.h"

namespace game {

void IdlePairHint::ActivateWithDelay(float seconds) {
  Stop();
  delay_ = core::Tween::DelayedCall(seconds, [this] { shown_ = true; });
}
void IdlePairHint::Stop() { core::TweenExtensions::KillActive(delay_); }
bool IdlePairHint::IsPending() const { return core::TweenExtensions::ExistsAndActive(delay_); }

}  // namespace game
