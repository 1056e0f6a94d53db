#include "game/playfield/SpawnRoom.h"

#include "engine/physics/Physics.h"
#include "game/bubbles/BubbleBehavior.h"

namespace game {

std::vector<engine::Vec2> FreeSpawnPositions(const std::vector<engine::Vec2>& candidates, const BubbleData* item,
                                             const std::vector<BubbleBehavior*>& field, const SpawnRoom& room) {
  std::vector<engine::Vec2> free;
  for (engine::Vec2 p : candidates) {
    // Touching nothing: a bubble that comes against a pad, a zone or a portal is moved by it.
    if (engine::PhysicsWorld::Get().OverlapCircleAny(p, room.reach, room.mask)) continue;
    bool fits = true;
    for (BubbleBehavior* b : field) {
      engine::Vec3 at = b->transform().position();
      float d2 = (engine::Vec2{at.x, at.y} - p).SqrLength();
      // The physics sees a bubble that has just come at the size it has grown to so far: too small.
      float keep = item && room.twinReach > 0 && b->Data().SameItem(*item) ? room.twinReach : 2 * room.reach;
      if (d2 < keep * keep) {
        fits = false;
        break;
      }
    }
    if (fits) free.push_back(p);
  }
  return free;
}

}  // namespace game
