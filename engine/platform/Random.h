#pragma once
#include <cstdint>

namespace engine {

// A uniform random source of its own, for a player that is not the game (the bot): its draws
// leave the game's sequence as it is, so a replay without the bot sees the same game.
class RandomStream {
 public:
  explicit RandomStream(uint64_t seed = 0x9E3779B97F4A7C15ull) : state_(seed) {}
  uint64_t NextU64();
  float Value();                        // [0, 1]
  float Range(float min, float max);    // [min, max]
  int Range(int min, int maxExclusive);  // [min, max); min when the range is empty
  uint64_t state_;
};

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
