/*
 * Tests a point against the portal's circle in the XY plane, ignoring depth.
 */
#include "game/items/TeleportBehavior.h"

#include "engine/scene/GameObject.h"

namespace game {

bool TeleportBehavior::IsPointInside(engine::Vec2 p) const {
  engine::Vec3 c = transform().position();
  return (p - engine::Vec2{c.x, c.y}).SqrLength() <= radius * radius;
}

}  // namespace game
