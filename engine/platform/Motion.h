#pragma once
// The player's wish for less movement on screen: bursts of particles spent at birth, glides
// jumped to their end, wobbles kept small. Play stays the same: nothing here draws another random
// number or moves a body. A choice for the whole program run, so scene changes keep it.
#include "engine/platform/Preferences.h"

namespace engine {

class Motion {
 public:
  // Asked for this run (--reduced-motion), or by the stored setting "reducedMotion".
  static bool Reduced() { return reduced_ || Preferences::GetInt("reducedMotion", 0) != 0; }
  static void SetReduced(bool on) { reduced_ = on; }
  static constexpr float kMaxWobble = 0.2f;  // of a full squish, under reduced motion

 private:
  static inline bool reduced_ = false;
};

}  // namespace engine
