#pragma once
// A portal pair; bubbles read its area while they pass through.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace game {

class TeleportBehavior : public engine::Component {
 public:
  float radius = 0.45f;  // world units
  TeleportBehavior* neighbour = nullptr;
  virtual bool IsPointInside(engine::Vec2 worldPoint) const;
};

}  // namespace game
