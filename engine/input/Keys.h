#pragma once
#include <optional>
#include <vector>

namespace engine {

// What a key or a controller button asks of the game: the desktop's shortcuts around the pointer,
// and on the field picking a bubble (Next, Previous), turning the aim and, with the scroll
// commands, setting the pull; during play, pressing the power-up bar's buttons (PowerUp1-4 the first
// to fourth, PowerUpNext walking a ring over them, PowerUpPress pressing the ringed one).
enum class Command { Pause, Back, Confirm, Fullscreen, Mute, ScrollUp, ScrollDown, PageUp, PageDown, Home, End, Next, Previous, AimLeft, AimRight,
                     PowerUp1, PowerUp2, PowerUp3, PowerUp4, PowerUpNext, PowerUpPress };

// Scrolling and aiming commands repeat while their key is held.
inline bool Repeats(Command c) {
  return c == Command::ScrollUp || c == Command::ScrollDown || c == Command::PageUp || c == Command::PageDown ||
         c == Command::AimLeft || c == Command::AimRight;
}

// A controller's analogue inputs: the left stick aims (x right, y up, -1..1), a trigger pulls (0..1).
enum class Axis { AimX, AimY, Pull };

// A key as typed: its SDL key code and the modifier bits held with it.
struct KeyPress {
  int keycode = 0, modifiers = 0;
};

// Commands pressed during the current frame, from the keyboard and game controllers.
class Keys {
 public:
  // Every key pressed during the current frame as typed, for tools with keys of their own (the
  // editor's shortcuts); the game reads commands only.
  static void PushTyped(KeyPress k);
  static const std::vector<KeyPress>& TypedThisFrame();
  // The key map: SDL key codes and modifier bits, SDL game-controller buttons.
  static std::optional<Command> ForKey(int keycode, int modifiers);
  static std::optional<Command> ForControllerButton(int button);
  static std::optional<Axis> ForControllerAxis(int axis);

  // An analogue input's position, held until it moves again; 0 until then.
  static void SetAxis(Axis a, float value);
  static float AxisValue(Axis a);

  // A live press, seen from the start of the next frame.
  static void Push(Command c);
  // A press for the game's own screens; none while a screen over everything holds the keys,
  // except the window's own commands (mute, fullscreen), which reach the game under any screen.
  static bool Pressed(Command c);

  // A screen over everything (a full-screen ad, a blocking notice) takes the keys and the
  // controller while it stands: the last to take them reads them alone, through PressedFor,
  // which takes the press for the rest of the frame.
  static void Hold(const void* holder);
  static void Release(const void* holder);
  static bool IsHeld();
  static bool PressedFor(const void* holder, Command c);
  // Called with the pointer's frame start.
  static void BeginFrame();
  // The commands of the current frame; a replay puts the recorded ones in their place.
  static const std::vector<Command>& ThisFrame();
  static void ReplaceThisFrame(std::vector<Command> commands);
  static void Reset();
};

}  // namespace engine
