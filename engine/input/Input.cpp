#include "engine/input/Input.h"

#include <algorithm>
#include <deque>

#include "engine/input/Keys.h"

namespace engine {

namespace {
struct State {
  Vec2 position;
  bool pressed = false, released = false, held = false;
  float wheel = 0, wheelPending = 0;
  std::vector<PointerEvent> live;
  std::deque<PointerEvent> scripted;
};
State& s() {
  static State st;
  return st;
}
void Apply(const PointerEvent& e) {
  State& st = s();
  st.position = e.position;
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
  std::stable_sort(q.begin(), q.end(), [](auto& a, auto& b) { return a.time < b.time; });
}

size_t Input::ScriptedPending() { return s().scripted.size(); }

void Input::BeginFrame(double unscaledTime) {
  Keys::BeginFrame();
  State& st = s();
  st.pressed = st.released = false;
  st.wheel = st.wheelPending;
  st.wheelPending = 0;
  for (auto& e : st.live) Apply(e);
  st.live.clear();
  const double eps = 1e-9;
  while (!st.scripted.empty() && st.scripted.front().time <= unscaledTime + eps) {
    Apply(st.scripted.front());
    st.scripted.pop_front();
  }
}

void Input::Reset() {
  s() = State{};
  Keys::Reset();
}

}  // namespace engine
