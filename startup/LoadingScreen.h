#pragma once

namespace startup {

// The loading screen hides once the game scene says it is ready.
class LoadingScreen {
 public:
  static void MarkAsReadyToHide() { readyToHide_ = true; }
  static bool IsReadyToHide() { return readyToHide_; }
  static void UnloadStatic() { readyToHide_ = false; }

 private:
  static inline bool readyToHide_ = false;
};

}  // namespace startup
