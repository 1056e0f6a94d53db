#pragma once
#include <functional>

namespace engine {

// App-wide notices from the platform: focus changes (the desktop's equivalents of the phone
// going to the background) and the game closing. Subscribers are called in subscription order.
class Application {
 public:
  using FocusHandler = std::function<void(bool hasFocus)>;
  using QuitHandler = std::function<void()>;
  static int OnFocusChanged(FocusHandler h);
  static int OnQuitting(QuitHandler h);
  static void Unsubscribe(int id);
  static void NotifyFocus(bool hasFocus);
  static void NotifyQuitting();
  static bool HasFocus();
  static void Reset();
};

}  // namespace engine
