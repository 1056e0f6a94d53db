#pragma once
// Where a new bubble may appear: a candidate spawn position with room for a grown bubble, and,
// while `twinReach` is set, out of the attraction of every bubble of the same item.
#include <vector>

#include "engine/math/Math.h"
#include "game/levels/LevelData.h"

namespace game {

class BubbleBehavior;

struct SpawnRoom {
  uint32_t mask = 0;     // layers the free-position circle sees: walls, items, bubbles
  float reach = 0.4f;    // world radius of a grown bubble
  float twinReach = 0;   // 0: twins may come as close as any other bubble
};

// The candidates, in list order, where a bubble of `item` (none: any body of a bubble's size)
// fits now. Bubbles still growing in are counted at their full size.
std::vector<engine::Vec2> FreeSpawnPositions(const std::vector<engine::Vec2>& candidates, const BubbleData* item,
                                             const std::vector<BubbleBehavior*>& field, const SpawnRoom& room);

}  // namespace game
