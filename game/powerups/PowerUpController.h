/*
 * Keeps a ready flag for each component and a reset count shared by all instances, which the
 * registered UnloadStatic puts back to zero.
 */
#pragma once
// The power-ups of a level.
#include "engine/scene/Component.h"
#include "engine/scene/StaticState.h"

namespace game {

class PowerUpController : public engine::Component {
 public:
  void Init() { initialized_ = true; }
  void InitBehaviors() {}
  static void ResetBehaviors() { ++resets_; }
  static int ResetCount() { return resets_; }
  static void UnloadStatic() { resets_ = 0; }
  static inline const bool resetRegistered_ = engine::StaticState::Register(&UnloadStatic);

 private:
  bool initialized_ = false;
  static inline int resets_ = 0;
};

}  // namespace game
