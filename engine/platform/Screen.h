#pragma once
#include "engine/math/Math.h"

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
  // The part of the screen clear of notches and rounded corners, in pixels from the bottom left.
  // The whole screen unless set (a setting in headless runs, so a notch can be simulated).
  static Rect safeArea();
  static void SetSafeArea(Rect r);
  static void ClearSafeArea();
  enum class Orientation { Portrait, Landscape };
  static Orientation orientation() { return width() > height() ? Orientation::Landscape : Orientation::Portrait; }
};

}  // namespace engine
