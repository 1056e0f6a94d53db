#pragma once
#include <cstdint>

namespace engine {

// The desktop's vibrator: rumble of a connected game controller, silent when there is none.
class HapticsDevice {
 public:
  // amplitude 1..255, duration in milliseconds; returns whether a device took the request.
  static bool Vibrate(int amplitude, int64_t milliseconds);
  static bool HasDevice();
  struct Request {
    int amplitude = 0;
    int64_t milliseconds = 0;
  };
  // What was last asked of the back end, device or not (for tests).
  static Request LastRequest();
  static int RequestCount();
  static void ResetRecord();
  static void Shutdown();
};

}  // namespace engine
