#pragma once
// The outline of every wall shape: the walled box and the solid convex pieces inside it.
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace game {

struct FieldOutline {
  float left, right, bottom, top;                   // the box the field lies in
  std::vector<std::vector<engine::Vec2>> solids;    // convex pieces of 3 to 8 points, inside the box
  std::vector<std::vector<engine::Vec2>> lines;     // drawn on the solids only (veins, facets)
  unsigned rim = 0xBEA0FFu;                         // the walls' colour, 0xRRGGBB
};

class FieldShapes {
 public:
  // The outline of the shape named `name`; an unknown name gets the plain box.
  static FieldOutline Outline(const std::string& name);
  static const std::vector<std::string>& Names();
};

}  // namespace game
