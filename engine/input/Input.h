#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

// Pointer positions are in pixels of the drawable area, origin at the bottom left, y up.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Move;
  Vec2 position;
  double time = 0;  // for scripted events: unscaled seconds at which the event happens
};

// The pointer as the actions "Point" and "Click" see it during the current frame.
class Input {
 public:
  static Vec2 PointerPosition();
  static bool PressedThisFrame();
  static bool ReleasedThisFrame();
  static bool IsPressed();
  // Mouse-wheel notches turned during the frame: positive away from the user.
  static float WheelThisFrame();
  static void PushWheel(float notches);

  // A live event (mouse or touch), applied at the start of the next frame.
  static void Push(PointerEvent e);
  // Timed events, applied at the start of the first frame whose unscaled time reaches them.
  static void Script(const std::vector<PointerEvent>& events);
  static size_t ScriptedPending();
  // A change of the window's focus, told to the game at the start of the next frame.
  static void PushFocus(bool hasFocus);
  // The window's close button, told to the game at the start of the next frame.
  static void PushClose();
  // Called by the runtime at the start of every frame. What is applied is recorded on the
  // tape while it records; while it plays, the tape's events take the devices' place.
  static void BeginFrame(double unscaledTime, int64_t frame);
  static void Reset();
};

// The input actions of the game's action asset: "Point" reads a position, "Click" a button.
class InputAction {
 public:
  explicit InputAction(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  Vec2 ReadPosition() const { return Input::PointerPosition(); }
  bool WasPressedThisFrame() const { return Input::PressedThisFrame(); }
  bool WasReleasedThisFrame() const { return Input::ReleasedThisFrame(); }
  bool IsPressed() const { return Input::IsPressed(); }

 private:
  std::string name_;
};

}  // namespace engine
