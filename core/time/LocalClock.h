#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace core {

// The date and time as 100-ns ticks since 0001-01-01 (the save file's date format): the moment
// itself in UTC, and the local time a clock face shows. Everything that counts in wall-clock
// time reads it here, so tests can move the clock and the time zone.
class LocalClock {
 public:
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static constexpr int64_t TicksPerMillisecond = 10'000;
  static int64_t UtcNowTicks();
  static int64_t NowTicks();  // local
  // The zone's offset from UTC at a moment given in UTC ticks.
  static int64_t OffsetTicks(int64_t utcTicks);
  // A local time read back as the moment it stood for, under the current zone's rules.
  static int64_t LocalToUtc(int64_t localTicks);
  // Tests: replace the clock (nullptr restores the system's), or move it. A replaced clock runs
  // in a zone of offset 0 unless one is set.
  static void Override(std::function<int64_t()> utcNow);
  static void SetFixed(int64_t utcTicks);
  static void Advance(int64_t ticks);
  static void SetZoneOffset(std::optional<int64_t> offsetTicks);

  // The 64-bit date encoding: ticks in the low 62 bits, the kind in the top two (1 = UTC, 2 = local).
  static constexpr int KIND_UTC = 1, KIND_LOCAL = 2;
  static int64_t ToBinaryLocal(int64_t ticks) { return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | (2ull << 62)); }
  static int64_t ToBinaryUtc(int64_t ticks) { return static_cast<int64_t>((static_cast<uint64_t>(ticks) & kTicksMask) | (1ull << 62)); }
  static int64_t TicksOf(int64_t binary) { return static_cast<int64_t>(static_cast<uint64_t>(binary) & kTicksMask); }
  static int KindOf(int64_t binary) { return static_cast<int>(static_cast<uint64_t>(binary) >> 62); }
  // A moment (UTC ticks) in the save file's form: the local time it was, with the local mark.
  // The game counts in moments; only the file keeps local times, read back through UtcOf.
  static int64_t ToFileStamp(int64_t utcTicks);
  // The moment a stamp stands for, in UTC ticks: a local stamp is read as the local time it was.
  static int64_t UtcOf(int64_t binary) { return KindOf(binary) & KIND_LOCAL ? LocalToUtc(TicksOf(binary)) : TicksOf(binary); }
  static constexpr uint64_t kTicksMask = 0x3FFFFFFFFFFFFFFFull;
  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999
};

}  // namespace core
