/*
 * Produces the random sequences, with the whole state of a stream in one 64-bit number. Each draw
 * in RandomStream goes through NextU64, and the static Random calls forward to one shared stream.
 * Putting back a saved state therefore continues the sequence exactly from that point.
 */
#include "engine/platform/Random.h"

namespace engine {

namespace {
RandomStream g_stream;
}

// splitmix64: small, fast, and identical on every platform.
uint64_t RandomStream::NextU64() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 24 bits, which a float holds exactly, and divides by 16777215, so both 0 and 1 can
// come up.
float RandomStream::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float RandomStream::Range(float min, float max) { return min + (max - min) * Value(); }

int RandomStream::Range(int min, int maxExclusive) {
  // An empty range returns without a draw, so the sequence does not advance.
  if (maxExclusive <= min) return min;
  // Widened to 64 bits first, since the distance between two ints can exceed an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // Rejection keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(min + static_cast<int64_t>(r % span));
}

void Random::Seed(uint64_t seed) { g_stream.state_ = seed; }
uint64_t Random::State() { return g_stream.state_; }
void Random::SetState(uint64_t s) { g_stream.state_ = s; }
uint64_t Random::NextU64() { return g_stream.NextU64(); }
float Random::Value() { return g_stream.Value(); }
float Random::Range(float min, float max) { return g_stream.Range(min, max); }
int Random::Range(int min, int maxExclusive) { return g_stream.Range(min, maxExclusive); }

}  // namespace engine
