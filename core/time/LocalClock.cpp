/*
 * Supplies the current time and converts between UTC and local ticks. A reading starts from the
 * override function, else the fixed time, else the system clock, and g_advance is added to
 * whichever was used. The local conversions all go through OffsetTicks, where a set zone wins over
 * the offset 0 of a replaced clock. The state is static, so a replacement reaches every caller.
 */
#include "core/time/LocalClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace core {

namespace {
constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
std::function<int64_t()> g_override;
// Negative means no fixed time; 0 is a valid one.
int64_t g_fixed = -1;
int64_t g_advance = 0;
std::optional<int64_t> g_zoneOffset;

int64_t SystemUtcNow() {
  using namespace std::chrono;
  return kUnixEpochTicks + duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count() / 100;
}

bool Replaced() { return g_override || g_fixed >= 0; }
}  // namespace

int64_t LocalClock::UtcNowTicks() {
  int64_t base = g_override ? g_override() : g_fixed >= 0 ? g_fixed : SystemUtcNow();
  return base + g_advance;
}

int64_t LocalClock::OffsetTicks(int64_t utcTicks) {
  if (g_zoneOffset) return *g_zoneOffset;
  if (Replaced()) return 0;
  int64_t seconds = (utcTicks - kUnixEpochTicks) / TicksPerSecond;
  // Bounds the seconds at 2^40, about 34,800 years either side of 1970, before localtime_r sees
  // them.
  std::time_t t = static_cast<std::time_t>(std::clamp<int64_t>(seconds, -(int64_t{1} << 40), int64_t{1} << 40));
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int64_t>(local.tm_gmtoff) * TicksPerSecond;
}

int64_t LocalClock::NowTicks() {
  int64_t utc = UtcNowTicks();
  return utc + OffsetTicks(utc);
}

int64_t LocalClock::ToFileStamp(int64_t utcTicks) {
  // Clamped before packing because the mask keeps only 62 bits: a negative sum would read back as
  // a large positive time.
  return ToBinaryLocal(std::clamp<int64_t>(utcTicks + OffsetTicks(utcTicks), 0, kMaxTicks));
}

int64_t LocalClock::LocalToUtc(int64_t localTicks) {
  // The offset at the moment guessed with the offset of now, then once more with the better guess.
  int64_t guess = localTicks - OffsetTicks(localTicks);
  return localTicks - OffsetTicks(guess);
}

void LocalClock::Override(std::function<int64_t()> utcNow) {
  g_override = std::move(utcNow);
  g_fixed = -1;
  g_advance = 0;
  // Restoring the system clock also drops the set zone; SetFixed keeps it.
  if (!g_override) g_zoneOffset.reset();
}
void LocalClock::SetFixed(int64_t ticks) {
  g_override = nullptr;
  g_fixed = ticks;
  g_advance = 0;
}
void LocalClock::Advance(int64_t ticks) { g_advance += ticks; }
void LocalClock::SetZoneOffset(std::optional<int64_t> offsetTicks) { g_zoneOffset = offsetTicks; }

}  // namespace core
