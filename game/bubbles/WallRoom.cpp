#include "game/bubbles/WallRoom.h"

#include "engine/physics/Physics.h"
#include "game/bubbles/PhysicsHelper.h"

namespace game {

bool TouchesWall(engine::Vec2 at, float radius) {
  return engine::PhysicsWorld::Get().OverlapCircleAny(at, radius, 1u << PhysicsHelper::LAYER_WALL);
}

engine::Vec2 OutOfTheWalls(engine::Vec2 wanted, engine::Vec2 centre, float radius) {
  constexpr int kSteps = 16;  // from `wanted` to `centre`; as many again to the far side
  for (int i = 0; i <= 2 * kSteps; ++i) {
    engine::Vec2 p = wanted + (centre - wanted) * (static_cast<float>(i) / kSteps);
    if (!TouchesWall(p, radius)) return p;
  }
  return centre;
}

}  // namespace game
