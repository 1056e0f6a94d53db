#pragma once
#include <functional>

namespace engine {

// App-wide notices from the platform: focus changes (the desktop's equivalents of the phone
// going to the background), the window's close button and the game closing. Subscribers are
// called in subscription order.
class Application {
 public:
  using FocusHandler = std::function<void(bool hasFocus)>;
  using QuitHandler = std::function<void()>;
  // Answers true when it takes the close request (to ask the player first).
  using CloseHandler = std::function<bool()>;
  static int OnFocusChanged(FocusHandler h);
  static int OnQuitting(QuitHandler h);
  static int OnCloseRequested(CloseHandler h);
  static void Unsubscribe(int id);
  static void NotifyFocus(bool hasFocus);
  static void NotifyQuitting();
  // The window's close button: the first subscriber that takes it holds the close, otherwise
  // the game closes.
  static void RequestClose();
  // The game closes after the current frame.
  static void Close();
  static bool IsClosing();
  static bool HasFocus();
  static void Reset();
};

}  // namespace engine
