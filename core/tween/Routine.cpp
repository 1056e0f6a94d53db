/*
 * Builds a repeating routine on a per-frame tween sequence, adding up frame time until the
 * interval has passed.
 */
#include "core/tween/Routine.h"

#include "engine/scene/Time.h"

namespace core {

TweenHandle Routine::Start(std::function<bool()> step, float interval, bool unscaled) {
  if (!step()) return nullptr;
  float waited = 0;
  return Tween::InvokeSequence(
      [step = std::move(step), interval, unscaled, waited]() mutable {
        waited += unscaled ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime();
        if (waited < interval) return true;
        // Overshoot is dropped: with an interval of 0.5 and frames of 0.3, the step runs every
        // 0.6.
        waited = 0;
        return step();
      },
      unscaled);
}

void Routine::Stop(TweenHandle& routine) {
  Tween::StopCustomSequence(routine);
  routine.reset();
}

}  // namespace core
