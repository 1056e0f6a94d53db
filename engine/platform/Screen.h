#pragma once

namespace engine {

// Screen and frame-rate settings the game asks for at start-up.
class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
  static void SetSleepTimeout(int value);  // NeverSleep keeps the screen on
  static int sleepTimeout();
  static void SetTargetFrameRate(int fps);  // -1: the display's rate
  static int targetFrameRate();
  static int refreshRate();  // of the current display, 60 when unknown
  static int width();
  static int height();
  static void SetSize(int w, int h);  // set by the renderer when the window changes
};

}  // namespace engine
