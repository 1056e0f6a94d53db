#pragma once
// A routine on the tween engine: a step that runs now, then again after each wait until it says stop.
#include <functional>

#include "core/tween/Tween.h"

namespace core {

class Routine {
 public:
  // `step` returns true to run again after `interval` seconds (unscaled or game time).
  // The first step runs at once; the handle is none when it finished there.
  static TweenHandle Start(std::function<bool()> step, float interval, bool unscaled);
  static void Stop(TweenHandle& routine);
};

}  // namespace core
