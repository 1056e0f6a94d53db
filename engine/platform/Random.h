#pragma once
#include <cstdint>

namespace engine {

// The one uniform random source of the game; seeded once per run, so a run repeats exactly.
class Random {
 public:
  static void Seed(uint64_t seed);
  static uint64_t NextU64();
  static float Value();                        // [0, 1]
  static float Range(float min, float max);    // [min, max]
  static int Range(int min, int maxExclusive);  // [min, max); min when the range is empty
  static uint64_t State();
  static void SetState(uint64_t s);
};

}  // namespace engine
