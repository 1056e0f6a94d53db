#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

// A small animation controller: named states with a length and looping, bool and trigger
// parameters, transitions between states, and events fired at given moments of a state.
struct AnimatorState {
  std::string name;
  float duration = 1;
  bool loop = true;
  struct Event {
    float time = 0;  // seconds into the state
    std::string name;
  };
  std::vector<Event> events;
};

struct AnimatorCondition {
  std::string parameter;
  bool value = true;  // for a trigger: set
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;  // also wait for the end of the state's current cycle
};

struct AnimatorController {
  std::vector<AnimatorState> states;  // the first is the default state
  std::vector<AnimatorTransition> transitions;
  std::vector<std::string> bools, triggers;
};

class Animator : public Component {
 public:
  static int StringToHash(const std::string& name);

  void SetController(AnimatorController controller);
  void SetBool(int id, bool value);
  void SetBool(const std::string& name, bool value) { SetBool(StringToHash(name), value); }
  bool GetBool(int id) const;
  void SetTrigger(int id);
  void SetTrigger(const std::string& name) { SetTrigger(StringToHash(name)); }
  void ResetTrigger(int id);
  void Play(int stateId, float normalizedTime = 0);
  void Play(const std::string& name, float normalizedTime = 0) { Play(StringToHash(name), normalizedTime); }
  int CurrentState() const;
  const std::string& CurrentStateName() const;
  float NormalizedTime() const;  // cycles through the current state
  float speed = 1;
  bool unscaledTime = false;
  std::function<void(const std::string&)> onEvent;  // receives the state events
  void Advance(float dt);

 protected:
  void Update() override;

 private:
  const AnimatorState* Current() const;
  void Enter(size_t index, float normalizedTime);
  void FireEvents(float from, float to);
  AnimatorController controller_;
  std::map<int, bool> bools_;
  std::map<int, bool> triggers_;
  size_t current_ = 0;
  float stateTime_ = 0;
};

}  // namespace engine
