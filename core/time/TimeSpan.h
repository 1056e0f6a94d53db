#pragma once
// A signed length of time in 100-ns ticks, with the components a clock face shows.
#include <cstdint>
#include <cstdlib>

namespace core {

struct TimeSpan {
  int64_t ticks = 0;
  static constexpr int64_t TicksPerSecond = 10'000'000;
  static TimeSpan FromSeconds(double s) { return {static_cast<int64_t>(s * TicksPerSecond)}; }
  double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
  // Components of the absolute length: hours within the day, minutes, seconds.
  int Hours() const { return static_cast<int>(std::llabs(ticks) / TicksPerSecond / 3600 % 24); }
  int Minutes() const { return static_cast<int>(std::llabs(ticks) / TicksPerSecond / 60 % 60); }
  int Seconds() const { return static_cast<int>(std::llabs(ticks) / TicksPerSecond % 60); }
  TimeSpan operator+(TimeSpan o) const { return {ticks + o.ticks}; }
  TimeSpan operator-(TimeSpan o) const { return {ticks - o.ticks}; }
  bool operator<(TimeSpan o) const { return ticks < o.ticks; }
  bool operator==(const TimeSpan&) const = default;
};

}  // namespace core
