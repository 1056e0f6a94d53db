#include "core/time/LocalClock.h"

#include <chrono>
#include <ctime>

namespace core {

namespace {
constexpr int64_t kUnixEpochTicks = 621355968000000000;  // 1970-01-01 in ticks since 0001-01-01
std::function<int64_t()> g_override;
int64_t g_fixed = -1;
int64_t g_advance = 0;

int64_t SystemNow() {
  using namespace std::chrono;
  auto now = system_clock::now();
  int64_t utc100ns = duration_cast<nanoseconds>(now.time_since_epoch()).count() / 100;
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  return kUnixEpochTicks + utc100ns + static_cast<int64_t>(local.tm_gmtoff) * LocalClock::TicksPerSecond;
}
}  // namespace

int64_t LocalClock::NowTicks() {
  int64_t base = g_override ? g_override() : g_fixed >= 0 ? g_fixed : SystemNow();
  return base + g_advance;
}

void LocalClock::Override(std::function<int64_t()> now) {
  g_override = std::move(now);
  g_fixed = -1;
  g_advance = 0;
}
void LocalClock::SetFixed(int64_t ticks) {
  g_override = nullptr;
  g_fixed = ticks;
  g_advance = 0;
}
void LocalClock::Advance(int64_t ticks) { g_advance += ticks; }

}  // namespace core
