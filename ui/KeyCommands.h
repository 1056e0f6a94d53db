#pragma once
// The desktop's keys and controller buttons on the game's screens, the pause when the window
// loses the focus, and the question its close button asks in a level.
#include "engine/input/Keys.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
}

namespace ui {

// Marks the button that Enter, Space or the controller's A press on its page (Play, Continue,
// Try again, Stay).
class MainButton : public engine::Component {};

// Marks the button that Escape or the controller's B press on a page with no pop-up over it (the
// Menu of the win and loss pages).
class BackButton : public engine::Component {};

class KeyCommands : public engine::Component {
 public:
  // What a command does on the screen as it is now; false when it does nothing here.
  static bool Run(engine::Command command);
  // Pauses a level in play (the quit pop-up's pause); false when there is none to pause.
  static bool PauseLevel();
  static bool IsLevelInPlay();
  // The window's close button: true when it asks first (a level with a life at stake).
  static bool AskBeforeClosing();
  static void ToggleMute();
  // The button Tab or a shoulder button walked to, marked by a ring; Enter or A press it.
  static engine::Button* FocusedButton();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  int focusSubscription_ = 0, closeSubscription_ = 0;
};

}  // namespace ui
