#pragma once
// Whether a portal's exit leaves a bubble room: thrown out along the exit's facing, it passes
// through everything for a stretch, and a wall within that stretch throws it straight back.
#include <optional>
#include <string>

#include "engine/math/Math.h"

namespace game {

struct FieldOutline;

// How far a bubble thrown out of an exit goes while it passes through everything, and the radius
// of a grown bubble as the shipped settings make it.
constexpr float kPortalPassDistance = 1.2f, kGrownBubbleRadius = 0.4f;

struct WallAhead {
  std::string wall;  // "the top wall", "wall piece 2", ...
  float distance;    // how far the bubble's centre goes before the bubble touches it
};

// The first wall that a bubble of `radius` thrown out of an exit at `at`, facing `degrees`
// (0: up the field, counter-clockwise), touches within `reach`; none when the run is clear.
std::optional<WallAhead> WallAheadOfExit(const FieldOutline& field, engine::Vec2 at, float degrees, float radius,
                                         float reach);

}  // namespace game
