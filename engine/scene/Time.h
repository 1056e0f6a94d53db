#pragma once
#include <cstdint>

namespace engine {

// The game clock of the running frame, read through static members as game code expects.
class Time {
 public:
  static float deltaTime();          // scaled; the fixed step inside FixedUpdate
  static float unscaledDeltaTime();  // the frame's real length, also inside FixedUpdate
  static float time();               // scaled time since start; the fixed time inside FixedUpdate
  static float unscaledTime();
  static double realTime();
  static float timeScale();
  static void SetTimeScale(float s);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float s);
  static float frameTimeCap();
  static int64_t frameCount();
  static bool inFixedTimeStep();
};

struct Clock {
  double time = 0, unscaledTime = 0, fixedTime = 0, realtime = 0;
  float deltaTime = 0, unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  float frameTimeCap = 1.f / 3.f;  // caps the scaled time of one frame, and so its fixed steps
  double accumulator = 0;
  int64_t frameCount = 0;
  bool inFixedStep = false;
};

}  // namespace engine
