#pragma once
#include "core/util/Curve.h"

namespace game {

// How identical bubbles pull each other together.
struct AttractionSettings {
  bool AttractionEnabled = true;
  float MaxAtrDistance = 1.5f;               // world units, centre to centre
  core::DuoFloat MinMaxAttractionForce{0, 0};  // force factor at the edge of the range, then at zero distance
};

}  // namespace game
