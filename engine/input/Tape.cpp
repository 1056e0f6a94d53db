/*
 * Holds a list of input events stamped with frame numbers, filled while recording and read back
 * while playing. In a played frame the host asks FrameTime first, then input calls Take, Scaled
 * and DeliverAnswers. Take and FrameTime walk the list with separate cursors that only move
 * forward, so events must be in frame order and frames asked for in rising order.
 */
#include "engine/input/Tape.h"

#include <map>

namespace engine {

namespace {
struct State {
  Tape::Mode mode = Tape::Mode::Off;
  std::vector<TapeEvent> events;
  size_t next = 0;       // the first event not taken yet
  size_t nextTime = 0;   // the first frame-time event not read yet
  float frameTime = 0;   // the last frame length read, 0 when none yet
  double recordedW = 0, recordedH = 0, shownW = 0, shownH = 0;
  int requests = 0;
  std::map<int, std::function<void(const TapeEvent&)>> awaiting;
};
State& s() {
  static State st;
  return st;
}
}  // namespace

Tape::Mode Tape::mode() { return s().mode; }

void Tape::Record() {
  // Resetting first also restarts request numbers at 0, so a replay that makes its requests in the
  // same order gives them the recorded numbers.
  Reset();
  s().mode = Mode::Record;
}

void Tape::Play(std::vector<TapeEvent> events) {
  Reset();
  s().mode = Mode::Play;
  s().events = std::move(events);
}

// Leaves the events in place, so Events can still be read after a recording ends.
void Tape::Stop() { s().mode = Mode::Off; }

void Tape::Add(TapeEvent e) {
  if (s().mode == Mode::Record) s().events.push_back(std::move(e));
}

const std::vector<TapeEvent>& Tape::Events() { return s().events; }

std::vector<const TapeEvent*> Tape::Take(int64_t frame) {
  State& st = s();
  std::vector<const TapeEvent*> out;
  if (st.mode != Mode::Play) return out;
  for (; st.next < st.events.size() && st.events[st.next].frame <= frame; ++st.next) {
    const TapeEvent& e = st.events[st.next];
    if (e.frame < frame) continue;  // a frame the run never went through
    // Kept here for Scaled and not handed out. Take finishes before any pointer is scaled, so a
    // new area already counts for its own frame.
    if (e.kind == TapeEvent::Kind::Area) {
      st.recordedW = e.x;
      st.recordedH = e.y;
    } else if (e.kind != TapeEvent::Kind::FrameTime && e.kind != TapeEvent::Kind::Answer) {
      out.push_back(&e);
    }
  }
  return out;
}

Vec2 Tape::Scaled(const TapeEvent& e) {
  const State& st = s();
  // The same area as recorded gives back the very pixels; another is scaled to it.
  double x = e.x, y = e.y;
  // Recorded 540 wide and shown 1080 wide, x = 100 becomes 200. A size of 0 means not known yet
  // and leaves the value alone.
  if (st.recordedW > 0 && st.shownW > 0 && st.recordedW != st.shownW) x = x * st.shownW / st.recordedW;
  if (st.recordedH > 0 && st.shownH > 0 && st.recordedH != st.shownH) y = y * st.shownH / st.recordedH;
  return {static_cast<float>(x), static_cast<float>(y)};
}

void Tape::SetShownArea(double width, double height) {
  s().shownW = width;
  s().shownH = height;
}

float Tape::FrameTime(int64_t frame, float fallback) {
  State& st = s();
  // A length holds until the next one: with entries at frames 0 and 10, frame 5 gets the one from
  // frame 0.
  for (; st.nextTime < st.events.size() && st.events[st.nextTime].frame <= frame; ++st.nextTime)
    if (st.events[st.nextTime].kind == TapeEvent::Kind::FrameTime) st.frameTime = static_cast<float>(st.events[st.nextTime].x);
  return st.frameTime > 0 ? st.frameTime : fallback;
}

int Tape::NextRequest() { return s().requests++; }

// False means the tape has no answer to this request, and deliver is dropped without being called.
bool Tape::Await(int request, std::function<void(const TapeEvent&)> deliver) {
  State& st = s();
  for (const TapeEvent& e : st.events)
    if (e.kind == TapeEvent::Kind::Answer && e.value == request) {
      st.awaiting[request] = std::move(deliver);
      return true;
    }
  return false;
}

void Tape::DeliverAnswers(int64_t frame) {
  State& st = s();
  if (st.mode != Mode::Play || st.awaiting.empty()) return;
  for (const TapeEvent& e : st.events) {
    if (e.kind != TapeEvent::Kind::Answer || e.frame != frame) continue;
    auto it = st.awaiting.find(e.value);
    if (it == st.awaiting.end()) continue;
    // Moved out and erased before the call, so that deliver may itself call Await without
    // disturbing this entry.
    auto deliver = std::move(it->second);
    st.awaiting.erase(it);
    deliver(e);
  }
}

void Tape::Reset() { s() = State{}; }

}  // namespace engine
