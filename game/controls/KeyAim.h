#pragma once
// The field from the keyboard or a game controller, through the pointer: picking a bubble presses
// the pointer on it, aiming and pulling move the pointer as a drag would, launching releases it.
// The field sees exactly what a mouse gives it, so every rule of a drag holds.
#include "engine/scene/Component.h"
#include "engine/math/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/StaticState.h"

namespace game {

class BubbleBehavior;

class KeyAim : public engine::Component {
 public:
  // Degrees per arrow press: a lone press turns finely, presses in quick succession (a held key)
  // turn by a growing step up to the largest.
  static constexpr float kTurnStep = 2.f, kTurnStepGrowth = 0.5f, kTurnStepMax = 6.f;
  static constexpr float kTurnRunGap = 0.2f;  // seconds between presses that still run on
  static constexpr float kPullStep = 0.1f;   // of the strongest launch, per up or down press
  static KeyAim* Instance() { return instance_; }
  // A bubble is picked by keys: Confirm launches it rather than pressing a page's button.
  static bool Holding();
  BubbleBehavior* Picked() const { return picked_.Get(); }
  // The launch's direction in degrees (0 right, 90 up) and its strength, 0..1.
  float Angle() const { return angle_; }
  float Pull() const { return pull_; }
  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 protected:
  void Awake() override { instance_ = this; }
  void OnDestroy() override;
  void Update() override;

 private:
  void Pick(int step);
  // Turns by one press towards `direction` (+1 left, -1 right), by the step of the run it is in.
  void Turn(int direction);
  // The aim a freshly picked bubble starts with: towards the field's middle, so the arrows stay on it.
  void FaceTheField(const BubbleBehavior* b);
  void Release(bool launch);
  void MovePointer(engine::Vec2 to);
  engine::Vec2 AimPoint() const;
  engine::Handle<BubbleBehavior> picked_, next_;
  bool pressed_ = false;  // the pointer is down on picked_
  float angle_ = 90, pull_ = 0.6f;
  int turnDirection_ = 0, turnRun_ = 0;
  float lastTurn_ = -1;
  static inline KeyAim* instance_ = nullptr;
};

}  // namespace game
