#pragma once
// Everything that reaches the game from outside during a run, frame by frame: pointer, wheel,
// key commands, focus, the window's close button, the frame's length, the game area's size and
// network answers. A run records it where it enters; a replay feeds it back in place of the
// devices, so the same run happens again.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

struct TapeEvent {
  enum class Kind { Pointer, Wheel, Command, Focus, FrameTime, Area, Answer, Close };
  int64_t frame = 0;
  Kind kind = Kind::Pointer;
  PointerEvent::Type pointer = PointerEvent::Type::Move;
  // Pointer: pixels of the game area; Wheel: notches in x; FrameTime: seconds in x; Area: width, height.
  double x = 0, y = 0;
  // Command: the command; Focus: 1 gained, 0 lost; Answer: the request's number, from 0.
  int value = 0;
  // Answer: the result's kind, status, error text and body.
  int answerKind = 0;
  long status = 0;
  std::string error, body;
  bool operator==(const TapeEvent&) const = default;
};

class Tape {
 public:
  enum class Mode { Off, Record, Play };
  static Mode mode();
  static bool Recording() { return mode() == Mode::Record; }
  static bool Playing() { return mode() == Mode::Play; }
  // Starts a recording (empty) or a playback of `events` (in frame order).
  static void Record();
  static void Play(std::vector<TapeEvent> events);
  static void Stop();
  // While recording: appends an event (its frame is the caller's).
  static void Add(TapeEvent e);
  static const std::vector<TapeEvent>& Events();
  // While playing: the events of `frame` the input layer applies (pointer, wheel, commands,
  // focus), in order; the recorded game area follows the frames taken.
  static std::vector<const TapeEvent*> Take(int64_t frame);
  // While playing: a recorded pointer position in pixels of the game area shown now.
  static Vec2 Scaled(const TapeEvent& e);
  static void SetShownArea(double width, double height);
  // While playing: the length of `frame`, or `fallback` when the tape names none.
  static float FrameTime(int64_t frame, float fallback);
  // Network answers, numbered by request in the order they were made. While playing, `deliver`
  // runs with the recorded answer of `request` at the frame it came in.
  static int NextRequest();
  static bool Await(int request, std::function<void(const TapeEvent&)> deliver);
  static void DeliverAnswers(int64_t frame);
  static void Reset();
};

}  // namespace engine
