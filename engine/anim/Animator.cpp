/*
 * Runs a small state machine: each Advance moves the state's time, fires the events passed, then
 * takes at most one transition. States and parameters are addressed by the hash of their name.
 * SetController must come first, since it registers the parameters; setting an unregistered one
 * does nothing.
 */
#include "engine/anim/Animator.h"

#include <cmath>

#include "engine/scene/Time.h"

namespace engine {

int Animator::StringToHash(const std::string& name) {
  // FNV-1a, stable across runs
  uint32_t h = 2166136261u;
  for (unsigned char c : name) h = (h ^ c) * 16777619u;
  return static_cast<int>(h);
}

void Animator::SetController(AnimatorController controller) {
  controller_ = std::move(controller);
  bools_.clear();
  triggers_.clear();
  for (auto& b : controller_.bools) bools_[StringToHash(b)] = false;
  for (auto& t : controller_.triggers) triggers_[StringToHash(t)] = false;
  current_ = 0;
  stateTime_ = 0;
}

void Animator::SetBool(int id, bool value) {
  if (auto it = bools_.find(id); it != bools_.end()) it->second = value;
}
bool Animator::GetBool(int id) const {
  auto it = bools_.find(id);
  return it != bools_.end() && it->second;
}
void Animator::SetTrigger(int id) {
  if (auto it = triggers_.find(id); it != triggers_.end()) it->second = true;
}
void Animator::ResetTrigger(int id) {
  if (auto it = triggers_.find(id); it != triggers_.end()) it->second = false;
}

const AnimatorState* Animator::Current() const {
  return current_ < controller_.states.size() ? &controller_.states[current_] : nullptr;
}

int Animator::CurrentState() const {
  auto* s = Current();
  return s ? StringToHash(s->name) : 0;
}

const std::string& Animator::CurrentStateName() const {
  static const std::string none;
  auto* s = Current();
  return s ? s->name : none;
}

float Animator::NormalizedTime() const {
  auto* s = Current();
  // Keeps growing in a looping state: 2.5 seconds into a 1-second state gives 2.5.
  return s && s->duration > 0 ? stateTime_ / s->duration : 0.f;
}

// The first state with this hash is entered; an unknown id leaves the current state running.
void Animator::Play(int stateId, float normalizedTime) {
  for (size_t i = 0; i < controller_.states.size(); ++i)
    if (StringToHash(controller_.states[i].name) == stateId) {
      Enter(i, normalizedTime);
      return;
    }
}

void Animator::Enter(size_t index, float normalizedTime) {
  current_ = index;
  stateTime_ = normalizedTime * controller_.states[index].duration;
}

void Animator::FireEvents(float from, float to) {
  auto* s = Current();
  if (!s || !onEvent || s->duration <= 0) return;
  // Walk each cycle that (from, to] crosses, so a looping state fires its events every cycle.
  float d = s->duration;
  // With a 1-second loop going from 0.9 to 2.1, cycles 0 to 2 are checked, and an event at 0.5
  // fires once, at 1.5.
  double c0 = std::floor(from / d), c1 = std::floor(to / d);
  if (!s->loop) c0 = c1 = 0;
  for (double c = c0; c <= c1; ++c)
    for (auto& e : s->events) {
      double t = c * d + e.time;
      // The half-open range keeps an event that falls exactly on a step's end from firing again in
      // the next step.
      if (t > from && t <= to) onEvent(e.name);
    }
}

void Animator::Update() { Advance(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void Animator::Advance(float dt) {
  auto* s = Current();
  if (!s) return;
  float before = stateTime_;
  stateTime_ += dt * speed;
  // A state that does not loop rests at its end, where an exit-time test continues to hold.
  if (!s->loop && stateTime_ > s->duration) stateTime_ = s->duration;
  // Starting just below zero lets an event at time 0 fire on the first step.
  FireEvents(before == 0 ? -1e-6f : before, stateTime_);
  for (auto& t : controller_.transitions) {
    if (!t.from.empty() && t.from != s->name) continue;
    // Without this, an any-state transition whose conditions still hold would re-enter its own
    // target on every step.
    if (t.from.empty() && t.to == s->name) continue;
    bool ok = true;
    for (auto& c : t.conditions) {
      int id = StringToHash(c.parameter);
      // A name registered both ways is read as a bool, and an unregistered one blocks the
      // transition.
      if (auto b = bools_.find(id); b != bools_.end()) ok = ok && b->second == c.value;
      else if (auto tr = triggers_.find(id); tr != triggers_.end()) ok = ok && tr->second;
      else ok = false;
    }
    if (ok && t.hasExitTime) ok = stateTime_ >= s->duration;
    if (!ok) continue;
    // Triggers are consumed only by the transition taken; the others stay set for later steps.
    for (auto& c : t.conditions)
      if (auto tr = triggers_.find(StringToHash(c.parameter)); tr != triggers_.end()) tr->second = false;
    Play(t.to);
    return;
  }
}

}  // namespace engine
