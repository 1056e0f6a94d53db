#pragma once
#include <optional>
#include <vector>

namespace engine {

// What a key or a controller button asks of the game. The pointer stays the game's main input;
// these are the desktop's shortcuts around it.
enum class Command { Pause, Back, Confirm, Fullscreen, Mute, ScrollUp, ScrollDown, PageUp, PageDown, Home, End };

// Scrolling commands repeat while their key is held.
inline bool Repeats(Command c) { return c == Command::ScrollUp || c == Command::ScrollDown || c == Command::PageUp || c == Command::PageDown; }

// Commands pressed during the current frame, from the keyboard and game controllers.
class Keys {
 public:
  // The key map: SDL key codes and modifier bits, SDL game-controller buttons.
  static std::optional<Command> ForKey(int keycode, int modifiers);
  static std::optional<Command> ForControllerButton(int button);

  // A live press, seen from the start of the next frame.
  static void Push(Command c);
  static bool Pressed(Command c);
  // Called with the pointer's frame start.
  static void BeginFrame();
  // The commands of the current frame; a replay puts the recorded ones in their place.
  static const std::vector<Command>& ThisFrame();
  static void ReplaceThisFrame(std::vector<Command> commands);
  static void Reset();
};

}  // namespace engine
