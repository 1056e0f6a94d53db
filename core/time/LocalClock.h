#pragma once
#include <cstdint>
#include <functional>

namespace core {

// The local date and time as 100-ns ticks since 0001-01-01 (the save file's date format).
// Everything that counts in wall-clock time reads it here, so tests can move the clock.
class LocalClock {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static int64_t NowTicks();
  // Tests: replace the clock (nullptr restores the system's), or move it.
  static void Override(std::function<int64_t()> now);
  static void SetFixed(int64_t ticks);
  static void Advance(int64_t ticks);
  // The 64-bit date encoding: ticks in the low 62 bits, the kind in the top two (2 = local).
  static int64_t ToBinaryLocal(int64_t ticks) { return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | (2ull << 62)); }
  static int64_t TicksOf(int64_t binary) { return static_cast<int64_t>(static_cast<uint64_t>(binary) & kTicksMask); }
  static int KindOf(int64_t binary) { return static_cast<int>(static_cast<uint64_t>(binary) >> 62); }
  static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
};

}  // namespace core
