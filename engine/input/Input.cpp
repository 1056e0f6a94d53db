/*
 * Collects pointer, wheel, focus and close events as they arrive and turns them into one steady
 * state per frame. The Push methods and Script only queue; BeginFrame applies the queues, and the
 * getters then give the same answers until the next BeginFrame or Reset. While the tape plays,
 * BeginFrame drops the queues and sends the recorded events through the same Apply. While it
 * records, what gets applied is also written to the tape. The shared State has no lock, so calls
 * must not overlap across threads.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <deque>

#include "engine/input/Keys.h"
#include "engine/input/Tape.h"
#include "engine/platform/Application.h"

namespace engine {

namespace {
struct State {
  Vec2 position;
  bool pressed = false, released = false, held = false;
  // Notches add up in wheelPending between frames; BeginFrame moves the sum into wheel, so several
  // turns in one frame read as one total.
  float wheel = 0, wheelPending = 0;
  std::vector<PointerEvent> live;
  std::deque<PointerEvent> scripted;
  std::vector<bool> focus;
  int closes = 0;
};
State& s() {
  static State st;
  return st;
}
void Apply(const PointerEvent& e, int64_t frame) {
  State& st = s();
  if (Tape::Recording()) {
    TapeEvent t;
    t.frame = frame;
    t.kind = TapeEvent::Kind::Pointer;
    t.pointer = e.type;
    t.x = e.position.x;
    t.y = e.position.y;
    Tape::Add(std::move(t));
  }
  st.position = e.position;
  // A second Down while held moves the position but is no new press, and an Up without a Down is
  // no release. Down and Up within one frame leave pressed and released both true and held false,
  // so a quick tap is still seen.
  if (e.type == PointerEvent::Type::Down && !st.held) {
    st.held = true;
    st.pressed = true;
  } else if (e.type == PointerEvent::Type::Up && st.held) {
    st.held = false;
    st.released = true;
  }
}
}  // namespace

Vec2 Input::PointerPosition() { return s().position; }
bool Input::PressedThisFrame() { return s().pressed; }
bool Input::ReleasedThisFrame() { return s().released; }
bool Input::IsPressed() { return s().held; }
float Input::WheelThisFrame() { return s().wheel; }
void Input::PushWheel(float notches) { s().wheelPending += notches; }

void Input::Push(PointerEvent e) { s().live.push_back(e); }

void Input::Script(const std::vector<PointerEvent>& events) {
  auto& q = s().scripted;
  q.insert(q.end(), events.begin(), events.end());
  // BeginFrame looks only at the front, so the queue must stay in time order. The stable sort
  // keeps a Down ahead of an Up given the same time.
  std::stable_sort(q.begin(), q.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

size_t Input::ScriptedPending() { return s().scripted.size(); }

void Input::PushFocus(bool hasFocus) { s().focus.push_back(hasFocus); }
void Input::PushClose() { s().closes += 1; }

namespace {
void Record(int64_t frame, TapeEvent::Kind kind, double x, int value) {
  TapeEvent t;
  t.frame = frame;
  t.kind = kind;
  t.x = x;
  t.value = value;
  Tape::Add(std::move(t));
}

// The frame's input from the tape; what the devices sent meanwhile is dropped.
void BeginReplayedFrame(int64_t frame) {
  State& st = s();
  st.live.clear();
  st.scripted.clear();
  st.focus.clear();
  st.closes = 0;
  std::vector<Command> commands;
  // The pointers lead into the tape's own events, so nothing called from this loop may reset or
  // replace the tape.
  for (const TapeEvent* e : Tape::Take(frame)) {
    switch (e->kind) {
      case TapeEvent::Kind::Pointer:
        Apply({e->pointer, Tape::Scaled(*e), 0}, frame);
        break;
      case TapeEvent::Kind::Wheel:
        st.wheel += static_cast<float>(e->x);
        break;
      case TapeEvent::Kind::Command:
        commands.push_back(static_cast<Command>(e->value));
        break;
      case TapeEvent::Kind::Focus:
        Application::NotifyFocus(e->value != 0);
        break;
      case TapeEvent::Kind::Close:
        Application::RequestClose();
        break;
      default:
        break;
    }
  }
  // Keys::BeginFrame has already moved the live presses into the frame; this overwrites them, even
  // with an empty list.
  Keys::ReplaceThisFrame(std::move(commands));
  Tape::DeliverAnswers(frame);
}
}  // namespace

void Input::BeginFrame(double unscaledTime, int64_t frame) {
  Keys::BeginFrame();
  State& st = s();
  st.pressed = st.released = false;
  st.wheel = st.wheelPending;
  st.wheelPending = 0;
  if (Tape::Playing()) {
    st.wheel = 0;
    BeginReplayedFrame(frame);
    return;
  }
  const bool recording = Tape::Recording();
  for (bool f : st.focus) {
    // Compared before this event is passed on: a repeat of the focus already held is still
    // notified but not recorded.
    if (recording && f != Application::HasFocus()) Record(frame, TapeEvent::Kind::Focus, 0, f ? 1 : 0);
    Application::NotifyFocus(f);
  }
  st.focus.clear();
  for (; st.closes > 0; --st.closes) {
    if (recording) Record(frame, TapeEvent::Kind::Close, 0, 0);
    Application::RequestClose();
  }
  for (auto& e : st.live) Apply(e, frame);
  st.live.clear();
  // The clock is a sum of rounded steps: at 0.9999999999 it still reaches an event set for 1.0.
  const double eps = 1e-9;
  while (!st.scripted.empty() && st.scripted.front().time <= unscaledTime + eps) {
    Apply(st.scripted.front(), frame);
    st.scripted.pop_front();
  }
  if (!recording) return;
  if (st.wheel != 0) Record(frame, TapeEvent::Kind::Wheel, st.wheel, 0);
  for (Command c : Keys::ThisFrame()) Record(frame, TapeEvent::Kind::Command, 0, static_cast<int>(c));
}

void Input::Reset() {
  s() = State{};
  Keys::Reset();
}

}  // namespace engine
