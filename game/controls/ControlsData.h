#pragma once
// The tuning of aiming and of the bubbles' bodies.
#include "core/util/Curve.h"
#include "engine/scene/StaticState.h"
#include "game/bubbles/AttractionSettings.h"

namespace game {

class ControlsData {
 public:
  float controlsPower = 3;
  core::Curve controlsCurve = core::Curve::Linear(0, 0, 1, 1);
  float ControlsPower() const { return controlsPower; }
  const core::Curve& ControlsCurve() const { return controlsCurve; }
  void Init() { instance_ = this; }
  static ControlsData* Instance() { return instance_; }
  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline ControlsData* instance_ = nullptr;
};

class BubblesPhysicsData {
 public:
  core::DuoFloat bubbleDragRange{0.3f, 2.5f};
  float minDragDuration = 0.5f;
  float dragTransitionDuration = 1;
  core::DuoFloat force{1, 12};
  core::Curve bubbleDragCurve = core::Curve::Linear(0, 0, 1, 1);
  AttractionSettings attractionSettings;

  float BubbleDragMin() const { return bubbleDragRange.firstValue; }
  float BubbleDragMax() const { return bubbleDragRange.secondValue; }
  float MinDragDuration() const { return minDragDuration; }
  float DragTransitionDuration() const { return dragTransitionDuration; }
  float ForceMin() const { return force.firstValue; }
  float ForceMax() const { return force.secondValue; }
  const core::Curve& BubbleDragCurve() const { return bubbleDragCurve; }
  const AttractionSettings& DefaultAttractionSettings() const { return attractionSettings; }

  // Becomes the instance and makes its attraction the active one.
  void Init();
  static BubblesPhysicsData* Instance() { return instance_; }
  static void UnloadStatic() { instance_ = nullptr; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  static inline BubblesPhysicsData* instance_ = nullptr;
};

// How strong an aim of `dragDistance` reads, 0..1 along the controls curve (0 without a force bound).
float AimStrength(float dragDistance);
// The launch force of a release `dragDistance` from the bubble: clamped to the physics bounds.
float LaunchForce(float dragDistance);
// Where that force lies between the weakest and the strongest launch, 0..1.
float LaunchFraction(float dragDistance);

}  // namespace game
