#pragma once
// Where a bubble put down near a wall fits: a body placed inside a wall stays there for good.
#include "engine/math/Math.h"

namespace game {

// True when a circle of `radius` at `at` touches a wall.
bool TouchesWall(engine::Vec2 at, float radius);
// `wanted` when a bubble of `radius` fits there; otherwise the first point that fits on the line
// from `wanted` through `centre` (a point in the field) and as far again beyond it, so a drop
// beside something against a wall comes down on its other side. `centre` when none fits.
engine::Vec2 OutOfTheWalls(engine::Vec2 wanted, engine::Vec2 centre, float radius);

}  // namespace game
