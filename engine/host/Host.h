#pragma once
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/Keys.h"
#include "engine/render/Letterbox.h"

#include "engine/scene/Runtime.h"

namespace engine {

class Texture;

struct HostConfig {
  bool headless = true;
  int width = 540, height = 960;
  std::string dataDir;  // empty: the per-user default
  uint64_t seed = 1;
  int64_t frames = -1;  // headless runs stop after this many frames; windows run until closed
  std::string screenshot;  // written after the last frame
  bool windowSizeGiven = false;  // otherwise a window opens at its remembered size and state
  float aspect = 9.f / 16.f;     // the game area's shape in any window; 0: fill the output
  float headlessFrameTime = 1.f / 60.f;
  bool audio = true;
  std::shared_ptr<Texture> icon;  // the window's icon
};

// Brings up the engine's services for one run and drives the frame loop: the hand clock
// when headless, real time with vsync in a window.
class Host {
 public:
  ~Host();
  bool Start(const HostConfig& config, std::string* error);
  // Runs frames until a quit or the frame budget; returns the number of frames run.
  int64_t Run();
  // Ends the running Run after this frame; Run may be called again.
  void RequestQuit() { quit_ = true; }
  // The runtime ended (every scene and every static of the game reset, as at a run's end) and a
  // new one begun, in the same window: for a program that moves between worlds, as the editor
  // does between the level it edits and the game that plays it.
  void FreshRuntime();
  // Draws the current frame and writes it to the configured screenshot path.
  bool WriteScreenshot();
  static constexpr int kMinWindowWidth = 270, kMinWindowHeight = 480;
  void Shutdown();
  Runtime& runtime() { return *runtime_; }
  const HostConfig& config() const { return config_; }
  // What went wrong with an output asked for (the screenshot); empty when all went well.
  const std::string& failure() const { return failure_; }

 private:
  void PumpEvents();
  bool WatchKey(int keycode);  // a key while a replay is watched; true when it was the watcher's
  // The coming frame's length from the real time gone by (the tape's, when one plays).
  float NextFrameTime(double realSeconds);
  void NoteArea();  // the game area's size, on the tape when it changes
  static constexpr double kTicksPerSecond = 720;
  std::chrono::steady_clock::time_point started_;
  double realAhead_ = 0;
  float lastFrameTime_ = 0;
  float recordedFrameTime_ = 0;
  PixelRect recordedArea_{0, 0, 0, 0};
  bool watchPaused_ = false;
  int watchSteps_ = 0;
  void Command(std::optional<engine::Command> c);  // the window's own, or queued for the game
  HostConfig config_;
  std::unique_ptr<Runtime> runtime_;
  bool quit_ = false;
  bool sdl_ = false;
  std::string failure_;
  int windowedWidth_ = 0, windowedHeight_ = 0;  // the last size out of fullscreen, remembered
};

}  // namespace engine
