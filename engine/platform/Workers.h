#pragma once
#include <functional>

namespace engine {

// Background work on its own thread. Shutdown() (and the app's exit) waits for every job.
class Workers {
 public:
  static void Run(std::function<void()> job);
  static void WaitAll();
  static int Running();
};

}  // namespace engine
